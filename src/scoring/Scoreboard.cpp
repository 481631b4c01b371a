/*
 * Builds the scoreboard window in code and runs its end-of-reveal logic. The constructor lays out
 * the four seat columns (element 0 the header), the hidden totals line, the strike lines, the two
 * record panels from one shared description, and the hidden state labels, then binds the handlers.
 * Form_Load fills the record panels from stored options. Timer2 refreshes headers and tooltips.
 * Timer1 drives revealStep, which first fills the sorted list, then shows one total per step, then
 * marks the highest totals and the human's place. OK or the close box hides the window and resets
 * the reveal state, emptying the whole sheet once a game has ended.
 */
#include "scoring/Scoreboard.h"

#include <algorithm>
#include <numeric>

#include "scoring/RecordSettings.h"
#include "table/Game.h"
#include "table/Options.h"

namespace qelvo {

namespace {

// Returns the label so it can wrap place() and be used inline.
Label* text(Label* l, const QString& caption, double size, bool bold = false, int align = kAlignLeft) {
    l->Caption = caption;
    l->font.set(&Font::size, size);
    l->font.set(&Font::bold, bold);
    l->Alignment = align;
    return l;
}

// The sheet's columns: the seats in turn order.
constexpr const SeatOrder& kColumnOrder = kTurnOrder;
// The left edge of the header and total for column c, in the same order as columns_.
const double kColumnLeft[] = {240, 2040, 3840, 5640};

// Gives an empty string when the seat has no name option.
QString computerName(const Game& g, Seat s) {
    const TextOption* name = option::computerName(s);
    return name ? g.options().get(*name) : QString();
}

// Whether a player is out is kept only as the suffix on its header caption.
bool endsWithOutMark(const Label* header) { return header->Caption->endsWith(kOutMark); }

}  // namespace

// Only an exact "C" gives the computer look; anything else, empty included, shows the green H.
void ShowRecordHolderKind(Label* letter, Shape* square, const QString& kind) {
    const bool computer = kind == QStringLiteral("C");
    letter->Caption = computer ? QStringLiteral("C") : QStringLiteral("H");
    square->BackColor = computer ? RGB(255, 0, 0) : RGB(0, 255, 0);
    letter->ForeColor = computer ? RGB(255, 255, 0) : RGB(0, 0, 255);
    letter->ToolTipText = computer ? QStringLiteral("Computer player") : QStringLiteral("Human player");
}

void ShowRecordPoints(Label* name, Label* points, const StoredRecord& record) {
    name->Caption = record.name;
    // The unit is appended unconditionally, so an empty stored value shows "点" alone.
    points->Caption = record.pointsText + QStringLiteral("点");
}

Scoreboard::Scoreboard(Game& game)
    : Form(game.rt, QStringLiteral("Form4")),
      LblPL1(addArray<Label>("LblPL1")),
      LblPL2(addArray<Label>("LblPL2")),
      LblPL3(addArray<Label>("LblPL3")),
      LblPL4(addArray<Label>("LblPL4")),
      Label1(addArray<Label>("Label1")),
      LblDHHB(addArray<Label>("LblDHHB")),
      LblDJB(addArray<Label>("LblDJB")),
      Lbljilu2(addArray<Label>("Lbljilu2")),
      g(game) {
    Caption = QStringLiteral("英雄榜");
    BorderStyle = 3;
    MinButton = false;
    MaxButton = false;
    ScaleWidth = kClientWidth;
    ScaleHeight = kClientHeight;
    // Centred on the table, frames and menu bar included, each time it is shown.
    StartUpPosition = 1;
    Owner = &g.table;
    Icon = g.table.ProgramIcon;

    Command1 = place(add<CommandButton>("Command1"), 7680, 600, 1095, 375);
    Command1->Caption = QStringLiteral("确定");
    // Being both default and cancel, Enter and Esc both act as OK.
    Command1->Default = true;
    Command1->Cancel = true;
    Timer1 = addTimer("Timer1", 500);
    Timer2 = addTimer("Timer2", 1);

    // The sheet: headers, then rows loaded below them by the commit.
    columns_ = {&LblPL1, &LblPL2, &LblPL3, &LblPL4};
    // Column 0 (the human) gets a blank header here; Form_Load copies the table's name label into
    // it.
    const char16_t* designNames[] = {u"", u"逗你玩", u"小二黑", u"好大胆"};
    for (int c = 0; c < 4; ++c) {
        Label* h = text(place(columns_[c]->add(0), kColumnLeft[c], 240, 1470, 210),
                        QString::fromUtf16(designNames[c]), 9, false, kAlignCenter);
        h->BackStyle = 0;
    }

    Label2 = text(place(add<Label>("Label2"), 0, 6480, 630, 210), QStringLiteral("总分："), 10.5);
    const char* totalNames[] = {"LblZF1", "LblZF2", "LblZF3", "LblZF4"};
    for (int c = 0; c < 4; ++c) {
        // The trailing false creates the totals hidden; revealStep shows them one at a time.
        Label* t = text(place(add<Label>(totalNames[c]), kColumnLeft[c], 6480, 1485, 240, false), {}, 12,
                        true, kAlignCenter);
        t->BackStyle = 0;
        t->ForeColor = kTotalGreen;
        totals_[c] = t;
    }
    // The named fields alias the same labels as totals_, so LblZFn and total(s) are
    // interchangeable.
    LblZF1 = totals_[0], LblZF2 = totals_[1], LblZF3 = totals_[2], LblZF4 = totals_[3];
    LblGYJJ = text(place(add<Label>("LblGYJJ"), 240, 45, 1470, 180), {}, 9, false, kAlignCenter);
    LblGYJJ->BackStyle = 0;
    const char* lineNames[] = {"Line1", "Line2", "Line3", "Line4"};
    for (int c = 0; c < 4; ++c) {
        strikes_[c] = place(add<Line>(lineNames[c]), 0, 0, 0, 0, false);
        strikes_[c]->BorderWidth = 2;
    }
    Line1 = strikes_[0], Line2 = strikes_[1], Line3 = strikes_[2], Line4 = strikes_[3];

    // The two record panels share one layout.
    struct Panel {
        Frame*& frame;
        const char16_t* title;
        double top;
        int firstLabel, secondLabel, levelLabel;
        const char *name, *points, *kind, *square;
        Label *&nameOut, *&pointsOut, *&kindOut;
        Shape*& squareOut;
        ControlArray<Label>& levels;
    };
    Panel panels[] = {
        {Frame1, u"单回合最低分纪录", 1440, 0, 1, 4, "LblDHHM", "LblDHHD", "LblDHHL", "ShpDHHL", LblDHHM,
         LblDHHD, LblDHHL, ShpDHHL, LblDHHB},
        {Frame2, u"单局最低分纪录", 3960, 2, 3, 5, "LblDJM", "LblDJD", "LblDJL", "ShpDJL", LblDJM, LblDJD,
         LblDJL, ShpDJL, LblDJB},
    };
    for (Panel& p : panels) {
        p.frame =
            place(add<Frame>(p.title == panels[0].title ? "Frame1" : "Frame2"), 7320, p.top, 1815, 2175);
        p.frame->Caption = QString::fromUtf16(p.title);
        p.frame->BackColor = BackColor;
        // The container must be set before the add() calls, so that each panel's fixed captions
        // land in its own frame.
        Label1.setContainer(p.frame);
        text(place(Label1.add(p.firstLabel), 120, 240, 540, 180), QStringLiteral("姓名："), 9);
        text(place(Label1.add(p.secondLabel), 120, 840, 540, 180), QStringLiteral("点数："), 9);
        text(place(Label1.add(p.levelLabel), 120, 1440, 1620, 180), QStringLiteral("破纪录时电脑级别："), 9);
        auto value = [&](Label* l, double left, double top, double width) {
            text(place(l, left, top, width, 255), {}, 12, false, kAlignCenter);
            l->BackStyle = 1;
            l->BackColor = BackColor;
            return l;
        };
        p.nameOut = value(add<Label>(p.name, p.frame), 120, 480, 1575);
        p.pointsOut = value(add<Label>(p.points, p.frame), 120, 1080, 1575);
        p.levels.setContainer(p.frame);
        // The three computer levels sit in a row, the middle one slightly higher.
        const double levelPlaces[3][2] = {{120, 1800}, {720, 1680}, {1320, 1800}};
        for (int i = 0; i < 3; ++i) value(p.levels.add(i), levelPlaces[i][0], levelPlaces[i][1], 375);
        p.squareOut = place(add<Shape>(p.square, p.frame), 1500, 200, 255, 255);
        p.squareOut->ShapeKind = kSquare;
        p.squareOut->BackStyle = 1;
        // The letter is centred on its square: a label as narrow as the letter would clip it.
        p.kindOut = text(place(add<Label>(p.kind, p.frame), 1500, 230, 255, 195), {}, 9, true, kAlignCenter);
        p.kindOut->BackStyle = 0;
    }

    Lbljilu1 = place(add<Label>("Lbljilu1"), 0, 0, 0, 0, false);
    Lbljilu1->Caption = QStringLiteral("0");
    // "-1" marks a free slot of the sorted list; revealStep tests slot 0 for it, and
    // Command1_Click restores it.
    for (int k = 0; k < 4; ++k) place(Lbljilu2.add(k), 0, 0, 0, 0, false)->Caption = QStringLiteral("-1");
    Lbljilu3 = place(add<Label>("Lbljilu3"), 0, 0, 0, 0, false);
    Lbljilu3->Caption = QStringLiteral("0");

    onLoad = [this] { Form_Load(); };
    // The close box does what OK does, so that a game end always clears the sheet; the window itself
    // is never destroyed.
    onQueryUnload = [this](int& cancel, int mode) {
        // Only unload mode 0 is intercepted: it is cancelled and treated as OK, while every other
        // mode unloads normally.
        if (mode != 0) return;
        cancel = 1;
        Command1_Click();
    };
    Command1->onClick = [this](int) { Command1_Click(); };
    Timer1->onTimer = [this] { Timer1_Timer(); };
    Timer2->onTimer = [this] { Timer2_Timer(); };
}

void Scoreboard::Form_Load() {
    header(Seat::X)->Caption = g.table.LblXM->Caption;
    const StoredRecord round = readRecord(g.options(), roundRecordKeys());
    const StoredRecord game = readRecord(g.options(), gameRecordKeys());
    ShowRecordPoints(LblDHHM, LblDHHD, round);
    ShowRecordPoints(LblDJM, LblDJD, game);
    for (int i = 0; i < 3; ++i) {
        LblDHHB[i]->Caption = round.levels[i] + QStringLiteral("级");
        LblDJB[i]->Caption = game.levels[i] + QStringLiteral("级");
    }
    ShowRecordHolderKind(LblDHHL, ShpDHHL, round.kind);
    ShowRecordHolderKind(LblDJL, ShpDJL, game.kind);
    RefreshColumnNames();
}

// isOut is read from the current caption before it is overwritten, so an out mark survives the
// rewrite.
void Scoreboard::refreshHeaders(bool anybodyOut) {
    for (Seat s : kComputerSeats)
        header(s)->Caption = columnHeader(s, computerName(g, s), anybodyOut, endsWithOutMark(header(s)));
}

void Scoreboard::RefreshColumnNames() { refreshHeaders(false); }

void Scoreboard::RefreshColumnNamesKeepingOutMark() { refreshHeaders(true); }

void Scoreboard::Timer2_Timer() {
    Timer2->setEnabled(false);
    // All four columns are checked, the human's included, although only the computer headers are
    // rewritten.
    const bool anybodyOut = std::any_of(std::begin(kColumnOrder), std::end(kColumnOrder),
                                        [&](Seat s) { return endsWithOutMark(header(s)); });
    if (anybodyOut)
        RefreshColumnNamesKeepingOutMark();
    else
        RefreshColumnNames();
    for (Seat s : kComputerSeats) {
        const QString name = computerName(g, s);
        header(s)->ToolTipText = name;
        // Computer seat indices 1 to 3 map to level labels 0 to 2.
        LblDHHB[seatIndex(s) - 1]->ToolTipText = name;
        LblDJB[seatIndex(s) - 1]->ToolTipText = name;
    }
}

SeatTenths Scoreboard::totals() const {
    SeatTenths t{};
    for (Seat s : kColumnOrder) t[seatIndex(s)] = tenthsOf(header(s)->Tag);
    return t;
}

// One step of the reveal; false once the reveal is complete.
bool Scoreboard::revealStep() {
    // The sorted list: columns by total, equal totals in column order.
    const SeatTenths t = totals();
    // The sorted list is built only once per reveal, while slot 0 is still free. The stable sort
    // keeps column order on ties: for totals X 3, Z 1.2, S 3, Y 0.5, the list is Y, Z, X, S,
    // giving captions "4", "2", "1", "3".
    if (Lbljilu2[0]->Caption == QStringLiteral("-1")) {
        std::array<int, 4> order{0, 1, 2, 3};
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return t[a] < t[b]; });
        for (int k = 0; k < 4; ++k) {
            Lbljilu2[k]->Caption = QString::number(order[k] + 1);
            Lbljilu2[k]->Tag = tenthsText(t[order[k]]);
        }
    }
    for (Seat s : kColumnOrder) {
        Label* label = total(s);
        // A total is unrevealed while its caption is empty. Each call shows the first such total
        // and stops, and a blank header tag shows as "0点".
        if (!label->Caption->isEmpty()) continue;
        label->Visible = true;
        const QString tag = header(s)->Tag.trimmed();
        label->Caption = (tag.isEmpty() ? QStringLiteral("0") : header(s)->Tag) + QStringLiteral("点");
        return true;
    }

    Timer1->setEnabled(false);
    SeatTenths shown{};
    for (Seat s : kColumnOrder) {
        shown[seatIndex(s)] = tenthsOf(total(s)->Caption);
        // The strict > comparison keeps a recorded highest unless it is beaten. Lbljilu1 is reset
        // only at game end, so it tracks the highest across the game's reveals, with its tag
        // holding the 1-based column.
        if (shown[seatIndex(s)] > tenthsOf(Lbljilu1->Caption)) {
            Lbljilu1->Caption = tenthsText(shown[seatIndex(s)]);
            Lbljilu1->Tag = QString::number(seatIndex(s) + 1);
        }
    }
    // Every tie for the top is marked red, and nothing is marked when the top total is not above
    // zero.
    const std::array<bool, 4> red = highestTotals(shown);
    for (Seat s : kColumnOrder)
        if (red[seatIndex(s)]) total(s)->ForeColor = kHighestRed;
    if (std::any_of(t.begin(), t.end(), [](Tenths v) { return v > 0; })) {
        // The place is 1 plus the count of strictly lower totals, so ties share the better place:
        // X 2, others 1, 2 and 3 gives place 2.
        const int place = humanPlace(t);
        LblGYJJ->Caption = placeName(place);
        LblGYJJ->font.set(&Font::bold, true);
        LblGYJJ->ForeColor = placeColor(place);
    }
    return false;
}

