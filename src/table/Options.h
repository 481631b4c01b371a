#pragma once
// The options: every settings key the game reads or writes, declared once with its default and the
// way its stored text is read, and the one typed reader of them. The store holds text a user may edit
// by hand: each key says how its text becomes a number, and every reading of a key falls back the same
// way, so one stored text means one thing everywhere. A missing key reads as its default; an empty text
// is a text like any other.
//
// Each key keeps its last reading together with the store's revision, so reading a store that has not
// changed since parses nothing (the animation mode is read at every tick of the suit wheel).
//
// It lives on the ground floor because every subsystem, the table included, reads options, while the
// store (services/) knows no key of the game. No handler passes a literal key to the store.
#include <QString>
#include <limits>
#include <optional>
#include <vector>

#include "services/Settings.h"
#include "table/Cards.h"

namespace qelvo {

class Dialogs;

// A key's last reading and the store revision it was read at (0: never read).
template <class T>
struct OptionMemo {
    mutable quint64 revision = 0;
    mutable T value{};
};

// How a stored text becomes a number.
enum class Conversion {
    Whole,    // the whole text, blanks around it aside, or it is no number
    Leading,  // its leading number as Val reads it; a text that does not start with one is 0
};

// A whole number within lo..hi; any other text, a fraction or a number outside reads as the default.
struct IntOption {
    const char16_t* key;
    int defaultValue, lo, hi;
    OptionMemo<int> memo{};
};
// A number as its conversion reads it. A text that is no number, or a number outside lo..hi, reads as
// the default (the bounds only keep out what a reader could not use). Check-box values are "0" off,
// "1" on and "2" greyed; every reader treats a number above 0 as on.
struct NumberOption {
    const char16_t* key;
    double defaultValue;
    Conversion conversion = Conversion::Whole;
    double lo = -std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::max();
    OptionMemo<std::optional<double>> memo{};  // nullopt: stored, but no number
};
// A text, used as stored.
struct TextOption {
    const char16_t* key;
    const char16_t* defaultValue;
    OptionMemo<std::optional<QString>> memo{};  // nullopt: missing
};
// "True" or "False".
struct BoolOption {
    const char16_t* key;
    bool defaultValue;
    OptionMemo<bool> memo{};
};

namespace option {

// Far above any score a game can reach, and within what whole tenths can hold.
constexpr double kMaxRecordPoints = 1e12;

// Table and round.
inline const IntOption decks{u"几副牌", 1, 1, kMaxDecks};
// 10 a random back at each start; below 9 that back (0 to 8); 9 or more the custom picture. See
// cardBackIndex and cardBackChoice.
inline const NumberOption cardBack{u"牌背", 10};
inline const TextOption cardBackPicture{u"牌背图片", u""};
// How often the tip on a custom card back's flicker was shown.
inline const NumberOption flickerTipsShown{u"SSTS", 0, Conversion::Leading};
// On when not 0.
inline const NumberOption wildCards{u"万能牌", 0};
// The wild rank: above 0 the rank, shown on the table as stored.
inline const NumberOption wildRank{u"万能牌数", 0};
// 1 normal, 2 optimised, 3 off; any other number turns the wheel as normal without choosing its
// direction.
inline const NumberOption animationMode{u"动画模式", 1};
inline const NumberOption showPileCount{u"显示牌数", 0};
inline const NumberOption bossKey{u"老板键", 2, Conversion::Leading};
// The notification icon's tooltip while the boss key hides the table.
inline const TextOption trayTip{u"提示", u"System Tray"};

// The human's moves.
inline const NumberOption doubleClickPlays{u"双击出牌", 2};
inline const NumberOption doubleClickCovers{u"双击扣牌", 1};
inline const NumberOption dragToPlay{u"拖动出牌", 0};

// The computer players: levels (3 the strongest; the seats test at least 3, exactly 2, exactly 1, at
// least 2, so a level above 3 plays as 3) and names.
inline const NumberOption leftLevel{u"左难度", 3};
inline const NumberOption topLevel{u"上难度", 2};
inline const NumberOption rightLevel{u"右难度", 2};
inline const TextOption leftName{u"ZM", u"逗你玩"};
inline const TextOption topName{u"SM", u"小二黑"};
inline const TextOption rightName{u"YM", u"好大胆"};

// The player and the table's look. The records read the player's name with "tarnevik" as default.
inline const TextOption playerName{u"名字", u""};
inline const TextOption backgroundPicture{u"路径", u""};
// 0 to 7 a colour swatch, 8 the custom colour.
inline const IntOption backgroundSwatch{u"颜色索引", 0, 0, 8};
inline const IntOption customRed{u"红", 0, 0, 255};
inline const IntOption customGreen{u"绿", 0, 0, 255};
inline const IntOption customBlue{u"蓝", 0, 0, 255};
inline const IntOption fitBackgroundPicture{u"自动调整", 2, 0, 2};

// Apply the points file at every start without asking: any number but 0. A text that is no number is
// the points file's failure (Options::stored tells it apart).
inline const NumberOption applyPointsFile{u"SPP", 0};
// The options dialog's OK is restarting the program.
inline const BoolOption restarting{u"关闭", false};

// Records: the game record and the round record, with the levels of the computer players then. The
// points are compared as numbers; the levels are shown as stored and added as the table adds numbers.
inline const NumberOption gameRecordPoints{u"单局点", 165, Conversion::Whole, -kMaxRecordPoints,
                                           kMaxRecordPoints};
inline const TextOption gameRecordName{u"单局名", u"tarnevik"};
inline const TextOption gameRecordLeftLevel{u"左单局级别", u"3"};
inline const TextOption gameRecordTopLevel{u"上单局级别", u"2"};
inline const TextOption gameRecordRightLevel{u"右单局级别", u"2"};
// "H" a human holds it, "C" a computer player.
inline const TextOption gameRecordHolder{u"DJL", u"H"};
inline const NumberOption roundRecordPoints{u"单回合点", 2, Conversion::Whole, -kMaxRecordPoints,
                                            kMaxRecordPoints};
inline const TextOption roundRecordName{u"单回合名", u"tarnevik"};
inline const TextOption roundRecordLeftLevel{u"左单回合级别", u"3"};
inline const TextOption roundRecordTopLevel{u"上单回合级别", u"2"};
inline const TextOption roundRecordRightLevel{u"右单回合级别", u"2"};
inline const TextOption roundRecordHolder{u"DHHL", u"H"};

// The cheat levels: on while the key holds kCheatOnMark; the only keys the program removes.
inline const TextOption basicCheats{u"Basic Cheats", u""};
inline const TextOption premiumCheats{u"Premium Cheats", u""};

// Every key above, for checks that walk them all.
std::vector<QString> allKeys();
// A computer seat's name and level; nullptr for the human.
const TextOption* computerName(Seat s);
const NumberOption* computerLevel(Seat s);

// What the table makes of a stored card back: 0 to 8 that back, 9 the custom picture, 10 a random
// back. A number below 0 or a fraction below 9 would name no back: it reads as random.
int cardBackIndex(double stored);
// The custom picture is stretched to the card only when the card back is exactly 9.
inline bool stretchesCardBack(double stored) { return stored == 9; }
// The options dialog's choice for a stored card back: as the table reads it, but back 8, which has no
// swatch in the dialog, shows as random.
int cardBackChoice(double stored);
// What a check box shows for a stored check-box value: 0, 1 and 2 as they are, any other number
// above 0 ticked, anything else clear.
int checkBoxShows(double stored);
// The dialog's option for a stored animation mode or level: 1, 2 or 3, or 0 for any other number
// (the dialog then keeps its design option).
int optionChoice(double stored);
// The wild-rank list's entry for a stored rank: 0 to 12 for the ranks 1 to 13, else -1 (none).
int wildRankEntry(double stored);

}  // namespace option

// The value the cheat switch stores in the cheat keys while a level is on.
inline const QString kCheatOnMark = QStringLiteral("1");

// Tells the player that the settings could not be saved to the file at where, and, when unsaved says
// they were dropped, that the changes were not kept.
void tellNotSaved(Dialogs& dialogs, const QString& where,
                  Settings::Unsaved unsaved = Settings::Unsaved::Kept);

// The typed reader and writer over the settings store.
class Options {
  public:
    explicit Options(Settings& store) : store_(store) {}

