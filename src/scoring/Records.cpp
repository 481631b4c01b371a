#include "scoring/Records.h"

#include "forms/Val.h"
#include "scoring/RecordSettings.h"
#include "scoring/Scoreboard.h"
#include "services/Dialogs.h"
#include "table/Game.h"

namespace qelvo {

namespace {

// One record as the scoreboard shows it, with its keys and its question.
struct RecordPanel {
    const RecordKeys& keys;
    Label *name, *points, *kind;
    Shape* square;
    ControlArray<Label>& levels;
    const char16_t* question;
};

RecordPanel gamePanel(Scoreboard& sb) {
    return {gameRecordKeys(),
            sb.LblDJM,
            sb.LblDJD,
            sb.LblDJL,
            sb.ShpDJL,
            sb.LblDJB,
            u"恭喜！您打破了单局最低分纪录。"};
}

RecordPanel roundPanel(Scoreboard& sb) {
    return {roundRecordKeys(),
            sb.LblDHHM,
            sb.LblDHHD,
            sb.LblDHHL,
            sb.ShpDHHL,
            sb.LblDHHB,
            u"恭喜！您打破了单回合最低分纪录。"};
}

QString holderName(const Game& g, Seat s) {
    if (s == Seat::X) return g.options().get(option::playerName, QStringLiteral("tarnevik"));
    return g.options().get(*option::computerName(s));
}

// Stores and shows the current computer levels with the record, as the seats' settings hold them.
void saveRecordLevels(Game& g, const RecordPanel& p) {
    const TextOption* keys[3] = {&p.keys.leftLevel, &p.keys.topLevel, &p.keys.rightLevel};
    for (int i = 0; i < 3; ++i) {
        const QString level = g.options().text(*option::computerLevel(kComputerSeats[i]));
        g.options().set(*keys[i], level);
        p.levels[i]->Caption = level + QStringLiteral("级");
    }
}

// Sets the record for the seat unless the human declines; false when declined. The previous
// record's levels are those the panel shows.
bool setRecord(Game& g, const RecordPanel& p, Seat s, Tenths value, const QString& shownName,
               const QString& shownPoints) {
    double previousSum = 0;
    for (int i = 0; i < 3; ++i) previousSum += Val(p.levels[i]->Caption);
    p.levels[0]->Tag = NumText(previousSum);
    if (s == Seat::X && previousSum > currentLevelSum(g.options())) {
        const QString text = QString::fromUtf16(p.question) + QChar(13) +
                             QStringLiteral(
                                 "但您此次打破纪录时对应的电脑玩家等级低于上次纪录的玩家等级，"
                                 "是否将此次成绩覆盖上次纪录？");
        if (g.dialogs().MsgBox(text, vbYesNo + vbQuestion) == vbNo) return false;
    }
    const auto saving = g.options().batch();
    g.options().set(p.keys.points, double(value) / 10);
    g.options().set(p.keys.name, holderName(g, s));
    saveRecordLevels(g, p);
    const QString kind = s == Seat::X ? QStringLiteral("H") : QStringLiteral("C");
    g.options().set(p.keys.kind, kind);
    ShowRecordHolderKind(p.kind, p.square, kind);
    p.name->Caption = shownName;
    p.points->Caption = shownPoints;
    // New records stand out until the scoreboard's OK.
    for (Label* l : {p.name, p.points}) {
        l->ForeColor = RGB(255, 0, 0);
        l->BackColor = RGB(255, 255, 0);
    }
    return true;
}

}  // namespace

bool GameRecordCheck(Game& g) {
    Scoreboard& sb = Form4(g);
    const RecordPanel p = gamePanel(sb);
    for (Seat s : kTurnOrder) {
        // Read afresh: a later seat is compared with the record an earlier one has just set. Only
        // the points are compared, so only they are read.
        const double stored = g.options().get(p.keys.points);
        Label* header = sb.header(s);
        const Tenths total = tenthsOf(header->Tag);
        if (stored < double(total) / 10) continue;
        if (!setRecord(g, p, s, total, header->Caption, header->Tag + QStringLiteral("点"))) return true;
    }
    return false;
}

void RoundRecordCheck(Game& g) {
    Seat winner;
    if (!seatFromLetter(g.table.Lbljilu10->Tag, &winner)) return;
    Scoreboard& sb = Form4(g);
    ControlArray<Label>& column = sb.column(winner);
    if (column.UBound() < 1) return;
    Label* row = column[column.UBound()];
    const Tenths score = tenthsOf(row->Caption);
    const RecordPanel p = roundPanel(sb);
    if (g.options().get(p.keys.points) < double(score) / 10) return;
    setRecord(g, p, winner, score, sb.header(winner)->Caption, row->Caption);
}

}  // namespace qelvo
