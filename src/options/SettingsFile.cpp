#include "options/SettingsFile.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "forms/Val.h"

namespace qelvo {

namespace {

constexpr int kLines = 14;
const QString kGap = QStringLiteral("   ");
// The level suffix of a name line: three blanks, the digit and "级".
constexpr std::size_t kLevelSuffix = 5;
// Lines 10 and 13 hold their value from this character on, after their 7-character label.
constexpr std::size_t kValueStart = 7;

const char16_t* const kCheckLabels[4] = {u"双击出牌", u"双击扣牌", u"拖动出/扣牌", u"显示剩余牌数"};
const char16_t* const kAnimations[3] = {u"普通", u"优化", u"关闭"};

QString label(const char16_t* text) { return QString::fromUtf16(text) + kGap; }

// Places count characters, not UTF-16 units: a line is read as code points.
using Line = std::u32string;

QString text(const Line& l, std::size_t from, std::size_t n = Line::npos) {
    from = std::min(from, l.size());
    n = std::min(n, l.size() - from);
    return QString::fromUcs4(l.data() + from, qsizetype(n));
}
// The last n characters (all of a shorter line).
QString last(const Line& l, std::size_t n) { return text(l, l.size() - std::min(n, l.size())); }

// Up to `count` lines; a line ends at CR LF, a lone CR or a lone LF (an editor here may have saved
// it so), and text after the last break is a line of its own.
std::vector<Line> firstLines(const QString& decoded, int count) {
    const QList<uint> chars = decoded.toUcs4();
    std::vector<Line> lines;
    qsizetype start = 0;
    while (int(lines.size()) < count && start < chars.size()) {
        qsizetype end = start;
        while (end < chars.size() && chars[end] != u'\r' && chars[end] != u'\n') ++end;
        lines.emplace_back(chars.begin() + start, chars.begin() + end);
        if (end + 1 < chars.size() && chars[end] == u'\r' && chars[end + 1] == u'\n') ++end;
        start = end + 1;
    }
    return lines;
}

bool isAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// A check-box state is its line's last character, "0", "1" or "2"; -1 for anything else.
int checkState(const Line& line) {
    if (line.empty() || line.back() < U'0' || line.back() > U'2') return -1;
    return int(line.back() - U'0');
}

// Whether the text, blanks around it allowed, is a number: a sign, digits, at most one point.
bool isNumber(QStringView text) {
    text = text.trimmed();
    if (text.startsWith(u'+') || text.startsWith(u'-')) text = text.mid(1);
    bool digit = false, point = false;
    for (QChar c : text) {
        if (isAsciiDigit(c.unicode()))
            digit = true;
        else if (c == u'.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

bool whole(double v) { return std::floor(v) == v; }

// Reads the steps in order into r; returns the error code of the step that fails, or ok.
int readSteps(const std::vector<Line>& line, SettingsImport& r) {
    SettingsChoices& v = r.values;
    auto done = [&r] { ++r.steps; };

    for (int i = 0; i < 4; ++i) {
        v.checks[i] = checkState(line[1 + i]);
        if (v.checks[i] < 0) return kSettingsFileBadValue;
        done();
    }

    // A character that is no digit counts as 0: no entry.
    const char32_t deck = line[5].empty() ? U'0' : line[5].back();
    const int decks = isAsciiDigit(deck) ? int(deck - U'0') : 0;
    if (decks > 4) return kSettingsFileBadValue;
    v.deckEntry = decks - 1;
    done();

    v.animation = 0;
    for (int mode = 1; mode <= 3; ++mode)
        if (last(line[6], 2) == QString::fromUtf16(kAnimations[mode - 1])) v.animation = mode;
    done();

    // The names are taken as they stand: the store keeps any text.
    for (int seat = 0; seat < 3; ++seat) {
        const Line& l = line[7 + seat];
        if (l.size() < kLevelSuffix) return kSettingsFileShortNameLine;
        v.names[seat] = text(l, 0, l.size() - kLevelSuffix);
        done();
    }
    for (int seat = 0; seat < 3; ++seat) {
        const char32_t level = line[7 + seat][line[7 + seat].size() - 2];
        v.levels[seat] = level >= U'1' && level <= U'3' ? int(level - U'0') : 0;
        done();
    }
    done();  // the seat captions follow the names

    const Line& back = line[10];
    const QString lastTwo = last(back, 2);
    if (lastTwo == u"随机") {
        v.back = BackMode::Random;
    } else if (isNumber(lastTwo)) {
        const double n = Val(lastTwo.trimmed());
        if (!whole(n) || n < 0 || n > 7) return kSettingsFileBadPattern;
        v.back = BackMode::Pattern;
        v.pattern = int(n);
    } else if ((back.size() > kValueStart + 1 && back[kValueStart + 1] == u':') ||
               (back.size() > kValueStart && back[kValueStart] == u'/')) {
        // A drive letter and a colon, or an absolute path here: an own picture.
        v.back = BackMode::Picture;
        v.backPath = text(back, kValueStart);
    } else {
        return kSettingsFileRefused;
    }
    done();

    const double rank = Val(last(line[11], 2));
    if (rank < 0) return kSettingsFileRefused;
    if (rank > 13 || !whole(rank)) return kSettingsFileBadValue;
    v.wildRank = int(rank);
    done();

    v.bossKey = checkState(line[12]);
    if (v.bossKey < 0) return kSettingsFileBadValue;
    done();

    // A phrase of the cheat switch never becomes the tip text, not even with blanks around it.
    v.tip = text(line[13], kValueStart);
    if (cheatPhraseOf(v.tip.trimmed()) != CheatPhrase::None) return kSettingsFileRefused;
    done();
    return kSettingsFileOk;
}

}  // namespace

QByteArray writeSettingsFile(const SettingsChoices& c) {
    QStringList lines;
    lines << QStringLiteral("除非您了解参数的确切作用，否则请不要在此修改参数，以免程序无法读取或读取错误!");
    for (int i = 0; i < 4; ++i) lines << label(kCheckLabels[i]) + NumText(c.checks[i]);
    lines << label(u"要使用的牌数（副）") + NumText(c.deckEntry + 1);
    lines << label(u"动画模式") + (c.animation >= 1 && c.animation <= 3
                                       ? QString::fromUtf16(kAnimations[c.animation - 1])
                                       : QString());
    for (int seat = 0; seat < 3; ++seat)
        lines << c.names[seat] + kGap + NumText(c.levels[seat]) + QStringLiteral("级");
    QString back;
    switch (c.back) {
        case BackMode::Pattern:
            back = NumText(c.pattern);
            break;
        case BackMode::Picture:
            back = c.backPath;
            break;
        default:  // every load chooses a mode; random is the dialog's design choice
            back = QStringLiteral("随机");
    }
    lines << label(u"牌背花色") + back;
    lines << label(u"万能牌") + NumText(c.wildRank);
    lines << label(u"老板键") + NumText(c.bossKey);
    lines << label(u"提示文本") + c.tip;

    QStringEncoder encoder("GB18030");
    return encoder.encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

SettingsImport readSettingsFile(const QByteArray& bytes) {
    SettingsImport r;
    if (bytes.size() > kSettingsFileMaxBytes) {
        r.errorCode = kSettingsFileRefused;
        return r;
    }
    QStringDecoder decoder("GB18030");
    const std::vector<Line> lines = firstLines(decoder.decode(bytes), kLines);
    // All lines are read before the first is applied.
    if (int(lines.size()) < kLines) {
        r.errorCode = kSettingsFileTooFewLines;
        return r;
    }
    r.errorCode = readSteps(lines, r);
    return r;
}

}  // namespace qelvo
