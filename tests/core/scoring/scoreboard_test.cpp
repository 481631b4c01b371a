// The scoreboard window: its load step, the reveal of the totals, the headers, and OK at a game end.
#include "scoring/Scoreboard.h"

#include <gtest/gtest.h>

#include "scoring/RecordSettings.h"
#include "support/GameFixture.h"

namespace qelvo {
namespace {

using testing::GameFixture;

// This order, X, Z, S, Y, fixes the order of seats in the strings built by shownTotals and
// redTotals.
const Seat kColumns[] = {Seat::X, Seat::Z, Seat::S, Seat::Y};

struct Board {
    GameFixture fx;
    Scoreboard* sb = nullptr;
    // The before hook runs before Form4 is reached, so any settings it saves are in place when the
    // form's load step reads them.
    explicit Board(std::function<void(GameFixture&)> before = {}) {
        fx.start();
        if (before) before(fx);
        fx.table().LblXM->Caption = QStringLiteral("阿明");
        sb = &Form4(fx.g());
    }
    // Totals as the commit leaves them, with one row each.
    void setTotals(const std::array<const char*, 4>& totals) {
        // Each column gets one visible row captioned as the total plus 点, and the header's Tag
        // carries the bare total that the reveal and the game-end check read.
        for (Seat s : kColumns) {
            Label* row = sb->column(s).Load(sb->column(s).UBound() + 1);
            row->Caption = QString::fromUtf8(totals[seatIndex(s)]) + QStringLiteral("点");
            row->Visible = true;
            sb->header(s)->Tag = QString::fromUtf8(totals[seatIndex(s)]);
        }
    }
    // Both timers are enabled before Show: Timer2 refreshes the headers, and Timer1 reveals the
    // totals.
    void open() {
        sb->Timer1->setEnabled(true);
        sb->Timer2->setEnabled(true);
        sb->Show(true);
    }
    QString shownTotals() const {
        QStringList out;
        // A hidden total shows as -, so a fully hidden board reads as "- - - -".
        for (Seat s : kColumns)
            out << (sb->total(s)->Visible ? sb->total(s)->Caption.value() : QStringLiteral("-"));
        return out.join(' ');
    }
    QString redTotals() const {
        QString out;
        // A total counts as red only when its fore colour is exactly kHighestRed.
        for (Seat s : kColumns)
            if (sb->total(s)->ForeColor == kHighestRed) out += seatLetter(s);
        return out;
    }
};

// Only the single-game record is saved here; the round record keeps its defaults of tarnevik, 2点,
// level 3 and kind H.
TEST(Scoreboard, LoadShowsTheRecordsAndTheNames) {
    Board b([](GameFixture& fx) {
        fx.settings.save("单局点", "150.5");
        fx.settings.save("单局名", "老王");
        fx.settings.save("左单局级别", "1");
        fx.settings.save("DJL", "C");
        fx.settings.save("SM", "特别长的名字");
    });
    Scoreboard& sb = *b.sb;
    EXPECT_EQ(sb.header(Seat::X)->Caption, QStringLiteral("阿明"));
    // The six-character name is cut to its first three characters followed by ....
    EXPECT_EQ(sb.header(Seat::S)->Caption, QStringLiteral("特别长..."));
    EXPECT_EQ(sb.LblDJM->Caption, QStringLiteral("老王"));
    EXPECT_EQ(sb.LblDJD->Caption, QStringLiteral("150.5点"));
    EXPECT_EQ(sb.LblDJB[0]->Caption, QStringLiteral("1级"));
    EXPECT_EQ(sb.LblDJB[1]->Caption, QStringLiteral("2级"));
    EXPECT_EQ(sb.LblDJL->Caption, QStringLiteral("C"));
    // Kind C shows a red shape with the tooltip Computer player, while the default kind H shows
    // green.
    EXPECT_EQ(sb.ShpDJL->BackColor, RGB(255, 0, 0));
    EXPECT_EQ(sb.LblDJL->ToolTipText, QStringLiteral("Computer player"));
    EXPECT_EQ(sb.LblDHHM->Caption, QStringLiteral("tarnevik"));
    EXPECT_EQ(sb.LblDHHD->Caption, QStringLiteral("2点"));
    EXPECT_EQ(sb.LblDHHB[0]->Caption, QStringLiteral("3级"));
    EXPECT_EQ(sb.LblDHHL->Caption, QStringLiteral("H"));
    EXPECT_EQ(sb.ShpDHHL->BackColor, RGB(0, 255, 0));
}

// Damaged record settings read as their defaults, and the panels show what is used.
// The record's points and levels are shown as stored; points that are no number, or beyond what a
// score can hold, show the default.
TEST(Scoreboard, RecordSettingsAreShownAsStored) {
    // Points that are not a number (including nan), infinite, or too large (1e13) show the default
    // 165. Points of -5 and " 120 " show exactly as stored, spaces included. A level is always
    // shown as stored with 级 appended: missing gives the default 3, and empty gives just 级.
    struct Case {
        const char* points;  // nullptr: missing
        const char* level;
        const char* shownPoints;
        const char* shownLevel;
    } cases[] = {
        {nullptr, nullptr, "165点", "3级"},   {"", "", "165点", "级"},        {"abc", "x", "165点", "x级"},
        {"nan", "0", "165点", "0级"},         {"inf", "4", "165点", "4级"},   {"-5", "-1", "-5点", "-1级"},
        {" 120 ", "2.5", " 120 点", "2.5级"}, {"99.5", "1", "99.5点", "1级"}, {"1e13", "3", "165点", "3级"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points ? c.points : "(missing)");
        Board b([&](GameFixture& fx) {
            if (c.points) fx.settings.save("单局点", c.points);
            if (c.level) fx.settings.save("左单局级别", c.level);
        });
        EXPECT_EQ(b.sb->LblDJD->Caption, QString::fromUtf8(c.shownPoints));
        EXPECT_EQ(b.sb->LblDJB[0]->Caption, QString::fromUtf8(c.shownLevel));
    }
}

// The place is X's rank with the lowest total first, counting only seats strictly below X. For
// 700/650/900.5/10, two seats are lower, so X is 季军. Red marks every total tied for the highest,
// and all zeros give no place and no red.
TEST(Scoreboard, RevealsTotalsOneByOneThenTheHighestAndThePlace) {
    struct Case {
        std::array<const char*, 4> totals;  // X, Z, S, Y
        const char16_t* place;
        Color colour;
        const char* red;
    } cases[] = {
        {{"30", "30", "20", "50"}, u"亚军", RGB(255, 0, 255), "Y"},
        {{"40", "40", "40", "40"}, u"冠军", RGB(0, 0, 255), "XZSY"},
        {{"10", "60", "60", "5"}, u"亚军", RGB(255, 0, 255), "ZS"},
        {{"90.5", "10", "20", "30"}, u"垫底", RGB(255, 0, 0), "X"},
        {{"0", "0", "0", "0"}, u"", RGB(0, 0, 0), ""},
        {{"700", "650", "900.5", "10"}, u"季军", RGB(255, 128, 0), "S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.totals[0]);
        Board b;
        b.setTotals(c.totals);
        b.open();
        EXPECT_EQ(b.shownTotals(), QStringLiteral("- - - -"));
        // Timer1 shows the X column first, 500 ms after opening.
        b.fx.clock.advance(500);
        EXPECT_EQ(b.shownTotals(), QString::fromUtf8(c.totals[0]) + QStringLiteral("点 - - -"));
        // At 2000 ms every total is shown, but nothing is red and there is no place yet.
        b.fx.clock.advance(1500);
        EXPECT_EQ(b.redTotals(), QString());
        EXPECT_TRUE(b.sb->LblGYJJ->Caption->isEmpty());
        // The 2500 ms tick marks the highest totals in red, sets the place, and stops Timer1.
        b.fx.clock.advance(500);
        EXPECT_EQ(b.redTotals(), QString::fromUtf8(c.red));
        EXPECT_EQ(b.sb->LblGYJJ->Caption, QString::fromUtf16(c.place));
        if (*c.place) {
            EXPECT_EQ(b.sb->LblGYJJ->ForeColor, c.colour);
            EXPECT_TRUE(b.sb->LblGYJJ->font->bold);
        }
        EXPECT_FALSE(b.sb->Timer1->Enabled());
    }
}

TEST(Scoreboard, BeforeAnyRoundAllShowZeroAndWithoutAnimationAllAtOnce) {
    Board b([](GameFixture& fx) { fx.settings.save("动画模式", "3"); });
    b.open();
    // With no rows loaded, every column reads 0点, and animation mode 3 finishes the whole reveal
    // on the first tick.
    b.fx.clock.advance(500);
    EXPECT_EQ(b.shownTotals(), QStringLiteral("0点 0点 0点 0点"));
    EXPECT_EQ(b.redTotals(), QString());
    EXPECT_TRUE(b.sb->LblGYJJ->Caption->isEmpty());
    EXPECT_FALSE(b.sb->Timer1->Enabled());

    // OK hides the board, so the next open reveals again from the start.
    b.sb->Command1->raiseClick();
    // X at 3 has two lower totals (1 and 2), so it is 季军; Y at 4 is the only red total.
    b.setTotals({"3", "1", "2", "4"});
    b.open();
    b.fx.clock.advance(500);
    EXPECT_EQ(b.shownTotals(), QStringLiteral("3点 1点 2点 4点"));
    EXPECT_EQ(b.redTotals(), QStringLiteral("Y"));
    EXPECT_EQ(b.sb->LblGYJJ->Caption, QStringLiteral("季军"));
}

// OK before the reveal is complete: nothing red, no place, and the next opening starts over.
TEST(Scoreboard, OkMidRevealStartsOverNextTime) {
    Board b;
    b.setTotals({"10", "20", "30", "40"});
    b.open();
    b.fx.clock.advance(1000);
    // OK at 1000 ms hides the totals that were already shown.
    b.sb->Command1->raiseClick();
    EXPECT_FALSE(b.sb->Visible);
    EXPECT_EQ(b.shownTotals(), QStringLiteral("- - - -"));
    // The reveal does not continue while the board is hidden.
    b.fx.clock.advance(5000);
    EXPECT_EQ(b.shownTotals(), QStringLiteral("- - - -"));
    b.open();
    b.fx.clock.advance(2500);
    EXPECT_EQ(b.shownTotals(), QStringLiteral("10点 20点 30点 40点"));
    EXPECT_EQ(b.redTotals(), QStringLiteral("Y"));
}

// OK, and the close box alike, end the game only once a total has passed 200.
TEST(Scoreboard, OkOrCloseEndsTheGameAbove200) {
    // A game ends only when a total is strictly above 200, so 200 does not end it but 200.5 does;
    // the largest total here is Y's.
    enum class Press { Ok, CloseBox };
    struct Case {
        const char* top;
        Press press;
        bool ends;
    } cases[] = {
        {"200", Press::Ok, false},
        {"200.5", Press::Ok, true},
        {"200", Press::CloseBox, false},
        {"200.5", Press::CloseBox, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.top << (c.press == Press::Ok ? " OK" : " close box"));
        Board b([](GameFixture& fx) { fx.settings.save("YM", "很长的名字"); });
        b.setTotals({"120", "150", "170", c.top});
        // The out marks, the line and the record highlight are set up so the checks below can see
        // what each press clears.
        b.sb->header(Seat::Y)->Caption = QStringLiteral("很长..（出局）");
        b.sb->header(Seat::X)->Caption += QStringLiteral("（出局）");
        b.sb->Line4->Visible = true;
        b.sb->Line4->X1 = 6960;
        b.sb->LblDJM->ForeColor = kHighestRed;
        b.sb->LblDJM->BackColor = RGB(255, 255, 0);
        b.open();
        b.fx.clock.advance(2500);
        if (c.press == Press::Ok)
            b.sb->Command1->raiseClick();
        else
            EXPECT_FALSE(b.sb->raiseQueryUnload(0));
        EXPECT_FALSE(b.sb->Visible);
        EXPECT_TRUE(b.sb->Loaded);
        EXPECT_EQ(b.shownTotals(), QStringLiteral("- - - -"));
        EXPECT_EQ(b.redTotals(), QString());
        EXPECT_TRUE(b.sb->LblGYJJ->Caption->isEmpty());
        EXPECT_EQ(b.sb->LblDJM->ForeColor, RGB(0, 0, 0));
        EXPECT_EQ(b.sb->LblDJM->BackColor, b.sb->BackColor);
        // Both presses reset Lbljilu2[0] to -1 and Lbljilu3 to 0, whether or not the game ends.
        EXPECT_EQ(b.sb->Lbljilu2[0]->Caption, QStringLiteral("-1"));
        EXPECT_EQ(b.sb->Lbljilu3->Caption, QStringLiteral("0"));
        // Only an ended game unloads the extra rows, hides Line4, clears the header Tags, restores
        // the full saved names without their out marks, and sets Lbljilu1 to 0; otherwise Lbljilu1
        // holds the top total.
        EXPECT_EQ(b.sb->LblPL1.UBound(), c.ends ? 0 : 1);
        EXPECT_EQ(b.sb->LblPL4.UBound(), c.ends ? 0 : 1);
        EXPECT_EQ(b.sb->Line4->Visible, !c.ends);
        EXPECT_EQ(b.sb->header(Seat::Z)->Tag, c.ends ? QString() : QStringLiteral("150"));
        EXPECT_EQ(b.sb->header(Seat::X)->Caption,
                  c.ends ? QStringLiteral("阿明") : QStringLiteral("阿明（出局）"));
        EXPECT_EQ(b.sb->header(Seat::Y)->Caption,
                  c.ends ? QStringLiteral("很长的名字") : QStringLiteral("很长..（出局）"));
        EXPECT_EQ(b.sb->Lbljilu1->Caption, c.ends ? QStringLiteral("0") : QString::fromUtf8(c.top));
    }
}

// Names changed since the last opening show at once, keeping the out marks.
TEST(Scoreboard, OpeningRefreshesHeadersAndTooltips) {
    Board b;
    b.fx.settings.save("ZM", "新名字们");
    b.fx.settings.save("SM", "四个字的");
    b.open();
    // One millisecond is enough for Timer2 to refresh the names and then disable itself.
    b.fx.clock.advance(1);
    EXPECT_EQ(b.sb->header(Seat::Z)->Caption, QStringLiteral("新名字们"));
    EXPECT_EQ(b.sb->header(Seat::S)->Caption, QStringLiteral("四个字..."));
    EXPECT_EQ(b.sb->header(Seat::Z)->ToolTipText, QStringLiteral("新名字们"));
    // The record level labels carry the seat names as tooltips: index 1 gives the top seat's name
    // and index 2 the right seat's name. X's header tooltip stays empty.
    EXPECT_EQ(b.sb->LblDJB[1]->ToolTipText, QStringLiteral("四个字的"));
    EXPECT_EQ(b.sb->LblDHHB[2]->ToolTipText, QStringLiteral("好大胆"));
    EXPECT_TRUE(b.sb->header(Seat::X)->ToolTipText->isEmpty());
    EXPECT_FALSE(b.sb->Timer2->Enabled());

    b.sb->Command1->raiseClick();
    b.sb->header(Seat::Z)->Caption += QStringLiteral("（出局）");
    b.open();
    b.fx.clock.advance(1);
    // With an out mark present, the name is cut to two characters plus .. so that the mark still
    // fits.
    EXPECT_EQ(b.sb->header(Seat::Z)->Caption, QStringLiteral("新名..（出局）"));
    EXPECT_EQ(b.sb->header(Seat::S)->Caption, QStringLiteral("四个.."));
    EXPECT_EQ(b.sb->header(Seat::Y)->Caption, QStringLiteral("好大胆"));
}

}  // namespace
}  // namespace qelvo
