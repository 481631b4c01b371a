#pragma once
// The two lowest-score records as the settings store keeps them, read so that a hand-edited or
// damaged value can never break a game: points that are missing, empty, not a number, infinite or
// negative read as the default; a level outside 1..3 reads as the seat's default.
#include <QString>

#include "scoring/Scores.h"
#include "table/Options.h"

namespace qelvo {

class Dialogs;

struct RecordKeys {
    const NumberOption& points;
    const TextOption& name;
    const IntOption &leftLevel, &topLevel, &rightLevel;
    const TextOption& kind;
};
// The single-game record (lowest total of a game) and the single-round record (lowest winning score).
const RecordKeys& gameRecordKeys();
const RecordKeys& roundRecordKeys();

struct StoredRecord {
    Tenths points;
    QString name;
    int levels[3];  // left, top, right
    QString kind;   // "C" computer holder, anything else the human
};
StoredRecord readRecord(const Options& o, const RecordKeys& keys);

// The current levels of the computer seats (左难度, 上难度, 右难度), each within 1..3.
void currentLevels(const Options& o, int levels[3]);

// Puts both records back to their start values after the player has confirmed it twice; the holder
// kinds are kept. Only the settings change: a scoreboard already loaded keeps what it shows.
void ResetRecords(Options o, Dialogs& dialogs);

}  // namespace qelvo
