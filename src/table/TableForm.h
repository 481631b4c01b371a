#pragma once
// The table window: every place of the table, the hidden labels that hold the game's variables, the
// window-level variables and the timers. Each subsystem adds its handlers to this one model.
#include <algorithm>
#include <array>
#include <vector>

#include "forms/Form.h"
#include "table/Cards.h"

namespace qelvo {

class TableForm : public Form {
  public:
    explicit TableForm(Runtime& runtime);

    // Hands: Img1 bottom (faces), Img2 left, Img3 top, Img4 right (backs).
    ControlArray<Image>& Img1;
    ControlArray<Image>& Img2;
    ControlArray<Image>& Img3;
    ControlArray<Image>& Img4;
    ControlArray<Image>& hand(Seat s) const { return *hands_[seatIndex(s)]; }
    // Slot 0..4 of the seat's hand: designed, never unloaded, so reached without the array's lookup.
    Image* handSlot(Seat s, int slot) const { return handSlots_[seatIndex(s)][std::size_t(slot)]; }
    // No slot of the seat's hand holds a card (every tag empty).
    bool handEmpty(Seat s) const;

    // Played-card spots, covered piles and their labels, counts and reveal images.
    Image *ImgXC, *ImgZC, *ImgSC, *ImgYC;
    Image *ImgXK, *ImgZK, *ImgSK, *ImgYK;
    ControlArray<Label>& LblXK;
    ControlArray<Label>& LblZK;
    ControlArray<Label>& LblSK;
    ControlArray<Label>& LblYK;
    Label *LblXKZS, *LblZKZS, *LblSKZS, *LblYKZS;
    ControlArray<Image>& ImgXKX;
    ControlArray<Image>& ImgZKX;
    ControlArray<Image>& ImgSKX;
    ControlArray<Image>& ImgYKX;
    Image* spot(Seat s) const { return spots_[seatIndex(s)]; }
    Image* coveredPile(Seat s) const { return piles_[seatIndex(s)]; }
    ControlArray<Label>& coveredLabels(Seat s) const { return *coveredLabels_[seatIndex(s)]; }
    Label* coveredCount(Seat s) const { return counts_[seatIndex(s)]; }
    ControlArray<Image>& revealImages(Seat s) const { return *reveals_[seatIndex(s)]; }

    // Turn lamps and dealer markers on the table, and their lit (…B) and unlit (…Y) templates.
    Image *ImgXX, *ImgZX, *ImgSX, *ImgYX;
    Image *ImgXD, *ImgZD, *ImgSD, *ImgYD;
    Image *ImgXXB, *ImgXXY, *ImgZXB, *ImgZXY, *ImgSXB, *ImgSXY, *ImgYXB, *ImgYXY;
    Image *ImgXDB, *ImgXDY, *ImgZDB, *ImgZDY, *ImgSDB, *ImgSDY, *ImgYDB, *ImgYDY;
    Image* lamp(Seat s) const { return lamps_[seatIndex(s)]; }
    Image* marker(Seat s) const { return markers_[seatIndex(s)]; }
    // Lit means: showing the very picture object of the lit template.
    bool lampLit(Seat s) const {
        return lamps_[seatIndex(s)]->Picture &&
               samePicture(lamps_[seatIndex(s)]->Picture, litLamps_[seatIndex(s)]->Picture);
    }
    bool markerLit(Seat s) const {
        return markers_[seatIndex(s)]->Picture &&
               samePicture(markers_[seatIndex(s)]->Picture, litMarkers_[seatIndex(s)]->Picture);
    }
    // Set at every turn end, four at a time.
    void setLamp(Seat s, bool lit) {
        lamps_[seatIndex(s)]->Picture = (lit ? litLamps_ : unlitLamps_)[seatIndex(s)]->Picture;
    }
    // Shows the very picture object of its unlit template.
    bool markerUnlit(Seat s) const;
    // The seat whose lamp (or marker) is lit, testing the seats in the order given; false if none.
    bool litLampSeat(const SeatOrder& order, Seat* seat) const;
    bool litMarkerSeat(const SeatOrder& order, Seat* seat) const;
    void putOutLamps();
    void putOutMarkers();
    void setMarker(Seat s, bool lit);

    // Pile, faces, backs and the other picture holders.
    ControlArray<Image>& Imgmi;
    ControlArray<Image>& Face;
    ControlArray<Image>& ImgF;
    ControlArray<Image>& ImgG;
    Frame *Frame1, *Frame2, *Frame3, *Frame5;
    // The picture of a card face up (Face(index)) and of the card back in use (ImgF(Lbljilu5)), as
    // those images hold them (no copy of the handle; the empty picture for a code that names no card).
    // Both are asked at every card dealt, drawn or played: inline.
    const qelvo::Picture& facePicture(const QString& code) const { return facePictureAt(cardIndex(code)); }
    // The same for a card index (any number: -1 and others give the empty picture).
    const qelvo::Picture& facePictureAt(int index) const {
        return index >= 0 && index < kCardsPerDeck ? Face[index]->Picture.value() : noPicture_;
    }
    const qelvo::Picture& backPicture() const {
        return ImgF[std::clamp(int(backRead_(Lbljilu5->Caption)), 0, 9)]->Picture;
    }

