/*
 * Builds the points dialog in code: the faces of one suit, the default points 1 to 13, and in
 * LblHL a label for the file's points of each rank, then three buttons that each end by unloading
 * the dialog. LblHL and LblGH start with no captions; whoever loads the dialog fills them, and
 * ApplyPointsTable copies LblHL's numbers into the table's LblLSD.
 */
#include "scoring/PointsDialog.h"

#include "forms/Val.h"
#include "table/Game.h"

namespace qelvo {

namespace {

constexpr int kFirstFace = 39;  // suit D, rank 1

Label* heading(Label* l, const QString& caption, double left, double top) {
    l->Caption = caption;
    l->font.set(&Font::size, 10.5);
    l->AutoSize = true;
    // The width allows 210 per character plus 60, so a four-character heading such as 默认点数 gets
    // 900.
    l->Move(left, top, 60 + 210 * caption.size(), 210);
    return l;
}

CommandButton* button(CommandButton* b, const QString& caption, double left, double width) {
    b->Caption = caption;
    b->Move(left, 5040, width, 375);
    return b;
}

}  // namespace

PointsDialog::PointsDialog(Game& g)
    : Form(g.rt, QStringLiteral("Form7")),
      Label1(addArray<Label>("Label1")),
      Face(addArray<Image>("Face")),
      Label2(addArray<Label>("Label2")),
      LblHL(addArray<Label>("LblHL")),
      LblGH(addArray<Label>("LblGH")),
      g_(g) {
    Caption = QStringLiteral("自定义点数应用");
    ScaleWidth = 9570;
    ScaleHeight = 5655;
    BorderStyle = 3;
    MinButton = false;
    MaxButton = false;
    StartUpPosition = 2;

    heading(Label1.add(0), QStringLiteral("对应牌"), 120, 720);
    for (int rank = 1; rank <= 13; ++rank) {
        // Indices 39 to 51 match the table's own Face indices, so each picture is copied from the
        // same slot.
        Image* face = Face.add(kFirstFace + rank - 1);
        face->Move(1080 + 600 * (rank - 1), 240, 1065, 1440);
        face->Picture = g.table.Face[kFirstFace + rank - 1]->Picture;
    }
    heading(Label1.add(1), QStringLiteral("默认点数"), 120, 2520);
    for (int rank = 1; rank <= 13; ++rank) {
        heading(Label2.add(rank - 1), NumText(rank) + QStringLiteral("点"), 1320 + 600 * (rank - 1), 2520);
    }
    heading(Label1.add(2), QStringLiteral("配置文件"), 120, 3480);
    heading(Label1.add(3), QStringLiteral("中对应的"), 120, 3720);
    heading(Label1.add(4), QStringLiteral("点数"), 120, 3960);
    for (int rank = 1; rank <= 13; ++rank) {
        Label* l = LblHL.add(rank - 1);
        // Ranks 10 to 13 sit 120 further right than the first nine, so rank 9 is at 6000 and rank
        // 10 at 6720.
        l->Move((rank <= 9 ? 1200 : 1320) + 600 * (rank - 1), 3600, 540, 180);
        l->Alignment = kAlignCenter;
    }

    Line1 = add<Line>("Line1");
    Line1->X1 = 120, Line1->Y1 = 4680, Line1->X2 = 9480, Line1->Y2 = 4680;
    Line1->BorderColor = RGB(192, 192, 192);
    // The question sits on the line, covering it behind its text.
    Label* question = Label1.add(5);
    question->Caption =
        QStringLiteral("检测到点数配置文件，对应点数如上，是否将配置文件中的信息应用于游戏？");
    question->AutoSize = true;
    question->BackStyle = 1;
    question->BackColor = BackColor;
    question->Move(360, 4560, 180 * question->Caption->size(), 180);

    Command1 = button(add<CommandButton>("Command1"), QStringLiteral("每次都应用于游戏"), 4200, 1935);
    Command1->Default = true;
    Command3 = button(add<CommandButton>("Command3"), QStringLiteral("仅这一次应用于游戏"), 6240, 1935);
    Command2 = button(add<CommandButton>("Command2"), QStringLiteral("放弃"), 8280, 735);
    Command2->Cancel = true;

    Frame1 = add<Frame>("Frame1");
    Frame1->Move(0, 0, 1200, 1200);
    Frame1->Visible = false;
    LblGH.setContainer(Frame1);
    // One slot for each of the 26 values the reader can produce; slots past the values actually
    // read keep no caption.
    for (int i = 0; i < 26; ++i) {
        Label* l = LblGH.add(i);
        l->AutoSize = true;
        l->Visible = false;
    }

    // Each button unloads the dialog last; closing it any other way applies nothing.
    Command1->onClick = [this](int) {
        // The setting is stored before the points are applied, so on later starts the loader
        // applies the file without showing the dialog.
        g_.options().set(option::applyPointsFile, 1);
        ApplyPointsTable(g_, *this);
        Unload();
    };
    Command3->onClick = [this](int) {
        ApplyPointsTable(g_, *this);
        Unload();
    };
    Command2->onClick = [this](int) { Unload(); };
}

void ApplyPointsTable(Game& g, PointsDialog& dialog) {
    // Each caption's number is taken with Val and written back as NumText; index i holds rank i +
    // 1.
    for (int i = 0; i < 13; ++i) g.table.LblLSD[i]->Caption = NumText(Val(dialog.LblHL[i]->Caption));
}

}  // namespace qelvo
