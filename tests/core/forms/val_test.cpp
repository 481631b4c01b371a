// Numbers kept as text: reading them leniently and writing them back the same way on any locale.
#include "forms/Val.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>
#include <cmath>
#include <cstring>
#include <string>

namespace qelvo {
namespace {

TEST(Val, ReadsLeadingNumberOnly) {
    struct Case {
        const char16_t* text;
        double value;
    };
    const Case cases[] = {
        {u"13D", 13}, {u"", 0},       {u"x3", 0},  {u"  -480", -480}, {u"+7", 7},     {u"1.5.3", 1.5},
        {u".5", 0.5}, {u"-.5", -0.5}, {u"7.", 7},  {u"1e5", 1},       {u"0x1F", 0},   {u"inf", 0},
        {u"nan", 0},  {u"-", 0},      {u".", 0},   {u"--5", 0},       {u"5-3", 5},    {u"\t\n 12", 12},
        {u"１２", 0}, {u"３", 0},     {u"1２", 1}, {u"007", 7},       {u"2.50", 2.5}, {u"1,5", 1},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(Val(text), c.value) << '"' << text.toStdString() << '"';
    }
}

// Plain whole numbers take a shortcut; at its edges (digit counts, signs, a point or other text
// right after the digits) it must read exactly what the general reading reads, sign of zero included.
TEST(Val, ShortcutReadsWhatTheGeneralReadingReads) {
    struct Case {
        const char16_t* text;
        double value;
    };
    const Case cases[] = {
        {u"0", 0},
        {u"-0", -0.0},
        {u"+0", 0},
        {u"-0D", -0.0},
        {u"13D", 13},
        {u"-1920", -1920},
        {u"999999", 999999},
        {u"-99999", -99999},
        {u"1234567", 1234567},
        {u"-0.5", -0.5},
        {u"7.", 7},
        {u"7.5", 7.5},
        {u"007", 7},
        {u" \r\n-480", -480},
        {u"42 7", 42},
        {u"12.", 12},
        {u"12.5E", 12.5},
        {u"-", 0},
        {u"+", 0},
        {u"-.", 0},
        {u"-x", 0},
        {u"999999999999999", 999999999999999},     // 15 digits
        {u"-999999999999999A", -999999999999999},  // 15 digits, then text
        {u"9007199254740993", 9007199254740992},   // 16 digits: rounded as the general reading does
        {u"0000000000000000007", 7},               // leading zeros past 15 digits
        {u"123456789012345678901234567890", 1.2345678901234568e29},
        {u"1２", 1},
        {u"\u00a012", 0},  // a no-break space is not a blank
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const double fast = Val(text), general = valGeneral(text);
        EXPECT_EQ(fast, c.value) << '"' << text.toStdString() << '"';
        EXPECT_EQ(fast, general) << '"' << text.toStdString() << '"';
        EXPECT_EQ(std::signbit(fast), std::signbit(general)) << '"' << text.toStdString() << '"';
    }
}

// A kept reading is never stale: a text changed in place, replaced, shortened or emptied is read
// again, however the change was made.
TEST(ValMemo, ReadsAgainWheneverTheTextChanged) {
    ValMemo read;
    QString caption = QStringLiteral("-1440");
    EXPECT_EQ(read(caption), -1440);
    EXPECT_EQ(read(caption), -1440);
    caption[1] = u'9';  // in place
    EXPECT_EQ(read(caption), -9440);
    caption.chop(2);
    EXPECT_EQ(read(caption), -94);
    caption = QStringLiteral("12.5");
    EXPECT_EQ(read(caption), 12.5);
    caption.append(u'7');
    EXPECT_EQ(read(caption), 12.57);
    caption.clear();
    EXPECT_EQ(read(caption), 0);
    EXPECT_EQ(read(QString()), 0);
    EXPECT_EQ(read(QStringLiteral("3D")), 3);
}

TEST(NumText, WritesShortestPlainDecimal) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {3, "3"},
        {-480, "-480"},
        {2.5, "2.5"},
        {0.5, "0.5"},
        {-0.25, "-0.25"},
        {100, "100"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e20, "100000000000000000000"},
        {1e-7, "0.0000001"},
        {1e-20, "0.00000000000000000001"},
        {1.2345e-10, "0.00000000012345"},
        {0.0, "0"},
        {-0.0, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumText(c.value).toStdString(), c.text) << c.value;
    EXPECT_EQ(NumText(-480).toStdString(), "-480");
    EXPECT_EQ(NumText(1234567890123LL).toStdString(), "1234567890123");
}

// Whole numbers take a shortcut (and the small ones a shared text); at its edges the text must be
// the general form's.
TEST(NumText, WholeNumbersAsTheGeneralFormWritesThem) {
    for (double v : {1.0, 7.0, 99.0, 100.0, -1.0, -99.0, -100.0, 123456.0, 999999999999999.0,
                     -999999999999999.0, 1e15, -1e15, 1e15 + 2, 4503599627370497.0, 0.5, -2.5, 99.5}) {
        const QString general = QString::number(v, 'f', QLocale::FloatingPointShortest);
        EXPECT_EQ(NumText(v).toStdString(), general.toStdString()) << v;
    }
    for (long long v :
         {0LL, 1LL, 99LL, 100LL, -1LL, -100LL, 9223372036854775807LL, -9223372036854775807LL - 1})
        EXPECT_EQ(NumText(v).toStdString(), std::to_string(v)) << v;
    // A shared text changed by its caller changes no other.
    QString seven = NumText(7);
    seven += QLatin1Char('x');
    EXPECT_EQ(NumText(7).toStdString(), "7");
}

TEST(NumText, ReadsBackToTheSameNumber) {
    for (double v : {1.0 / 3, -2.0 / 3, 123456.789, 1e-300, 4.9e-324, 1.7976931348623157e308, 0.007})
        EXPECT_EQ(Val(NumText(v)), v) << NumText(v).toStdString();
}

// Qt's application sets the C library's locale from the user's environment; numbers as text must
// not follow it.
TEST(Val, IgnoresTheUsersLocale) {
    const QLocale oldDefault;
    const std::string oldNumeric = std::setlocale(LC_NUMERIC, nullptr);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    bool commaLocale = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"})
        if (std::setlocale(LC_NUMERIC, name) && std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
            commaLocale = true;
            break;
        }

    EXPECT_EQ(Val(u"2.5"), 2.5);
    EXPECT_EQ(Val(u"-1234.75"), -1234.75);
    EXPECT_EQ(NumText(2.5).toStdString(), "2.5");
    EXPECT_EQ(NumText(-1234.75).toStdString(), "-1234.75");

    std::setlocale(LC_NUMERIC, oldNumeric.c_str());
    QLocale::setDefault(oldDefault);
    if (!commaLocale) GTEST_SKIP() << "no locale with a decimal comma is installed; checked Qt's only";
}

}  // namespace
}  // namespace qelvo
