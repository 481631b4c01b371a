#pragma once
// Numbers kept as text in captions and tags, read and written the way the game has always done it.
#include <QString>
#include <QStringView>

namespace qelvo {

// Lenient reading: leading blanks, an optional sign, digits and at most one decimal point; reading
// stops at the first other character. "13D" is 13, "" is 0, "x3" is 0. No hex, exponents, inf or
// nan, and the user's locale plays no part.
double Val(QStringView text);
// The same reading without the shortcut Val takes for plain whole numbers; Val's results must equal
// it for every text (the tests and a fuzz target compare the two).
double valGeneral(QStringView text);

// A number as its shortest decimal text without a leading blank or trailing zeros: 3 -> "3",
// -480 -> "-480", 2.5 -> "2.5", 0.5 -> "0.5".
QString NumText(double value);
QString NumText(long long value);
inline QString NumText(int value) { return NumText(static_cast<long long>(value)); }

}  // namespace qelvo