    int get(const IntOption& o) const;
    // The number, or the default for a text that is no number or lies outside the key's bounds.
    double get(const NumberOption& o) const { return stored(o).value_or(o.defaultValue); }
    // As above, but nullopt for a stored text that is no number (a missing key is its default).
    std::optional<double> stored(const NumberOption& o) const {
        // The hot path, read at every tick: an unchanged store answers from the key's last reading.
        if (o.memo.revision == store_.revision()) return o.memo.value;
        return storedAgain(o);
    }
    // The text a number is stored as, for where it is shown; the default's text when it reads as the
    // default.
    QString text(const NumberOption& o) const;
    QString get(const TextOption& o) const;
    // For the one key that a reader reads with a default of its own (the records: the player's name).
    QString get(const TextOption& o, const QString& readersDefault) const;
    bool get(const BoolOption& o) const;
    // A check-box value: on above 0.
    bool on(const NumberOption& o) const { return get(o) > 0; }

    void set(const IntOption& o, int value);
    void set(const NumberOption& o, double value);
    void set(const TextOption& o, const QString& value);
    void set(const BoolOption& o, bool value);
    void remove(const TextOption& o);
    // Held by a handler that saves several keys: they reach the file in one write when it ends.
    Settings::Batch batch() { return store_.batch(); }
    // Ends the batch of saves the player asked for and says whether they reached the file. When they
    // did not, the player is told so now, each time, in place of the store's once-a-run message, and
    // unsaved says whether the game goes on with them or as before them.
    bool commit(Settings::Batch& saving, Dialogs& dialogs,
                Settings::Unsaved unsaved = Settings::Unsaved::Kept) const;

  private:
    std::optional<double> storedAgain(const NumberOption& o) const;
    const std::optional<QString>& storedText(const TextOption& o) const;

    Settings& store_;
};

}  // namespace qelvo
