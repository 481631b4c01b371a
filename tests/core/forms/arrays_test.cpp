// Control arrays (loading and unloading elements at run time) and which control takes the mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/Form.h"

namespace qelvo {
namespace {

struct Rig {
    VirtualClock clock;
    Runtime rt{clock};
    Form form{rt, "F"};
};

TEST(ControlArray, LoadCopiesElementZeroButHidesTheCopy) {
    Rig r;
    auto* panel = r.form.add<Frame>("Panel");
    auto& cards = r.form.addArray<Image>("Card", panel);
    Image* zero = cards.add(0);
    zero->Move(100, 200, 300, 400);
    zero->Tag = "t";
    zero->Picture = makePicture("face/1", QSize(71, 96));
    zero->Stretch = true;
    zero->MousePointer = 99;
    std::vector<int> clicks;
    zero->onClick = [&](int index) { clicks.push_back(index); };

    Image* two = cards.Load(2);

    ASSERT_NE(two, zero);
    EXPECT_EQ(two->name(), "Card");
    EXPECT_EQ(two->index(), 2);
    EXPECT_EQ(two->container(), panel);
    EXPECT_EQ(r.form.find("card", 2), two);
    EXPECT_EQ(cards[2], two);
    EXPECT_EQ(two->Left, 100);
    EXPECT_EQ(two->Top, 200);
    EXPECT_EQ(two->Width, 300);
    EXPECT_EQ(two->Height, 400);
    EXPECT_EQ(two->Tag, "t");
    EXPECT_TRUE(samePicture(two->Picture, zero->Picture));
    EXPECT_TRUE(two->Stretch);
    EXPECT_EQ(two->MousePointer, 99);
    EXPECT_FALSE(two->Visible);
    EXPECT_TRUE(zero->Visible);

    two->raiseClick();
    zero->raiseClick();
    EXPECT_EQ(clicks, (std::vector<int>{2, 0}));
}

TEST(ControlArray, BoundsFollowLoadsAndUnloads) {
    struct Step {
        char op;  // 'L' load, 'U' unload, 'A' unload everything above 0
        int index;
        int ubound, count;
    };
    const Step steps[] = {{'L', 1, 1, 2}, {'L', 2, 2, 3}, {'L', 5, 5, 4}, {'U', 5, 2, 3},
                          {'U', 1, 2, 2}, {'L', 1, 2, 3}, {'A', 0, 0, 1}};
    Rig r;
    auto& cards = r.form.addArray<Image>("Card");
    cards.add(0);
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(1, s.op) + std::to_string(s.index));
        if (s.op == 'L') cards.Load(s.index);
        if (s.op == 'U') cards.Unload(s.index);
        if (s.op == 'A') cards.UnloadAbove0();
        EXPECT_EQ(cards.UBound(), s.ubound);
        EXPECT_EQ(cards.Count(), s.count);
        EXPECT_EQ(cards.LBound(), 0);
        if (s.op != 'A') {
            EXPECT_EQ(cards.exists(s.index), s.op == 'L');
            EXPECT_EQ(r.form.find("Card", s.index) != nullptr, s.op == 'L');
        }
        // Iteration goes up the indices, each to its own element.
        int last = -1, seen = 0;
        for (const auto& [i, card] : cards) {
            EXPECT_GT(i, last);
            EXPECT_EQ(card, cards[i]);
            last = i, ++seen;
        }
        EXPECT_EQ(seen, s.count);
    }
    EXPECT_EQ(r.form.children(nullptr).size(), 1u);
}

// Elements added at design in any order, below 0 too, are kept in index order; those up to 0 stay
// when everything above 0 goes.
TEST(ControlArray, DesignElementsKeepIndexOrder) {
    Rig r;
    auto& lines = r.form.addArray<Line>("Line");
    for (int i : {3, -2, 0, 1, -5}) lines.add(i);
    std::vector<int> order;
    for (const auto& [i, line] : lines) order.push_back(i);
    EXPECT_EQ(order, (std::vector<int>{-5, -2, 0, 1, 3}));
    EXPECT_EQ(lines.LBound(), -5);
    EXPECT_EQ(lines.UBound(), 3);
    EXPECT_TRUE(lines.exists(-2));
    EXPECT_FALSE(lines.exists(-1));
    EXPECT_THROW(lines.add(-2), FormsError);

    lines.UnloadAbove0();
    order.clear();
    for (const auto& [i, line] : lines) order.push_back(i);
    EXPECT_EQ(order, (std::vector<int>{-5, -2, 0}));
    EXPECT_EQ(lines.Count(), 3);
    EXPECT_EQ(r.form.children(nullptr).size(), 3u);
}

