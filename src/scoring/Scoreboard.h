#pragma once
// The scoreboard (Form4, "英雄榜"): the current game's score sheet with its totals and the human's
// place, and the two lowest-score records. Created once per run and only ever hidden afterwards, so
// the sheet lives for the whole game.
#include <array>

#include "forms/Form.h"
#include "scoring/Scores.h"

namespace qelvo {

struct Game;

class Scoreboard : public Form {
  public:
    explicit Scoreboard(Game& g);

    CommandButton* Command1;  // OK: default and cancel button
    Timer* Timer1;            // reveals the totals one per tick
    Timer* Timer2;            // refreshes headers and tooltips right after the window opens

    // The score sheet: one column per seat (X, Z, S, Y); element 0 the header (caption the name, tag
    // the game total), elements 1..n the rounds of this game.
    ControlArray<Label>& LblPL1;
    ControlArray<Label>& LblPL2;
    ControlArray<Label>& LblPL3;
    ControlArray<Label>& LblPL4;
    ControlArray<Label>& column(Seat s) const { return *columns_[seatIndex(s)]; }
    Label* header(Seat s) const { return column(s)[0]; }

    // The totals line and the human's place.
    Label* Label2;
    Label *LblZF1, *LblZF2, *LblZF3, *LblZF4;
    Label* total(Seat s) const { return totals_[seatIndex(s)]; }
    Label* LblGYJJ;
    // Strike lines through the columns of players who are out.
    Line *Line1, *Line2, *Line3, *Line4;
    Line* strike(Seat s) const { return strikes_[seatIndex(s)]; }

    // The record panels: Frame1 the single-round record (…DHH…), Frame2 the single-game record (…DJ…).
    Frame *Frame1, *Frame2;
    ControlArray<Label>& Label1;  // their fixed captions
    Label *LblDHHM, *LblDHHD, *LblDHHL;
    ControlArray<Label>& LblDHHB;  // levels of the left, top and right computer
    Shape* ShpDHHL;
    Label *LblDJM, *LblDJD, *LblDJL;
    ControlArray<Label>& LblDJB;
    Shape* ShpDJL;

    // Hidden labels: the highest total of the last reveal (caption) and its column (tag); the sorted
    // list (caption the column number 1..4, tag its total; "-1" a free slot); "no" while opened from
    // the menu.
    Label* Lbljilu1;
    ControlArray<Label>& Lbljilu2;
    Label* Lbljilu3;

    static constexpr double kClientWidth = 9345, kClientHeight = 6765;

    // Handlers.
    void Form_Load();
    void Command1_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    // Writes the computer headers from their names (a long top name shortened).
    void RefreshColumnNames();
    // The same while somebody is out: keeps and shortens for the out marks.
    void RefreshColumnNamesKeepingOutMark();

    // The totals as the header tags hold them.
    SeatTenths totals() const;

  private:
    void refreshHeaders(bool anybodyOut);
    bool revealStep();

    Game& g;
    std::array<ControlArray<Label>*, 4> columns_{};
    std::array<Label*, 4> totals_{};
    std::array<Line*, 4> strikes_{};
};

// A record panel's holder kind: "C" the computer look, anything else the human's.
void ShowRecordHolderKind(Label* letter, Shape* square, const QString& kind);
// A record panel's holder and points as stored ("165点").
struct StoredRecord;
void ShowRecordPoints(Label* name, Label* points, const StoredRecord& record);

// The colours of the sheet and the panels.
constexpr Color kTotalGreen = RGB(0, 192, 0);
constexpr Color kWinnerBlue = RGB(0, 0, 255);
constexpr Color kHighestRed = RGB(255, 0, 0);

}  // namespace qelvo

namespace qelvo {

// The scoreboard, created (and loaded) on its first use in the run.
Scoreboard& Form4(Game& g);

}  // namespace qelvo
