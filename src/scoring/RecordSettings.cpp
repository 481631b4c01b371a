#include "scoring/RecordSettings.h"

#include "services/Dialogs.h"
#include "services/SettingValues.h"
#include "services/Settings.h"

namespace qelvo {

namespace {

const QString kLevelKeys[3] = {QStringLiteral("左难度"), QStringLiteral("上难度"), QStringLiteral("右难度")};

Tenths recordPoints(const Settings& s, const QString& key, Tenths defaultPoints) {
    const auto stored = s.value(key);
    const auto v = stored ? settingNumber(*stored) : std::nullopt;
    if (!v || *v < 0 || *v > 1e12) return defaultPoints;
    return tenthsOf(QString::number(*v, 'f', 1));
}

}  // namespace

const RecordKeys& gameRecordKeys() {
    static const RecordKeys keys{QStringLiteral("单局点"),
                                 QStringLiteral("单局名"),
                                 QStringLiteral("左单局级别"),
                                 QStringLiteral("上单局级别"),
                                 QStringLiteral("右单局级别"),
                                 QStringLiteral("DJL"),
                                 1650};
    return keys;
}

const RecordKeys& roundRecordKeys() {
    static const RecordKeys keys{QStringLiteral("单回合点"),
                                 QStringLiteral("单回合名"),
                                 QStringLiteral("左单回合级别"),
                                 QStringLiteral("上单回合级别"),
                                 QStringLiteral("右单回合级别"),
                                 QStringLiteral("DHHL"),
                                 20};
    return keys;
}

StoredRecord readRecord(const Settings& s, const RecordKeys& keys) {
    StoredRecord r;
    r.points = recordPoints(s, keys.points, keys.defaultPoints);
    r.name = s.get(keys.name, kDefaultRecordHolder);
    const QString* levelKeys[3] = {&keys.leftLevel, &keys.topLevel, &keys.rightLevel};
    for (int i = 0; i < 3; ++i) r.levels[i] = settingInt(s, *levelKeys[i], kDefaultLevels[i], 1, 3);
    r.kind = s.get(keys.kind, QStringLiteral("H"));
    return r;
}

void currentLevels(const Settings& s, int levels[3]) {
    for (int i = 0; i < 3; ++i) levels[i] = settingInt(s, kLevelKeys[i], kDefaultLevels[i], 1, 3);
}

void ResetRecords(Settings& s, Dialogs& dialogs) {
    if (dialogs.MsgBox(QStringLiteral("确定要重置最低分纪录吗？"), vbYesNo + vbQuestion) != vbYes) return;
    // The second box asks whether to cancel: only No goes on.
    if (dialogs.MsgBox(QStringLiteral("此操作不可恢复，现在取消操作吗？"), vbYesNo + vbQuestion) != vbNo)
        return;
    const RecordKeys& game = gameRecordKeys();
    const RecordKeys& round = roundRecordKeys();
    s.save(round.name, kDefaultRecordHolder);
    s.save(round.points, tenthsText(round.defaultPoints));
    s.save(game.name, kDefaultRecordHolder);
    s.save(game.points, tenthsText(game.defaultPoints));
    for (const RecordKeys* r : {&game, &round}) {
        s.save(r->leftLevel, QString::number(kDefaultLevels[0]));
        s.save(r->topLevel, QString::number(kDefaultLevels[1]));
        s.save(r->rightLevel, QString::number(kDefaultLevels[2]));
    }
    dialogs.MsgBox(QStringLiteral("分数纪录已重置！") + QChar(13) + QStringLiteral("请到英雄榜查看。"),
                   vbOKOnly + vbQuestion);
}

}  // namespace qelvo