    // Suit wheel and the cheat emblems.
    PictureBox *Picture1, *Picture2;
    ControlArray<Image>& ImgHS;
    ControlArray<Shape>& Shape1;
    Image *Image1, *Image2, *Image3;
    // Moves the centre panel's top-left corner to (x, y) and lays the lamps and dealer markers round it.
    void placeCentrePanel(double x, double y);

    // Buttons (labels used as buttons) and their backdrops.
    Label *LblCP, *LblKP, *LblQK, *LblCXKS;
    ControlArray<Image>& ImgDB;

    // Suit chooser and its drawn copy.
    Frame* Frame4;
    ControlArray<Image>& ImgBS;
    Shape* Shape2;
    ControlArray<Image>& ImgBianse;
    Label* LblBianse;
    Shape* ShpBianse;
    ControlArray<Line>& LinBianse;

    // Drop outlines and the centre panel's home spot.
    ControlArray<Line>& LineXC;
    ControlArray<Line>& LineXK;
    ControlArray<Line>& LineZK;
    ControlArray<Line>& LineSK;
    ControlArray<Line>& LineYK;
    ControlArray<Line>& pileOutline(Seat s) const { return *pileOutlines_[seatIndex(s)]; }
    Image* ImgZTD;
    ControlArray<Line>& Line1;

    // Names and texts on the table.
    Label *LblXM, *LblSM;
    ControlArray<Label>& LblZM;
    ControlArray<Label>& LblYM;
    Label *LblZDK, *LblSDK, *LblYDK;
    Label *LblZT, *LblST, *LblYT, *LblXT;
    Label *LblXJD, *LblZJD, *LblSJD, *LblYJD;
    // A seat's round result: caption the score as shown, tooltip the final score.
    Label* resultLabel(Seat s) const { return results_[seatIndex(s)]; }
    Label *LblSYL, *LblTSY, *LblWZPZS;
    Image* ImgTiao;
    // The seat's name: one label for the human and the top seat, five (a character each) at the sides.
    std::vector<Label*> nameLabels(Seat s) const;
    // The "！" alert of a seat (the human's exists too).
    Label* alert(Seat s) const { return alerts_[seatIndex(s)]; }
    // A computer seat's "扣" notice and the timer that hides it; none for the human.
    Label* notice(Seat s) const { return notices_[seatIndex(s)]; }
    Timer* noticeTimer(Seat s) const { return noticeTimers_[seatIndex(s)]; }

    // Hidden labels: the game's variables as text, read back leniently.
    Label* Lbljilu1;   // "0" at each round reset; nothing reads it
    Label* Lbljilu2;   // the player's name, written by the start dialog's OK; nothing reads it
    Label* Lbljilu3;   // the suit wheel's target top: "-480" A, "-960" B, "-1440" C, "-1920" D, "-2400" joker
    Label* Lbljilu4;   // "0" at each round reset; nothing reads it
    Label* Lbljilu5;   // the card back of every face-down card, 0 to 9 into ImgF
    Label* Lbljilu6;   // a computer seat's cover candidate: its value, Tag its hand slot; "14" for none
    Label* Lbljilu7;   // the hand slot of the human's raised card; "5" for none
    Label* Lbljilu8;   // how many plain cards of its preferred suit the computer seat to move holds
    Label* Lbljilu9;   // the preferred suit "A" to "D" of the computer seat to move; "0" for none
    Label* Lbljilu10;  // the round winner: the lowest round score so far, Tag its seat letter
    Label* Lbljilu11;  // "14", written by the hand sort; nothing reads it
    Label* Lbljilu12;  // the wild rank for the computer seats, "1" to "13"; "-1" for none
    Label* Lbljilu13;  // the wild rank for the human, the same values
    Label* Lbljilu14;  // the hand slot of the human card being dragged
    Label* Lbljilu15;  // where a hand card was pressed for a drag: X, Tag Y (twips)
    Label* Lbljilu16;  // the number of decks, 1 to 4
    Label* Lbljilu17;  // how many wild cards the computer seat to move holds
    Label* Lbljilu18;  // the run of covering turns since the pile ran out, up to 3
    Label* Lbljilu19;  // Lbljilu18 at the previous end of turn
    Label* Lbljilu20;  // Tag: the cheat state, "0" off, "1" on and unused, "2" on and used
    Label* Lbljilu21;  // Tag: "1" premium cheats; caption: the seats peeked at this circle (1 Z, 2 S, 4 Y)
    Label* Lbljilu23;  // the computer seat's top covered card that a basic cheat drop swaps in
    Label* Lbljilu24;  // the top seat at level 3: its highest plain card of the suit, Tag that slot
    Label* Lbljilu25;  // the centre panel's place while the discount draw moves it: left, Tag top
    Label *LbljiluA, *LbljiluB, *LbljiluC, *LbljiluD;  // the computer seat's plain cards of suit A..D
    Label* LbljiluDJW;               // the write index into LbljiluW while the hand is sorted
    ControlArray<Label>& Lbljilu22;  // (0..2) the slot peeked in Z's, S's, Y's hand this circle; "-1" none
    ControlArray<Label>& LbljiluW;   // (0..4) scratch copy of the human's hand while it is sorted
    ControlArray<Label>& LblLSD;     // (0..12) the points of rank n at n - 1; empty: the rank counts

