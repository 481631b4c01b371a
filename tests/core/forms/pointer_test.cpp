// The pointer's events from scripted pointer sequences: clicks, the pressed control keeping the mouse,
// and drags between controls with their drag-over states, drops and cancellations.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/Form.h"
#include "support/CaseName.h"

namespace qelvo {
namespace {

using Log = std::vector<std::string>;

std::string num(double v) { return QString::number(v).toStdString(); }

// A form 3000 x 3000 with cards A and B, a frame F holding card C, and a hidden form to show modally.
// Card A begins a drag when pressed while `dragA` holds. Every event goes to the log with the
// position in the receiver's own twips.
struct Rig {
    VirtualClock clock;
    Runtime rt{clock};
    Form form{rt, "F1"};
    Form dialog{rt, "F2"};
    Image* a = form.add<Image>("A");
    Image* b = form.add<Image>("B");
    Frame* f = form.add<Frame>("F");
    Image* c = form.add<Image>("C", f);
    bool dragA = true;
    Log log;

    Rig() {
        form.ScaleWidth = form.ScaleHeight = 3000;
        a->Move(100, 100, 500, 500);
        b->Move(1000, 100, 500, 500);
        f->Move(100, 1000, 1000, 1000);
        c->Move(100, 100, 300, 300);
        form.onMouseDown = [this](int, int, double x, double y) { note("form.MouseDown", x, y); };
        form.onMouseUp = [this](int, int, double x, double y) { note("form.MouseUp", x, y); };
        form.onMouseMove = [this](int, int, double x, double y) { note("form.MouseMove", x, y); };
        form.onClick = [this](int, int, double, double) { log.push_back("form.Click"); };
        form.onDragOver = [this](Visual* s, double x, double y, int st) { over("form", s, x, y, st); };
        form.onDragDrop = [this](Visual* s, double x, double y) { drop("form", s, x, y); };
        for (Visual* v : {static_cast<Visual*>(a), static_cast<Visual*>(b), static_cast<Visual*>(f),
                          static_cast<Visual*>(c)}) {
            const std::string n = v->name().toStdString();
            v->onMouseDown = [this, v, n](int, int, int, double x, double y) {
                note(n + ".MouseDown", x, y);
                if (v == a && dragA) a->Drag();
            };
            v->onMouseUp = [this, n](int, int, int, double x, double y) { note(n + ".MouseUp", x, y); };
            v->onMouseMove = [this, n](int, int, int, double x, double y) { note(n + ".MouseMove", x, y); };
            v->onClick = [this, n](int) { log.push_back(n + ".Click"); };
            v->onDblClick = [this, n](int) { log.push_back(n + ".DblClick"); };
            v->onDragOver = [this, n](int, Visual* s, double x, double y, int st) { over(n, s, x, y, st); };
            v->onDragDrop = [this, n](int, Visual* s, double x, double y) { drop(n, s, x, y); };
            v->onDragEnd = [this, n](int) { log.push_back(n + ".DragEnd"); };
        }
    }
    void note(const std::string& what, double x, double y) {
        log.push_back(what + " " + num(x) + "," + num(y));
    }
    void over(const std::string& n, Visual* s, double x, double y, int state) {
        log.push_back(n + ".DragOver(" + s->name().toStdString() + "," + num(state) + ") " + num(x) + "," +
                      num(y));
    }
    void drop(const std::string& n, Visual* s, double x, double y) {
        log.push_back(n + ".DragDrop(" + s->name().toStdString() + ") " + num(x) + "," + num(y));
    }
};

// One step of a pointer script: p press, m move (button held), h hover (no button), r release,
// d the second press of a double click, x an outside event cancelling the drag.
struct Step {
    char op;
    double x = 0, y = 0;
};

void run(Rig& r, const std::vector<Step>& script) {
    for (const Step& s : script) {
        switch (s.op) {
            case 'p':
                r.form.pointer.press(kLeftButton, 0, s.x, s.y);
                break;
            case 'm':
                r.form.pointer.move(kLeftButton, 0, s.x, s.y);
                break;
            case 'h':
                r.form.pointer.move(0, 0, s.x, s.y);
                break;
            case 'r':
                r.form.pointer.release(kLeftButton, 0, s.x, s.y);
                break;
            case 'd':
                r.form.pointer.doubleClick(s.x, s.y);
                break;
            case 'x':
                r.form.pointer.cancelDrag();
                break;
        }
    }
}

struct ScriptCase {
    const char* name;
    bool dragA;
    std::vector<Step> script;
    Log events;
};

void PrintTo(const ScriptCase& c, std::ostream* out) { *out << c.name; }

const ScriptCase kScripts[] = {
    {"DragEntersAtThePressPointThenOverLeaveEnterAndDrop",
     true,
     {{'p', 150, 160},
      {'m', 170, 160},
      {'m', 1100, 200},
      {'m', 1110, 210},
      {'m', 2500, 2500},
      {'m', -10, 50},
      {'m', 1200, 300},
      {'r', 1210, 310}},
     {"A.MouseDown 50,60", "A.DragOver(A,0) 50,60", "A.DragOver(A,2) 70,60", "A.DragOver(A,1) 1000,100",
      "B.DragOver(A,0) 100,100", "B.DragOver(A,2) 110,110", "B.DragOver(A,1) 1500,2400",
      "form.DragOver(A,0) 2500,2500", "form.DragOver(A,1) -10,50", "B.DragOver(A,0) 200,200",
      "B.DragDrop(A) 210,210", "A.DragEnd"}},
    {"ControlsInsideAContainerGetTheirOwnCoordinates",
     true,
     {{'p', 150, 150}, {'m', 350, 1250}, {'r', 360, 1270}},
     {"A.MouseDown 50,50", "A.DragOver(A,0) 50,50", "A.DragOver(A,1) 250,1150", "C.DragOver(A,0) 150,150",
      "C.DragDrop(A) 160,170", "A.DragEnd"}},
    {"ReleaseWithoutMovingIsOneDropOnThePressedControl",
     true,
     {{'p', 150, 150}, {'r', 150, 150}},
     {"A.MouseDown 50,50", "A.DragOver(A,0) 50,50", "A.DragDrop(A) 50,50", "A.DragEnd"}},
    {"DropOnTheBareFormGoesToTheForm",
     true,
     {{'p', 150, 150}, {'m', 2000, 2500}, {'r', 2000, 2500}},
     {"A.MouseDown 50,50", "A.DragOver(A,0) 50,50", "A.DragOver(A,1) 1900,2400",
      "form.DragOver(A,0) 2000,2500", "form.DragDrop(A) 2000,2500", "A.DragEnd"}},
    {"DropOutsideTheWindowReachesNobody",
     true,
     {{'p', 150, 150}, {'m', 3100, 50}, {'r', 3100, 50}},
     {"A.MouseDown 50,50", "A.DragOver(A,0) 50,50", "A.DragOver(A,1) 3000,-50", "A.DragEnd"}},
    {"CancelledDragDropsNothingAndTheReleaseIsSilent",
     true,
     {{'p', 150, 150}, {'m', 1100, 200}, {'x'}, {'m', 1120, 220}, {'r', 1120, 220}},
     {"A.MouseDown 50,50", "A.DragOver(A,0) 50,50", "A.DragOver(A,1) 1000,100", "B.DragOver(A,0) 100,100",
      "A.DragEnd", "B.MouseMove 120,120"}},
    {"PressAndReleaseWithoutDragIsAClick",
     false,
     {{'p', 150, 150}, {'m', 160, 150}, {'r', 160, 150}},
     {"A.MouseDown 50,50", "A.MouseMove 60,50", "A.MouseUp 60,50", "A.Click"}},
    {"PressedControlKeepsTheMouseAndReleaseElsewhereIsNoClick",
     false,
     {{'p', 150, 150}, {'m', 1100, 200}, {'r', 1100, 200}, {'h', 1100, 200}},
     {"A.MouseDown 50,50", "A.MouseMove 1000,100", "A.MouseUp 1000,100", "B.MouseMove 100,100"}},
    {"DoubleClickGivesDblClickAndNoSecondClick",
     false,
     {{'p', 150, 150}, {'r', 150, 150}, {'d', 150, 150}, {'r', 150, 150}, {'p', 150, 150}, {'r', 150, 150}},
     {"A.MouseDown 50,50", "A.MouseUp 50,50", "A.Click", "A.DblClick", "A.MouseUp 50,50", "A.MouseDown 50,50",
      "A.MouseUp 50,50", "A.Click"}},
    {"BareFormClicksAndHoverMovesOnlyInsideTheWindow",
     false,
     {{'h', 2500, 2500}, {'h', 3200, 10}, {'p', 2500, 2600}, {'r', 2500, 2600}},
     {"form.MouseMove 2500,2500", "form.MouseDown 2500,2600", "form.MouseUp 2500,2600", "form.Click"}},
};

class PointerScript : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(PointerScript, DeliversExactlyTheseEvents) {
    Rig r;
    r.dragA = GetParam().dragA;
    run(r, GetParam().script);
    EXPECT_EQ(r.log, GetParam().events);
    EXPECT_FALSE(r.form.pointer.dragging());
    EXPECT_EQ(r.rt.dragSource, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Pointer, PointerScript, ::testing::ValuesIn(kScripts), testing::CaseName());

// A double click is one gesture: when the click of its first press moves the control from under the
// pointer (a card raised by its click), the second press still belongs to that control; a control
// the click hid or disabled leaves it to what lies under the pointer.
TEST(PointerTest, TheSecondPressOfADoubleClickGoesWhereTheFirstWent) {
    const std::vector<std::pair<const char*, std::function<void(Rig&)>>> clicks = {
        {"moved up", [](Rig& r) { r.a->Top = -220; }},
        {"hidden", [](Rig& r) { r.a->Visible = false; }},
        {"disabled", [](Rig& r) { r.a->Enabled = false; }},
    };
    for (const auto& [name, onClick] : clicks) {
        Rig r;
        r.dragA = false;
        r.a->onClick = [&r, &onClick](int) {
            r.log.push_back("A.Click");
            onClick(r);
        };
        run(r, {{'p', 150, 550}, {'r', 150, 550}, {'d', 150, 550}, {'r', 150, 550}});
        const Log moved{"A.MouseDown 50,450", "A.MouseUp 50,450", "A.Click", "A.DblClick",
                        "A.MouseUp 50,770"};
        const Log gone{"A.MouseDown 50,450", "A.MouseUp 50,450", "A.Click", "form.MouseUp 150,550"};
        EXPECT_EQ(r.log, std::string(name) == "moved up" ? moved : gone) << name;
    }
}

// What ends a drag from outside the pointer: a modal window, hiding the form, unloading the source.
TEST(PointerTest, ModalWindowHidingOrUnloadingTheSourceEndsTheDragWithoutADrop) {
    const struct {
        const char* name;
        std::function<void(Rig&)> end;
        Log told;  // what the source hears
    } enders[] = {
        {"modal", [](Rig& r) { r.dialog.Show(true); }, {"A.DragEnd"}},
        {"hide", [](Rig& r) { r.form.Hide(); }, {"A.DragEnd"}},
        {"unload source", [](Rig& r) { r.form.remove(r.a); }, {}},
    };
    for (const auto& [name, end, told] : enders) {
        Rig r;
        r.form.Show();
        run(r, {{'p', 150, 150}, {'m', 1100, 200}});
        ASSERT_TRUE(r.form.pointer.dragging()) << name;
        r.log.clear();
        end(r);
        EXPECT_EQ(r.log, told) << name;
        r.log.clear();
        run(r, {{'m', 1120, 220}, {'r', 1120, 220}});
        EXPECT_FALSE(r.form.pointer.dragging()) << name;
        EXPECT_EQ(r.log, Log{"B.MouseMove 120,120"}) << name << ": no drag-over, drop, release or click";
    }
}

// What the pointer shows: the outline of the dragged control held where it was grasped, until a
// drag-over handler gives the source a drag icon.
TEST(PointerTest, OutlineFollowsThePointerUntilTheSourceCarriesADragIcon) {
    Rig r;
    const Picture noEntry = makePicture("cursor/nodrop", {32, 32});
    r.b->onDragOver = [&](int, Visual* s, double, double, int state) {
        s->DragIcon = state == kDragLeave ? Picture() : noEntry;
    };
    run(r, {{'p', 150, 160}});
    EXPECT_EQ(r.form.pointer.dragOutline(), QRectF(100, 100, 500, 500));
    run(r, {{'m', 2050, 2060}});
    EXPECT_EQ(r.form.pointer.dragOutline(), QRectF(2000, 2000, 500, 500));
    EXPECT_EQ(r.form.pointer.dragIcon(), nullptr);
    run(r, {{'m', 1100, 200}});
    EXPECT_TRUE(samePicture(r.form.pointer.dragIcon(), noEntry));
    EXPECT_TRUE(r.form.pointer.dragOutline().isNull());
    run(r, {{'m', 2050, 2060}});
    EXPECT_EQ(r.form.pointer.dragIcon(), nullptr);
    EXPECT_EQ(r.form.pointer.dragOutline(), QRectF(2000, 2000, 500, 500));
    run(r, {{'r', 2050, 2060}});
    EXPECT_TRUE(r.form.pointer.dragOutline().isNull());
}

}  // namespace
}  // namespace qelvo
