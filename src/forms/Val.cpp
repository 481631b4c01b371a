#include "forms/Val.h"

#include <QLocale>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace qelvo {

namespace {
bool blank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
}  // namespace

double Val(QStringView text) {
    // Nearly every text read is a plain whole number ("13D", "-480", "0"): read it without copying.
    // Up to 15 digits a whole number is exact in a double, so the result is the general reading's.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && blank(text[i])) ++i;
    const bool negative = i < n && text[i] == u'-';
    if (i < n && (negative || text[i] == u'+')) ++i;
    const qsizetype first = i;
    qint64 whole = 0;
    for (; i < n && i - first < 16 && text[i] >= u'0' && text[i] <= u'9'; ++i)
        whole = whole * 10 + (text[i].unicode() - u'0');
    if (i < n && text[i] == u'.') return valGeneral(text);
    if (i == first) return 0.0;  // no digits and no point: nothing to read
    if (i - first > 15) return valGeneral(text);
    const double v = double(whole);
    return negative ? -v : v;
}

double valGeneral(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    // The platform skipped blanks, tabs and line feeds in front of the number.
    while (i < n && blank(text[i])) ++i;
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
    // A whole number below 10^15 is its digits, as the general form below would write them.
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) return NumText(static_cast<long long>(value));
    // The shortest digits that read back to the same double, in plain notation however small.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString NumText(long long value) {
    // Counters, slots and places are small numbers written thousands of times a game: their texts
    // are made once and shared.
    static const std::array<QString, 100> small = [] {
        std::array<QString, 100> texts;
        for (int i = 0; i < 100; ++i) texts[std::size_t(i)] = QString::number(i);
        return texts;
    }();
    if (value >= 0 && value < 100) return small[std::size_t(value)];
    return QString::number(value);
}

}  // namespace qelvo
