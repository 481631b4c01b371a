/*
 * Builds every control of the options dialog in the constructor, frame by frame, each at its
 * design place and size with its caption and tooltip. The helper design places one control, sets
 * its caption and tooltip, and hands it back, so creating, laying out and assigning a member fit
 * in one expression. Each control array is given its container first and is then filled by index.
 * The design states come after the layout, then wireHandlers; the load step later overwrites those
 * states from the settings.
 */
#include "options/OptionsDialog.h"

#include "table/Game.h"

namespace qelvo {

namespace {

// A control at its design place with its caption (for the kinds that have one) and tooltip.
template <class T>
T* design(T* c, double left, double top, double width, double height, const QString& caption = {},
          const QString& tip = {}) {
    place(c, left, top, width, height);
    // The requires-expression is checked at compile time, so a control kind with no Caption member
    // skips this line instead of failing to compile, and its caption argument is ignored.
    if constexpr (requires { c->Caption; }) c->Caption = caption;
    c->ToolTipText = tip;
    return c;
}

// Used for both the fill and the border of the wild-card covers, so each cover shows as one flat
// grey box over its card.
constexpr Color kGrey = RGB(128, 128, 128);
constexpr Color kMarkerOrange = RGB(255, 128, 0);

}  // namespace

OptionsDialog::OptionsDialog(Game& game)
    : Form(game.rt, QStringLiteral("Form3")),
      ImgPBHS(addArray<Image>("ImgPBHS")),
      Label5(addArray<Label>("Label5")),
      ImgWNP(addArray<Image>("ImgWNP")),
      Shape2(addArray<Shape>("Shape2")),
      Label2(addArray<Label>("Label2")),
      g(game) {
    Caption = QStringLiteral("设置");
    BorderStyle = 3;
    MinButton = false;
    MaxButton = false;
    StartUpPosition = 2;
    // The layout below uses these units: the right column of frames starts at 4680 and the command
    // buttons at 8080 or 8280, all within the width of 9645.
    ScaleWidth = kClientWidth;
    ScaleHeight = kClientHeight;

    // "常规"
    Frame10 = design(add<Frame>("Frame10"), 120, 120, 4455, 1695, QStringLiteral("常规"));
    Check3 = design(add<CheckBox>("Check3", Frame10), 120, 240, 1095, 255, QStringLiteral("双击出牌"),
                    QStringLiteral("当轮到玩家出牌时，如果鼠标对应的牌可以出，则双击时出该张牌。"));
    Check4 = design(add<CheckBox>("Check4", Frame10), 1560, 240, 1095, 255, QStringLiteral("双击扣牌"),
                    QStringLiteral("当轮到玩家出牌时，如果鼠标对应的牌不能出，则双击时扣该张牌。"));
    Check6 = design(add<CheckBox>("Check6", Frame10), 2880, 240, 1455, 255, QStringLiteral("显示剩余牌数"),
                    QStringLiteral("以数字的形式显示桌面上剩余的牌数。"));
    Check5 = design(add<CheckBox>("Check5", Frame10), 120, 600, 1335, 255, QStringLiteral("拖动出/扣牌"),
                    QStringLiteral("当轮到玩家出牌时，可以拖动出牌或扣牌。"));
    Label4 = design(add<Label>("Label4", Frame10), 1560, 645, 1335, 255, QStringLiteral("要使用的牌数："));
    Combo2 = design(add<ComboBox>("Combo2", Frame10), 2880, 580, 1455, 300, {},
                    QStringLiteral("设置游戏时使用的牌数（将在下次运行游戏时生效）。"));
    // Entry k names k+1 decks; the load step selects index decks-1, so one deck is entry 0.
    for (const char16_t* entry : {u"1副牌", u"2副牌", u"3副牌", u"4副牌"})
        Combo2->AddItem(QString::fromUtf16(entry));
    Frame11 = design(add<Frame>("Frame11", Frame10), 120, 930, 4215, 615, QStringLiteral("动画模式"));
    Option12 = design(add<OptionButton>("Option12", Frame11), 240, 270, 1095, 255, QStringLiteral("普通"),
                      QStringLiteral("经典的动画模式，屏幕中央的花色显示将会从下到上滚动直至目标花色。"));
    Option13 = design(add<OptionButton>("Option13", Frame11), 1560, 270, 1095, 255, QStringLiteral("优化"),
                      QStringLiteral("经优化后的动画模式，屏幕中央的花色显示将会按照最短路径滚动。"));
    Option14 = design(add<OptionButton>("Option14", Frame11), 2880, 270, 1095, 255, QStringLiteral("关闭"),
                      QStringLiteral("关闭所有动画，包括发牌动画以及更改花色时的动画。"));

    // "电脑玩家等级/姓名": the top seat's frame stands a little higher than the other two.
    Frame1 = design(add<Frame>("Frame1"), 120, 1920, 4455, 1815, QStringLiteral("电脑玩家等级/姓名"));
    Picture1 = design(add<PictureBox>("Picture1", Frame1), 120, 240, 4215, 1485);
    Picture1->BackColor = BackColor;
    // One row per computer seat: where its frame goes, its caption, the members that receive its
    // three level options and its name strip, and the level captions from highest to lowest.
    struct SeatLook {
        Frame** frame;
        const char* name;
        double left, top;
        const char16_t* caption;
        OptionButton** options[3];
        const char16_t* levels[3];
        double optionWidth;
        Image** strip;
        const char* stripName;
    };
    const SeatLook seats[] = {
        {&Frame2,
         "Frame2",
         0,
         120,
         u"逗你玩",
         {&Option1, &Option2, &Option3},
         {u"专家", u"普通人", u"小学生"},
         855,
         &ImgZM,
         "ImgZM"},
        {&Frame3,
         "Frame3",
         1440,
         0,
         u"小二黑",
         {&Option4, &Option5, &Option6},
         {u"牌神", u"一般人", u"二五眼"},
         855,
         &ImgSM,
         "ImgSM"},
        {&Frame4,
         "Frame4",
         2880,
         120,
         u"好大胆",
         {&Option7, &Option8, &Option9},
         {u"大虾", u"半生不熟", u"菜鸟"},
         1095,
         &ImgYM,
         "ImgYM"},
    };
    // Option buttons are named Option1 to Option9 in seat order, so the names match the members
    // filled through s.options; for example the second seat's third option is Option6.
    int optionNumber = 1;
    for (const SeatLook& s : seats) {
        *s.frame =
            design(add<Frame>(s.name, Picture1), s.left, s.top, 1335, 1335, QString::fromUtf16(s.caption));
        for (int k = 0; k < 3; ++k) {
            // k counts the levels down: k 0 gets the tip 3级 and k 2 gets 1级, which matches the
            // load step's table where Option1 is the first seat's level 3.
            const QString tip = QString::number(3 - k) + QStringLiteral("级");
            *s.options[k] =
                design(add<OptionButton>(QStringLiteral("Option%1").arg(optionNumber++), *s.frame), 120,
                       240 + 360 * k, s.optionWidth, 255, QString::fromUtf16(s.levels[k]), tip);
        }
        // The strip covers the frame's top 255 units, its caption line; a click on it renames that
        // seat.
        Image* strip = design(add<Image>(s.stripName, *s.frame), 0, 0, 1335, 255, {},
                              QStringLiteral("单击这里更改电脑玩家姓名"));
        strip->MousePointer = 99;
        *s.strip = strip;
    }

    // "牌背花色": the pattern frame's top edge runs under the pattern and picture options.
    Frame5 = design(add<Frame>("Frame5"), 120, 3840, 4455, 3255, QStringLiteral("牌背花色"));
    // The thumbnails, the marker and the picture panel all sit in Frame6, so the marker's Left and
    // Top share the thumbnails' coordinates, which chosen() compares.
    Frame6 = design(add<Frame>("Frame6", Frame5), 240, 600, 3975, 2535);
    Option10 = design(add<OptionButton>("Option10", Frame5), 360, 300, 1095, 255, QStringLiteral("随机"),
                      QStringLiteral("随机选择牌背花色。"));
    Option11 = design(add<OptionButton>("Option11", Frame5), 360, 600, 1095, 255, QStringLiteral("指定花色"),
                      QStringLiteral("指定使用某一种牌背花色。"));
    Option15 = design(add<OptionButton>("Option15", Frame5), 2760, 600, 1335, 255,
                      QStringLiteral(" 自定义图片"), QStringLiteral("自定义牌背图片。"));
    ImgPBHS.setContainer(Frame6);
    for (int i = 0; i < 8; ++i) {
        // Two rows of four thumbnails: i 5 lands in column 1, at left 120 + 960 = 1080 and top
        // 1440.
        Image* thumb = design(ImgPBHS.add(i), 120 + 960 * (i % 4), i < 4 ? 360 : 1440, 735, 975);
        thumb->Stretch = true;
    }
    // Same size as a thumbnail; it starts parked at kMarkerParked, and placeMarker moves it onto
    // the chosen thumbnail.
    Shape1 = design(add<Shape>("Shape1", Frame6), kMarkerParked, 360, 735, 975);
    Shape1->BorderColor = kMarkerOrange;
    Shape1->BorderWidth = 3;
    // The own-picture panel lies over the thumbnails inside Frame6 and starts hidden; Option15
    // shows it, and Option10 and Option11 hide it.
    Frame12 = design(add<Frame>("Frame12", Frame6), 120, 240, 3735, 2175);
    Frame12->Visible = false;
    Label5.setContainer(Frame12);
    const struct {
        double left, top, width;
        const char16_t* text;
    } lines[] = {{480, 240, 1665, u"请在下方文本框中输"},
                 {120, 600, 1980, u"入要使用的图片的路径，"},
                 {120, 960, 1980, u"或直接将图片文件拖拽到"},
                 {120, 1320, 1260, u"下方文本框中。"}};
    // The four lines of the drop hint share a height of 180; the first line is indented to left
    // 480.
    for (int k = 0; k < 4; ++k)
        design(Label5.add(k), lines[k].left, lines[k].top, lines[k].width, 180,
               QString::fromUtf16(lines[k].text));
    // AcceptsFileDrops is what lets dropped files reach Text2_OLEDragDrop through onFilesDropped.
    Text2 = design(add<TextBox>("Text2", Frame12), 0, 1680, 2175, 375);
    Text2->AcceptsFileDrops = true;
    Picture8 = design(add<PictureBox>("Picture8", Frame12), 2260, 120, 1575, 2055);
    Picture8->BackColor = BackColor;
    Frame13 = design(add<Frame>("Frame13", Picture8), 0, 0, 1455, 1935, QStringLiteral("预览"));
    // Stretched like the thumbnails, so Text2_Change's preview fills this box whatever the
    // picture's own size.
    ImgYulan = design(add<Image>("ImgYulan", Frame13), 50, 200, 1355, 1695);
    ImgYulan->Stretch = true;

    // "万能牌"
    Frame7 = design(add<Frame>("Frame7"), 4680, 120, 3255, 2775, QStringLiteral("万能牌"));
    Check1 = design(add<CheckBox>("Check1", Frame7), 240, 360, 2775, 255, QStringLiteral("开启此功能"),
                    QStringLiteral("选中此按钮即可开启万能牌。"));
    ImgWNP.setContainer(Frame7);
    Shape2.setContainer(Frame7);
    // Each card image and its cover share a left, top and size, so a visible cover hides exactly
    // its card.
    const double cardLefts[] = {50, 850, 1655, 2450};
    for (int i = 0; i < 4; ++i) design(ImgWNP.add(i), cardLefts[i], 840, 735, 975)->Stretch = true;
    for (int i = 0; i < 4; ++i) {
        Shape* cover = design(Shape2.add(i), cardLefts[i], 840, 735, 975);
        cover->BackStyle = 1;
        cover->BackColor = kGrey;
        cover->BorderColor = kGrey;
    }
    Combo1 = design(add<ComboBox>("Combo1", Frame7), 120, 2160, 3015, 300, {},
                    QStringLiteral("选择某个牌数作为万能牌。"));
    // Thirteen entries: ranks 1 to 10, then J, Q and K.
    for (int r = 1; r <= 10; ++r) Combo1->AddItem(QString::number(r));
    for (const char* face : {"J", "Q", "K"}) Combo1->AddItem(QString::fromLatin1(face));

    // "老板键"
    Frame8 = design(add<Frame>("Frame8"), 4680, 3000, 3255, 2895, QStringLiteral("老板键"));
    Check2 = design(add<CheckBox>("Check2", Frame8), 240, 240, 2775, 255, QStringLiteral("开启老板键"),
                    QStringLiteral("选中此按钮即可启用老板键。"));
    Label2.setContainer(Frame8);
    const struct {
        double left, top;
        const char16_t* text;
    } help[] = {{600, 600, u"老板键默认键位ESC。如果开启"},
                {240, 840, u"老板键，在游戏主界面按下ESC时，"},
                {240, 1080, u"程序会最小化到通知栏。最小化到"},
                {240, 1320, u"通知栏的图标为程序所在文件夹下"},
                {240, 1560, u"的HIDE.ICO。"},
                {240, 2040, u"提示文本为："}};
    // Every help line ends at 3195 inside the frame, because its width is 3195 minus its left; the
    // first, indented line is 2595 wide.
    for (int k = 0; k < 6; ++k)
        design(Label2.add(k), help[k].left, help[k].top, 3195 - help[k].left, 180,
               QString::fromUtf16(help[k].text));
    Text1 = design(add<TextBox>("Text1", Frame8), 120, 2280, 3015, 270, {},
                   QStringLiteral("程序最小化到通知栏时鼠标悬停时的提示文本。"));
    // The tray tip accepts at most 30 characters as typed.
    Text1->MaxLength = 30;

    // "重置分数纪录"
    Frame9 = design(add<Frame>("Frame9"), 4680, 6000, 3255, 1095, QStringLiteral("重置分数纪录"));
    Command4 = design(add<CommandButton>("Command4", Frame9), 840, 410, 1455, 375,
                      QStringLiteral("重置分数纪录"), QStringLiteral("重置分数纪录。重置后不可恢复。"));

    Command1 = design(add<CommandButton>("Command1"), 8280, 480, 1095, 375, QStringLiteral("确定"));
    // With Default and Cancel set, Enter presses OK and Esc presses Cancel.
    Command1->Default = true;
    Command2 = design(add<CommandButton>("Command2"), 8280, 960, 1095, 375, QStringLiteral("取消"));
    Command2->Cancel = true;
    Command3 = design(add<CommandButton>("Command3"), 8280, 1440, 1095, 375, QStringLiteral("恢复默认"));
    Command5 = design(add<CommandButton>("Command5"), 8080, 5760, 1455, 495, QStringLiteral("保存参数到文件"),
                      QStringLiteral("将设置界面的参数保存到文件，方便不同电脑间的参数共享。"));
    Command6 = design(add<CommandButton>("Command6"), 8080, 6360, 1455, 495, QStringLiteral("从文件读取参数"),
                      QStringLiteral("从文件中读取参数到设置界面，方便不同电脑间的参数共享。"));

    // These labels are created without design, so they get no place or caption; they only hold
    // remembered choices as text.
    Lbljilu1 = add<Label>("Lbljilu1");
    Lbljilu2 = add<Label>("Lbljilu2");
    Lbljilu3 = add<Label>("Lbljilu3");
    for (Label* l : {Lbljilu1, Lbljilu2, Lbljilu3}) l->Visible = false;

    // Design states, which the load step starts from. Set before the handlers are wired: they are
    // the window as designed, not a user's change.
    Check2->setValue(2);
    // Check2 and Check3 start at 2 and Check4 at 1; Check2_Click tests Value() > 0 and
    // Check3_Click tests != 0, so both handlers count 2 as on.
    Check3->setValue(2);
    Check4->setValue(1);
    Option10->setValue(true);
    Option12->setValue(true);
    // One level per seat: Option1 is the first seat's level 3, Option5 the second seat's level 2
    // and Option8 the third seat's level 2; Command3 restores the same three.
    Option1->setValue(true);
    Option5->setValue(true);
    Option8->setValue(true);
    Text1->setText(QStringLiteral("System Tray"));

    // This call must stay last, because wireHandlers reads Option1 to Option9, the control arrays
    // and the other members, so every control has to exist before it runs.
    wireHandlers();
}

}  // namespace qelvo
