/*
 * Builds the about window with a fixed layout and the program's icon, and fills its version line
 * when the form loads. Form5 creates one box per game, keeps it in g.aboutBox, and returns that
 * same box on later calls.
 */
#include "shell/AboutBox.h"

#include "table/Game.h"

namespace qelvo {

namespace {
// The program's version: 1.9, revision 253.
constexpr int kMajor = 1, kMinor = 9, kRevision = 253;
}  // namespace

AboutBox::AboutBox(Game& g) : Form(g.rt, QStringLiteral("Form5")) {
    Caption = QStringLiteral("关于Qelvo");
    BorderStyle = 3;
    MinButton = false;
    MaxButton = false;
    StartUpPosition = 2;
    ScaleWidth = kClientWidth;
    ScaleHeight = kClientHeight;
    Icon = g.table.ProgramIcon;

    Image1 = place(add<Image>("Image1"), 360, 360, 480, 480);
    Image1->Picture = g.table.ProgramIcon;
    Label1 = place(add<Label>("Label1"), 1080, 300, 2760, 420);
    Label1->Caption = QStringLiteral("Qelvo");
    Label1->font.set(&Font::size, 18);
    Label1->font.set(&Font::bold, true);
    Label2 = place(add<Label>("Label2"), 1080, 780, 2760, 240);
    Label2->font.set(&Font::size, 10.5);
    Command1 = place(add<CommandButton>("Command1"), 2760, 1260, 1215, 375);
    Command1->Caption = QStringLiteral("关闭");
    // The one button is both the default and the cancel button, and its click unloads the form.
    Command1->Default = true;
    Command1->Cancel = true;

    onLoad = [this] { Form_Load(); };
    Command1->onClick = [this](int) { Command1_Click(); };
}

QString programVersion() { return QStringLiteral("%1.%2.0.%3").arg(kMajor).arg(kMinor).arg(kRevision); }

void AboutBox::Form_Load() {
    Label2->Caption = QStringLiteral("V") + programVersion() + QStringLiteral(" 正式版");
}

void AboutBox::Command1_Click() { Unload(); }

AboutBox& Form5(Game& g) {
    if (!g.aboutBox) g.aboutBox = std::make_unique<AboutBox>(g);
    // The cast relies on g.aboutBox holding an AboutBox, which the line above ensures when it
    // creates the box.
    return static_cast<AboutBox&>(*g.aboutBox);
}

}  // namespace qelvo
