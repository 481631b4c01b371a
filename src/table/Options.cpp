#include "table/Options.h"

#include <cmath>
#include <optional>

#include "forms/Val.h"
#include "services/SettingValues.h"
#include "table/Game.h"

namespace qelvo {

namespace {

QString keyOf(const char16_t* key) { return QString::fromUtf16(key); }

// The stored number within lo..hi, else nothing.
std::optional<double> storedNumber(const Settings& s, const char16_t* key, double lo, double hi) {
    const std::optional<QString> stored = s.value(keyOf(key));
    const std::optional<double> v = stored ? settingNumber(*stored) : std::nullopt;
    if (!v || *v < lo || *v > hi) return std::nullopt;
    return v;
}

}  // namespace

namespace option {

std::vector<QString> allKeys() {
    std::vector<QString> keys;
    for (const IntOption* o : {&decks,
                               &cardBack,
                               &wildCards,
                               &wildRank,
                               &animationMode,
                               &showPileCount,
                               &bossKey,
                               &doubleClickPlays,
                               &doubleClickCovers,
                               &dragToPlay,
                               &leftLevel,
                               &topLevel,
                               &rightLevel,
                               &backgroundSwatch,
                               &customRed,
                               &customGreen,
                               &customBlue,
                               &fitBackgroundPicture,
                               &applyPointsFile,
                               &gameRecordLeftLevel,
                               &gameRecordTopLevel,
                               &gameRecordRightLevel,
                               &roundRecordLeftLevel,
                               &roundRecordTopLevel,
                               &roundRecordRightLevel})
        keys.push_back(keyOf(o->key));
    for (const NumberOption* o : {&flickerTipsShown, &gameRecordPoints, &roundRecordPoints})
        keys.push_back(keyOf(o->key));
    for (const TextOption* o : {&cardBackPicture, &trayTip, &leftName, &topName, &rightName, &playerName,
                                &backgroundPicture, &gameRecordName, &gameRecordHolder, &roundRecordName,
                                &roundRecordHolder, &basicCheats, &premiumCheats})
        keys.push_back(keyOf(o->key));
    keys.push_back(keyOf(restarting.key));
    return keys;
}

const TextOption* computerName(Seat s) {
    static constexpr const TextOption* names[] = {nullptr, &leftName, &topName, &rightName};
    return names[seatIndex(s)];
}

const IntOption* computerLevel(Seat s) {
    static constexpr const IntOption* levels[] = {nullptr, &leftLevel, &topLevel, &rightLevel};
    return levels[seatIndex(s)];
}

}  // namespace option

int Options::get(const IntOption& o) const {
    const std::optional<double> v = storedNumber(store_, o.key, o.lo, o.hi);
    return v && *v == std::floor(*v) ? int(*v) : o.defaultValue;
}

double Options::get(const NumberOption& o) const {
    return storedNumber(store_, o.key, o.lo, o.hi).value_or(o.defaultValue);
}

QString Options::get(const TextOption& o) const { return get(o, keyOf(o.defaultValue)); }

QString Options::get(const TextOption& o, const QString& readersDefault) const {
    return store_.value(keyOf(o.key)).value_or(readersDefault);
}

bool Options::get(const BoolOption& o) const {
    const QString text = store_.value(keyOf(o.key)).value_or(QString()).trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    return o.defaultValue;
}

void Options::set(const IntOption& o, int value) { store_.save(keyOf(o.key), NumText(value)); }

void Options::set(const NumberOption& o, double value) { store_.save(keyOf(o.key), NumText(value)); }

void Options::set(const TextOption& o, const QString& value) { store_.save(keyOf(o.key), value); }

void Options::set(const BoolOption& o, bool value) {
    store_.save(keyOf(o.key), value ? QStringLiteral("True") : QStringLiteral("False"));
}

void Options::remove(const TextOption& o) { store_.remove(keyOf(o.key)); }

int animationMode(const Game& g) { return g.options().get(option::animationMode); }

bool showPileCount(const Game& g) { return animationMode(g) == 3 || g.options().on(option::showPileCount); }

}  // namespace qelvo
