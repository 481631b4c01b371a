#pragma once
// Numbers kept as text in captions and tags, read and written the way the game has always done it.
#include <QString>
#include <QStringView>
#include <array>

namespace qelvo {

// Lenient reading: leading blanks, an optional sign, digits and at most one decimal point; reading
// stops at the first other character. "13D" is 13, "" is 0, "x3" is 0. No hex, exponents, inf or
// nan, and the user's locale plays no part.
inline double Val(QStringView text);
// A caption or tag (forms/Shown.h) is read as the text it holds.
inline double Val(const QString& text) { return Val(QStringView(text)); }
// The same reading without the shortcuts Val takes for plain whole numbers; Val's results must equal
// it for every text (the tests and a fuzz target compare the two).
double valGeneral(QStringView text);
// Val's reading of a whole number of up to 15 digits in place, anything else handed on to valGeneral.
double valWhole(QStringView text);

inline double Val(QStringView text) {
    // Card codes, wheel places and counters ("13D", "-1920", "x54" aside) are short whole numbers,
    // read thousands of times a game: up to six characters they are read here.
    const qsizetype n = text.size();
    const char16_t* p = text.utf16();
    if (n > 0 && n <= 6) {
        const bool negative = p[0] == u'-';
        qsizetype i = negative ? 1 : 0;
        if (i < n && char16_t(p[i] - u'0') <= 9) {
            int whole = 0;
            for (; i < n && char16_t(p[i] - u'0') <= 9; ++i) whole = whole * 10 + (p[i] - u'0');
            if (i == n || p[i] != u'.') return negative ? -double(whole) : double(whole);
        }
    }
    return valWhole(text);
}

// Texts whose characters lie at one place, with one length, are the same text. Compared where the
// characters lie as held: constData() would first trade a null text for Qt's shared empty one.
inline bool sameHeldText(const QString& a, const QString& b) {
    return a.data_ptr().data() == b.data_ptr().data() && a.size() == b.size();
}

// Val of a text read far more often than it changes (a hidden label's caption read at every tick):
// the reading is kept with the text it came from and made again only for another text. The text
// kept here shares its data, which Qt never changes while it is shared, so the same data is the
// same text.
class ValMemo {
  public:
    double operator()(const QString& text) {
        if (!sameHeldText(text, text_)) {
            text_ = text;
            value_ = Val(text);
        }
        return value_;
    }

  private:
    QString text_;
    double value_ = 0;
};

// A number as its shortest decimal text without a leading blank or trailing zeros: 3 -> "3",
// -480 -> "-480", 2.5 -> "2.5", 0.5 -> "0.5".
QString NumText(double value);
QString NumText(long long value);
// The texts of 0..99, made once and shared: counters, slots and places are written thousands of
// times a game.
inline const QString* smallNumberTexts() {
    static const std::array<QString, 100> texts = [] {
        std::array<QString, 100> all;
        for (int i = 0; i < 100; ++i) all[std::size_t(i)] = QString::number(i);
        return all;
    }();
    return texts.data();
}
inline QString NumText(int value) {
    if (unsigned(value) < 100) return smallNumberTexts()[value];
    return NumText(static_cast<long long>(value));
}

}  // namespace qelvo
