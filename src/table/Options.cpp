/*
 * Reads and writes the typed options through the settings store. Each option is read by its key,
 * checked against its range or literal form, and memoised in the option's own memo until the
 * store's revision moves, so a repeated read costs a comparison. Invalid or missing values fall
 * back to the option's default, except in storedAgain, which returns nullopt for a stored but
 * invalid number. The option namespace maps stored numbers onto what the option controls show, and
 * commit tells the player when a save fails.
 */
#include "table/Options.h"

#include <cmath>

#include "forms/Val.h"
#include "services/Dialogs.h"
#include "services/SettingValues.h"

namespace qelvo {

namespace {

QString keyOf(const char16_t* key) { return QString::fromUtf16(key); }

// The key's reading at the store's revision: read again only when the store may have changed.
template <class T, class Read>
const T& memoised(const OptionMemo<T>& memo, const Settings& store, Read read) {
    // The memo is written through a const reference, so its fields must be mutable. The returned
    // reference points into the memo, so a later read at a newer revision changes what it shows.
    const quint64 revision = store.revision();
    if (memo.revision != revision) {
        memo.value = read();
        memo.revision = revision;
    }
    return memo.value;
}

std::optional<double> numberOf(const NumberOption& o, const QString& text) {
    // Leading reads the number the text starts with, as Val does; the other conversion goes
    // through settingNumber. NaN, infinities and values outside lo..hi all count as no number.
    const std::optional<double> v = o.conversion == Conversion::Leading ? Val(text) : settingNumber(text);
    if (!v || !std::isfinite(*v) || *v < o.lo || *v > o.hi) return std::nullopt;
    return v;
}

}  // namespace

namespace option {

// Every key is listed once, grouped by option kind, with restarting last.
std::vector<QString> allKeys() {
    std::vector<QString> keys;
    for (const IntOption* o :
         {&decks, &backgroundSwatch, &customRed, &customGreen, &customBlue, &fitBackgroundPicture})
        keys.push_back(keyOf(o->key));
    for (const NumberOption* o :
         {&cardBack, &flickerTipsShown, &wildCards, &wildRank, &animationMode, &showPileCount, &bossKey,
          &doubleClickPlays, &doubleClickCovers, &dragToPlay, &leftLevel, &topLevel, &rightLevel,
          &applyPointsFile, &gameRecordPoints, &roundRecordPoints})
        keys.push_back(keyOf(o->key));
    for (const TextOption* o :
         {&cardBackPicture, &trayTip, &leftName, &topName, &rightName, &playerName, &backgroundPicture,
          &gameRecordName, &gameRecordLeftLevel, &gameRecordTopLevel, &gameRecordRightLevel,
          &gameRecordHolder, &roundRecordName, &roundRecordLeftLevel, &roundRecordTopLevel,
          &roundRecordRightLevel, &roundRecordHolder, &basicCheats, &premiumCheats})
        keys.push_back(keyOf(o->key));
    keys.push_back(keyOf(restarting.key));
    return keys;
}

const TextOption* computerName(Seat s) {
    // The array follows the Seat values 0 to 3, so seat X gets nullptr.
    static const TextOption* const names[] = {nullptr, &leftName, &topName, &rightName};
    return names[seatIndex(s)];
}

const NumberOption* computerLevel(Seat s) {
    static const NumberOption* const levels[] = {nullptr, &leftLevel, &topLevel, &rightLevel};
    return levels[seatIndex(s)];
}

int cardBackIndex(double stored) {
    // For example, 10 stays 10, 9.5 and 12 become 9, -1 and 3.5 become 10, and 4 stays 4.
    if (stored >= 9) return stored == 10 ? 10 : 9;
    if (stored < 0 || stored != std::floor(stored)) return 10;
    return int(stored);
}

int cardBackChoice(double stored) {
    const int back = cardBackIndex(stored);
    // Back 8 is shown as choice 10.
    return back == 8 ? 10 : back;
}

int checkBoxShows(double stored) {
    if (stored == 0 || stored == 1 || stored == 2) return int(stored);
    // Any other value gives 1 when positive and 0 otherwise: 0.5 gives 1, and -3 gives 0.
    return stored > 0 ? 1 : 0;
}

int optionChoice(double stored) { return stored == 1 || stored == 2 || stored == 3 ? int(stored) : 0; }

int wildRankEntry(double stored) {
    // Rank 5 becomes entry 4, while 0, 14 or 2.5 give -1.
    return stored >= 1 && stored <= 13 && stored == std::floor(stored) ? int(stored) - 1 : -1;
}

}  // namespace option

int Options::get(const IntOption& o) const {
    return memoised(o.memo, store_, [&] {
        const std::optional<QString> text = store_.value(keyOf(o.key));
        const std::optional<double> v = text ? settingNumber(*text) : std::nullopt;
        // A missing key, unparsable text, an out-of-range value or a fraction such as 2.5 each
        // give the default.
        return v && *v >= o.lo && *v <= o.hi && *v == std::floor(*v) ? int(*v) : o.defaultValue;
    });
}

std::optional<double> Options::storedAgain(const NumberOption& o) const {
    return memoised(o.memo, store_, [&]() -> std::optional<double> {
        const std::optional<QString> text = store_.value(keyOf(o.key));
        // A missing key yields the default, while a present but invalid text yields nullopt, so
        // callers can tell the two apart.
        if (!text) return o.defaultValue;
        return numberOf(o, *text);
    });
}

QString Options::text(const NumberOption& o) const {
    const std::optional<QString> text = store_.value(keyOf(o.key));
    // Valid stored text is returned as written, not reformatted, and this read is not memoised.
    return text && numberOf(o, *text) ? *text : NumText(o.defaultValue);
}

QString Options::get(const TextOption& o) const {
    // The default's text is made only when it is the answer.
    const std::optional<QString>& stored = storedText(o);
    // A stored empty text still counts as stored and is returned as it is.
    return stored ? *stored : keyOf(o.defaultValue);
}

QString Options::get(const TextOption& o, const QString& readersDefault) const {
    return storedText(o).value_or(readersDefault);
}

const std::optional<QString>& Options::storedText(const TextOption& o) const {
    return memoised(o.memo, store_, [&] { return store_.value(keyOf(o.key)); });
}

bool Options::get(const BoolOption& o) const {
    return memoised(o.memo, store_, [&] {
        // Surrounding spaces are dropped and case is ignored, so " TRUE " reads as true; any other
        // text gives the default.
        const QString text = store_.value(keyOf(o.key)).value_or(QString()).trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
        return o.defaultValue;
    });
}

void Options::set(const IntOption& o, int value) { store_.save(keyOf(o.key), NumText(value)); }

void Options::set(const NumberOption& o, double value) { store_.save(keyOf(o.key), NumText(value)); }

void Options::set(const TextOption& o, const QString& value) { store_.save(keyOf(o.key), value); }

void Options::set(const BoolOption& o, bool value) {
    store_.save(keyOf(o.key), value ? QStringLiteral("True") : QStringLiteral("False"));
}

void Options::remove(const TextOption& o) { store_.remove(keyOf(o.key)); }

void tellNotSaved(Dialogs& dialogs, const QString& where, Settings::Unsaved unsaved) {
    QString text = QStringLiteral("设置无法保存：") + where;
    // Dropped changes leave the old options in force: the player is not to think them taken.
    if (unsaved == Settings::Unsaved::Forgotten)
        text += QChar(13) + QStringLiteral("本次更改没有保存，选项保持原样。");
    dialogs.MsgBox(text, vbOKOnly + vbExclamation);
}

bool Options::commit(Settings::Batch& saving, Dialogs& dialogs, Settings::Unsaved unsaved) const {
    // On failure the player is told where the store lives, and false is returned.
    if (saving.commit(unsaved)) return true;
    tellNotSaved(dialogs, store_.where(), unsaved);
    return false;
}

}  // namespace qelvo
