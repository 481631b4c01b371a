// The drop outlines as the verdict's only record, and the controls that refuse every drop.
#include <gtest/gtest.h>

#include <functional>

#include "human/DropOutlines.h"
#include "support/GameFixture.h"

namespace qelvo {
namespace {

using testing::GameFixture;

// Each row runs one procedure on a fresh game and then checks every line of all five outlines. The
// target's lines must take the row's visibility and colour. All other lines must keep the opposite
// visibility and the colour set beforehand.
TEST(DropOutlines, EveryProcedureGivesAllLinesOfItsOutlineOneLookAndLeavesTheOthers) {
    const Color black = RGB(0, 0, 0);
    const struct {
        const char* name;
        std::function<void(Game&)> procedure;
        Seat outline;  // X for the played-card spot's outline is told apart by `spot`
        bool spot;
        bool visible;
        Color colour;
    } cases[] = {
        {"spot green", [](Game& g) { ShowPlaySpotOutline(g, kVerdictGreen); }, Seat::X, true, true,
         kVerdictGreen},
        {"spot blue", [](Game& g) { ShowPlaySpotOutline(g, kVerdictBlue); }, Seat::X, true, true,
         kVerdictBlue},
        {"spot hidden", [](Game& g) { HidePlaySpotOutline(g); }, Seat::X, true, false, black},
        {"human pile yellow", [](Game& g) { ShowCoveredPileOutline(g, Seat::X, kVerdictYellow); }, Seat::X,
         false, true, kVerdictYellow},
        {"left pile red", [](Game& g) { ShowCoveredPileOutline(g, Seat::Z, kVerdictRed); }, Seat::Z, false,
         true, kVerdictRed},
        {"top pile grey", [](Game& g) { ShowCoveredPileOutline(g, Seat::S, kVerdictGrey); }, Seat::S, false,
         true, kVerdictGrey},
        {"right pile hidden", [](Game& g) { HideCoveredPileOutline(g, Seat::Y); }, Seat::Y, false, false,
         black},
    };
    // RGB(1, 2, 3) is a colour no verdict uses, so any line left untouched still shows it.
    const Color untouched = RGB(1, 2, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture fx;
        fx.start();
        TableForm& f = fx.table();
        // Every outline starts in a look no procedure gives, so a stray write shows.
        std::vector<ControlArray<Line>*> all = {&f.LineXC, &f.LineXK, &f.LineZK, &f.LineSK, &f.LineYK};
        for (auto* outline : all)
            for (const auto& [i, line] : *outline) line->Visible = !c.visible, line->BorderColor = untouched;
        c.procedure(fx.g());
        ControlArray<Line>* target = c.spot ? &f.LineXC : &f.pileOutline(c.outline);
        // The played-card spot and the human's pile have eight lines each, and each computer
        // seat's pile has four.
        EXPECT_EQ(target->Count(), c.outline == Seat::X ? 8 : 4);
        for (auto* outline : all)
            for (const auto& [i, line] : *outline) {
                const bool mine = outline == target;
                EXPECT_EQ(line->Visible, mine ? c.visible : !c.visible) << line->name().toStdString() << i;
                EXPECT_EQ(line->BorderColor, mine ? c.colour : untouched) << line->name().toStdString() << i;
            }
    }
}

// A colour one step off green, RGB(0, 254, 0), is refused, so only these exact colours accept.
TEST(DropOutlines, OnlyGreenYellowAndBlueAcceptADrop) {
    GameFixture fx;
    fx.start();
    Game& g = fx.g();
    const struct {
        Color verdict;
        bool accepts;
    } cases[] = {{kVerdictGreen, true}, {kVerdictYellow, true}, {kVerdictBlue, true},
                 {kVerdictRed, false},  {kVerdictGrey, false},  {RGB(0, 254, 0), false}};
    for (const auto& c : cases) {
        ShowCoveredPileOutline(g, Seat::X, c.verdict);
        EXPECT_EQ(outlineAccepts(g.table.LineXK), c.accepts);
    }
    // Hiding the spot outline leaves LineXC black, which outlineAccepts refuses.
    HidePlaySpotOutline(g);
    EXPECT_FALSE(outlineAccepts(g.table.LineXC)) << "a hidden outline is black";
}

// Every refusing control: entering or moving over it gives the dragged control the no-entry cursor,
// leaving takes it off, and a drop there only takes it off. Cards and the panel stay where they are.
TEST(DropOutlines, RefusingControlsShowTheNoEntryCursorAndIgnoreTheDrop) {
    GameFixture fx;
    fx.start();
    TableForm& f = fx.table();
    std::vector<Visual*> refusing;
    // The refusing controls are the three computer seats' hand cards and played-card spots.
    for (Seat s : {Seat::Z, Seat::S, Seat::Y}) {
        for (const auto& [i, v] : f.hand(s)) refusing.push_back(v);
        refusing.push_back(f.spot(s));
    }
    // Three of the Imgmi images are added, at indexes 0, 1 and 216.
    for (int i : {0, 1, 216}) refusing.push_back(f.Imgmi[i]);
    for (int i = 0; i < 4; ++i) refusing.push_back(f.ImgBS[i]), refusing.push_back(f.ImgBianse[i]);
    for (int i = 0; i < 3; ++i) refusing.push_back(f.ImgDB[i]);
    for (Visual* v :
         {static_cast<Visual*>(f.LblCP), static_cast<Visual*>(f.LblKP), static_cast<Visual*>(f.LblQK),
          static_cast<Visual*>(f.LblXM), static_cast<Visual*>(f.LblSM), static_cast<Visual*>(f.LblZM[0]),
          static_cast<Visual*>(f.LblYM[4])})
        refusing.push_back(v);

    Image* card = f.Img1[2];
    card->Picture = f.facePicture("9C");
    card->Tag = "9C";
    // Both a hand card and Picture1 are dragged over every refusing control.
    for (Visual* source : {static_cast<Visual*>(card), static_cast<Visual*>(f.Picture1)}) {
        for (Visual* v : refusing) {
            SCOPED_TRACE(v->name().toStdString() + "(" + std::to_string(v->index()) + ") under " +
                         source->name().toStdString());
            // Enter and over both give the dragged control Frame1's icon, while leave and drop set
            // it back to null.
            v->raiseDragOver(source, 10, 10, kDragEnter);
            EXPECT_TRUE(samePicture(source->DragIcon, f.Frame1->DragIcon));
            v->raiseDragOver(source, 20, 20, kDragLeave);
            EXPECT_EQ(source->DragIcon, nullptr);
            v->raiseDragOver(source, 20, 20, kDragOver);
            EXPECT_TRUE(samePicture(source->DragIcon, f.Frame1->DragIcon));
            v->raiseDragDrop(source, 20, 20);
            EXPECT_EQ(source->DragIcon, nullptr);
        }
    }
    // The card keeps its tag and its Top of 6720, and Picture1 its Left of 4710, so no drop moved
    // them.
    EXPECT_EQ(card->Tag, "9C");
    EXPECT_EQ(card->Top, 6720);
    EXPECT_EQ(f.Picture1->Left, 4710);
}

}  // namespace
}  // namespace qelvo
