#pragma once
// The two lowest-score records as the settings store keeps them, read so that a hand-edited or
// damaged value can never break a game: points that are missing, empty, not a number, infinite or
// negative read as the default; a level outside 1..3 reads as the seat's default.
#include <QString>

#include "scoring/Scores.h"

namespace qelvo {

class Settings;
class Dialogs;

struct RecordKeys {
    QString points, name, leftLevel, topLevel, rightLevel, kind;
    Tenths defaultPoints;
};
// The single-game record (lowest total of a game) and the single-round record (lowest winning score).
const RecordKeys& gameRecordKeys();
const RecordKeys& roundRecordKeys();

inline const QString kDefaultRecordHolder = QStringLiteral("tarnevik");
// The computer levels a record starts with, left, top, right; also the levels' own defaults.
constexpr int kDefaultLevels[3] = {3, 2, 2};

struct StoredRecord {
    Tenths points;
    QString name;
    int levels[3];  // left, top, right
    QString kind;   // "C" computer holder, anything else the human
};
StoredRecord readRecord(const Settings& s, const RecordKeys& keys);

// The current levels of the computer seats (左难度, 上难度, 右难度), each within 1..3.
void currentLevels(const Settings& s, int levels[3]);

// Puts both records back to their start values after the player has confirmed it twice; the holder
// kinds are kept. Only the settings change: a scoreboard already loaded keeps what it shows.
void ResetRecords(Settings& s, Dialogs& dialogs);

}  // namespace qelvo
