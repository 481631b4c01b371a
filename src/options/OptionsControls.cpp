// How the options dialog's controls follow each other, and the own card-back picture's path box.
#include "forms/Val.h"
#include "options/OptionsDialog.h"
#include "services/ProgramFolder.h"
#include "table/Game.h"
#include "table/PictureUses.h"

namespace qelvo {

// Wild cards on: the rank list works (the covers stay until a rank is chosen); off: no rank at all.
void OptionsDialog::Check1_Click() {
    if (Check1->Value() != 0)
        Combo1->Enabled = true;
    else
        clearWildCards();
}

void OptionsDialog::clearWildCards() {
    for (int i = 0; i < 4; ++i) {
        ImgWNP[i]->Picture = nullptr;
        Shape2[i]->Visible = true;
    }
    Lbljilu2->Caption.clear();
    Combo1->Enabled = false;
    Combo1->setListIndex(-1);
}

// A rank chosen: remember it and show its four cards.
void OptionsDialog::Combo1_Click() {
    if (Check1->Value() <= 0) return;
    const int rank = wildRankOfEntry(Combo1->Text());
    if (rank == 0) return;
    Lbljilu2->Caption = NumText(rank);
    for (int suit = 0; suit < 4; ++suit) {
        ImgWNP[suit]->Picture = g.table.Face[rank - 1 + 13 * suit]->Picture;
        Shape2[suit]->Visible = false;
    }
}

// Boss key: the tip box works only while it is on, and starts again from the default text.
void OptionsDialog::Check2_Click() {
    Text1->Enabled = Check2->Value() > 0;
    Text1->setText(QStringLiteral("System Tray"));
}

// Double-click cover needs double-click play.
void OptionsDialog::Check3_Click() {
    if (Check3->Value() != 0) {
        Check4->Enabled = true;
    } else {
        Check4->setValue(0);
        Check4->Enabled = false;
    }
}

void OptionsDialog::Check4_Click() {
    if (Check3->Value() == 0) Check4->setValue(0);
}

// The pile count as the player chose it; a change forced while the box is disabled is not a choice.
void OptionsDialog::Check6_Click() {
    if (Check6->Enabled) Lbljilu3->Caption = NumText(Check6->Value());
}

// Normal or optimised animation: the pile count is the player's own choice again.
void OptionsDialog::Option12_Click() {
    Check6->Enabled = true;
    Check6->setValue(Lbljilu3->Caption->isEmpty() ? 0 : int(Val(Lbljilu3->Caption)));
}

// Animation off: the pile count is always shown.
void OptionsDialog::Option14_Click() {
    Check6->Enabled = false;
    Check6->setValue(1);
}

// --- Card back

void OptionsDialog::placeMarker(int pattern) {
    Shape1->Move(ImgPBHS[pattern]->Left, ImgPBHS[pattern]->Top);
    Lbljilu1->Caption = NumText(pattern);
}

// Random back: no marker, no picture panel.
void OptionsDialog::Option10_Click() {
    Shape1->Left = kMarkerParked;
    Frame12->Visible = false;
}

// Pattern back: starts on the first pattern.
void OptionsDialog::Option11_Click() {
    placeMarker(0);
    Frame12->Visible = false;
}

// A pattern picture: chooses the pattern back and that pattern.
void OptionsDialog::ImgPBHS_Click(int index) {
    if (!Option11->Value()) Option11->setValue(true);
    placeMarker(index);
}

// Own picture: the panel, back at the stored path.
void OptionsDialog::Option15_Click() {
    Shape1->Left = kMarkerParked;
    Frame12->Visible = true;
    Text2->setText(g.options().get(option::cardBackPicture));
}

// The preview follows the path box: a picture for a readable picture file, nothing otherwise.
void OptionsDialog::Text2_Change() {
    previewUnread_ = false;
    const QString path = Text2->Text();
    if (path.trimmed().isEmpty() || !ProgramFolder::isRegularFile(path)) {
        ImgYulan->Picture = nullptr;
        return;
    }
    // The preview shows the picture stretched to its box only.
    if (qelvo::Picture picture = g.sv.pictures.load(path, stretchedUse(ImgYulan->Width, ImgYulan->Height))) {
        ImgYulan->Picture = picture;
        return;
    }
    // Only a file that holds no picture is told, and empties the preview. Any other failure the
    // picture service has told itself, and the preview stays as it was.
    if (!g.sv.pictures.lastLoadBlamesTheFile()) {
        previewUnread_ = true;
        return;
    }
    g.dialogs().MsgBox(QStringLiteral("不支持的文件格式！请尝试另外的图片文件。"), vbCritical);
    ImgYulan->Picture = nullptr;
}

// Files dropped on the path box: the first one; a drop without files leaves the box alone.
void OptionsDialog::Text2_OLEDragDrop(const QStringList& files) {
    if (!files.isEmpty()) Text2->setText(files.first());
}

}  // namespace qelvo