    // The game menu and the help menu; `sys` is the notification icon's pop-up menu (its item "Show"
    // is mnuShow here, beside the window's own Show()).
    Menu *YouXi, *Xuanxiang, *YXB, *mnucarve, *TuiChu;
    Menu *BangZhu, *about;
    Menu *sys, *mnuShow, *mnuc1, *Exit;
    // The window's design icon, the program icon (the boss key may show another while it hides).
    const qelvo::Picture ProgramIcon = makePicture(QStringLiteral("icon/program"), QSize(32, 32));

    // Window-level variables.
    int NextPileSlot = 0, PileBuildStep = 0, DrawnFaceIndex = 0, DealCount = 0, RouletteSeat = 0;
    int PileCount = 0, DealSlot = 0;
    bool TableReady = false, HumanMayAct = false;
    int ScanFrom = 0, ScanTo = 0, ScanStep = 0;
    bool ScanReversed = false;
    int AiRoll = 0;
    bool HumanHasPlayableCard = false, WheelReverse = false, CoverAllMode = false;
    // The computer seats' turn intervals kept while cover-all speeds them up (the human's is unused).
    std::array<int, 4> SavedTurnInterval{};
    int& savedTurnInterval(Seat s) { return SavedTurnInterval[seatIndex(s)]; }
    bool PointsFileChecked = false;
    bool TrayIconShown = false;

    // Timers, all disabled at design.
    Timer *Timer1, *Timer2, *Timer3, *Timer4, *Timer5, *Timer6, *Timer7, *Timer8, *Timer9, *Timer10, *Timer11,
        *Timer12;
    Timer *TZ, *TS, *TY, *TXZ, *TZZ, *TSZ, *TYZ, *TZDK, *TSDK, *TYDK;
    // A computer seat's turn timer (none for the human) and every seat's refill timer.
    Timer* turnTimer(Seat s) const { return turnTimers_[seatIndex(s)]; }
    Timer* refillTimer(Seat s) const { return refillTimers_[seatIndex(s)]; }

    // Lays the pile slots 1..decks × 54 out from slot 0: a step of 20 twips right per full group of decks.
    void layOutPile();
    // Number of decks as the table uses it (the caption of Lbljilu16, kept within 1..4).
    int decks() const { return std::clamp(int(decksRead_(Lbljilu16->Caption)), 1, kMaxDecks); }
    // The wild ranks the computer seats and the human play by, as wildRankOf reads Lbljilu12 and
    // Lbljilu13 (read at every turn and every card the human picks).
    int computersWildRank() const { return wildRankOfNumber(wildRead_(Lbljilu12->Caption)); }
    int humansWildRank() const { return wildRankOfNumber(humanWildRead_(Lbljilu13->Caption)); }

    // Client area of the window, twips.
    static constexpr double kClientWidth = 10095, kClientHeight = 8490;
    static constexpr double kCardWidth = 1065, kCardHeight = 1440;

  private:
    // The decks, the card back and the wild ranks are read from their captions at every card dealt or
    // drawn, or at every turn.
    mutable ValMemo decksRead_, backRead_, wildRead_, humanWildRead_;
    static inline const qelvo::Picture noPicture_{};
    std::array<ControlArray<Image>*, 4> hands_{};
    std::array<std::array<Image*, 5>, 4> handSlots_{};
    std::array<Image*, 4> spots_{}, piles_{}, lamps_{}, markers_{}, litLamps_{}, unlitLamps_{}, litMarkers_{},
        unlitMarkers_{};
    std::array<ControlArray<Label>*, 4> coveredLabels_{};
    std::array<ControlArray<Line>*, 4> pileOutlines_{};
    std::array<Label*, 4> counts_{};
    std::array<ControlArray<Image>*, 4> reveals_{};
    std::array<Label*, 4> alerts_{}, notices_{}, results_{};
    std::array<Timer*, 4> noticeTimers_{}, turnTimers_{}, refillTimers_{};
};

}  // namespace qelvo
