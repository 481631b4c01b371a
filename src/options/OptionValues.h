#pragma once
// The options the options dialog reads and writes, each read with its default and range: a stored
// value out of range (a hand-edited file) reads as the default, so no control is set from it.
#include <QString>

#include "services/SettingValues.h"

namespace qelvo::opt {

inline QString key(const char16_t* k) { return QString::fromUtf16(k); }

inline int decks(const Settings& s) { return settingInt(s, key(u"几副牌"), 1, 1, 4); }
// 10 random, 0..7 a pattern, 9 the own picture.
inline int cardBack(const Settings& s) {
    const int v = settingInt(s, key(u"牌背"), 10, 0, 10);
    return v == 8 ? 10 : v;
}
inline QString cardBackPath(const Settings& s) { return s.get(key(u"牌背图片"), QString()); }
inline int wildCards(const Settings& s) { return settingInt(s, key(u"万能牌"), 0, 0, 2); }
inline int wildRank(const Settings& s) { return settingInt(s, key(u"万能牌数"), 0, 0, 13); }
inline int animation(const Settings& s) { return settingInt(s, key(u"动画模式"), 1, 1, 3); }
inline int checkValue(const Settings& s, const char16_t* k, int defaultValue) {
    return settingInt(s, key(k), defaultValue, 0, 2);
}
inline QString tipText(const Settings& s) { return s.get(key(u"提示"), QStringLiteral("System Tray")); }

// Per computer seat (0 left, 1 top, 2 right): level key and default, name key and default, the
// longest name a rename stores.
struct SeatKeys {
    const char16_t* level;
    int defaultLevel;
    const char16_t* name;
    const char16_t* defaultName;
    int maxName;
};
inline const SeatKeys& seatKeys(int seat) {
    static const SeatKeys keys[3] = {{u"左难度", 3, u"ZM", u"逗你玩", 5},
                                     {u"上难度", 2, u"SM", u"小二黑", 14},
                                     {u"右难度", 2, u"YM", u"好大胆", 5}};
    return keys[seat];
}
inline int level(const Settings& s, int seat) {
    return settingInt(s, key(seatKeys(seat).level), seatKeys(seat).defaultLevel, 1, 3);
}
inline QString name(const Settings& s, int seat) {
    return s.get(key(seatKeys(seat).name), key(seatKeys(seat).defaultName));
}

}  // namespace qelvo::opt
