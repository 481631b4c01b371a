#include "scoring/Scores.h"

#include <algorithm>
#include <cmath>

#include "forms/Val.h"

namespace qelvo {

Tenths tenthsOf(QStringView text) { return tenthsOfNumber(Val(text)); }

Tenths tenthsOfNumber(double v) {
    // A whole number (every card's) is its tenths exactly, without the rounding below.
    if (std::fabs(v) <= 1e15 && v == std::trunc(v)) return Tenths(v) * 10;
    // Captions hold at most one decimal; rounding only absorbs the binary form of the decimal text.
    if (!std::isfinite(v) || std::fabs(v) > 1e15) return 0;
    return Tenths(std::llround(v * 10));
}

QString tenthsText(Tenths t) {
    // Whole points, the most common, are the shared texts of their numbers.
    if (t >= 0 && t % 10 == 0) return NumText(t / 10);
    const QString sign = t < 0 ? QStringLiteral("-") : QString();
    const Tenths a = t < 0 ? -t : t;
    QString text = sign + QString::number(a / 10);
    if (a % 10) text += QLatin1Char('.') + QString::number(a % 10);
    return text;
}

QString scoreCaption(Tenths t) { return tenthsText(t) + QStringLiteral("点"); }

Tenths cardPoints(const QString& code, const PointsTable& table) {
    return cardPointsOf(codeNumber(code), table);
}

Tenths cardPointsOf(double codeNumber, const PointsTable& table) {
    const Tenths rank = Tenths(codeNumber);
    if (table && rank >= 1 && rank <= 13) return (*table)[rank - 1];
    return tenthsOfNumber(codeNumber);
}

Tenths seatScore(const QStringList& coveredCodes, const PointsTable& table) {
    Tenths sum = 0;
    for (const QString& code : coveredCodes) sum += cardPoints(code, table);
    return sum;
}

Seat roundWinner(const SeatTenths& scores) {
    Seat winner = Seat::Z;
    for (Seat s : {Seat::S, Seat::Y})
        if (scores[seatIndex(s)] < scores[seatIndex(winner)]) winner = s;
    if (scores[seatIndex(Seat::X)] <= scores[seatIndex(winner)]) winner = Seat::X;
    return winner;
}

int humanPlace(const SeatTenths& totals) {
    const Tenths human = totals[seatIndex(Seat::X)];
    return 1 + int(std::count_if(totals.begin(), totals.end(), [&](Tenths t) { return t < human; }));
}

QString placeName(int place) {
    static const char16_t* names[] = {u"冠军", u"亚军", u"季军", u"垫底"};
    return place >= 1 && place <= 4 ? QString::fromUtf16(names[place - 1]) : QString();
}

Color placeColor(int place) {
    static constexpr Color colours[] = {RGB(0, 0, 255), RGB(255, 0, 255), RGB(255, 128, 0), RGB(255, 0, 0)};
    return place >= 1 && place <= 4 ? colours[place - 1] : RGB(0, 0, 0);
}

std::array<bool, 4> highestTotals(const SeatTenths& totals) {
    const Tenths top = *std::max_element(totals.begin(), totals.end());
    std::array<bool, 4> marks{};
    for (int i = 0; i < 4; ++i) marks[i] = top > 0 && totals[i] == top;
    return marks;
}

QString columnHeader(Seat seat, const QString& name, bool anybodyOut, bool isOut) {
    const bool longName = name.size() > 3;
    if (!anybodyOut) {
        if (seat == Seat::S && longName) return name.left(3) + QStringLiteral("...");
        return name;
    }
    if (!longName) return isOut ? name + kOutMark : name;
    if (isOut) return name.left(2) + QStringLiteral("..") + kOutMark;
    // A long side name stays whole until its player is out; the top one is always cut.
    return seat == Seat::S ? name.left(2) + QStringLiteral("..") : name;
}

}  // namespace qelvo
