/*
 * Maps the two lowest-score records onto their settings keys, reads a record back, and adds up the
 * computer seats' levels. It also resets both records after two confirmations, writing every
 * change in one batch that is committed before the player is told.
 */
#include "scoring/RecordSettings.h"

#include "services/Dialogs.h"

namespace qelvo {

const RecordKeys& gameRecordKeys() {
    // Built once, on the first call; the order must match RecordKeys: points, name, the three
    // levels, then the holder kind.
    static const RecordKeys keys{option::gameRecordPoints,     option::gameRecordName,
                                 option::gameRecordLeftLevel,  option::gameRecordTopLevel,
                                 option::gameRecordRightLevel, option::gameRecordHolder};
    return keys;
}

const RecordKeys& roundRecordKeys() {
    static const RecordKeys keys{option::roundRecordPoints,     option::roundRecordName,
                                 option::roundRecordLeftLevel,  option::roundRecordTopLevel,
                                 option::roundRecordRightLevel, option::roundRecordHolder};
    return keys;
}

StoredRecord readRecord(const Options& o, const RecordKeys& keys) {
    StoredRecord r;
    r.points = o.get(keys.points);
    r.pointsText = o.text(keys.points);
    r.name = o.get(keys.name);
    const TextOption* levelKeys[3] = {&keys.leftLevel, &keys.topLevel, &keys.rightLevel};
    // The levels are read left, top, right, matching the order of StoredRecord::levels.
    for (int i = 0; i < 3; ++i) r.levels[i] = o.get(*levelKeys[i]);
    r.kind = o.get(keys.kind);
    return r;
}

double currentLevelSum(const Options& o) {
    double sum = 0;
    for (Seat s : kComputerSeats) sum += o.get(*option::computerLevel(s));
    return sum;
}

void ResetRecords(Options o, Dialogs& dialogs) {
    if (dialogs.MsgBox(QStringLiteral("确定要重置最低分纪录吗？"), vbYesNo + vbQuestion) != vbYes) return;
    // The second box asks whether to cancel: only No goes on.
    if (dialogs.MsgBox(QStringLiteral("此操作不可恢复，现在取消操作吗？"), vbYesNo + vbQuestion) != vbNo)
        return;
    {
        // Written before the player is told, and told as done only once it is on disk.
        auto saving = o.batch();
        // Names and points are reset here and levels in the loop below, but the holder kind is
        // never reset.
        for (const RecordKeys* r : {&roundRecordKeys(), &gameRecordKeys()}) {
            o.set(r->name, QString::fromUtf16(r->name.defaultValue));
            o.set(r->points, r->points.defaultValue);
        }
        for (const RecordKeys* r : {&gameRecordKeys(), &roundRecordKeys()})
            for (const TextOption* level : {&r->leftLevel, &r->topLevel, &r->rightLevel})
                o.set(*level, QString::fromUtf16(level->defaultValue));
        // When the commit fails the function returns here, so the done message is never shown.
        if (!o.commit(saving, dialogs)) return;
    }
    dialogs.MsgBox(QStringLiteral("分数纪录已重置！") + QChar(13) + QStringLiteral("请到英雄榜查看。"),
                   vbOKOnly + vbQuestion);
}

}  // namespace qelvo
