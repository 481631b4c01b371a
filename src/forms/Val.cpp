#include "forms/Val.h"

#include <QLocale>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace qelvo {

namespace {
bool blank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
}  // namespace

double valWhole(QStringView text) {
    // Nearly every text read is a plain whole number ("13D", "-480", "0"): read it without copying.
    // Up to 15 digits a whole number is exact in a double, so the result is the general reading's.
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p != end && blank(*p)) ++p;
    const bool negative = p != end && *p == u'-';
    if (p != end && (negative || *p == u'+')) ++p;
    const char16_t* const first = p;
    // A 16th digit is read only to send the text to the general reading below.
    const char16_t* const stop = end - first > 16 ? first + 16 : end;
    qint64 whole = 0;
    for (; p != stop && char16_t(*p - u'0') <= 9; ++p) whole = whole * 10 + (*p - u'0');
    if (p != end && *p == u'.') return valGeneral(text);
    if (p == first) return 0.0;  // no digits and no point: nothing to read
    if (p - first > 15) return valGeneral(text);
    const double v = double(whole);
    return negative ? -v : v;
}

double valGeneral(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    // The platform skipped blanks, tabs and line feeds in front of the number.
    while (i < n && blank(text[i].unicode())) ++i;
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
    // Counts (the copies of each face, at every shuffle) are mostly 0..99: their shared texts.
    if (value >= 0 && value < 100 && value == int(value)) return smallNumberTexts()[int(value)];
    if (!std::isfinite(value)) return QStringLiteral("0");
    if (value == 0.0) return QStringLiteral("0");
    // A whole number below 10^15 is its digits, as the general form below would write them.
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) return NumText(static_cast<long long>(value));
    // The shortest digits that read back to the same double, in plain notation however small.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString NumText(long long value) {
    if (value >= 0 && value < 100) return smallNumberTexts()[value];
    return QString::number(value);
}

}  // namespace qelvo
