#include "options/OptionRules.h"

namespace qelvo {

namespace {
// The scoreboard marks a player who is out with this; a name ending in it would pass for one.
const QString kOutMark = QStringLiteral("（出局）");
constexpr int kWholeName = 3;
}  // namespace

QString captionName(const QString& name) {
    return name.size() <= kWholeName ? name : name.left(2) + QStringLiteral("..");
}

QString seatCaption(const QString& name, const QString& level) {
    return captionName(name) + QStringLiteral("(") + level + QStringLiteral("级)");
}

QString captionSuffix(const QString& caption) { return caption.right(4); }

QString nameStripTip(const QString& name) {
    return name.size() <= kWholeName ? QStringLiteral("单击这里更改电脑玩家姓名") : name;
}

RenameResult judgeRename(const QString& entry, int maxLength) {
    const QString kept = entry.left(maxLength);
    // Blanks are judged on what would be stored, so a long entry of blanks with text after the cut
    // cannot leave a blank name behind.
    if (kept.endsWith(kOutMark) || (!entry.isEmpty() && kept.trimmed().isEmpty()))
        return {RenameVerdict::Refuse, {}};
    if (entry.isEmpty()) return {RenameVerdict::Nothing, {}};
    return {RenameVerdict::Store, kept};
}

int wildRankOfEntry(const QString& entry) {
    if (entry == QStringLiteral("J")) return 11;
    if (entry == QStringLiteral("Q")) return 12;
    if (entry == QStringLiteral("K")) return 13;
    bool ok = false;
    const int r = entry.toInt(&ok);
    return ok && r >= 1 && r <= 10 ? r : 0;
}

int firstRestartTest(const StoredOptions& stored, const ChosenOptions& chosen) {
    if (stored.decks != decksToSave(chosen.deckEntry, stored.decks)) return 1;
    if (stored.animation == 3 && chosen.animation != 3) return 2;
    if ((stored.animation == 1 || stored.animation == 2) && chosen.animation == 3) return 3;
    // Per seat, in the order the options stand: stored level 1, 2, 3 whose option is not chosen.
    for (int seat = 0; seat < 3; ++seat)
        for (int level = 1; level <= 3; ++level)
            if (stored.levels[seat] == level && chosen.levels[seat] != level) return 4 + 3 * seat + level - 1;
    if (stored.back == 10 && chosen.back != BackMode::Random) return 13;
    if (stored.back == 9 && chosen.back != BackMode::Picture) return 14;
    if (stored.back == 9 && chosen.backPath != stored.backPath) return kPicturePathTest;
    if (stored.wildRank - 1 != chosen.rankEntry) return 16;
    if (stored.back < 9 && chosen.markerOn != stored.back) return 17;
    return 0;
}

bool wildRankMissing(int wildCardsBox, int rankEntry) { return wildCardsBox > 0 && rankEntry < 0; }

int decksToSave(int deckEntry, int storedDecks) {
    return deckEntry >= 0 && deckEntry <= 3 ? deckEntry + 1 : storedDecks;
}

CheatPhrase cheatPhraseOf(const QString& text) {
    if (text == u"plain fox stays calm") return CheatPhrase::Basic;
    if (text == u"grey owl half-moon rises") return CheatPhrase::Premium;
    if (text == u"quiet the garden") return CheatPhrase::Off;
    return CheatPhrase::None;
}

}  // namespace qelvo
