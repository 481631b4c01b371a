#pragma once
// The two lowest-score records as the settings store keeps them. The points are compared as the
// numbers stored and shown as stored; points that are missing or no number read as the default. The
// levels are shown as stored.
#include <QString>

#include "scoring/Scores.h"
#include "table/Options.h"

namespace qelvo {

class Dialogs;

struct RecordKeys {
    const NumberOption& points;
    const TextOption& name;
    const TextOption &leftLevel, &topLevel, &rightLevel;
    const TextOption& kind;
};
// The single-game record (lowest total of a game) and the single-round record (lowest winning score).
const RecordKeys& gameRecordKeys();
const RecordKeys& roundRecordKeys();

struct StoredRecord {
    double points;
    QString pointsText;  // the points as stored
    QString name;
    QString levels[3];  // left, top, right, as stored
    QString kind;       // "C" computer holder, anything else the human
};
StoredRecord readRecord(const Options& o, const RecordKeys& keys);

// The current levels of the computer seats (左难度, 上难度, 右难度) added as numbers.
double currentLevelSum(const Options& o);

// Puts both records back to their start values after the player has confirmed it twice; the holder
// kinds are kept. Only the settings change: a scoreboard already loaded keeps what it shows.
void ResetRecords(Options o, Dialogs& dialogs);

}  // namespace qelvo