// Unloading every element above 0 at once, wherever the elements went in the z-order: the other
// controls keep their order, and a drag or a focus request on an unloaded element is forgotten.
TEST(ControlArray, UnloadAbove0KeepsTheRestInOrder) {
    Rig r;
    auto& cards = r.form.addArray<Image>("Card");
    auto& notes = r.form.addArray<Label>("Note");
    Image* zero = cards.add(0);
    auto* back = r.form.add<Image>("Back");
    Label* note0 = notes.add(0);
    Image* one = cards.Load(1);
    Label* note1 = notes.Load(1);
    Image* two = cards.Load(2);
    auto* top = r.form.add<Label>("Top");
    Image* three = cards.Load(3);
    three->ZOrder(1);  // sent to the very bottom
    r.rt.dragSource = two;
    r.form.focusRequest = three;
    ASSERT_EQ(r.form.children(nullptr),
              (std::vector<Visual*>{three, zero, back, note0, one, note1, two, top}));

    cards.UnloadAbove0();

    EXPECT_EQ(r.form.children(nullptr), (std::vector<Visual*>{zero, back, note0, note1, top}));
    EXPECT_EQ(r.rt.dragSource, nullptr);
    EXPECT_EQ(r.form.focusRequest, nullptr);
    for (int i : {1, 2, 3}) {
        EXPECT_FALSE(cards.exists(i)) << i;
        EXPECT_THROW(cards[i], FormsError) << i;
    }
    EXPECT_EQ(cards[0], zero);
    EXPECT_EQ(notes[1], note1);
    Image* again = cards.Load(2);
    EXPECT_EQ(cards[2], again);
    EXPECT_EQ(cards.UBound(), 2);
    EXPECT_FALSE(cards.exists(1));
    cards.UnloadAbove0();  // and again, with a gap below the loaded element
    EXPECT_EQ(r.form.children(nullptr), (std::vector<Visual*>{zero, back, note0, note1, top}));
}

// Two arrays unloaded in one pass: each forgets its elements above 0, and the form keeps the rest in
// order.
TEST(ControlArray, ArraysTakenTogetherLeaveInOnePass) {
    Rig r;
    auto& cards = r.form.addArray<Image>("Card");
    auto& notes = r.form.addArray<Label>("Note");
    Image* zero = cards.add(0);
    Label* note0 = notes.add(0);
    Image* one = cards.Load(1);
    auto* middle = r.form.add<Label>("Middle");
    Label* note1 = notes.Load(1);
    Image* two = cards.Load(2);
    Label* note2 = notes.Load(2);
    ASSERT_EQ(r.form.children(nullptr), (std::vector<Visual*>{zero, note0, one, middle, note1, two, note2}));

    std::vector<Control*> gone;
    cards.takeAbove0(gone);
    notes.takeAbove0(gone);
    EXPECT_EQ(gone, (std::vector<Control*>{one, two, note1, note2}));
    EXPECT_EQ(cards.UBound(), 0);
    EXPECT_EQ(notes.UBound(), 0);
    r.form.remove(gone);

    EXPECT_EQ(r.form.children(nullptr), (std::vector<Visual*>{zero, note0, middle}));
    EXPECT_EQ(cards.Load(1)->index(), 1);
}

