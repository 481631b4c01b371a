// The start dialog's window, its loading, the name, OK, exit and the cheat key; the background's
// handlers are in StartBackground.cpp, the swatches' pulse in SwatchPulse.cpp.
#include "options/StartDialog.h"

#include "forms/Val.h"
#include "table/Game.h"
#include "table/TableHelpers.h"

namespace qelvo {

namespace {

constexpr Color kBlack = StartDialog::kRestBlack;
constexpr Color kGrey = StartDialog::kRestGrey;
constexpr int kSwatches = StartDialog::kSwatches;
constexpr int kCustomSwatch = StartDialog::kCustomSwatch;
constexpr int kPlain = StartDialog::kPlain, kSelected = StartDialog::kSelected;

// A preset swatch's fill colour and the tooltip its image shows.
struct SwatchLook {
    Color fill;
    const char16_t* tip;
};
// One entry per preset swatch, indexed 0 to kCustomSwatch - 1; the custom swatch has none, as
// Form_Load builds its colour from the stored red, green and blue options.
constexpr SwatchLook kSwatchLooks[kCustomSwatch] = {
    {RGB(0, 128, 0), u"绿色（默认）"}, {RGB(128, 0, 0), u"深红色"}, {RGB(128, 128, 0), u"橄榄黄"},
    {RGB(0, 0, 128), u"藏青色"},       {RGB(128, 0, 128), u"紫色"}, {RGB(128, 64, 0), u"深橙色"},
    {RGB(236, 233, 216), u"表面白"},   {RGB(0, 128, 128), u"青色"},
};

}  // namespace

// The control arrays are built in the initialiser list, so the body can give them a container and
// fill them; every handler is wired only after all controls exist.
StartDialog::StartDialog(Game& game)
    : Form(game.rt, QStringLiteral("Form2")),
      Shape1(addArray<Shape>("Shape1")),
      Image1(addArray<Image>("Image1")),
      Label4(addArray<Label>("Label4")),
      HScroll1(addArray<HScrollBar>("HScroll1")),
      g(game) {
    Caption = QStringLiteral("Qelvo");
    KeyPreview = true;
    BorderStyle = 3;
    MinButton = false;
    MaxButton = false;
    // The dialog starts at its compact height; Check1_Click switches ScaleHeight between the
    // compact and advanced heights.
    ScaleWidth = kClientWidth;
    ScaleHeight = kClientHeight;

    Label1 = place(add<Label>("Label1"), 480, 240, 2730, 210);
    Label1->Caption = QStringLiteral("欢迎参加Qelvo扑克牌游戏。");
    Label1->font.set(&Font::size, 10.5);
    Label2 = place(add<Label>("Label2"), 480, 720, 1050, 210);
    Label2->Caption = QStringLiteral("尊姓大名：");
    Label2->font.set(&Font::size, 10.5);
    // No MaxLength: a stored name that is too long must reach Text1_Change to be reported and cut.
    Text1 = place(add<TextBox>("Text1"), 2040, 720, 1815, 270);
    Command1 = place(add<CommandButton>("Command1"), 4440, 240, 1215, 375);
    Command1->Caption = QStringLiteral("确定");
    Command1->Default = true;
    Command2 = place(add<CommandButton>("Command2"), 4440, 720, 1215, 375);
    Command2->Caption = QStringLiteral("退出");
    Command2->Cancel = true;
    Check1 = place(add<CheckBox>("Check1"), 480, 1080, 1815, 255);
    Check1->Caption = QStringLiteral("显示高级选项");

    // Check1_Click shows and hides this frame together with Command3.
    Frame1 = place(add<Frame>("Frame1"), 120, 1560, 5655, 975, false);
    Frame1->Caption = QStringLiteral("背景");
    Shape1.setContainer(Frame1);
    Image1.setContainer(Frame1);
    // Swatch i sits at x = 240 + 600 * i, so swatch 2 starts at 1440; BackStyle 1 makes the shape
    // paint its fill colour.
    for (int i = 0; i < kSwatches; ++i) {
        Shape* s = place(Shape1.add(i), 240 + 600 * i, 360, 375, 375);
        s->BackStyle = 1;
    }
    // Each image lies exactly over its shape, so the image takes the click and mouse moves while
    // the shape behind it shows the colour and the selection border.
    for (int i = 0; i < kSwatches; ++i) place(Image1.add(i), 240 + 600 * i, 360, 375, 375);
    // Only the custom swatch stretches its picture into the 375-square, matching swatchUse, which
    // loads the picture at the swatch's own size.
    Image1[kCustomSwatch]->Stretch = true;

    Frame2 = place(add<Frame>("Frame2"), 0, 1440, 5895, 1355, false);
    Frame2->Caption = QStringLiteral("自定义");
    Picture1 = place(add<PictureBox>("Picture1", Frame2), 40, 220, 5755, 1095);
    Picture1->BackColor = BackColor;
    Frame3 = place(add<Frame>("Frame3", Picture1), 60, 0, 2655, 1055);
    Frame3->Caption = QStringLiteral("自定义背景颜色");
    Label4.setContainer(Frame3);
    HScroll1.setContainer(Frame3);
    // Label4 entries 0 to 2 name the colour parts; HScroll1_Change writes each bar's value into
    // entry index + 3.
    const char16_t* partNames[] = {u"红：", u"绿：", u"蓝："};
    for (int k = 0; k < 3; ++k) {
        place(Label4.add(k), 120, 280 + 240 * k, 360, 180)->Caption = QString::fromUtf16(partNames[k]);
        HScrollBar* bar = place(HScroll1.add(k), 480, 240 + 240 * k, 1455, 255);
        // Each bar covers one colour part's full range, 0 to 255, which barsColour combines with
        // RGB.
        bar->Min = 0;
        bar->Max = 255;
    }
    for (int k = 0; k < 3; ++k)
        place(Label4.add(k + 3), 2040, 285 + 240 * k, 495, 180)->Caption = QStringLiteral("0");
    Shape2 = place(add<Shape>("Shape2", Frame3), 2460, 120, 155, 155);
    Shape2->BackStyle = 1;
    Shape2->BackColor = kBlack;
    Frame4 = place(add<Frame>("Frame4", Picture1), 2820, 0, 2895, 1055);
    Frame4->Caption = QStringLiteral("自定义背景图片");
    Label5 = place(add<Label>("Label5", Frame4), 100, 240, 2700, 180);
    Label5->Caption = QStringLiteral("请拖拽一个图片文件到下方文本框");
    Label5->ToolTipText =
        QStringLiteral("请拖拽一个图片文件到下方文本框，或直接在文本框中输入图片文件的路径");
    Text2 = place(add<TextBox>("Text2", Frame4), 120, 480, 2655, 270);
    Text2->ToolTipText = QStringLiteral("请拖拽一个图片文件到本文本框，或直接在文本框中输入图片文件的路径");
    Text2->AcceptsFileDrops = true;
    Check2 = place(add<CheckBox>("Check2", Frame4), 120, 800, 2655, 180);
    Check2->Caption = QStringLiteral("自动调整图片至适应窗口大小");
    Check2->setValue(2);  // greyed, which counts as on; no handler is wired yet

    // The buttons lie over the frames they share a corner with.
    Command3 = place(add<CommandButton>("Command3"), 4440, 1440, 1215, 375, false);
    Command3->Caption = QStringLiteral("自定义");
    Command3->ToolTipText = QStringLiteral("单击此按钮即可自定义背景颜色以及背景图片。");
    Command4 = place(add<CommandButton>("Command4"), 4320, 1320, 1455, 375, false);
    Command4->Caption = QStringLiteral("关闭自定义模式");

    // Timer3 polls which form is active every 250 ms to park or restore the table, and Form_Load
    // enables it only after loading.
    Timer3 = addTimer("Timer3", 250);
    Timer1 = addTimer("Timer1", 1);
    Timer2 = addTimer("Timer2", 1);
    // Hidden labels hold state as text: Lbljilu3 holds the selected swatch index, which
    // selectedSwatch reads and clamps, and Lbljilu4 holds the colour number written by
    // Command3_Click.
    Lbljilu3 = add<Label>("Lbljilu3");
    Lbljilu4 = add<Label>("Lbljilu4");
    for (Label* l : {Lbljilu3, Lbljilu4}) {
        l->Visible = false;
        l->Caption = QStringLiteral("0");
    }
    Lbljilu1 = add<Label>("Lbljilu1");
    Lbljilu2 = add<Label>("Lbljilu2");
    Lbljilu1->Visible = Lbljilu2->Visible = false;

    onLoad = [this] { Form_Load(); };
    onKeyDown = [this](int& keyCode, int shift) { Form_KeyDown(keyCode, shift); };
    // The close box ends the program like the exit button: without OK no round could ever start.
    onQueryUnload = [this](int&, int mode) {
        // Mode 0 is the window's close box.
        if (mode == 0) Command2_Click();
    };
    onUnload = [this](int&) {
        // Stopping the timers first keeps any tick from running against an unloaded dialog; a
        // table still parked by Timer3 would otherwise stay hidden.
        for (Timer* t : {Timer1, Timer2, Timer3}) t->setEnabled(false);
        if (tableParked_) {
            tableParked_ = false;
            g.table.Show();
        }
    };
    Text1->onChange = [this](int) { Text1_Change(); };
    Command1->onClick = [this](int) { Command1_Click(); };
    Command2->onClick = [this](int) { Command2_Click(); };
    Check1->onClick = [this](int) { Check1_Click(); };
    Frame1->onMouseMove = [this](int, int, int, double, double) { Frame1_MouseMove(); };
    for (auto& [i, img] : Image1) {
        img->onClick = [this](int index) { Image1_Click(index); };
        img->onMouseMove = [this](int index, int, int, double, double) { Image1_MouseMove(index); };
    }
    Command3->onClick = [this](int) { Command3_Click(); };
    Command4->onClick = [this](int) { Command4_Click(); };
    for (auto& [k, bar] : HScroll1) bar->onChange = [this](int index) { HScroll1_Change(index); };
    Text2->onChange = [this](int) { Text2_Change(); };
    Text2->onFilesDropped = [this](int, const QStringList& files) { Text2_OLEDragDrop(files); };
    Check2->onClick = [this](int) { Check2_Click(); };
    Timer3->onTimer = [this] { Timer3_Timer(); };
    Timer1->onTimer = [this] { Timer1_Timer(); };
    Timer2->onTimer = [this] { Timer2_Timer(); };
}

// --- Loading, name, OK, exit and the key

void StartDialog::Form_Load() {
    Options st = g.options();
    // While loading_ is set, showBadPicture reports an unreadable picture at most once, and
    // badPictureReported_ is cleared here so each load can report again.
    loading_ = true;
    badPictureReported_ = false;
    g.sv.random.Randomize();

    Text1->setText(st.get(option::playerName));

    const QString stored = st.get(option::backgroundPicture);
    // A stored path that no longer names a regular file is reported and cleared before Text2
    // receives it, so the path handler never sees it.
    if (!stored.isEmpty() && !ProgramFolder::isRegularFile(stored)) {
        g.dialogs().MsgBox(QStringLiteral("无法打开\"") + stored + QStringLiteral("\"") + QChar(13) +
                               QStringLiteral("文件可能已被移除或重命名。"),
                           vbCritical);
        st.set(option::backgroundPicture, QString());
    }

    // The background: swatches, the stored picture and the selected swatch.
    for (auto& [i, s] : Shape1) {
        s->BorderWidth = kPlain;
        s->BorderColor = kBlack;
    }
    for (int i = 0; i < kCustomSwatch; ++i) {
        Shape1[i]->BackColor = kSwatchLooks[i].fill;
        Image1[i]->ToolTipText = QString::fromUtf16(kSwatchLooks[i].tip);
    }
    Shape1[kCustomSwatch]->BackColor =
        RGB(st.get(option::customRed), st.get(option::customGreen), st.get(option::customBlue));
    // The custom swatch's tip reads as black when the stored parts are 0, 0, 0.
    Image1[kCustomSwatch]->ToolTipText =
        Shape1[kCustomSwatch]->BackColor == kBlack ? QStringLiteral("黑色") : QStringLiteral("自定义的颜色");

    // A stored picture that exists but cannot be read is handled as a typed one would be: the path
    // handler reports it (once) and the table shows none; the swatch gets no picture either, and the
    // setting stays until the custom mode is closed.
    Text2->setText(st.get(option::backgroundPicture));
    // The swatch's small copy is loaded after the path is set, and it stays empty for an empty
    // path.
    Image1[kCustomSwatch]->Picture = loadPicture(Text2->Text(), swatchUse());

    const int selected = st.get(option::backgroundSwatch);
    // The caption must hold the selection before Image1_Click, which reads selectedSwatch when the
    // custom swatch carries a picture.
    Lbljilu3->Caption = NumText(selected);
    Image1_Click(selected);
    // Image1_Click leaves the hover border, so the selected look is set afterwards.
    Shape1[selected]->BorderWidth = kSelected;
    Shape1[selected]->BorderColor = kGrey;

    Check2->setValue(st.get(option::fitBackgroundPicture));
    // This resets the table colour that the path handler may have set from the bars.
    g.table.BackColor = Shape1[selected]->BackColor;
    if (Image1[kCustomSwatch]->Picture) Image1[kCustomSwatch]->ToolTipText = QStringLiteral("自定义的图片");

    loading_ = false;
    Timer3->setEnabled(true);
    Text1->SetFocus();
}

void StartDialog::Text1_Change() {
    constexpr int kMaxName = 14;
    // The limit counts UTF-16 units; a 20-unit name is reported and cut to 14, and the setText
    // that cuts it fires this handler again, which then passes.
    if (Text1->Text().size() > kMaxName) {
        g.dialogs().MsgBox(QStringLiteral("太长了！"), vbExclamation);
        Text1->setText(Text1->Text().left(kMaxName));
    }
}

void StartDialog::Command1_Click() {
    TableForm& t = g.table;
    // A name made only of blanks counts as empty.
    if (Text1->Text().trimmed().isEmpty()) {
        g.dialogs().MsgBox(QStringLiteral("请输入您的尊姓大名！"), vbExclamation);
        Text1->SetFocus();
        return;
    }
    // Every option set below reaches the store in one write when saving goes out of scope.
    const auto saving = g.options().batch();
    // An open custom mode is closed first so its colour and picture are stored.
    if (Command4->Visible) Command4_Click();
    // A plain border on the custom swatch means it is not selected, so its picture setting is
    // dropped.
    if (Shape1[kCustomSwatch]->BorderWidth == kPlain) {
        Text2->setText(QString());
        g.options().set(option::backgroundPicture, QString());
    }
    t.ImgTiao->Visible = false;
    // ImgTiao is hidden, so a stretched picture is painted onto the table itself at the table's
    // size.
    if (Check2->Value() > 0 && t.ImgTiao->Picture)
        t.PaintPicture(t.ImgTiao->Picture, 0, 0, t.ScaleWidth, t.ScaleHeight);
    Hide();
    t.Timer1->setEnabled(true);
    t.LblXM->Caption = Text1->Text();
    t.Frame4->BackColor = t.BackColor;
    g.options().set(option::playerName, Text1->Text());
    g.options().set(option::backgroundSwatch, selectedSwatch());
    // Unloading runs onUnload, which stops the timers and shows a parked table.
    Unload();
}

void StartDialog::Command2_Click() {
    // This clears the stored name only when the box is exactly empty, not when it holds blanks.
    if (Text1->Text().isEmpty()) g.options().set(option::playerName, QString());
    Timer3->setEnabled(false);
    g.End();
}

void StartDialog::Form_KeyDown(int keyCode, int shift) {
    constexpr int kKeyD = 68;
    // The key works only while cheatState is positive, and only as keyCode 68 with exactly the
    // Ctrl mask, without other modifiers.
    if (cheatState(g) <= 0 || shift != kCtrlMask || keyCode != kKeyD) return;
    if (g.options().get(option::wildRank) > 0) {
        g.table.Lbljilu12->Caption = QStringLiteral("-1");
        SetCheatState(g, 1);
    } else {
        g.dialogs().MsgBox(QStringLiteral("此秘籍只有在设置完万能牌后才有效。"), vbExclamation);
    }
}

}  // namespace qelvo
