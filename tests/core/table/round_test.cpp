// A round from the shuffle to the first move: pile, names, pile building, dealer roulette and deal.
#include "table/Round.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "support/GameFixture.h"

namespace qelvo {
namespace {

using testing::GameFixture;

// Walks a round's opening on a fixture table, driving the form's timers directly or through the
// fake clock. Timer1 starts the round and shuffles, and Timer2 lays the pile. Timer3 runs the
// dealer roulette when no dealer marker is lit. Timer4 deals, and Timer5 is enabled once the
// opening card is down. Random draws are scripted, which fixes seats, card codes and roulette
// intervals. Pile slots in Imgmi count from 1, and the last laid slot is the top that the deal
// draws from.
const Seat kSeats[] = {Seat::X, Seat::Z, Seat::S, Seat::Y};

char letter(Seat s) { return seatLetter(s).toLatin1(); }

// Runs `after` at the end of every tick of the timer.
void afterEachTick(Timer* timer, std::function<void()> after) {
    // The old handler is captured by value before onTimer is replaced, so the wrapper never calls
    // itself. after runs once the tick's own work is done, so it sees the tick's result.
    timer->onTimer = [inner = timer->onTimer, after] {
        inner();
        after();
    };
}

// The seats whose turn lamps (or dealer markers) are lit, as letters.
QString litLamps(const TableForm& f) {
    // Letters come in kSeats order X, Z, S, Y, so lit X and S read "XS".
    QString out;
    for (Seat s : kSeats)
        if (f.lampLit(s)) out += seatLetter(s);
    return out;
}
QString litMarkers(const TableForm& f) {
    QString out;
    for (Seat s : kSeats)
        if (f.markerLit(s)) out += seatLetter(s);
    return out;
}

// Sort key of a code in the human's hand order: suits A to E, then the number.
int handOrder(const QString& code) { return (cardSuit(code).unicode() - u'A') * 100 + cardRank(code); }

// --- Shuffle

TEST(Shuffle, PlacesEveryCardOncePerDeckFaceDown) {
    for (int decks = 1; decks <= kMaxDecks; ++decks) {
        SCOPED_TRACE(::testing::Message() << decks << " decks");
        GameFixture fx;
        fx.settings.save("几副牌", QString::number(decks));
        fx.settings.save("牌背", "4");
        fx.start();
        TableForm& f = fx.table();
        const int n = decks * kCardsPerDeck;

        ShufflePile(fx.g());

        std::map<QString, int> copies;
        for (int i = 1; i <= n; ++i) {
            ++copies[f.Imgmi[i]->Tag];
            // Every pile card carries the same picture as ImgF[4], which matches the stored 牌背
            // value 4.
            EXPECT_TRUE(samePicture(f.Imgmi[i]->Picture, f.ImgF[4]->Picture)) << i;
            EXPECT_FALSE(f.Imgmi[i]->Visible) << i;
        }
        EXPECT_EQ(int(copies.size()), kCardsPerDeck);
        for (int c = 0; c < kCardsPerDeck; ++c) {
            EXPECT_EQ(copies[cardCode(c)], decks) << cardCode(c).toStdString();
            // Face[c]->Tag holds how many copies of card c were placed: one per deck.
            EXPECT_EQ(f.Face[c]->Tag, QString::number(decks)) << c;
        }
        EXPECT_EQ(f.NextPileSlot, n + 1);
        // With the most decks the pile fills Imgmi, so there is no slot past it to check.
        if (n < kMaxDecks * kCardsPerDeck) {
            EXPECT_TRUE(f.Imgmi[n + 1]->Tag.isEmpty());
        }
    }
}

// A draw of a card whose copies are all in the pile is drawn again.
TEST(Shuffle, DrawsAgainWhenNoCopyOfTheCardIsLeft) {
    GameFixture fx;
    fx.settings.save("几副牌", "2");
    fx.settings.save("牌背", "0");
    fx.start();
    // With two decks, the first two 0.0 draws take both copies of card 0, 1A. The third 0.0 finds
    // no copy left and is drawn again as 0.5. Then 0.999 gives the last card index, 53.
    fx.random.script({0.0, 0.0, 0.0, 0.5, 0.999});
    ShufflePile(fx.g());
    const TableForm& f = fx.table();
    EXPECT_EQ(f.Imgmi[1]->Tag, "1A");
    EXPECT_EQ(f.Imgmi[2]->Tag, "1A");
    EXPECT_EQ(f.Imgmi[3]->Tag, "2C");  // 0.5 × 54 = card index 27
    EXPECT_EQ(f.Imgmi[4]->Tag, "2E");
}

// --- Round start

// Without points.dat the points loader only stores SPP "0": that is how a look for the file shows.
TEST(RoundStart, LooksForThePointsFileOnlyAtTheFirstRoundStart) {
    struct Case {
        const char* name;
        const char* firstPoints;  // LblLSD(0)
        bool checked;             // PointsFileChecked
        bool looks;
    };
    // The file is looked for only while PointsFileChecked is false and LblLSD(0) is blank. Spaces
    // count as blank, as the second row shows.
    const Case cases[] = {
        {"first round", "", false, true},
        {"blank points table", "  ", false, true},
        {"later round", "", true, false},
        {"points table in use", "1", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture fx;
        fx.start();
        TableForm& f = fx.table();
        f.LblLSD[0]->Caption = c.firstPoints;
        f.PointsFileChecked = c.checked;
        f.Timer1->setEnabled(true);

        // In every case the tick marks the check done, hands over from Timer1 to Timer2 at build
        // step 1, and shuffles one deck.
        Timer1_Timer(fx.g());

        EXPECT_EQ(fx.settings.contains("SPP"), c.looks);
        EXPECT_TRUE(f.PointsFileChecked);
        EXPECT_FALSE(f.Timer1->Enabled());
        EXPECT_TRUE(f.Timer2->Enabled());
        EXPECT_EQ(f.PileBuildStep, 1);
        EXPECT_EQ(f.NextPileSlot, kCardsPerDeck + 1) << "the pile is shuffled";
    }
}

// --- Names

TEST(ComputerNames, CentredOneCharacterPerLabel) {
    struct Case {
        const char* name;  // null: the setting is missing
        QStringList labels;
    };
    // Characters are centred in the five labels. One goes to label 2, two to labels 1 and 2, and
    // three to labels 1 to 3; four start at label 0. Six or more, like an empty stored name, leave
    // every label blank.
    const Case cases[] = {
        {"甲", {"", "", "甲", "", ""}},
        {"甲乙", {"", "甲", "乙", "", ""}},
        {"甲乙丙", {"", "甲", "乙", "丙", ""}},
        {"甲乙丙丁", {"甲", "乙", "丙", "丁", ""}},
        {"甲乙丙丁戊", {"甲", "乙", "丙", "丁", "戊"}},
        {"甲乙丙丁戊己", {"", "", "", "", ""}},
        {"", {"", "", "", "", ""}},
    };
    for (bool left : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << (left ? "ZM " : "YM ") << c.name);
            GameFixture fx;
            fx.start();
            TableForm& f = fx.table();
            const char* key = left ? "ZM" : "YM";
            // Letters of an earlier, longer name must not stay behind.
            fx.settings.save(key, "子丑寅卯辰");
            ShowComputerNames(fx.g());
            fx.settings.save(key, c.name);
            ShowComputerNames(fx.g());
            ControlArray<Label>& column = left ? f.LblZM : f.LblYM;
            ControlArray<Label>& other = left ? f.LblYM : f.LblZM;
            // The column not under test keeps its default name. ZM's default is 逗你玩 and YM's is
            // 好大胆.
            const QStringList otherDefault =
                left ? QStringList{"", "好", "大", "胆", ""} : QStringList{"", "逗", "你", "玩", ""};
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(column[i]->Caption, c.labels[i]) << i;
                EXPECT_EQ(other[i]->Caption, otherDefault[i]) << i;
            }
            EXPECT_EQ(f.LblSM->Caption, "小二黑");
        }
}

TEST(ComputerNames, TopNameIsWrittenWhole) {
    GameFixture fx;
    fx.start();
    // Unlike the side columns, the top label takes a name of any length, here seven characters.
    fx.settings.save("SM", "一二三四五六七");
    ShowComputerNames(fx.g());
    EXPECT_EQ(fx.table().LblSM->Caption, "一二三四五六七");
}

// --- Pile building

TEST(PileBuilding, CaptionCounterAndStacksGrowOneCardPerTick) {
    struct Case {
        int decks;
        bool showCount;
        std::vector<int> firstPercents;
        int lastPercent;  // of the tick before the last
    };
    // After tick k the caption shows k × 100 / n in whole numbers. For 54 cards, ticks 1 to 7 give
    // 1, 3, 5, 7, 9, 11, 12 and tick 53 gives 98. For 108 cards, tick 1 gives 0. The last tick
    // restores the plain title.
    const Case cases[] = {
        {1, false, {1, 3, 5, 7, 9, 11, 12}, 98},
        {1, true, {1, 3, 5, 7, 9, 11, 12}, 98},
        {2, true, {0, 1, 2, 3, 4, 5, 6}, 99},
        {4, false, {0, 0, 1, 1, 2, 2, 3}, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.decks << " decks, counter " << c.showCount);
        GameFixture fx;
        fx.settings.save("几副牌", QString::number(c.decks));
        fx.settings.save("显示牌数", c.showCount ? "1" : "0");
        fx.start();
        TableForm& f = fx.table();
        const int n = c.decks * kCardsPerDeck;
        QStringList captions, counters;
        int ticks = 0;
        afterEachTick(f.Timer2, [&] {
            ++ticks;
            captions << f.Caption;
            counters << f.LblWZPZS->Caption;
            // The last tick is left out because the finished pile shows another set of slots.
            if (ticks == n) return;
            // While building, a stack's top card shows as soon as it is laid.
            for (int i = 1; i <= n; ++i)
                ASSERT_EQ(f.Imgmi[i]->Visible, i <= ticks && i % c.decks == 0)
                    << "tick " << ticks << " slot " << i;
        });
        f.Timer1->setEnabled(true);
        ASSERT_TRUE(fx.clock.advanceUntil([&] { return ticks == n; }, 60000));

        for (std::size_t k = 0; k < c.firstPercents.size(); ++k)
            EXPECT_EQ(captions[k], QString("Qelvo - 正在发牌（%1%）").arg(c.firstPercents[k]))
                << "tick " << k + 1;
        EXPECT_EQ(captions[n - 2], QString("Qelvo - 正在发牌（%1%）").arg(c.lastPercent));
        for (int k = 1; k < n; ++k) {
            EXPECT_EQ(captions[k - 1], QString("Qelvo - 正在发牌（%1%）").arg(k * 100 / n)) << "tick " << k;
            // The counter caption follows the tick count whether or not the counter is shown; only
            // its visibility depends on the setting.
            EXPECT_EQ(counters[k - 1], "x" + QString::number(k));
        }
        EXPECT_EQ(captions[n - 1], "Qelvo");
        EXPECT_EQ(counters[n - 1], "x" + QString::number(n));
        EXPECT_EQ(f.LblWZPZS->Visible, c.showCount);
        EXPECT_FALSE(f.Timer2->Enabled());
        // Once the build finishes, the first five slots are shown as well as each stack's top.
        for (int i = 1; i <= n; ++i) EXPECT_EQ(f.Imgmi[i]->Visible, i <= 5 || i % c.decks == 0) << i;
        EXPECT_TRUE(f.Timer3->Enabled()) << "the first round's dealer is drawn";
    }
}

TEST(PileBuilding, WithoutAnimationThePileIsLaidInOneTick) {
    struct Case {
        int decks;
        bool dealerKnown;
    };
    for (Case c : {Case{1, false}, Case{4, false}, Case{4, true}}) {
        SCOPED_TRACE(::testing::Message() << c.decks << " decks, dealer known " << c.dealerKnown);
        GameFixture fx;
        fx.settings.save("几副牌", QString::number(c.decks));
        // Animation mode 3 lays the whole pile in Timer2's first tick.
        fx.settings.save("动画模式", "3");
        fx.start();
        TableForm& f = fx.table();
        if (c.dealerKnown) f.setMarker(Seat::Z, true);
        int ticks = 0;
        afterEachTick(f.Timer2, [&] { ++ticks; });
        f.Timer1->setEnabled(true);
        fx.clock.advance(1 + 25);  // Timer1's tick, then Timer2's first

        const int n = c.decks * kCardsPerDeck;
        EXPECT_EQ(ticks, 1);
        EXPECT_FALSE(f.Timer2->Enabled());
        for (int i = 1; i <= n; ++i) EXPECT_EQ(f.Imgmi[i]->Visible, i <= 5) << i;
        EXPECT_EQ(f.LblWZPZS->Caption, "x" + QString::number(n));
        // Visible even though the counter setting is left at its default.
        EXPECT_TRUE(f.LblWZPZS->Visible);
        EXPECT_EQ(f.Caption, "Qelvo");
        // A lit dealer marker skips the roulette and goes straight to the deal on Timer4.
        EXPECT_EQ(f.Timer3->Enabled(), !c.dealerKnown);
        EXPECT_EQ(f.Timer4->Enabled(), c.dealerKnown);
    }
}

TEST(PileBuilding, CompletePileGoesToTheRouletteOrToTheMarkedDealer) {
    struct Case {
        const char* marker;  // the lit dealer marker ("" none)
        const char* timer;
        const char* lamp;
    };
    const Case cases[] = {{"", "Timer3", ""},
                          {"X", "Timer4", "X"},
                          {"Z", "Timer4", "Z"},
                          {"S", "Timer4", "S"},
                          {"Y", "Timer4", "Y"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        GameFixture fx;
        fx.settings.save("几副牌", "2");
        fx.settings.save("牌背", "0");
        fx.settings.save("动画模式", "3");
        fx.start();
        TableForm& f = fx.table();
        Seat dealer;
        if (seatFromLetter(c.marker, &dealer)) f.setMarker(dealer, true);
        // A nonzero DealCount and an empty PileCount show the reset on the way to the deal:
        // DealCount back to 1, PileCount to the whole two-deck pile, 108.
        f.DealCount = 9;
        f.PileCount = 0;
        fx.random.script({0.6});

        Timer2_Timer(fx.g());

        for (Timer* t : {f.Timer3, f.Timer4})
            EXPECT_EQ(t->Enabled(), t->name() == c.timer) << t->name().toStdString();
        EXPECT_EQ(litLamps(f), c.lamp);
        EXPECT_EQ(litMarkers(f), c.marker);
        if (f.Timer3->Enabled()) {
            EXPECT_EQ(f.RouletteSeat, 2);  // Fix(0.6 × 4)
        } else {
            EXPECT_EQ(f.DealCount, 1);
            EXPECT_EQ(f.PileCount, 108);
        }
    }
}

// --- Dealer roulette

TEST(Roulette, IntervalOfExactly250GoesOnAndTheSeatLitByTheNextStepDeals) {
    GameFixture fx;
    fx.settings.save("牌背", "0");
    fx.settings.save("动画模式", "3");
    fx.start();
    TableForm& f = fx.table();
    fx.random.script({0.5});     // the first seat: S
    fx.random.script(0.96, 11);  // 11 steps of +20: 230 ms
    fx.random.script(0.46, 2);   // 2 steps of +10: 250 ms
    fx.random.script({0.0});     // +1: 251 ms
    Timer2_Timer(fx.g());
    ASSERT_TRUE(f.Timer3->Enabled());

    // Steps 1 to 13 light the seats in turn, starting from the drawn S. They keep running while
    // the interval is at most 250, and step 13 brings it to exactly 250.
    for (int step = 1; step <= 13; ++step) {
        Timer3_Timer(fx.g());
        EXPECT_EQ(litMarkers(f), QString(seatLetter(seatAt(2 + step - 1)))) << step;
        EXPECT_TRUE(f.Timer3->Enabled()) << step;
        EXPECT_FALSE(f.Timer4->Enabled()) << step;
    }
    EXPECT_EQ(f.Timer3->Interval(), 250);
    EXPECT_EQ(litLamps(f), "");

    // The 14th step adds 1 ms, giving 251, which passes 250. It lights Y, the seat after step 13's
    // S, stops Timer3 and starts the deal with Y's lamp lit.
    Timer3_Timer(fx.g());
    EXPECT_EQ(f.Timer3->Interval(), 251);
    EXPECT_FALSE(f.Timer3->Enabled());
    EXPECT_EQ(litMarkers(f), "Y");
    EXPECT_EQ(litLamps(f), "Y");
    EXPECT_TRUE(f.Timer4->Enabled());
    EXPECT_EQ(f.DealCount, 1);
    EXPECT_EQ(f.PileCount, 54);

    // A later roulette of the run finds the interval above 250: one step, on the seat drawn.
    f.putOutMarkers();
    f.putOutLamps();
    f.Timer4->setEnabled(false);
    fx.random.script({0.3, 0.5});  // the seat Z; +11 ms
    Timer2_Timer(fx.g());
    ASSERT_TRUE(f.Timer3->Enabled());
    Timer3_Timer(fx.g());
    EXPECT_FALSE(f.Timer3->Enabled());
    // 251 plus the 11 ms draw: the interval carries over from the previous roulette.
    EXPECT_EQ(f.Timer3->Interval(), 262);
    EXPECT_EQ(litMarkers(f), "Z");
    EXPECT_EQ(litLamps(f), "Z");
    EXPECT_TRUE(f.Timer4->Enabled());
}

// --- Deal

TEST(Deal, FiveCardsEachFromTheTopAndTheOpeningCardOnTheDealersSpot) {
    struct Case {
        Seat dealer;
        int mode;
        int dealTicks;
    };
    // Animation mode 1 deals one card per tick, 20 ticks in all; mode 3 deals everything in one
    // tick.
    const Case cases[] = {{Seat::X, 1, 20}, {Seat::Z, 1, 20}, {Seat::S, 1, 20},
                          {Seat::Y, 1, 20}, {Seat::X, 3, 1},  {Seat::S, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "dealer " << letter(c.dealer) << ", mode " << c.mode);
        GameFixture fx;
        fx.settings.save("牌背", "4");
        fx.settings.save("显示牌数", "1");
        fx.settings.save("动画模式", QString::number(c.mode));
        fx.start();
        TableForm& f = fx.table();
        f.setMarker(c.dealer, true);  // a later round: the winner of the last one deals
        f.Timer1->setEnabled(true);
        ASSERT_TRUE(fx.clock.advanceUntil([&] { return f.Timer4->Enabled(); }, 10000));
        // A blank first entry lines pile[i] up with Imgmi[i]. The pile is copied once it is built
        // and before the deal takes from it.
        QStringList pile{QString()};
        for (int i = 1; i <= kCardsPerDeck; ++i) pile << f.Imgmi[i]->Tag;
        int ticks = 0;
        afterEachTick(f.Timer4, [&] { ++ticks; });
        ASSERT_TRUE(fx.clock.advanceUntil([&] { return !f.Timer4->Enabled(); }, 10000));

        EXPECT_EQ(ticks, c.dealTicks);
        // Card n goes to the n-th seat from the dealer, into slot (n - 1) / 4, from pile slot 55 - n.
        QStringList human;
        // For example, card 6 comes from slot 49 and goes into slot 1 of the seat after the
        // dealer.
        for (int n = 1; n <= 20; ++n) {
            const Seat seat = seatAt(seatIndex(c.dealer) + n - 1);
            const QString& code = pile[kCardsPerDeck - n + 1];
            // The human's slots are sorted after the deal, so those cards are compared as a
            // collection below.
            if (seat == Seat::X) {
                human << code;
                continue;
            }
            const Image* slot = f.hand(seat)[(n - 1) / 4];
            EXPECT_EQ(slot->Tag, code) << "card " << n;
            EXPECT_TRUE(samePicture(slot->Picture, f.ImgF[4]->Picture)) << "card " << n;
        }
        // The human's cards face up and sorted.
        QStringList dealt;
        for (int i = 0; i < 5; ++i) {
            const Image* slot = f.Img1[i];
            dealt << slot->Tag;
            EXPECT_TRUE(samePicture(slot->Picture, f.Face[cardIndex(slot->Tag)]->Picture)) << i;
            if (i > 0) {
                EXPECT_LE(handOrder(f.Img1[i - 1]->Tag), handOrder(slot->Tag)) << i;
            }
        }
        // Plain string sorting is used only to compare the two lists as collections.
        std::sort(human.begin(), human.end());
        std::sort(dealt.begin(), dealt.end());
        EXPECT_EQ(dealt, human);

        // After 20 cards the top of the pile is slot 34, which becomes the opening card.
        const QString opening = pile[34];
        for (Seat s : kSeats) {
            SCOPED_TRACE(letter(s));
            // The opening code lies on the dealer's spot and also on the previous seat's spot, but
            // only the dealer's spot shows its face.
            const QString want = s == c.dealer || s == previousSeat(c.dealer) ? opening : QString();
            EXPECT_EQ(f.spot(s)->Tag, want);
            if (s == c.dealer) {
                EXPECT_TRUE(samePicture(f.spot(s)->Picture, f.Face[cardIndex(opening)]->Picture));
            } else {
                EXPECT_FALSE(f.spot(s)->Picture);
            }
        }
        // The 20 dealt cards and the opening card leave slots 34 to 54 emptied and hidden, with 33
        // cards remaining.
        for (int i = 34; i <= kCardsPerDeck; ++i) {
            EXPECT_FALSE(f.Imgmi[i]->Visible) << i;
            EXPECT_FALSE(f.Imgmi[i]->Picture) << i;
            EXPECT_TRUE(f.Imgmi[i]->Tag.isEmpty()) << i;
        }
        EXPECT_EQ(f.Imgmi[33]->Tag, pile[33]);
        EXPECT_EQ(f.PileCount, 33);
        EXPECT_EQ(f.DealCount, 21);
        EXPECT_EQ(f.LblWZPZS->Caption, "x33");
        EXPECT_TRUE(f.LblWZPZS->Visible);
        EXPECT_EQ(litLamps(f), QString(seatLetter(c.dealer)));
        // Only a deal by the human seat X lets the human act at once.
        EXPECT_EQ(f.HumanMayAct, c.dealer == Seat::X);
        EXPECT_FALSE(f.TableReady);
        EXPECT_FALSE(f.Timer3->Enabled());
        EXPECT_TRUE(f.Timer5->Enabled()) << "the wheel turns for the opening card";
    }
}

}  // namespace
}  // namespace qelvo
