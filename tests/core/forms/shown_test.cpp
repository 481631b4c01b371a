// Which writes count as a change the view must show: a different value does, the same value again
// does not, so a timer tick that rewrites what is already there leaves the windows alone.
#include <gtest/gtest.h>

#include <functional>

#include "forms/Form.h"
#include "support/BareForm.h"

namespace qelvo {
namespace {

struct Rig : testing::BareForm {
    Label* lbl = form.add<Label>("Lbl");
    Image* img = form.add<Image>("Img");
    TextBox* txt = form.add<TextBox>("Txt");
    OptionButton* optA = form.add<OptionButton>("OptA");
    OptionButton* optB = form.add<OptionButton>("OptB");
    ComboBox* cbo = form.add<ComboBox>("Cbo");
    HScrollBar* hsb = form.add<HScrollBar>("Hsb");
    Menu* mnu = form.addMenu("Mnu", "Game");
    ControlArray<Label>& arr = form.addArray<Label>("Arr");
    Picture face = makePicture("face/1", {71, 96});

    Rig() {
        lbl->Caption = "12";
        lbl->Move(15, 30, 150, 60);
        img->Picture = face;
        txt->setText("name");
        optA->setValue(true);
        cbo->List = {"a", "b"};
        cbo->setListIndex(0);
        hsb->Max = 10;
        hsb->setValue(5);
        arr.add(0);
        arr.Load(1);
    }
};

TEST(ShownChanges, OnlyADifferentValueOrAChangedStructureCounts) {
    struct Case {
        const char* what;
        std::function<void(Rig&)> write;
        bool counts;
    };
    const Case cases[] = {
        {"the same caption as another string", [](Rig& r) { r.lbl->Caption = QString("1") + "2"; }, false},
        {"another caption", [](Rig& r) { r.lbl->Caption = "13"; }, true},
        {"the same caption kept in a variable",
         [](Rig& r) {
             const QString kept = "12";
             r.lbl->Caption = kept;
         },
         false},
        {"another caption kept in a variable",
         [](Rig& r) {
             const QString kept = "13";
             r.lbl->Caption = kept;
             EXPECT_EQ(r.lbl->Caption.value(), kept);
         },
         true},
        {"another label's caption",
         [](Rig& r) {
             r.lbl->Caption = r.arr[1]->Caption;
             EXPECT_EQ(r.lbl->Caption.value(), r.arr[1]->Caption.value());
         },
         true},
        {"a cleared caption", [](Rig& r) { r.lbl->Caption.clear(); }, true},
        {"the same place", [](Rig& r) { r.lbl->Move(15, 30, 150, 60); }, false},
        {"a step to the right", [](Rig& r) { r.lbl->Left += 15; }, true},
        {"visible again", [](Rig& r) { r.lbl->Visible = true; }, false},
        {"hidden", [](Rig& r) { r.lbl->Visible = false; }, true},
        {"the same picture object", [](Rig& r) { r.img->Picture = r.face; }, false},
        {"another object of the same picture",
         [](Rig& r) {
             r.img->Picture = makePicture("face/1", {71, 96});
         },
         true},
        {"no picture", [](Rig& r) { r.img->Picture.reset(); }, true},
        {"the same weight of font", [](Rig& r) { r.lbl->font.set(&Font::bold, false); }, false},
        {"a bold font", [](Rig& r) { r.lbl->font.set(&Font::bold, true); }, true},
        {"the same text typed", [](Rig& r) { r.txt->setText("name"); }, false},
        {"another text", [](Rig& r) { r.txt->setText("other"); }, true},
        {"the chosen option again", [](Rig& r) { r.optA->setValue(true); }, false},
        {"the other option", [](Rig& r) { r.optB->setValue(true); }, true},
        {"the same list entry", [](Rig& r) { r.cbo->setListIndex(0); }, false},
        {"an entry added", [](Rig& r) { r.cbo->AddItem("c"); }, true},
        {"the bar past its end", [](Rig& r) { r.hsb->setValue(5); }, false},
        {"the bar moved", [](Rig& r) { r.hsb->setValue(6); }, true},
        {"a menu's same check", [](Rig& r) { r.mnu->Checked = false; }, false},
        {"a menu checked", [](Rig& r) { r.mnu->Checked = true; }, true},
        {"the window's same title", [](Rig& r) { r.form.Caption = QString(); }, false},
        // A null text and an empty one with characters of its own are one text to the player.
        {"an empty title over none, and none again",
         [](Rig& r) {
             QString empty(u'x');
             empty.chop(1);
             ASSERT_FALSE(empty.isNull());
             r.form.Caption = empty;
             r.form.Caption = QString();
         },
         false},
        {"the window's title", [](Rig& r) { r.form.Caption = "Qelvo"; }, true},
        {"a tag", [](Rig& r) { r.lbl->Tag = "hidden state"; }, false},
        {"an element loaded", [](Rig& r) { r.arr.Load(2); }, true},
        {"an element unloaded", [](Rig& r) { r.arr.Unload(1); }, true},
        {"brought to the front", [](Rig& r) { r.lbl->ZOrder(0); }, true},
        {"the focus asked for", [](Rig& r) { r.txt->SetFocus(); }, true},
        {"a picture painted on the window", [](Rig& r) { r.form.PaintPicture(r.face, 0, 0, 10, 10); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        const auto before = ShownChanges::count();
        c.write(r);
        EXPECT_EQ(ShownChanges::count() != before, c.counts);
    }
}

// A caption is rewritten with texts of every length about the point where short texts are compared
// unit by unit and longer ones as a block: equal texts held apart never count, a text that differs in
// any one unit, at its start, middle or end, or only in a unit's high byte, always does.
TEST(ShownChanges, ATextCountsExactlyWhenOneOfItsUnitsDiffers) {
    for (int length : {1, 2, 7, 8, 9, 16, 40}) {
        QString base;
        for (int i = 0; i < length; ++i) base += QChar(char16_t(0x4E00 + 37 * i));
        for (int at : {0, length / 2, length - 1}) {
            for (char16_t flip : {char16_t(0x0001), char16_t(0x0100)}) {
                SCOPED_TRACE(QStringLiteral("length %1, unit %2, flip %3")
                                 .arg(length)
                                 .arg(at)
                                 .arg(flip)
                                 .toStdString());
                Rig r;
                r.lbl->Caption = base;
                QString other(base.constData(), base.size());  // equal, its own characters
                ASSERT_NE(other.constData(), r.lbl->Caption->constData());
                auto before = ShownChanges::count();
                r.lbl->Caption = other;
                EXPECT_EQ(ShownChanges::count(), before);
                other[at] = QChar(char16_t(other[at].unicode() ^ flip));
                r.lbl->Caption = other;
                EXPECT_EQ(ShownChanges::count(), before + 1);
                EXPECT_EQ(r.lbl->Caption.value(), other);
                // One unit shorter or longer differs too, whatever the units it shares.
                before = ShownChanges::count();
                r.lbl->Caption = other.left(length - 1);
                r.lbl->Caption = other;
                EXPECT_EQ(ShownChanges::count(), before + 2);
            }
        }
    }
}

}  // namespace
}  // namespace qelvo
