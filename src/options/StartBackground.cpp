// The start dialog's table background: the swatches, the custom colour and picture, and the table
// parked out of the way meanwhile. A picture is put into each control as that control shows it (the
// table at its own size or stretched, the custom swatch small), each loaded for its own use: the
// picture service gives the same picture again for the same file and use, so none is decoded twice.
#include <QStringList>
#include <algorithm>

#include "forms/Val.h"
#include "options/StartDialog.h"
#include "table/Game.h"
#include "table/PictureUses.h"

namespace qelvo {

namespace {

constexpr int kCustomSwatch = StartDialog::kCustomSwatch;
constexpr int kPlain = StartDialog::kPlain, kSelected = StartDialog::kSelected,
              kSelectedHover = StartDialog::kSelectedHover;
constexpr Color kBlack = StartDialog::kRestBlack, kGrey = StartDialog::kRestGrey;

const QString kBadPicture = QStringLiteral("不支持的文件格式！请尝试另外的图片文件。");

}  // namespace

void StartDialog::Image1_Click(int index) {
    TableForm& t = g.table;
    for (auto& [i, s] : Shape1)
        if (s->BorderWidth != kPlain) s->BorderWidth = kPlain;
    Shape1[index]->BorderWidth = kSelectedHover;
    // A custom picture keeps the colour round it that the table had.
    if (index == kCustomSwatch && Image1[kCustomSwatch]->Picture)
        Shape1[kCustomSwatch]->BackColor = Shape1[selectedSwatch()]->BackColor;
    t.BackColor = Shape1[index]->BackColor;
    // The swatch holds a small copy: the table shows its file decoded for the table, or the small copy
    // itself when the file cannot be read any more.
    qelvo::Picture picture = Image1[index]->Picture;
    if (picture)
        if (qelvo::Picture forTable = loadPicture(picture->name, tableUse())) picture = forTable;
    if (Check2->Value() < 1) {
        t.Picture = picture;
    } else {
        t.ImgTiao->Picture = picture;
        t.ImgTiao->Visible = true;
        if (!t.ImgTiao->Picture) t.Picture = nullptr;
    }
    Lbljilu3->Caption = NumText(index);
}

void StartDialog::Check1_Click() {
    const double frameHeight = kCompactHeight - kClientHeight;
    if (Check1->Value() > 0) {
        Frame1->Visible = true;
        Command3->Visible = true;
        ScaleHeight = kAdvancedHeight - frameHeight;
    } else {
        if (Command4->Visible) Command4_Click();
        Frame1->Visible = false;
        Command3->Visible = false;
        ScaleHeight = kCompactHeight - frameHeight;
    }
}

void StartDialog::Command3_Click() {
    Command3->Visible = false;
    Command4->Visible = true;
    Frame2->Visible = true;
    const Color c = g.table.BackColor;
    Lbljilu4->Caption = NumText(int(c.r) + 256 * int(c.g) + 65536 * int(c.b));
    HScroll1[0]->setValue(c.r);
    HScroll1[1]->setValue(c.g);
    HScroll1[2]->setValue(c.b);
    Shape2->BackColor = g.table.BackColor;
}

void StartDialog::Command4_Click() {
    Options st = g.options();
    const auto saving = st.batch();
    TableForm& t = g.table;
    st.set(option::customRed, HScroll1[0]->Value());
    st.set(option::customGreen, HScroll1[1]->Value());
    st.set(option::customBlue, HScroll1[2]->Value());
    if (t.ImgTiao->Picture || t.Picture) {
        st.set(option::backgroundPicture, Text2->Text());
        st.set(option::fitBackgroundPicture, Check2->Value());
        Image1[kCustomSwatch]->Picture = loadPicture(Text2->Text(), swatchUse());
    }
    if (Text2->Text().trimmed().isEmpty() || !ProgramFolder::isRegularFile(Text2->Text())) {
        Text2->setText(QString());
        st.set(option::backgroundPicture, QString());
    }
    Shape1[kCustomSwatch]->BackColor = barsColour();
    Frame2->Visible = false;
    Command3->Visible = true;
    Command4->Visible = false;
    for (auto& [i, s] : Shape1) {
        if (s->BorderWidth != kPlain) s->BorderWidth = kPlain;
        if (s->BorderColor != kBlack) s->BorderColor = kBlack;
    }
    Shape1[kCustomSwatch]->BorderWidth = kSelected;
    Shape1[kCustomSwatch]->BorderColor = kGrey;
    Lbljilu3->Caption = NumText(kCustomSwatch);
}

void StartDialog::HScroll1_Change(int index) {
    Label4[index + 3]->Caption = NumText(HScroll1[index]->Value());
    g.table.BackColor = barsColour();
    Shape2->BackColor = barsColour();
}

void StartDialog::Text2_Change() {
    TableForm& t = g.table;
    // A file dropped from another program brings the dialog, and so the parked table, back.
    if (WindowHost* host = g.rt.host(); Visible && host && host->activeForm() != this) host->activate(*this);

    const QString path = Text2->Text();
    if (!path.trimmed().isEmpty() && ProgramFolder::isRegularFile(path)) {
        const qelvo::Picture picture = loadPicture(path, tableUse());
        // A failure that is not the file's own the picture service has told itself: the table stays
        // as it was.
        if (!picture && !g.sv.pictures.lastLoadBlamesTheFile()) return;
        if (Check2->Value() < 1) {
            t.ImgTiao->Visible = false;
        } else {
            t.ImgTiao->Move(0, 0, t.ScaleWidth, t.ScaleHeight);
        }
        if (!picture) {
            showBadPicture();
            t.ImgTiao->Picture = nullptr;
            t.Picture = nullptr;
            return;
        }
        if (Check2->Value() < 1) {
            t.Picture = picture;
        } else {
            t.ImgTiao->Picture = picture;
            t.ImgTiao->Visible = true;
        }
        t.BackColor = barsColour();
    } else if (t.ImgTiao->Picture || t.Picture) {
        t.ImgTiao->Picture = nullptr;
        t.Picture = nullptr;
    }
}

void StartDialog::Check2_Click() { Text2_Change(); }

void StartDialog::Text2_OLEDragDrop(const QStringList& files) {
    // Text or anything else that is no local file leaves the box as it was.
    if (files.isEmpty()) return;
    Text2->setText(files.first());
}

void StartDialog::Timer3_Timer() {
    WindowHost* host = g.rt.host();
    if (!host) return;
    // The table is hidden rather than moved off the screen: not every window system lets a program
    // place its windows there.
    const Form* active = host->activeForm();
    if (active == this) {
        if (tableParked_) {
            tableParked_ = false;
            g.table.Show();
        }
    } else if (!active && !tableParked_ && Command4->Visible) {
        tableParked_ = true;
        g.table.Hide();
    }
}

// --- Helpers

int StartDialog::selectedSwatch() const { return std::clamp(int(Val(Lbljilu3->Caption)), 0, kCustomSwatch); }

Color StartDialog::barsColour() const {
    return RGB(HScroll1[0]->Value(), HScroll1[1]->Value(), HScroll1[2]->Value());
}

namespace {

// What the table's picture is loaded for: at its own size, or stretched to the table when `fits`.
PictureUse tableUseOf(const TableForm& t, bool fits) {
    return fits ? stretchedUse(t.ScaleWidth, t.ScaleHeight) : clippedUse(t.ScaleWidth, t.ScaleHeight);
}

}  // namespace

PictureUse StartDialog::tableUse() const { return tableUseOf(g.table, Check2->Value() >= 1); }

void ExpectStoredBackground(Game& g) {
    const QString stored = g.options().get(option::backgroundPicture);
    if (!stored.isEmpty() && ProgramFolder::isRegularFile(stored))
        g.sv.pictures.expect(stored, tableUseOf(g.table, true));
}

PictureUse StartDialog::swatchUse() const {
    const Image* swatch = Image1[kCustomSwatch];
    return stretchedUse(swatch->Width, swatch->Height);
}

qelvo::Picture StartDialog::loadPicture(const QString& path, const PictureUse& use) const {
    return path.isEmpty() ? nullptr : g.sv.pictures.load(path, use);
}

void StartDialog::showBadPicture() {
    if (loading_ && badPictureReported_) return;
    badPictureReported_ = true;
    g.dialogs().MsgBox(kBadPicture, vbCritical);
}

}  // namespace qelvo