// Labels and images unloaded are kept by their array and come back at the next load, made a copy of
// element 0 again: whatever was changed on the element before, by one unload or by a pass over
// several arrays.
TEST(ControlArray, AnUnloadedElementComesBackAsAFreshCopyOfElementZero) {
    struct Case {
        const char* name;
        bool together;  // unloaded with the other arrays in one pass
    };
    const Case cases[] = {{"one unload", false}, {"arrays together", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        auto* panel = r.form.add<Frame>("Panel");
        auto& notes = r.form.addArray<Label>("Note", panel);
        auto& cards = r.form.addArray<Image>("Card");
        Label* zero = notes.add(0);
        zero->Move(10, 20, 30, 40);
        zero->Caption = "zero";
        zero->Tag = "t0";
        zero->font.set(&Font::size, 12.0);
        std::vector<int> clicks;
        zero->onClick = [&](int index) { clicks.push_back(index); };
        cards.add(0);
        const Picture face = makePicture("face/1", QSize(71, 96));

        Label* one = notes.Load(1);
        Image* card = cards.Load(1);
        one->Move(500, 600, 70, 80);
        one->Caption = "changed";
        one->Tag = "t1";
        one->Visible = true;
        one->Enabled = false;
        one->ToolTipText = "tip";
        one->ForeColor = RGB(1, 2, 3);
        one->font.set(&Font::bold, true);
        one->onClick = [&](int) { clicks.push_back(-99); };
        one->onDblClick = [&](int) { clicks.push_back(-98); };
        card->Picture = face;
        card->Visible = true;
        auto* top = r.form.add<Label>("Top", panel);
        if (c.together) {
            std::vector<Control*> gone;
            notes.takeAbove0(gone);
            cards.takeAbove0(gone);
            r.form.remove(gone);
        } else {
            notes.Unload(1);
            cards.Unload(1);
        }
        EXPECT_EQ(notes.kept(), 1);
        EXPECT_EQ(cards.kept(), 1);
        EXPECT_EQ(r.form.children(panel), (std::vector<Visual*>{zero, top}));

        const auto before = ShownChanges::count();
        Label* again = notes.Load(3);
        EXPECT_EQ(again, one) << "the kept element is loaded again";
        EXPECT_GT(ShownChanges::count(), before);
        EXPECT_EQ(notes.kept(), 0);
        EXPECT_EQ(again->index(), 3);
        EXPECT_EQ(again->name(), "Note");
        EXPECT_EQ(again->container(), panel);
        EXPECT_EQ(r.form.children(panel), (std::vector<Visual*>{zero, top, again}));
        EXPECT_EQ(r.form.find("note", 3), again);
        EXPECT_EQ(again->Left, 10);
        EXPECT_EQ(again->Top, 20);
        EXPECT_EQ(again->Width, 30);
        EXPECT_EQ(again->Height, 40);
        EXPECT_EQ(again->Caption.value(), "zero");
        EXPECT_EQ(again->Tag, "t0");
        EXPECT_FALSE(again->Visible);
        EXPECT_TRUE(again->Enabled);
        EXPECT_TRUE(again->ToolTipText->isEmpty());
        EXPECT_EQ(again->ForeColor.value(), RGB(0, 0, 0));
        EXPECT_EQ(again->font.value(), zero->font.value());
        EXPECT_FALSE(again->onDblClick) << "a handler set on the element alone goes with it";
        again->raiseClick();
        EXPECT_EQ(clicks, (std::vector<int>{3}));

        Image* cardAgain = cards.Load(1);
        EXPECT_EQ(cardAgain, card);
        EXPECT_FALSE(cardAgain->Picture);
        EXPECT_FALSE(cardAgain->Visible);
        // Once none is kept, a load makes a new copy.
        EXPECT_NE(cards.Load(2), card);
    }
}

// A control the pointer still refers to is not loaded again under the same address: the pointer
// tells a control that is gone by its address.
TEST(ControlArray, AnElementThePointerHoldsIsNotKept) {
    Rig r;
    r.form.ScaleWidth = 5000;
    r.form.ScaleHeight = 5000;
    auto& cards = r.form.addArray<Image>("Card");
    cards.add(0)->Move(0, 0, 100, 100);
    Image* one = cards.Load(1);
    one->Move(1000, 1000, 500, 500);
    one->Visible = true;
    r.form.pointer.press(kLeftButton, 0, 1200, 1200);
    cards.Unload(1);
    EXPECT_EQ(cards.kept(), 0);

    r.form.pointer.release(kLeftButton, 0, 1200, 1200);
    // Pressed on the window itself, the pointer refers to no control any more.
    r.form.pointer.press(kLeftButton, 0, 4000, 4000);
    r.form.pointer.release(kLeftButton, 0, 4000, 4000);
    cards.Load(2);
    cards.Unload(2);
    EXPECT_EQ(cards.kept(), 1);
}

TEST(ControlArray, MisuseThrowsAndChangesNothing) {
    Rig r;
    auto& cards = r.form.addArray<Image>("Card");
    auto& empty = r.form.addArray<Label>("Nothing");
    cards.add(0);
    cards.Load(1);

    EXPECT_THROW(cards.Load(1), FormsError);
    EXPECT_THROW(cards.add(0), FormsError);
    EXPECT_THROW(cards.Unload(0), FormsError);
    EXPECT_THROW(cards.Unload(7), FormsError);
    EXPECT_THROW(cards[7], FormsError);
    EXPECT_THROW(cards.at(-1), FormsError);
    EXPECT_THROW(empty.Load(1), FormsError);

    EXPECT_EQ(cards.Count(), 2);
    EXPECT_EQ(cards.UBound(), 1);
    EXPECT_EQ(r.form.children(nullptr).size(), 2u);
    EXPECT_EQ(empty.UBound(), -1);
}

TEST(ControlArray, LoadedElementIsOnTopOfTheZOrder) {
    Rig r;
    auto& cards = r.form.addArray<Image>("Card");
    Image* zero = cards.add(0);
    zero->Move(0, 0, 1000, 1000);
    auto* cover = r.form.add<Image>("Cover");
    cover->Move(500, 0, 1000, 1000);

    Image* one = cards.Load(1);
    EXPECT_EQ(r.form.children(nullptr), (std::vector<Visual*>{zero, cover, one}));
    EXPECT_EQ(r.form.hitTest(600, 500), cover);  // the copy is still hidden
    one->Visible = true;
    EXPECT_EQ(r.form.hitTest(600, 500), one);
    EXPECT_EQ(r.form.hitTest(1200, 500), cover);
    cover->ZOrder(0);
    EXPECT_EQ(r.form.hitTest(600, 500), cover);
    one->Enabled = false;
    EXPECT_EQ(r.form.hitTest(100, 100), zero);
}

// A form with a background, controls that take no mouse, and nested containers whose children
// reach beyond them.
class HitTest : public ::testing::Test {
  protected:
    HitTest() {
        auto visual = [](Visual* v, double l, double t, double w, double h) { v->Move(l, t, w, h); };
        visual(form.add<Image>("Back"), 0, 0, 2000, 2000);
        auto* off = form.add<Label>("Off");
        visual(off, 100, 100, 200, 200);
        off->Enabled = false;
        auto* hidden = form.add<CommandButton>("Hidden");
        visual(hidden, 100, 400, 200, 200);
        hidden->Visible = false;
        visual(form.add<Shape>("Box"), 400, 100, 200, 200);
        visual(form.add<Line>("Rule"), 400, 400, 200, 200);
        auto* panel = form.add<Frame>("Panel");
        visual(panel, 1000, 1000, 500, 500);
        visual(form.add<Image>("Inner", panel), 100, 100, 800, 800);
        auto* deep = form.add<PictureBox>("Deep", panel);
        visual(deep, 300, 0, 200, 200);
        visual(form.add<Image>("Core", deep), 50, 50, 50, 50);
    }
    VirtualClock clock;
    Runtime rt{clock};
    Form form{rt, "F"};
};

TEST_F(HitTest, FindsTheTopmostControlThatTakesTheMouse) {
    struct Case {
        double x, y;
        const char* control;  // "" for the form itself
        double localX, localY;
    };
    const Case cases[] = {
        {150, 150, "Back", 150, 150},      // a disabled label lets the mouse through
        {150, 450, "Back", 150, 450},      // so does a hidden button
        {450, 150, "Back", 450, 150},      // shapes take no mouse
        {450, 450, "Back", 450, 450},      // nor do lines
        {1150, 1150, "Inner", 50, 50},     // inside a container: the child's own coordinates
        {1050, 1050, "Panel", 50, 50},     // the container where no child is
        {1600, 1600, "Back", 1600, 1600},  // the container clips its child
        {1310, 1010, "Deep", 10, 10},
        {1360, 1060, "Core", 10, 10},
        {2000, 100, "", 0, 0},  // the right edge is outside
        {2500, 2500, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
        double lx = -1, ly = -1;
        Visual* hit = form.hitTest(c.x, c.y, &lx, &ly);
        EXPECT_EQ(hit ? hit->name().toStdString() : std::string(), c.control);
        if (hit) {
            EXPECT_EQ(lx, c.localX);
            EXPECT_EQ(ly, c.localY);
        }
    }
}

}  // namespace
}  // namespace qelvo