void Scoreboard::Timer1_Timer() {
    // With the animation off the whole reveal shows in one tick.
    const bool allAtOnce = animationMode(g) == 3;
    // revealStep is called first, so every tick takes at least one step; with the animation off,
    // the loop repeats until the reveal finishes or Timer1 stops.
    while (revealStep() && allAtOnce && Timer1->Enabled()) {
    }
}

void Scoreboard::Command1_Click() {
    Hide();
    Timer1->setEnabled(false);
    // Clearing Lbljilu3 from "no" lets the row pick work again the next time the commit opens the
    // sheet.
    Lbljilu3->Caption = QStringLiteral("0");
    const SeatTenths t = totals();
    // Once any total has passed the game end, the rows, strikes, highest total and header tags are
    // all cleared for a new game.
    if (std::any_of(t.begin(), t.end(), passedGameEnd)) {
        // The game is over: an empty sheet for the next one.
        for (Seat s : kColumnOrder) column(s).UnloadAbove0();
        for (Line* l : strikes_) {
            l->Visible = false;
            l->X1 = 0;
            l->Y1 = 0;
        }
        Lbljilu1->Caption = QStringLiteral("0");
        Lbljilu1->Tag.clear();
        header(Seat::X)->Caption = g.table.LblXM->Caption;
        RefreshColumnNames();
        for (Seat s : kColumnOrder) header(s)->Tag.clear();
    }
    // The totals and the sorted list are always reset, because revealStep restarts only from empty
    // captions and a free slot 0.
    for (Label* l : totals_) {
        l->Visible = false;
        l->Caption.clear();
        l->ForeColor = kTotalGreen;
    }
    for (Label* l : {LblDHHM, LblDHHD, LblDJM, LblDJD}) {
        l->ForeColor = RGB(0, 0, 0);
        l->BackColor = BackColor;
    }
    for (int k = 0; k < 4; ++k) {
        Lbljilu2[k]->Caption = QStringLiteral("-1");
        Lbljilu2[k]->Tag.clear();
    }
    LblGYJJ->Caption.clear();
}

}  // namespace qelvo

namespace qelvo {

// The form is created and loaded only on the first call; every later call returns that same
// instance.
Scoreboard& Form4(Game& g) {
    if (!g.scoreboard) {
        g.scoreboard = std::make_unique<Scoreboard>(g);
        g.scoreboard->Load();
    }
    return static_cast<Scoreboard&>(*g.scoreboard);
}

}  // namespace qelvo
