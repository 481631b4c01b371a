#pragma once
// The options: every settings key the game reads or writes, named once with its default and its
// range, and the one typed reader of them. The store holds text a user may edit by hand, so every read
// is strict and falls back the same way: a value that is not wholly a number within the key's range
// (for a switch, "True" or "False") reads as the key's default. A missing key reads as its default
// too; an empty text is a text like any other.
#include <QString>
#include <limits>
#include <vector>

#include "services/Settings.h"
#include "table/Cards.h"

namespace qelvo {

struct Game;

// A whole number within lo..hi. Check-box values are "0" off, "1" on and "2" greyed, which counts as on.
struct IntOption {
    const char16_t* key;
    int defaultValue, lo, hi;
};
// Any finite number within lo..hi: counts and record points.
struct NumberOption {
    const char16_t* key;
    double defaultValue, lo, hi;
};
// A text, used as stored.
struct TextOption {
    const char16_t* key;
    const char16_t* defaultValue;
};
// "True" or "False".
struct BoolOption {
    const char16_t* key;
    bool defaultValue;
};

namespace option {

constexpr double kAnyNumber = std::numeric_limits<double>::max();
// Far above any score a game can reach, and within what whole tenths can hold.
constexpr double kMaxRecordPoints = 1e12;

// Table and round.
inline constexpr IntOption decks{u"几副牌", 1, 1, kMaxDecks};
// 0 to 7 a pattern, 9 the custom picture, 10 a random pattern at each start.
inline constexpr IntOption cardBack{u"牌背", 10, 0, 10};
inline constexpr TextOption cardBackPicture{u"牌背图片", u""};
// How often the tip on a custom card back's flicker was shown.
inline constexpr NumberOption flickerTipsShown{u"SSTS", 0, 0, kAnyNumber};
inline constexpr IntOption wildCards{u"万能牌", 0, 0, 1};
// The wild rank, 0 for none.
inline constexpr IntOption wildRank{u"万能牌数", 0, 0, 13};
// 1 normal, 2 optimised, 3 off.
inline constexpr IntOption animationMode{u"动画模式", 1, 1, 3};
inline constexpr IntOption showPileCount{u"显示牌数", 0, 0, 2};
inline constexpr IntOption bossKey{u"老板键", 2, 0, 2};
// The notification icon's tooltip while the boss key hides the table.
inline constexpr TextOption trayTip{u"提示", u"System Tray"};

// The human's moves.
inline constexpr IntOption doubleClickPlays{u"双击出牌", 2, 0, 2};
inline constexpr IntOption doubleClickCovers{u"双击扣牌", 1, 0, 2};
inline constexpr IntOption dragToPlay{u"拖动出牌", 0, 0, 2};

// The computer players: levels 1 to 3 and names.
inline constexpr IntOption leftLevel{u"左难度", 3, 1, 3};
inline constexpr IntOption topLevel{u"上难度", 2, 1, 3};
inline constexpr IntOption rightLevel{u"右难度", 2, 1, 3};
inline constexpr TextOption leftName{u"ZM", u"逗你玩"};
inline constexpr TextOption topName{u"SM", u"小二黑"};
inline constexpr TextOption rightName{u"YM", u"好大胆"};

// The player and the table's look. The records read the player's name with "tarnevik" as default.
inline constexpr TextOption playerName{u"名字", u""};
inline constexpr TextOption backgroundPicture{u"路径", u""};
// 0 to 7 a colour swatch, 8 the custom colour.
inline constexpr IntOption backgroundSwatch{u"颜色索引", 0, 0, 8};
inline constexpr IntOption customRed{u"红", 0, 0, 255};
inline constexpr IntOption customGreen{u"绿", 0, 0, 255};
inline constexpr IntOption customBlue{u"蓝", 0, 0, 255};
inline constexpr IntOption fitBackgroundPicture{u"自动调整", 2, 0, 2};

// Apply the points file at every start without asking.
inline constexpr IntOption applyPointsFile{u"SPP", 0, 0, 1};
// The options dialog's OK is restarting the program.
inline constexpr BoolOption restarting{u"关闭", false};

// Records: the game record and the round record, with the levels of the computer players then.
inline constexpr NumberOption gameRecordPoints{u"单局点", 165, 0, kMaxRecordPoints};
inline constexpr TextOption gameRecordName{u"单局名", u"tarnevik"};
inline constexpr IntOption gameRecordLeftLevel{u"左单局级别", 3, 1, 3};
inline constexpr IntOption gameRecordTopLevel{u"上单局级别", 2, 1, 3};
inline constexpr IntOption gameRecordRightLevel{u"右单局级别", 2, 1, 3};
// "H" a human holds it, "C" a computer player.
inline constexpr TextOption gameRecordHolder{u"DJL", u"H"};
inline constexpr NumberOption roundRecordPoints{u"单回合点", 2, 0, kMaxRecordPoints};
inline constexpr TextOption roundRecordName{u"单回合名", u"tarnevik"};
inline constexpr IntOption roundRecordLeftLevel{u"左单回合级别", 3, 1, 3};
inline constexpr IntOption roundRecordTopLevel{u"上单回合级别", 2, 1, 3};
inline constexpr IntOption roundRecordRightLevel{u"右单回合级别", 2, 1, 3};
inline constexpr TextOption roundRecordHolder{u"DHHL", u"H"};

// The cheat levels: on while the key holds kCheatOnMark; the only keys the program removes.
inline constexpr TextOption basicCheats{u"Basic Cheats", u""};
inline constexpr TextOption premiumCheats{u"Premium Cheats", u""};

// Every key above, for checks that walk them all.
std::vector<QString> allKeys();
// A computer seat's name and level; nullptr for the human.
const TextOption* computerName(Seat s);
const IntOption* computerLevel(Seat s);

}  // namespace option

// The value the cheat switch stores in the cheat keys while a level is on.
inline const QString kCheatOnMark = QStringLiteral("1");

// The typed reader and writer over the settings store.
class Options {
  public:
    explicit Options(Settings& store) : store_(store) {}

    int get(const IntOption& o) const;
    double get(const NumberOption& o) const;
    QString get(const TextOption& o) const;
    // For the one key that a reader reads with a default of its own (the records: the player's name).
    QString get(const TextOption& o, const QString& readersDefault) const;
    bool get(const BoolOption& o) const;
    // A check-box value: on above 0.
    bool on(const IntOption& o) const { return get(o) > 0; }

    void set(const IntOption& o, int value);
    void set(const NumberOption& o, double value);
    void set(const TextOption& o, const QString& value);
    void set(const BoolOption& o, bool value);
    void remove(const TextOption& o);

  private:
    Settings& store_;
};

// Read where they are used, often: the animation mode, and whether the pile counter is kept
// (animation off, or the option on).
int animationMode(const Game& g);
bool showPileCount(const Game& g);

}  // namespace qelvo
