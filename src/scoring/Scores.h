#pragma once
// The arithmetic of a round's end and of a game, over whole tenths of a point so that no score or
// total ever drifts (9.8 + 0.3 + 0.3 is 10.4, exactly).
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <optional>

#include "forms/Color.h"
#include "table/Cards.h"

namespace qelvo {

using Tenths = long long;

// A number shown in a caption or tag ("12.5点", "37.5", "") as tenths: the leading number, read
// leniently, rounded to the nearest tenth.
Tenths tenthsOf(QStringView text);
inline Tenths tenthsOf(const QString& text) { return tenthsOf(QStringView(text)); }
// The same for a number already read.
Tenths tenthsOfNumber(double v);
// Tenths as the game writes them: "17", "12.5", "0.5", never a trailing zero or a bare ".".
QString tenthsText(Tenths t);
// A round score as shown: "17点", "0.5点".
QString scoreCaption(Tenths t);

// Points per rank 1..13 in tenths, when a points table is in force.
using PointsTable = std::optional<std::array<Tenths, 13>>;

// A covered card's points: its rank, or the table's points for that rank. A code whose rank lies
// outside the table counts its own number.
Tenths cardPoints(const QString& code, const PointsTable& table);
// The same for the code's number as Val reads it, for a reader that has it already.
Tenths cardPointsOf(double codeNumber, const PointsTable& table);
// A seat's round score: the points of its covered cards.
Tenths seatScore(const QStringList& coveredCodes, const PointsTable& table);

// Four values per seat, indexed by seatIndex (X, Z, S, Y).
using SeatTenths = std::array<Tenths, 4>;

// The round's winner: the lowest score; among equal computer seats the first of left, top, right,
// and the human wins every tie.
Seat roundWinner(const SeatTenths& scores);

// The human's place on the scoreboard: 1 + the number of totals strictly lower than the human's.
int humanPlace(const SeatTenths& totals);
// "冠军", "亚军", "季军", "垫底" and their colours, for places 1..4.
QString placeName(int place);
Color placeColor(int place);
// Which totals are marked as the highest: every total equal to the highest one, none when no total
// is above 0.
std::array<bool, 4> highestTotals(const SeatTenths& totals);

// A game ends once a total passes 200 points (200 itself does not).
constexpr Tenths kGameEndTenths = 2000;
inline bool passedGameEnd(Tenths total) { return total > kGameEndTenths; }

// The out mark appended to the header of a player whose total passed 200.
inline const QString kOutMark = QStringLiteral("（出局）");

// A computer column's header on the scoreboard, from the player's full name. While nobody is out
// only a long top name is shortened ("..."); once anybody is out, the columns follow the shortened
// forms with ".." and the out mark.
QString columnHeader(Seat seat, const QString& name, bool anybodyOut, bool isOut);

}  // namespace qelvo
