// The end-of-round button on a scored round: the sheet, the game end, the records and the reset.
#include "scoring/Commit.h"

#include <gtest/gtest.h>

#include <map>

#include "scoring/Scoreboard.h"
#include "support/GameFixture.h"
#include "support/HeadlessHost.h"
#include "table/TableHelpers.h"

namespace qelvo {
namespace {

using testing::GameFixture;

// A game at a round's end, the scoreboard answered by OK as soon as it shows.
struct Sheet {
    // Declared before host, which is built from fx.rt: members are initialised in declaration
    // order, so swapping these two would hand the host an unbuilt runtime.
    GameFixture fx;
    testing::HeadlessHost host{fx.rt};
    // Optional check run inside each scoreboard showing, after the reveal and before OK. Tests set
    // it between commits because OK resets the sheet, so anything seen only while it is open must
    // be copied out here.
    std::function<void(Scoreboard&)> whileOpen;
    // Counts how often the Form4 modal script ran, which is once per commit that opened the
    // scoreboard.
    int openings = 0;

    // before runs ahead of fx.start(), so settings saved there are what the started game reads.
    explicit Sheet(std::function<void(GameFixture&)> before = {}) {
        if (before) before(fx);
        fx.start();
        // The human's name as the table shows it; it becomes his column header and the holder name
        // written to the records.
        fx.table().LblXM->Caption = QStringLiteral("阿明");
        // Stands in for the player: every modal showing of Form4 lets the reveal finish, runs
        // whileOpen, then presses OK, so each commit returns only after the sheet has closed.
        host.setModalScript("Form4", [this](Form& form) {
            auto& sb = static_cast<Scoreboard&>(form);
            ++openings;
            fx.clock.advance(2500);  // the whole reveal
            if (whileOpen) whileOpen(sb);
            sb.Command1->raiseClick();
        });
    }
    Scoreboard& sb() { return Form4(fx.g()); }
    // Commits a round with these final scores (X, Z, S, Y) and this winner tag.
    void commit(const std::array<const char*, 4>& scores, const char* winner) {
        TableForm& f = fx.table();
        for (Seat s : kTurnOrder) {
            f.resultLabel(s)->Caption = QString::fromUtf8(scores[seatIndex(s)]) + QStringLiteral("点");
            f.resultLabel(s)->ToolTipText = f.resultLabel(s)->Caption;
        }
        f.Lbljilu10->Tag = QString::fromUtf8(winner);
        f.LblCXKS->Visible = true;
        f.LblCXKS->raiseClick();
    }
    QString column(Seat s) {
        QStringList out;
        // Rows start at 1 and run to UBound, so a column with no rows yields an empty string;
        // after the first test's three commits column X reads "9.8点 0.3点 0.3点".
        for (int i = 1; i <= sb().column(s).UBound(); ++i) out << sb().column(s)[i]->Caption;
        return out.join(' ');
    }
};

TEST(Commit, RowsTotalsAndTheWinnersBlueCell) {
    Sheet sheet;
    sheet.commit({"9.8", "12", "20", "17.0"}, "X");  // 17.0: a discount's text as it stands
    sheet.commit({"0.3", "5", "0", "3"}, "S");
    sheet.commit({"0.3", "5", "1", "0.5"}, "Y");
    Scoreboard& sb = sheet.sb();
    EXPECT_EQ(sheet.openings, 3);
    EXPECT_EQ(sheet.column(Seat::X), QStringLiteral("9.8点 0.3点 0.3点"));
    EXPECT_EQ(sheet.column(Seat::Y), QStringLiteral("17.0点 3点 0.5点"));
    // The header Tags hold running totals: X 9.8+0.3+0.3 = 10.4, Z 12+5+5 = 22, S 20+0+1 = 21, Y
    // 17.0+3+0.5 = 20.5.
    EXPECT_EQ(sb.header(Seat::X)->Tag, QStringLiteral("10.4"));
    EXPECT_EQ(sb.header(Seat::Z)->Tag, QStringLiteral("22"));
    EXPECT_EQ(sb.header(Seat::S)->Tag, QStringLiteral("21"));
    EXPECT_EQ(sb.header(Seat::Y)->Tag, QStringLiteral("20.5"));
    for (Seat s : kTurnOrder)
        for (int i = 1; i <= 3; ++i) {
            Label* row = sb.column(s)[i];
            EXPECT_TRUE(row->Visible);
            // Each row sits 300 twips below the last: row 1 at 540, row 3 at 1140.
            EXPECT_EQ(row->Top, 240 + 300 * i);
            EXPECT_EQ(row->Left, sb.header(s)->Left);
            EXPECT_EQ(row->ToolTipText, row->Caption);
            // Each commit colours only its own row's winner: X in row 1, S in row 2, Y in row 3.
            const bool blue =
                (i == 1 && s == Seat::X) || (i == 2 && s == Seat::S) || (i == 3 && s == Seat::Y);
            EXPECT_EQ(row->ForeColor == kWinnerBlue, blue) << seatLetter(s).toLatin1() << i;
        }
    // No total passed 200: nobody is out and the sheet stays.
    for (Seat s : kTurnOrder) EXPECT_FALSE(sb.strike(s)->Visible);
}

TEST(Commit, AWinnerTagNamingNoSeatColoursNothingAndSkipsTheRoundRecord) {
    Sheet sheet;
    sheet.commit({"1", "5", "6", "7"}, "");
    for (Seat s : kTurnOrder) EXPECT_NE(sheet.sb().column(s)[1]->ForeColor, kWinnerBlue);
    // An empty tag leaves the round record unwritten and opens no box.
    EXPECT_FALSE(sheet.fx.settings.contains("单回合点"));
    EXPECT_EQ(sheet.fx.dialogs.calls().size(), 0u);
}

// Two totals pass 200 in one round: both struck out and marked; OK then ends the game.
TEST(Commit, TwoColumnsOver200EndTheGame) {
    Sheet sheet;
    // Random draws colour the strike lines: the first three give Line1's colour and the next three
    // Line4's, for example 0.25×256 = 64, 0.1×256 = 25.6 → 26 and 0.9×256 = 230.4 → 230 give
    // RGB(64, 26, 230).
    sheet.fx.random.script({0.5, 0.998, 0.0, 0.25, 0.1, 0.9});
    // The first round sets up totals that the second pushes over 200: X 150+50.5 = 200.5 and Y
    // 180+30 = 210, while Z ends on 110 and S on 140.
    sheet.commit({"150", "100", "120", "180"}, "Z");
    QStringList headers;
    std::array<bool, 4> struck{};
    // Line values are copied while the sheet is open, since OK hides the strikes again.
    struct Seen {
        double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
        Color BorderColor;
    } line1, line4;
    auto seen = [](const Line* l) { return Seen{l->X1, l->Y1, l->X2, l->Y2, l->BorderColor}; };
    sheet.whileOpen = [&](Scoreboard& sb) {
        for (Seat s : kTurnOrder) {
            headers << sb.header(s)->Caption;
            struck[seatIndex(s)] = sb.strike(s)->Visible;
        }
        line1 = seen(sb.Line1);
        line4 = seen(sb.Line4);
    };
    sheet.commit({"50.5", "10", "20", "30"}, "Z");
    EXPECT_EQ(headers.join('|'), QStringLiteral("阿明（出局）|逗你玩|小二黑|好大胆（出局）"));
    EXPECT_EQ(struck, (std::array<bool, 4>{true, false, false, true}));
    EXPECT_EQ(line1.X1, 1560);
    EXPECT_EQ(line1.Y1, 120);
    EXPECT_EQ(line1.X2, 240);
    EXPECT_EQ(line1.Y2, 840 + 300);
    EXPECT_EQ(line1.BorderColor, RGB(128, 255, 0));  // 0.998 × 256 rounds to 256, which counts as 255
    // Line4 spans 6960 to 5640, the same 1320 twips as Line1's 1560 to 240.
    EXPECT_EQ(line4.X1, 6960);
    EXPECT_EQ(line4.X2, 5640);
    EXPECT_EQ(line4.BorderColor, RGB(64, 26, 230));
    // The left seat's 110 took the game record (checked once per passing column, same result).
    EXPECT_EQ(sheet.fx.settings.get("单局点", "?"), QStringLiteral("110"));
    EXPECT_EQ(sheet.fx.settings.get("单局名", "?"), QStringLiteral("逗你玩"));
    // C marks a computer holder; H would mark the human.
    EXPECT_EQ(sheet.fx.settings.get("DJL", "?"), QStringLiteral("C"));
    // After OK the sheet is empty for the next game.
    Scoreboard& sb = sheet.sb();
    for (Seat s : kTurnOrder) {
        EXPECT_EQ(sb.column(s).UBound(), 0);
        EXPECT_TRUE(sb.header(s)->Tag.isEmpty());
        EXPECT_FALSE(sb.strike(s)->Visible);
        EXPECT_FALSE(sb.header(s)->Caption->endsWith(kOutMark));
    }
    // A fresh commit after the reset starts the totals again from this round alone.
    sheet.commit({"1", "2", "3", "4"}, "X");
    EXPECT_EQ(sb.header(Seat::X)->Tag, QStringLiteral("1"));
}

TEST(Records, GameRecordTiesThresholdsAndTheLowerLevelQuestion) {
    enum Answer { None, Yes, No };
    struct Case {
        const char* name;
        // Z's 201 ends the game, so the lowest of the other totals competes for the record.
        std::array<const char*, 4> totals;  // the game's last round decides; Z passes 200
        const char* storedPoints;           // nullptr: the default 165
        const char* previousLevels;         // the record's left level (top and right 2)
        Answer answer;
        const char* holder;  // "" when the record stays
        const char* points;
    } cases[] = {
        {"default threshold", {"165", "201", "170", "166"}, nullptr, "1", None, "阿明", "165"},
        {"just above", {"165.5", "201", "170", "166"}, nullptr, "1", None, "", "165"},
        {"tie: the later seat holds", {"100", "201", "170", "100"}, nullptr, "1", None, "好大胆", "100"},
        {"weaker computers, Yes", {"90", "201", "170", "166"}, "120", "3", Yes, "阿明", "90"},
        {"weaker computers, No", {"90", "201", "95", "166"}, "120", "3", No, "", "120"},
        {"equal level sum: no question", {"90", "201", "170", "166"}, "120", "1", None, "阿明", "90"},
        {"a computer below the record is never asked",
         {"170", "201", "100", "166"},
         "120",
         "3",
         None,
         "小二黑",
         "100"},
        // The stored record is compared as the number stored, and the shown levels add as numbers.
        {"a negative record stands", {"0", "201", "170", "166"}, "-5", "1", None, "", "-5"},
        {"a previous level of 1.5 weighs more than 1",
         {"90", "201", "170", "166"},
         "120",
         "1.5",
         No,
         "",
         "120"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet sheet([&](GameFixture& fx) {
            fx.settings.save("名字", "阿明");
            if (c.storedPoints) fx.settings.save("单局点", c.storedPoints);
            // The record's left level; together with the current left level of 1 saved next it
            // decides whether the human is asked before his lower score replaces the record.
            fx.settings.save("左单局级别", c.previousLevels);
            fx.settings.save("左难度", "1");
        });
        if (c.answer != None) sheet.fx.dialogs.answer(c.answer == Yes ? vbYes : vbNo);
        sheet.commit(c.totals, "");
        const auto& boxes = sheet.fx.dialogs.calls();
        // Only cases that expect an answer may open a box; any other box would be a question the
        // case did not foresee.
        ASSERT_EQ(boxes.size(), c.answer == None ? 0u : 1u);
        if (c.answer != None) {
            EXPECT_EQ(boxes[0].text,
                      QStringLiteral("恭喜！您打破了单局最低分纪录。\r但您此次打破纪录时对应的电脑玩家"
                                     "等级低于上次纪录的玩家等级，是否将此次成绩覆盖上次纪录？"));
            EXPECT_EQ(boxes[0].style, vbYesNo + vbQuestion);
        }
        Scoreboard& sb = sheet.sb();
        EXPECT_EQ(sheet.fx.settings.get("单局点", "165"), QString::fromUtf8(c.points));
        if (*c.holder) {
            EXPECT_EQ(sheet.fx.settings.get("单局名", "?"), QString::fromUtf8(c.holder));
            // A new record stores the current left level, 1 from the setup, not the old record's
            // level.
            EXPECT_EQ(sheet.fx.settings.get("左单局级别", "?"), QStringLiteral("1"));
            EXPECT_EQ(sb.LblDJB[0]->Caption, QStringLiteral("1级"));
            EXPECT_EQ(sb.LblDJD->Caption, QString::fromUtf8(c.points) + QStringLiteral("点"));
            EXPECT_EQ(sb.LblDJL->Caption, QString::fromUtf8(c.holder) == QStringLiteral("阿明") ? "H" : "C");
        } else {
            EXPECT_FALSE(sheet.fx.settings.contains("单局名"));
        }
    }
}

// The human declines in the first passing column: the later one is neither struck nor marked.
TEST(Records, DeclineStopsTheGameEndMarksButOkStillEndsTheGame) {
    // Record level 3 against a current level of 1 makes the human's game-record attempt a
    // question, which vbNo then declines.
    Sheet sheet([](GameFixture& fx) {
        fx.settings.save("左单局级别", "3");
        fx.settings.save("左难度", "1");
    });
    sheet.fx.dialogs.answer(vbNo);
    QStringList headers;
    sheet.whileOpen = [&](Scoreboard& sb) {
        for (Seat s : kTurnOrder) headers << (sb.header(s)->Caption + (sb.strike(s)->Visible ? "/" : ""));
    };
    // Z at 201 passes first and Y at 250 later; the header list shows that only Z was marked and
    // struck.
    sheet.commit({"100", "201", "150", "250"}, "X");
    EXPECT_EQ(headers.join('|'), QStringLiteral("阿明|逗你玩（出局）/|小二黑|好大胆"));
    EXPECT_FALSE(sheet.fx.settings.contains("单局点"));
    // The round record is still checked: 100 is no round record.
    EXPECT_EQ(sheet.fx.dialogs.calls().size(), 1u);
    // The emptied column shows OK still ended the game after the decline.
    EXPECT_EQ(sheet.sb().column(Seat::X).UBound(), 0);
}

TEST(Records, RoundRecordOnlyForTheWinner) {
    enum Answer { None, Yes, No };
    struct Case {
        const char* name;
        std::array<const char*, 4> scores;
        const char* winner;
        // Compared with the round record's level; the cases show a question for 1 but none for 3.
        const char* humanLeftLevel;  // current level of the left computer
        Answer answer;
        const char* points;  // stored afterwards
        const char* holder;
    } cases[] = {
        {"tie with the default 2", {"2", "3", "4", "5"}, "X", "3", None, "2", "阿明"},
        {"above the record", {"2.5", "3", "4", "5"}, "X", "3", None, "", ""},
        {"a computer winner is never asked", {"9", "1.5", "4", "5"}, "Z", "1", None, "1.5", "逗你玩"},
        {"weaker computers, Yes", {"0.5", "3", "4", "5"}, "X", "1", Yes, "0.5", "阿明"},
        {"weaker computers, No", {"0.5", "3", "4", "5"}, "X", "1", No, "", ""},
        {"a lower loser is not the record", {"5", "0", "4", "5"}, "X", "3", None, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet sheet([&](GameFixture& fx) {
            fx.settings.save("名字", "阿明");
            fx.settings.save("左难度", c.humanLeftLevel);
        });
        if (c.answer != None) sheet.fx.dialogs.answer(c.answer == Yes ? vbYes : vbNo);
        QString shownName, shownPoints;
        Color highlight;
        // The highlight and shown record are read while the sheet is open, because OK clears the
        // highlight.
        sheet.whileOpen = [&](Scoreboard& sb) {
            shownName = sb.LblDHHM->Caption;
            shownPoints = sb.LblDHHD->Caption;
            highlight = sb.LblDHHD->BackColor;
        };
        sheet.commit(c.scores, c.winner);
        EXPECT_EQ(sheet.fx.dialogs.calls().size(), c.answer == None ? 0u : 1u);
        if (c.answer != None) {
            EXPECT_TRUE(sheet.fx.dialogs.calls()[0].text.startsWith(
                QStringLiteral("恭喜！您打破了单回合最低分纪录。\r")));
        }
        // "" is the default, so an empty expected value means the key was never written.
        EXPECT_EQ(sheet.fx.settings.get("单回合点", ""), QString::fromUtf8(c.points));
        if (*c.holder) {
            EXPECT_EQ(sheet.fx.settings.get("单回合名", ""), QString::fromUtf8(c.holder));
            EXPECT_EQ(shownName, QString::fromUtf8(c.holder));
            EXPECT_EQ(shownPoints, QString::fromUtf8(c.points) + QStringLiteral("点"));
            EXPECT_EQ(highlight, RGB(255, 255, 0));
            // OK takes the highlight off again.
            EXPECT_EQ(sheet.sb().LblDHHD->BackColor, sheet.sb().BackColor);
        } else {
            EXPECT_NE(highlight, RGB(255, 255, 0));
        }
    }
}

// After a four-deck round with cover-all the table is back to a round's start.
TEST(RoundReset, ClearsTheRoundAndTheWinnerDealsNext) {
    // Only "S" names a seat; "" and "Q" leave the dealer to the roulette.
    for (const char* winner : {"S", "", "Q"}) {
        SCOPED_TRACE(winner);
        Sheet sheet([](GameFixture& fx) {
            // Four decks give 216 pile cards, 4 × 54, and animation mode 3 makes the wheel stop at
            // once.
            fx.settings.save("几副牌", "4");
            fx.settings.save("动画模式", "3");
        });
        TableForm& f = sheet.fx.table();
        for (Seat s : kTurnOrder) {
            for (int i = 1; i <= 30; ++i) f.coveredLabels(s).Load(i)->Tag = QStringLiteral("7C");
            for (int i = 1; i <= 30; ++i) f.revealImages(s).Load(i)->Visible = true;
            f.resultLabel(s)->Visible = true;
        }
        // Slots 0 to 216 and every face counter are dirtied so that the reset has to clear them.
        for (int i = 0; i <= 216; ++i) f.Imgmi[i]->Tag = QStringLiteral("5A");
        for (int i = 0; i < 54; ++i) f.Face[i]->Tag = QStringLiteral("4");
        f.NextPileSlot = 217;
        f.CoverAllMode = true;
        for (Seat s : {Seat::Z, Seat::S, Seat::Y}) {
            f.turnTimer(s)->setInterval(1);
            f.turnTimer(s)->setEnabled(true);
            f.refillTimer(s)->setEnabled(true);
        }
        f.TXZ->setEnabled(true);
        f.Timer7->setEnabled(true);
        f.ImgDB[2]->Visible = true;
        f.LblQK->Visible = true;
        f.LblQK->Caption = QStringLiteral("全扣");
        f.LblQK->font.set(&Font::bold, true);
        f.LblCP->Caption = QStringLiteral("出牌");
        f.LblCXKS->font.set(&Font::size, 16);
        f.LblXJD->Tag = QStringLiteral("1");
        f.LblSYL->Visible = true;
        f.Picture2->Top = -960;
        f.Img2[3]->Visible = false;
        f.setMarker(Seat::X, true);
        f.setLamp(Seat::Y, true);
        f.TableReady = true;
        f.HumanMayAct = true;

        sheet.commit({"30", "40", "20", "50"}, winner);

        for (Seat s : kTurnOrder) {
            EXPECT_EQ(f.coveredLabels(s).UBound(), 0);
            EXPECT_EQ(f.revealImages(s).UBound(), 0);
            EXPECT_FALSE(f.resultLabel(s)->Visible);
            EXPECT_TRUE(f.resultLabel(s)->Caption->isEmpty());
            EXPECT_TRUE(f.resultLabel(s)->ToolTipText->isEmpty());
            EXPECT_FALSE(f.lampLit(s));
            EXPECT_EQ(f.markerLit(s), s == Seat::S && QString(winner) == "S");
            EXPECT_FALSE(f.refillTimer(s)->Enabled());
        }
        for (Seat s : {Seat::Z, Seat::S, Seat::Y}) {
            EXPECT_FALSE(f.turnTimer(s)->Enabled());
            EXPECT_EQ(f.turnTimer(s)->Interval(), 1000);
        }
        for (int i = 1; i <= 216; ++i) {
            EXPECT_FALSE(f.Imgmi[i]->Visible);
            // Pile images step 20 twips every four cards: slots 1 to 3 sit at slot 0's Left, slot
            // 4 at +20 and slot 216 at +1080.
            EXPECT_EQ(f.Imgmi[i]->Left, f.Imgmi[0]->Left + 20 * (i / 4));
        }
        EXPECT_TRUE(f.Imgmi[54]->Tag.isEmpty());
        EXPECT_EQ(f.Imgmi[55]->Tag, QStringLiteral("5A"));  // rewritten by the next shuffle
        for (int i = 0; i < 54; ++i) EXPECT_EQ(f.Face[i]->Tag, QStringLiteral("0"));
        EXPECT_EQ(f.NextPileSlot, 1);
        EXPECT_FALSE(f.CoverAllMode);
        EXPECT_FALSE(f.TableReady);
        EXPECT_FALSE(f.HumanMayAct);
        EXPECT_FALSE(f.Timer7->Enabled());
        EXPECT_FALSE(f.ImgDB[2]->Visible);
        EXPECT_FALSE(f.LblQK->Visible);
        EXPECT_EQ(f.LblQK->Caption, QStringLiteral("全 扣"));
        EXPECT_FALSE(f.LblQK->font->bold);
        EXPECT_EQ(f.LblCP->Caption, QStringLiteral("出 牌"));
        EXPECT_EQ(f.LblCXKS->font->size, 13);
        EXPECT_FALSE(f.LblCXKS->Visible);
        EXPECT_EQ(f.LblXJD->Tag, QStringLiteral("0"));
        EXPECT_FALSE(f.LblSYL->Visible);
        EXPECT_EQ(f.Picture2->Top, 0);
        EXPECT_TRUE(f.Img2[3]->Visible);
        EXPECT_EQ(f.Lbljilu10->Caption, QStringLiteral("999"));
        EXPECT_TRUE(f.Lbljilu10->Tag.isEmpty());
        EXPECT_EQ(f.Shape2->Left, -1000);
        EXPECT_TRUE(f.Timer1->Enabled());

        // The next round: the marked seat deals at once, otherwise the roulette draws the dealer.
        for (int ms = 0; ms < 3000 && !f.Timer3->Enabled() && !f.Timer4->Enabled(); ms += 10)
            sheet.fx.clock.advance(10);
        EXPECT_EQ(f.Timer3->Enabled(), QString(winner) != "S");
        EXPECT_EQ(f.Timer4->Enabled(), QString(winner) == "S");
        // The shuffle found every face counter at 0: four copies of each card.
        std::map<QString, int> copies;
        for (int i = 1; i <= 216; ++i) ++copies[f.Imgmi[i]->Tag];
        EXPECT_EQ(copies.size(), 54u);
        for (const auto& [code, n] : copies) EXPECT_EQ(n, 4) << code.toStdString();
    }
}

// The row pick: with the cheat on, Ctrl arms a cell of the last row of a sheet the commit opened, and
// the click makes its seat the winner, who deals next.
TEST(RowPick, ArmedLastRowCellNamesTheNextDealer) {
    Sheet sheet;
    // Cheat state 3 switches the row pick on for a sheet the commit opens.
    SetCheatState(sheet.fx.g(), 3);
    struct Move {
        Seat seat;
        int row, shift;
        int pointer;
    };
    // This first commit runs without whileOpen, so the checked sheet carries two rows and row 2 is
    // the last.
    sheet.commit({"1", "2", "3", "4"}, "X");
    sheet.whileOpen = [&](Scoreboard& sb) {
        // Only Shift 2, Ctrl alone, over the last row arms a cell, as pointer 99 shows; rows 1 and
        // 0, Ctrl with Shift (3) or with Alt (6), and no key (0) leave the pointer at 0.
        const Move moves[] = {{Seat::S, 2, 2, 99}, {Seat::S, 1, 2, 0}, {Seat::S, 0, 2, 0},
                              {Seat::Z, 2, 3, 0},  {Seat::Z, 2, 6, 0}, {Seat::Z, 2, 0, 0}};
        for (const Move& m : moves) {
            sb.column(m.seat)[m.row]->raiseMouseMove(0, m.shift, 0, 0);
            EXPECT_EQ(sb.column(m.seat)[m.row]->MousePointer, m.pointer) << m.row << " " << m.shift;
        }
        sb.column(Seat::Z)[2]->raiseClick();  // not armed: nothing
        // The click on an unarmed cell left the tag as the commit set it.
        EXPECT_EQ(sheet.fx.table().Lbljilu10->Tag, "Y");
        sb.column(Seat::S)[2]->raiseClick();
        for (Seat s : kTurnOrder)
            EXPECT_EQ(sb.column(s)[2]->ForeColor, s == Seat::S ? kWinnerBlue : RGB(0, 0, 0));
        EXPECT_EQ(sheet.fx.table().Lbljilu10->Tag, "S");
        // S keeps its total of 3+3 = 6; only the winner changes.
        EXPECT_EQ(sb.header(Seat::S)->Tag, "6");  // the scores stay
    };
    sheet.commit({"5", "6", "3", "1"}, "Y");
    EXPECT_TRUE(sheet.fx.table().markerLit(Seat::S));  // the picked seat deals the next round
}

TEST(RowPick, MenuSheetAndCheatOffArmNothing) {
    for (bool fromMenu : {true, false}) {
        SCOPED_TRACE(fromMenu ? "opened from the menu" : "cheat off");
        Sheet sheet;
        if (fromMenu) SetCheatState(sheet.fx.g(), 3);
        sheet.commit({"1", "2", "3", "4"}, "X");
        Scoreboard& sb = sheet.sb();
        // This caption marks the sheet as one opened from the menu, where the pick stays off
        // despite the cheat.
        if (fromMenu) sb.Lbljilu3->Caption = "no";
        sb.column(Seat::Z)[1]->raiseMouseMove(0, 2, 0, 0);
        EXPECT_EQ(sb.column(Seat::Z)[1]->MousePointer, 0);
        // An armed-looking pointer is forced by hand, yet the click still colours nothing: the
        // pointer alone does not decide.
        sb.column(Seat::Z)[1]->MousePointer = 99;
        sb.column(Seat::Z)[1]->raiseClick();
        EXPECT_EQ(sb.column(Seat::Z)[1]->ForeColor, RGB(0, 0, 0));
    }
}

}  // namespace
}  // namespace qelvo
