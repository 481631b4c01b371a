// Which events setting a value from code raises: the handlers of the game rely on exactly these.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "forms/Form.h"
#include "forms/Runtime.h"
#include "support/CaseName.h"

namespace qelvo {
namespace {

// One of each input control; two option groups (an array in one frame, two singles in another).
// Handlers log "Event(name,index)=value as the handler sees it".
struct Rig {
    // Members are initialised in declaration order, so the clock must come before rt, and rt
    // before the form and every control the form adds.
    VirtualClock clock;
    Runtime rt{clock};
    Form form{rt, "F"};
    TextBox* txt = form.add<TextBox>("Txt");
    CheckBox* chk = form.add<CheckBox>("Chk");
    Frame* left = form.add<Frame>("Left");
    Frame* right = form.add<Frame>("Right");
    ControlArray<OptionButton>& opt = form.addArray<OptionButton>("Opt", left);
    OptionButton* optX = form.add<OptionButton>("OptX", right);
    OptionButton* optY = form.add<OptionButton>("OptY", right);
    ComboBox* cbo = form.add<ComboBox>("Cbo");
    HScrollBar* hsb = form.add<HScrollBar>("Hsb");
    std::string log;

    Rig() {
        for (int i = 0; i < 3; ++i) opt.add(i);
        // optX is set before any handler is attached, so nothing is logged. It gives every case
        // the starting state "000|10".
        optX->setValue(true);
        cbo->List = {"a", "b", "c"};
        // With Max 10, setting 99 logs 10. Setting 50 right after it logs nothing, because the
        // clamped value is still 10.
        hsb->Min = 0;
        hsb->Max = 10;
        txt->onChange = [this](int i) { note("Change", txt, i, txt->Text().toStdString()); };
        chk->onClick = [this](int i) { note("Click", chk, i, std::to_string(chk->Value())); };
        // The handler looks up opt[i] by the index passed when the event fires, so one lambda
        // shape serves all three elements.
        for (int k = 0; k < 3; ++k) opt[k]->onClick = [this](int i) { note("Click", opt[i], i, options()); };
        optX->onClick = [this](int i) { note("Click", optX, i, options()); };
        optY->onClick = [this](int i) { note("Click", optY, i, options()); };
        cbo->onClick = [this](int i) { note("Click", cbo, i, std::to_string(cbo->ListIndex())); };
        hsb->onChange = [this](int i) { note("Change", hsb, i, std::to_string(hsb->Value())); };
    }
    // The option buttons' values as "left|right", e.g. "010|10".
    std::string options() const {
        std::string s;
        for (int k = 0; k < 3; ++k) s += opt[k]->Value() ? '1' : '0';
        return s + '|' + (optX->Value() ? '1' : '0') + (optY->Value() ? '1' : '0');
    }
    void note(const char* event, const Control* c, int index, const std::string& value) {
        // Entries are joined by single spaces with none before the first, so an empty expected
        // string means no event was raised.
        if (!log.empty()) log += ' ';
        log +=
            std::string(event) + "(" + c->name().toStdString() + "," + std::to_string(index) + ")=" + value;
    }
};

struct EventCase {
    const char* name;
    std::function<void(Rig&)> act;
    const char* events;
};

// gtest prints a parameter through this overload, so failures show the case name.
void PrintTo(const EventCase& c, std::ostream* out) { *out << c.name; }

const EventCase kEventCases[] = {
    {"TextBoxRaisesChangeEveryTime",
     [](Rig& r) {
         r.txt->setText("ab");
         // The text is unchanged here, yet the expected log still has a second Change.
         r.txt->setText("ab");
         r.txt->setText("");
     },
     "Change(Txt,-1)=ab Change(Txt,-1)=ab Change(Txt,-1)="},
    {"CheckBoxRaisesClickOnlyOnChange",
     [](Rig& r) {
         r.chk->setValue(1);
         r.chk->setValue(1);
         r.chk->setValue(0);
         r.chk->setValue(0);
     },
     "Click(Chk,-1)=1 Click(Chk,-1)=0"},
    {"OptionSetTrueClearsOnlyItsOwnContainer",
     [](Rig& r) {
         r.opt[0]->setValue(true);
         // This clears opt[0] within the left frame and leaves the right frame's "10" as it was.
         r.opt[2]->setValue(true);
     },
     "Click(Opt,0)=100|10 Click(Opt,2)=001|10"},
    {"OptionInTheOtherContainer",
     [](Rig& r) {
         r.opt[1]->setValue(true);
         // optY clears optX in the right frame but leaves opt[1] set: "010|01".
         r.optY->setValue(true);
     },
     "Click(Opt,1)=010|10 Click(OptY,-1)=010|01"},
    {"OptionSetTrueAgainStillRaisesClick", [](Rig& r) { r.optX->setValue(true); }, "Click(OptX,-1)=000|10"},
    {"OptionSetFalseRaisesNothing",
     [](Rig& r) {
         // Clearing optX logs nothing. The following Click then shows the right frame as "00".
         r.optX->setValue(false);
         r.opt[1]->setValue(true);
     },
     "Click(Opt,1)=010|00"},
    {"ComboRaisesClickOnlyOnChange",
     [](Rig& r) {
         r.cbo->setListIndex(1);
         r.cbo->setListIndex(1);
         r.cbo->setListIndex(2);
     },
     "Click(Cbo,-1)=1 Click(Cbo,-1)=2"},
    {"ComboOutOfRangeMeansNothingChosen",
     [](Rig& r) {
         // The list holds three entries, so index 3 is out of range. Index -2 is also out of range
         // and likewise leaves the selection at -1, so only setting 0 and then going back to -1
         // are logged.
         r.cbo->setListIndex(3);  // still -1: no change
         r.cbo->setListIndex(-2);
         r.cbo->setListIndex(0);
         r.cbo->setListIndex(3);
         r.cbo->setListIndex(-7);
     },
     "Click(Cbo,-1)=0 Click(Cbo,-1)=-1"},
    {"ScrollBarClampsAndRaisesChangeOnlyOnChange",
     [](Rig& r) {
         r.hsb->setValue(5);
         r.hsb->setValue(5);
         r.hsb->setValue(99);
         r.hsb->setValue(50);
         r.hsb->setValue(-3);
         r.hsb->setValue(0);
     },
     "Change(Hsb,-1)=5 Change(Hsb,-1)=10 Change(Hsb,-1)=0"},
};

class SettingFromCode : public ::testing::TestWithParam<EventCase> {};

TEST_P(SettingFromCode, RaisesTheEventsThePlatformRaised) {
    // Each case gets a fresh Rig, so no state or log carries over from an earlier case.
    Rig r;
    GetParam().act(r);
    EXPECT_EQ(r.log, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(Controls, SettingFromCode, ::testing::ValuesIn(kEventCases), testing::CaseName());

// A host that counts the refreshes it is asked for after events; whether it draws is its own answer.
class CountingHost : public WindowHost {
  public:
    explicit CountingHost(bool draws) : draws_(draws) {}
    void show(Form&, bool) override {}
    void hide(Form&) override {}
    void unload(Form&) override {}
    void refresh(Form&) override {}
    // Only this override counts. Calls to refresh for a single form are not counted.
    void refreshShown(const std::vector<Form*>&) override { ++refreshes; }
    bool draws() const override { return draws_; }
    Form* activeForm() override { return nullptr; }
    void activate(Form&) override {}
    void quit() override {}
    int refreshes = 0;

  private:
    bool draws_;
};

// After a click, a timer's tick and a form's own event a drawing host is asked to redraw once each; a
// host that draws nothing is never called, and a host set later is asked as it answers then.
TEST(EventHandled, RefreshesOnlyAHostThatDraws) {
    // Each host kind gets its own Rig, so the counts start at zero.
    for (const bool draws : {true, false}) {
        SCOPED_TRACE(draws ? "drawing host" : "host that draws nothing");
        Rig r;
        CountingHost host(draws);
        r.rt.setHost(&host);
        Timer* timer = r.form.addTimer("T", 10);
        timer->setEnabled(true);
        r.chk->raiseClick();
        r.clock.advance(10);
        r.form.raiseClick(1, 0, 0, 0);
        // The three refreshes come from the check box click, the timer tick and the form's own
        // click.
        EXPECT_EQ(host.refreshes, draws ? 3 : 0);

        CountingHost other(!draws);
        r.rt.setHost(&other);
        r.chk->raiseClick();
        // The replacement host is asked according to its own draws() answer: one refresh when it
        // draws, none otherwise.
        EXPECT_EQ(other.refreshes, draws ? 0 : 1);
        EXPECT_EQ(host.refreshes, draws ? 3 : 0) << "the host set before is asked no more";
        // With no host set, a click reaches neither host, so other's count stays as it was.
        r.rt.setHost(nullptr);
        r.chk->raiseClick();
        EXPECT_EQ(other.refreshes, draws ? 0 : 1);
    }
}

}  // namespace
}  // namespace qelvo
