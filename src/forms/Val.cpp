#include "forms/Val.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <string>

namespace qelvo {

double Val(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    // The platform skipped blanks, tabs and line feeds in front of the number.
    while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r')) ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    std::string digits;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            digits += char(c.unicode());
        } else if (c == u'.' && !point) {
            point = true;
            digits += '.';
        } else {
            break;
        }
    }
    if (digits.empty() || digits == ".") return 0.0;
    // from_chars, unlike strtod, ignores the C library's locale, which Qt sets from the user's.
    double v = 0.0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), v).ec != std::errc()) v = 0.0;
    return negative ? -v : v;
}

QString NumText(double value) {
    if (!std::isfinite(value)) return QStringLiteral("0");
    if (value == 0.0) return QStringLiteral("0");
    // The shortest digits that read back to the same double, in plain notation however small.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

}  // namespace qelvo
