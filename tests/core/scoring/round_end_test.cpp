// The round end on a table set up directly in its end state: the reveal, the scoring, the winner's
// blink and the end-of-round button.
#include <gtest/gtest.h>

#include "scoring/RevealFan.h"
#include "scoring/RoundEnd.h"
#include "support/GameFixture.h"

namespace qelvo {
namespace {

using testing::GameFixture;

// A table whose round has just ended with these covered cards (per seat X, Z, S, Y).
struct EndedRound {
    GameFixture fx;
    TableForm* f = nullptr;
    // The before hook runs after start but before the table is put into its end state, so settings
    // or point labels it changes are in place when the end sequence reads them.
    explicit EndedRound(const std::vector<QStringList>& covered,
                        std::function<void(GameFixture&)> before = {}) {
        fx.start();
        if (before) before(fx);
        f = &fx.table();
        f->LblXM->Caption = QStringLiteral("阿明");
        f->LblSM->Caption = QStringLiteral("小二黑");
        // The side seats' names are spread over five labels whose outer two are empty; the winner
        // message joins them, for example as 逗你玩.
        const char16_t* left[] = {u"", u"逗", u"你", u"玩", u""};
        for (int i = 0; i < 5; ++i) f->LblZM[i]->Caption = QString::fromUtf16(left[i]);
        const char16_t* right[] = {u"", u"好", u"大", u"胆", u""};
        for (int i = 0; i < 5; ++i) f->LblYM[i]->Caption = QString::fromUtf16(right[i]);
        for (Seat s : kTurnOrder) {
            ControlArray<Label>& labels = f->coveredLabels(s);
            // Each code is loaded into a new element at UBound + 1, so element 0 stays the
            // template and UBound equals the number of covered cards.
            for (const QString& code : covered[seatIndex(s)]) labels.Load(labels.UBound() + 1)->Tag = code;
            f->coveredPile(s)->Picture = f->backPicture();
            f->spot(s)->Picture = f->facePicture(QStringLiteral("3A"));
            f->coveredCount(s)->Visible = true;
        }
        f->setLamp(Seat::Z, true);
        f->setMarker(Seat::S, true);
        // Clearing TableReady and enabling Timer8 is what starts the end sequence; the reveal
        // follows 300 ms later.
        f->TableReady = false;
        f->Timer8->setEnabled(true);
    }
    // Captions are joined with single spaces in kTurnOrder, so four empty scores read as three
    // spaces.
    QString scores() const {
        QStringList out;
        for (Seat s : kTurnOrder) out << f->resultLabel(s)->Caption;
        return out.join(' ');
    }
};

TEST(Reveal, LaysOutTheCoveredCardsFaceUpAndClearsTheTable) {
    QStringList many;
    // Twenty cards for the left seat are more than its first column holds, which forces a second
    // column.
    for (int i = 0; i < 20; ++i) many << cardCode(i % 52);
    // S gets no covered card, and Y's first code is the joker whose fan place is checked for a
    // missing face below.
    EndedRound r({QStringList{"5B"}, many, QStringList{}, QStringList{"1E", "13D"}});
    TableForm& f = *r.f;
    // At 299 ms nothing has been revealed; the extra 1 ms triggers the reveal.
    r.fx.clock.advance(299);
    EXPECT_EQ(f.revealImages(Seat::Z).UBound(), 0);
    r.fx.clock.advance(1);

    // The reveal hands over from Timer8 to Timer6, which does the scoring.
    EXPECT_FALSE(f.Timer8->Enabled());
    EXPECT_TRUE(f.Timer6->Enabled());
    for (Seat s : kTurnOrder) {
        SCOPED_TRACE(seatLetter(s).toLatin1());
        const int n = f.coveredLabels(s).UBound();
        EXPECT_EQ(f.revealImages(s).UBound(), n);
        // The fan is rebuilt from the template's new place, so this checks each image against the
        // place revealFan gives for that template position.
        const RevealFan fan = revealFan(s, n, {f.revealImages(s)[0]->Left, f.revealImages(s)[0]->Top});
        for (int i = 1; i <= n; ++i) {
            Image* img = f.revealImages(s)[i];
            EXPECT_TRUE(img->Visible);
            EXPECT_EQ(img->Left, fan.cards[i - 1].left) << i;
            EXPECT_EQ(img->Top, fan.cards[i - 1].top) << i;
        }
        EXPECT_FALSE(f.coveredPile(s)->Picture);
        EXPECT_FALSE(f.spot(s)->Picture);
        EXPECT_FALSE(f.coveredCount(s)->Visible);
        EXPECT_TRUE(f.resultLabel(s)->Visible);
        EXPECT_TRUE(f.resultLabel(s)->Caption->isEmpty());
        EXPECT_FALSE(f.lampLit(s));
        EXPECT_FALSE(f.markerLit(s));
        // The covered cards themselves stay until the round reset.
        EXPECT_EQ(f.coveredLabels(s).UBound(), n);
    }
    // Left seat with 20 cards: a second column; the template moved, the other coordinate kept.
    EXPECT_EQ(f.ImgZKX[0]->Top, 1680);
    // Card 20 opens the second column, 240 to the right of the first at 600 and one step of 265
    // below the template at 1945.
    EXPECT_EQ(f.ImgZKX[20]->Left, 600);
    EXPECT_EQ(f.ImgZKX[20]->Top, 1945);
    EXPECT_TRUE(samePicture(f.ImgXKX[1]->Picture, f.facePicture("5B")));
    EXPECT_TRUE(samePicture(f.ImgYKX[2]->Picture, f.facePicture("13D")));
    // A joker (only a cheat puts one there) keeps its place in the fan without a face.
    EXPECT_FALSE(f.ImgYKX[1]->Picture);
    // No covered card: no image, but the template is still set.
    EXPECT_EQ(f.ImgSKX[0]->Left, 4295);
}

// The lowest total wins. In the plain case Z totals 13 + 1 + 5 = 19; with the points table the
// same cards give 10 + 0.5 + 5 = 15.5. On ties the human X beats Y, and the left seat Z beats the
// top seat S.
TEST(Scoring, OneSeatPerTickThenTheWinner) {
    struct Case {
        const char* name;
        std::vector<QStringList> covered;  // X, Z, S, Y
        bool pointsTable;
        const char* scores;  // X Z S Y
        Seat winner;
        const char16_t* message;
    } cases[] = {
        {"plain ranks",
         {{"5A"}, {"13C", "1A", "5D"}, {"12B"}, {}},
         false,
         "5点 19点 12点 0点",
         Seat::Y,
         u"好大胆赢了！"},
        {"points table",
         {{"5A"}, {"13C", "1A", "5D"}, {"12B"}, {"2C"}},
         true,
         "5点 15.5点 10点 2点",
         Seat::Y,
         u"好大胆赢了！"},
        {"half a point",
         {{"1D"}, {"3A"}, {"4A"}, {"2A"}},
         true,
         "0.5点 3点 4点 2点",
         Seat::X,
         u"恭喜，阿明赢了！"},
        {"left before top",
         {{"13A", "2A"}, {"12A"}, {"12B"}, {"13B", "7B"}},
         false,
         "15点 12点 12点 20点",
         Seat::Z,
         u"逗你玩赢了！"},
        {"human wins ties",
         {{"13A", "2A"}, {"13C", "7C", "8D"}, {"10A", "8A"}, {"13D", "2D"}},
         false,
         "15点 28点 18点 15点",
         Seat::X,
         u"恭喜，阿明赢了！"},
        {"top alone", {{"13A"}, {"12A"}, {}, {"11A"}}, false, "13点 12点 0点 11点", Seat::S, u"小二黑赢了！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the points table the ranks count at face value, which gives the plain-rank
        // totals.
        EndedRound r(c.covered, [&](GameFixture& fx) {
            if (!c.pointsTable) return;
            // Ranks 1..13 worth 0.5, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10, 10.
            const char* points[] = {"0.5", "2", "3", "4", "5", "6", "7", "8", "9", "10", "10", "10", "10"};
            for (int i = 0; i < 13; ++i) fx.table().LblLSD[i]->Caption = points[i];
        });
        TableForm& f = *r.f;
        // After the 300 ms reveal, Timer6 scores one seat per 750 ms tick in the order left, top,
        // right, human, and a fifth tick picks the winner.
        r.fx.clock.advance(300);
        // Left, top, right, human: 750 ms apart.
        const Seat order[] = {Seat::Z, Seat::S, Seat::Y, Seat::X};
        for (int k = 0; k < 4; ++k) {
            r.fx.clock.advance(750);
            // After tick k, exactly the first k + 1 seats of that order have a score, and none
            // after them.
            for (int j = 0; j < 4; ++j)
                EXPECT_EQ(f.resultLabel(order[j])->Caption->isEmpty(), j > k)
                    << "tick " << k << " seat " << j;
            EXPECT_FALSE(f.LblSYL->Visible);
        }
        EXPECT_EQ(r.scores(), QString::fromUtf8(c.scores));
        for (Seat s : kTurnOrder) EXPECT_EQ(f.resultLabel(s)->ToolTipText, f.resultLabel(s)->Caption);
        r.fx.clock.advance(750);
        EXPECT_FALSE(f.Timer6->Enabled());
        // Lbljilu10 keeps the winner: the Tag holds the seat letter, and the Caption holds the
        // score without its trailing 点.
        EXPECT_EQ(f.Lbljilu10->Tag, QString(seatLetter(c.winner)));
        EXPECT_EQ(f.Lbljilu10->Caption, f.resultLabel(c.winner)->Caption->chopped(1));
        EXPECT_TRUE(f.LblSYL->Visible);
        EXPECT_EQ(f.LblSYL->Caption, QString::fromUtf16(c.message));
        EXPECT_TRUE(f.Timer7->Enabled());
        EXPECT_FALSE(f.LblCXKS->Visible);
    }
}

// In animation mode 3 the first Timer6 tick, at 300 + 750 ms, scores every seat and names the
// winner at once.
TEST(Scoring, WithoutAnimationEverythingInTheFirstTick) {
    EndedRound r({QStringList{"2A"}, {"3A"}, {"4A"}, {"5A"}},
                 [](GameFixture& fx) { fx.settings.save("动画模式", "3"); });
    // One millisecond short of that tick, all four scores are still empty.
    r.fx.clock.advance(300 + 749);
    EXPECT_EQ(r.scores(), QStringLiteral("   "));
    r.fx.clock.advance(1);
    EXPECT_EQ(r.scores(), QStringLiteral("2点 3点 4点 5点"));
    EXPECT_EQ(r.f->LblSYL->Caption, QStringLiteral("恭喜，阿明赢了！"));
    EXPECT_FALSE(r.f->Timer6->Enabled());
    EXPECT_TRUE(r.f->Timer7->Enabled());
}

// X has 9 and Z has 3, so Z wins; Timer7 then ticks every 500 ms, lighting the marker and lamp
// alternately.
TEST(WinnerBlink, ShowsTheButtonAndTogglesMarkerAndLamp) {
    EndedRound r({QStringList{"9A"}, {"3A"}, {"4A"}, {"5A"}});
    TableForm& f = *r.f;
    r.fx.clock.advance(300 + 5 * 750);
    ASSERT_EQ(f.Lbljilu10->Tag, QStringLiteral("Z"));
    // The first blink tick also shows the end-of-round button with the caption 确定.
    r.fx.clock.advance(500);
    EXPECT_TRUE(f.LblCXKS->Visible);
    EXPECT_EQ(f.LblCXKS->Caption, QStringLiteral("确定"));
    EXPECT_TRUE(f.markerLit(Seat::Z));
    EXPECT_FALSE(f.lampLit(Seat::Z));
    r.fx.clock.advance(500);
    EXPECT_FALSE(f.markerLit(Seat::Z));
    EXPECT_TRUE(f.lampLit(Seat::Z));
    // The discount draw's spin ends the blink after one last toggle.
    f.Timer10->setEnabled(true);
    r.fx.clock.advance(500);
    EXPECT_TRUE(f.markerLit(Seat::Z));
    EXPECT_FALSE(f.Timer7->Enabled());
    f.Timer10->setEnabled(false);
    // A winner tag that names no seat blinks nothing.
    f.Lbljilu10->Tag = QStringLiteral("Q");
    f.Timer7->setEnabled(true);
    r.fx.clock.advance(500);
    EXPECT_TRUE(f.markerLit(Seat::Z));
}

TEST(EndOfRoundButton, GrowsBoldUnderThePointer) {
    GameFixture fx;
    fx.start();
    Label* b = fx.table().LblCXKS;
    b->font.set(&Font::bold, false);
    b->font.set(&Font::size, 13);
    // The pointer grows the font to bold size 16 only when it is not already bold; that bold check
    // is why resetting just the size shows no change.
    b->raiseMouseMove(0, 0, 10, 10);
    EXPECT_TRUE(b->font->bold);
    EXPECT_EQ(b->font->size, 16);
    b->font.set(&Font::size, 13);  // already bold: nothing changes
    b->raiseMouseMove(0, 0, 10, 10);
    EXPECT_EQ(b->font->size, 13);
}

}  // namespace
}  // namespace qelvo
