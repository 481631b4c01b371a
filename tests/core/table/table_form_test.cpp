// The table window as designed, before any game code has run.
#include <gtest/gtest.h>

#include <string>

#include "table/TableForm.h"

namespace qelvo {
namespace {

// Builds the form straight from its design, without the game fixture and without running Load. The
// members are constructed in declaration order, which this needs: rt is built from clock, and f
// from rt.
class TableDesign : public ::testing::Test {
  protected:
    VirtualClock clock;
    Runtime rt{clock};
    TableForm f{rt};

    // Looks up a control by name and array index, with -1 meaning a control that is not an array.
    // A missing control, or one of another type, gives null after a recorded failure, so callers
    // must check the result before using it.
    template <class T = Visual>
    T* get(const char* name, int index = -1) const {
        auto* c = dynamic_cast<T*>(f.find(name, index));
        if (!c) ADD_FAILURE() << "no " << name << "(" << index << ")";
        return c;
    }
};

// Trace text: the bare name for index -1, otherwise "name(index)".
std::string label(const char* name, int index) {
    return index < 0 ? name : std::string(name) + "(" + std::to_string(index) + ")";
}

TEST_F(TableDesign, Window) {
    EXPECT_EQ(f.ScaleWidth, 10095);
    EXPECT_EQ(f.ScaleHeight, 8490);
    EXPECT_EQ(f.Caption, "Qelvo");
    EXPECT_EQ(f.BackColor, RGB(0, 128, 0));
    // Neither loaded nor shown, since nothing here runs Load.
    EXPECT_FALSE(f.Loaded);
    EXPECT_FALSE(f.Visible);
}

TEST_F(TableDesign, Places) {
    struct Case {
        const char* name;
        int index;
        double left, top;
        bool visible;
    };
    // The lamps (…X) and markers (…D) sit at fixed offsets from Picture1 at (4710, 3960). For
    // example, ImgXX is 730 below it, ImgZX is 330 to its left, and ImgYX is 740 to its right.
    const Case cases[] = {
        {"Img1", 0, 2280, 6720, true},         {"Img1", 1, 3360, 6720, true},
        {"Img1", 2, 4440, 6720, true},         {"Img1", 3, 5520, 6720, true},
        {"Img1", 4, 6600, 6720, true},         {"Img2", 0, 240, 2400, true},
        {"Img2", 1, 240, 2880, true},          {"Img2", 2, 240, 3360, true},
        {"Img2", 3, 240, 3840, true},          {"Img2", 4, 240, 4320, true},
        {"ImgXC", -1, 4440, 5040, true},       {"ImgYK", -1, 8760, 840, true},
        {"LblXKZS", -1, 8520, 8160, false},    {"Imgmi", 0, 1440, 4800, true},
        {"Picture1", -1, 4710, 3960, true},    {"ImgSX", -1, 4710, 3960 - 323, true},
        {"ImgXX", -1, 4710, 3960 + 730, true}, {"ImgZX", -1, 4710 - 330, 3960, true},
        {"ImgYX", -1, 4710 + 740, 3960, true}, {"ImgSD", -1, 4710, 3960 - 220, true},
        {"ImgXD", -1, 4710, 3960 + 510, true}, {"ImgZD", -1, 4710 - 230, 3960, true},
        {"ImgYD", -1, 4710 + 510, 3960, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(label(c.name, c.index));
        Visual* v = get(c.name, c.index);
        // `get` has already recorded the failure; skipping the row avoids dereferencing null.
        if (!v) continue;
        EXPECT_EQ(v->Left, c.left);
        EXPECT_EQ(v->Top, c.top);
        EXPECT_EQ(v->Visible, c.visible);
    }
}

// Each seat's accessors reach the controls named with its letter.
TEST_F(TableDesign, SeatAccessorsReachTheSeatsOwnControls) {
    struct Case {
        Seat seat;
        const char *alert, *notice, *noticeTimer, *turnTimer, *refillTimer, *name;
        int nameLabels;
        const char* hand;
    };
    // The human seat X has no notice label, notice timer or turn timer, so those accessors must
    // answer null; its refill timer is TXZ. X and S each have a single name label that is not an
    // array, while Z and Y have five indexed ones.
    const Case cases[] = {
        {Seat::X, "LblXT", nullptr, nullptr, nullptr, "TXZ", "LblXM", 1, "Img1"},
        {Seat::Z, "LblZT", "LblZDK", "TZDK", "TZ", "TZZ", "LblZM", 5, "Img2"},
        {Seat::S, "LblST", "LblSDK", "TSDK", "TS", "TSZ", "LblSM", 1, "Img3"},
        {Seat::Y, "LblYT", "LblYDK", "TYDK", "TY", "TYZ", "LblYM", 5, "Img4"},
    };
    // A null name maps to null, so the comparison also proves the accessor answers null.
    auto timer = [&](const char* name) { return name ? get<Timer>(name) : nullptr; };
    for (const Case& c : cases) {
        SCOPED_TRACE(seatLetter(c.seat).toLatin1());
        EXPECT_EQ(f.alert(c.seat), get<Label>(c.alert));
        EXPECT_EQ(f.notice(c.seat), c.notice ? get<Label>(c.notice) : nullptr);
        EXPECT_EQ(f.noticeTimer(c.seat), timer(c.noticeTimer));
        EXPECT_EQ(f.turnTimer(c.seat), timer(c.turnTimer));
        EXPECT_EQ(f.refillTimer(c.seat), timer(c.refillTimer));
        const std::vector<Label*> names = f.nameLabels(c.seat);
        ASSERT_EQ(int(names.size()), c.nameLabels);
        // A single name label is looked up with index -1, an array of five by its index.
        for (int i = 0; i < c.nameLabels; ++i)
            EXPECT_EQ(names[i], get<Label>(c.name, c.nameLabels == 1 ? -1 : i)) << i;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(f.handSlot(c.seat, i), get<Image>(c.hand, i)) << i;
        // A hand is empty until any slot holds a code, whichever slot it is.
        EXPECT_TRUE(f.handEmpty(c.seat));
        // Fills one slot at a time and clears it again, so each slot on its own must make the hand
        // non-empty.
        for (int i = 0; i < 5; ++i) {
            f.handSlot(c.seat, i)->Tag = QStringLiteral("5C");
            EXPECT_FALSE(f.handEmpty(c.seat)) << i;
            f.handSlot(c.seat, i)->Tag.clear();
        }
        EXPECT_TRUE(f.handEmpty(c.seat));
    }
}

TEST_F(TableDesign, PileSlotZeroAnchorsTheHiddenSlots) {
    // Slot 0 has no picture. Slots 1 through kMaxDecks * kCardsPerDeck are the hidden pile slots,
    // so the array's upper bound equals that product.
    EXPECT_EQ(f.Imgmi[0]->Picture, nullptr);
    EXPECT_EQ(f.Imgmi.UBound(), kMaxDecks * kCardsPerDeck);
    for (int i = 1; i <= kMaxDecks * kCardsPerDeck; ++i) EXPECT_FALSE(f.Imgmi[i]->Visible) << i;
}

// For each seat: the lamp with its lit and unlit template images, then the marker with its two
// templates.
struct SeatLamps {
    Seat seat;
    const char *lamp, *lit, *unlit, *marker, *litMarker, *unlitMarker;
};
const SeatLamps kSeats[] = {
    {Seat::X, "ImgXX", "ImgXXB", "ImgXXY", "ImgXD", "ImgXDB", "ImgXDY"},
    {Seat::Z, "ImgZX", "ImgZXB", "ImgZXY", "ImgZD", "ImgZDB", "ImgZDY"},
    {Seat::S, "ImgSX", "ImgSXB", "ImgSXY", "ImgSD", "ImgSDB", "ImgSDY"},
    {Seat::Y, "ImgYX", "ImgYXB", "ImgYXY", "ImgYD", "ImgYDB", "ImgYDY"},
};

// At design time each lamp and marker holds a picture of its own that matches neither template, so
// it reads as not lit.
TEST_F(TableDesign, LampsAndMarkersStartUnlitWithPicturesOfTheirOwn) {
    for (const SeatLamps& s : kSeats) {
        SCOPED_TRACE(s.lamp);
        auto* lamp = get<Image>(s.lamp);
        auto* marker = get<Image>(s.marker);
        ASSERT_TRUE(lamp && marker);
        EXPECT_EQ(f.lamp(s.seat), lamp);
        EXPECT_EQ(f.marker(s.seat), marker);
        EXPECT_FALSE(f.lampLit(s.seat));
        EXPECT_FALSE(f.markerLit(s.seat));
        ASSERT_TRUE(lamp->Picture && marker->Picture);
        EXPECT_FALSE(samePicture(lamp->Picture, get<Image>(s.lit)->Picture));
        EXPECT_FALSE(samePicture(lamp->Picture, get<Image>(s.unlit)->Picture));
        EXPECT_FALSE(samePicture(marker->Picture, get<Image>(s.litMarker)->Picture));
        EXPECT_FALSE(samePicture(marker->Picture, get<Image>(s.unlitMarker)->Picture));
        // Disabled, which lets the hit test pass through them to the control beneath.
        EXPECT_FALSE(lamp->Enabled);
        EXPECT_FALSE(marker->Enabled);
    }
}

// Lights and then unlights each seat in turn. Every round ends with all lamps unlit, so the next
// round's "only this seat" check starts from nothing.
TEST_F(TableDesign, SetLampLightsOnlyThatSeat) {
    for (const SeatLamps& s : kSeats) {
        SCOPED_TRACE(s.lamp);
        f.setLamp(s.seat, true);
        f.setMarker(s.seat, true);
        // All other seats must stay unlit while this one is lit.
        for (const SeatLamps& t : kSeats) {
            EXPECT_EQ(f.lampLit(t.seat), t.seat == s.seat) << t.lamp;
            EXPECT_EQ(f.markerLit(t.seat), t.seat == s.seat) << t.marker;
        }
        EXPECT_TRUE(samePicture(f.lamp(s.seat)->Picture, get<Image>(s.lit)->Picture));
        f.setLamp(s.seat, false);
        f.setMarker(s.seat, false);
        EXPECT_FALSE(f.lampLit(s.seat));
        EXPECT_FALSE(f.markerLit(s.seat));
        EXPECT_TRUE(samePicture(f.lamp(s.seat)->Picture, get<Image>(s.unlit)->Picture));
        EXPECT_TRUE(samePicture(f.marker(s.seat)->Picture, get<Image>(s.unlitMarker)->Picture));
    }
}

// X and S lamps look alike, as do Z and Y: only the very object of the seat's own template counts.
TEST_F(TableDesign, AnotherSeatsLitPictureDoesNotLightALamp) {
    // The kSeats order X, Z, S, Y makes (i + 2) % 4 pair X with S and Z with Y, which are the
    // look-alike pairs.
    for (int i = 0; i < 4; ++i) {
        const SeatLamps& s = kSeats[i];
        const SeatLamps& other = kSeats[(i + 2) % 4];
        SCOPED_TRACE(s.lamp);
        f.lamp(s.seat)->Picture = get<Image>(other.lit)->Picture;
        f.marker(s.seat)->Picture = get<Image>(other.litMarker)->Picture;
        EXPECT_FALSE(f.lampLit(s.seat));
        EXPECT_FALSE(f.markerLit(s.seat));
        // A new picture carrying the lit template's name is still not the template object itself,
        // so lampLit compares objects, not names.
        f.lamp(s.seat)->Picture = makePicture(get<Image>(s.lit)->Picture->name, QSize(32, 5));
        EXPECT_FALSE(f.lampLit(s.seat));
    }
}

TEST_F(TableDesign, HiddenLabelsHoldTheirDesignValues) {
    struct Case {
        const char* name;
        int index;
        const char *caption, *tag;
    };
    // Design values of hidden bookkeeping labels. Lbljilu20 and all three Lbljilu22 also carry the
    // tag "0".
    const Case cases[] = {
        {"Lbljilu7", -1, "5", ""},   {"Lbljilu14", -1, "-1", ""}, {"Lbljilu10", -1, "999", ""},
        {"Lbljilu6", -1, "14", ""},  {"Lbljilu20", -1, "0", "0"}, {"Lbljilu22", 0, "-1", "0"},
        {"Lbljilu22", 1, "-1", "0"}, {"Lbljilu22", 2, "-1", "0"}, {"Lbljilu16", -1, "1", ""},
        {"Lbljilu5", -1, "10", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(label(c.name, c.index));
        auto* l = get<Label>(c.name, c.index);
        if (!l) continue;
        EXPECT_EQ(l->Caption, c.caption);
        EXPECT_EQ(l->Tag, c.tag);
        EXPECT_FALSE(l->Visible);
    }
    // decks() answers 1 on the design form, matching Lbljilu16's design caption "1".
    EXPECT_EQ(f.decks(), 1);
}

TEST_F(TableDesign, TimersAreDisabledAndNothingIsArmed) {
    struct Case {
        const char* name;
        int interval;
    };
    // Intervals in ms of the virtual clock. Among them: Timer5 at 50 drives the suit wheel, Timer9
    // at 3000 hides an alert, Timer11 at 3500 hides the tip, and TZ, TS and TY run at 1000.
    const Case cases[] = {
        {"Timer1", 1},     {"Timer2", 25},    {"Timer3", 10},  {"Timer4", 100},  {"Timer5", 50},
        {"Timer6", 750},   {"Timer7", 500},   {"Timer8", 300}, {"Timer9", 3000}, {"Timer10", 45},
        {"Timer11", 3500}, {"Timer12", 2000}, {"TZ", 1000},    {"TS", 1000},     {"TY", 1000},
        {"TXZ", 150},      {"TZZ", 200},      {"TSZ", 200},    {"TYZ", 200},     {"TZDK", 800},
        {"TSDK", 800},     {"TYDK", 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* t = dynamic_cast<Timer*>(f.find(c.name));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Interval(), c.interval);
        EXPECT_FALSE(t->Enabled());
    }
    // Advancing 10 s with nothing armed shows that no control arms a timer by itself.
    EXPECT_EQ(clock.armedCount(), 0);
    clock.advance(10000);
    EXPECT_EQ(clock.armedCount(), 0);
}

TEST_F(TableDesign, HitTestFindsHandCardsButNotTheDisabledLamps) {
    Image* card = f.Img1[2];
    double lx = 0, ly = 0;
    // hitTest returns the control under the point and, through lx and ly, the point relative to
    // that control's top-left corner. The centre of Img1[2] therefore gives half its width and
    // half its height.
    EXPECT_EQ(f.hitTest(card->Left + card->Width / 2, card->Top + card->Height / 2, &lx, &ly), card);
    EXPECT_EQ(lx, card->Width / 2);
    EXPECT_EQ(ly, card->Height / 2);

    // The lamps lie on the centre panel's home spot.
    for (const SeatLamps& s : kSeats) {
        SCOPED_TRACE(s.lamp);
        const Image* lamp = f.lamp(s.seat);
        // Each lamp is disabled, so the point over its centre resolves to ImgZTD beneath it.
        EXPECT_EQ(f.hitTest(lamp->Left + lamp->Width / 2, lamp->Top + lamp->Height / 2), f.ImgZTD);
    }
}

// The computer seats' wild rank follows its label's caption however the caption changes, the design
// value included, and reads it as any other reading of a wild rank does.
TEST_F(TableDesign, WildRanksFollowTheirCaptions) {
    // Pairs each caption label with the member function that reads its rank, so one loop checks
    // both seat kinds.
    struct Seats {
        Label* label;
        int (TableForm::*rank)() const;
    } const seats[] = {{f.Lbljilu12, &TableForm::computersWildRank},
                       {f.Lbljilu13, &TableForm::humansWildRank}};
    for (const Seats& s : seats) {
        SCOPED_TRACE(s.label->name().toStdString());
        // The design caption "0" reads as -1, meaning no wild rank.
        EXPECT_EQ((f.*s.rank)(), -1);  // the design caption "0"
        // Repeats "7" and mixes in negative, fractional, two-digit and empty text. Each reading
        // must agree with wildRankOf on the caption as it stands.
        const char* const captions[] = {"7", "7", "-1", "13", "2.5", "12", "1", ""};
        for (const char* caption : captions) {
            s.label->Caption = QString::fromLatin1(caption);
            EXPECT_EQ((f.*s.rank)(), wildRankOf(s.label->Caption)) << '"' << caption << '"';
        }
        s.label->Caption = QStringLiteral("4");
        EXPECT_EQ((f.*s.rank)(), 4);
        // Changed in place: a text of the same length with other characters.
        s.label->Caption.edit()[0] = u'9';
        // Same length, new first character. The rank must come from the current text, not from
        // anything kept from the earlier "4".
        EXPECT_EQ((f.*s.rank)(), 9);
    }
    // Each seat kind reads its own label.
    f.Lbljilu12->Caption = QStringLiteral("5");
    f.Lbljilu13->Caption = QStringLiteral("8");
    EXPECT_EQ(f.computersWildRank(), 5);
    EXPECT_EQ(f.humansWildRank(), 8);
}

}  // namespace
}  // namespace qelvo
