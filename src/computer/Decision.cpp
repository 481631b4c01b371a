#include "computer/Decision.h"

#include "forms/Val.h"
#include "table/MatchingRule.h"

namespace qelvo {

namespace {

// 0..3 for the letters A..D, -1 for anything else.
int suitIndex(QChar suit) { return suit >= u'A' && suit <= u'D' ? suit.unicode() - u'A' : -1; }

// A code's reading as the rules below ask about it.
struct Card {
    bool held = false;
    int rank = 0;
    int suit = -1;  // 0..3 for A..D, -1 for any other letter
    bool joker = false;
    bool wildRank = false;
    bool coverable = false;
    Tenths value = 0;
};
using Cards = std::array<Card, 5>;

// The same answers as isWildRank, mayCover and the other rules on the code, from its reading.
Card readCard(const CodeReading& code, int wildRank, const PointsTable& points) {
    Card c;
    // A blank slot holds nothing and is worth nothing.
    if (!code.held) return c;
    c.held = true;
    c.rank = code.rank();
    c.suit = suitIndex(code.last);
    c.joker = code.joker();
    c.wildRank = c.rank == wildRank;
    c.coverable = !c.joker && !c.wildRank;
    // A card's rank, a whole number, is worth its tenths unless the points table prices it.
    if (code.number == c.rank && !(points && c.rank >= 1 && c.rank <= 13))
        c.value = Tenths(c.rank) * 10;
    else
        c.value = cardPointsOf(code.number, points);
    return c;
}

// Each card is made where it lies in the result, not first made blank and then overwritten.
Cards readCards(const HandReading& hand, int wildRank, const PointsTable& points) {
    const auto read = [&](std::size_t slot) { return readCard(hand[slot], wildRank, points); };
    return {read(0), read(1), read(2), read(3), read(4)};
}

SuitPreference chooseSuit(const Cards& hand, int wildRank, Random& random) {
    SuitPreference p;
    for (const Card& c : hand)
        if (c.held && c.suit >= 0 && c.rank != wildRank) ++p.counts[std::size_t(c.suit)];
    int best = 0;
    for (int s = 0; s < 4; ++s)
        if (p.counts[std::size_t(s)] > p.preferredCount) {
            p.preferredCount = p.counts[std::size_t(s)];
            best = s;
        }
    if (p.preferredCount == 0) best = int(random.Rnd() * 4) & 3;
    p.suit = QChar(u'A' + best);
    return p;
}

int countWildCards(const Cards& hand, int wildRank) {
    int n = 0;
    for (const Card& c : hand)
        if (c.held && (c.joker || c.rank == wildRank)) ++n;
    return n;
}

struct Terms {
    const SeatView& v;
    Cards cards;
    int answerRank;
    bool answerJoker;

    explicit Terms(const SeatView& view)
        : v(view),
          cards(readCards(view.hand, view.wildRank, view.points)),
          answerRank(view.toAnswer.rank()),
          answerJoker(view.toAnswer.joker()) {}

    const Card& at(int slot) const { return cards[std::size_t(slot)]; }
    int rank(int slot) const { return at(slot).rank; }
    bool holds(int slot) const { return at(slot).held; }
    bool joker(int slot) const { return at(slot).joker; }
    bool wildRank(int slot) const { return at(slot).wildRank; }
    bool wild(int slot) const { return holds(slot) && (joker(slot) || wildRank(slot)); }
    bool coverable(int slot) const { return at(slot).coverable; }

    bool pointsInForce() const { return v.points.has_value(); }
    Tenths value(int slot) const { return at(slot).value; }

    // A card of the suit to follow that does not merely repeat the card to answer's number.
    bool plain(int slot, int suit) const {
        return holds(slot) && at(slot).suit == suit && !wildRank(slot) && rank(slot) != answerRank;
    }
    bool rankMatch(int slot) const {
        return coverable(slot) && answerRank > 0 && !answerJoker && rank(slot) == answerRank;
    }
    bool low(int slot) const {
        if (!coverable(slot)) return false;
        const int r = rank(slot);
        if (r >= 1 && r <= v.rules.lowRank) return true;
        return pointsInForce() && r >= 1 && value(slot) <= v.rules.lowPointsTenths;
    }
    // The hand's cards as they are once the card in the slot has left it.
    Cards without(int slot) const {
        Cards rest = cards;
        rest[std::size_t(slot)] = Card{};
        return rest;
    }
};

struct Scan {
    bool reversed;
    int at(int i) const { return reversed ? 4 - i : i; }
};

// The first slot, in the given order, that passes the test; -1 for none.
template <class Test>
int firstSlot(Scan scan, Test test) {
    for (int i = 0; i <= 4; ++i)
        if (test(scan.at(i))) return scan.at(i);
    return -1;
}
const Scan kFixed{false};

void playWithSuitChange(Decision& d, PlayKind kind, int slot, const Terms& t, Random& random) {
    const SeatView& v = t.v;
    d.kind = MoveKind::Play;
    d.play = kind;
    d.slot = slot;
    d.alert = kind == PlayKind::Wild && !t.joker(slot);
    if (!v.nextHandHasCard) return;
    // A rank match weighs the hand it keeps; a wild card counts in no suit, so the first choice holds.
    if (kind == PlayKind::RankMatch) d.preference = chooseSuit(t.without(slot), v.wildRank, random);
    d.wheelTarget = suitTarget(d.preference.suit);
}

void cover(Decision& d, const Terms& t, Scan scan) {
    const SeatView& v = t.v;
    // The search starts above every card value, where each cover leaves the candidate ("14").
    Tenths bound = 140;
    int chosen = -1;
    for (int slot = 0; slot <= 4; ++slot)
        if (t.coverable(slot) && t.value(slot) < bound) {
            bound = t.value(slot);
            chosen = slot;
            d.coverCandidateTenths = bound;
        }
    // The weakest level gives away whatever it meets last.
    if (v.level == 1)
        for (int i = 0; i <= 4; ++i)
            if (t.coverable(scan.at(i))) chosen = scan.at(i);
    if (chosen < 0) return;
    d.coverCandidateSlot = chosen;
    d.kind = MoveKind::Cover;
    d.slot = chosen;
}

void answer(Decision& d, const Terms& t, Scan scan, int suit, Random& random) {
    const SeatView& v = t.v;
    const double level = v.level;
    const auto rankMatch = [&](int slot) { return t.rankMatch(slot); };

    // Keeping a lone card of the suit is worth more than following with it when another suit is ours.
    const bool preferMatch = level >= 3 && suitIndex(d.preference.suit) != suit &&
                             d.preference.counts[std::size_t(suit)] == 1 && firstSlot(kFixed, rankMatch) >= 0;
    if (!preferMatch) {
        const int found = firstSlot(scan, [&](int slot) { return t.plain(slot, suit); });
        bool matchWorthMore = false;
        if (found >= 0 && level >= 3)
            matchWorthMore = firstSlot(kFixed, [&](int slot) {
                                 return t.rankMatch(slot) && t.value(slot) >= t.value(found);
                             }) >= 0;
        if (found >= 0 && !matchWorthMore) {
            int chosen = found;
            if (level >= 3 && v.rules.looksAhead) {
                ValueAtSlot best{t.value(found), found};
                for (int slot = 0; slot <= 4; ++slot)
                    if (t.plain(slot, suit) && t.value(slot) > best.tenths) best = {t.value(slot), slot};
                d.lookAhead = best;
                chosen = best.slot;
            }
            d.kind = MoveKind::Play;
            d.play = PlayKind::Plain;
            d.slot = chosen;
            return;
        }
    }

    bool skipMatch = false;
    if (level == 2 || level == 1) {
        d.roll = int(random.Rnd() * 10);
        skipMatch = *d.roll < (level == 2 ? 1 : 3);
    }
    if (!skipMatch) {
        const int match = firstSlot(kFixed, rankMatch);
        if (match >= 0) return playWithSuitChange(d, PlayKind::RankMatch, match, t, random);
    }

    d.wildCount = countWildCards(t.cards, v.wildRank);
    const bool holdBack = level >= 2 && *d.wildCount < 2 && v.pileCount > 0 &&
                          firstSlot(kFixed, [&](int slot) { return t.low(slot); }) >= 0;
    if (!holdBack) {
        const int wild = firstSlot(kFixed, [&](int slot) { return t.wild(slot); });
        if (wild >= 0) return playWithSuitChange(d, PlayKind::Wild, wild, t, random);
    }
    cover(d, t, scan);
}

void open(Decision& d, const Terms& t, Scan scan, Random& random) {
    const SeatView& v = t.v;
    const int suit = suitIndex(d.preference.suit);
    const int found = firstSlot(
        scan, [&](int slot) { return t.holds(slot) && t.at(slot).suit == suit && !t.wildRank(slot); });
    d.kind = MoveKind::Play;
    d.play = PlayKind::Opening;
    if (found >= 0) {
        d.slot = found;
        d.wheelTarget = suitTarget(d.preference.suit);
        return;
    }
    // Only wild cards left: waiting would never end, so lead with one and name a suit as after a wild card.
    d.slot = firstSlot(scan, [&](int slot) { return t.wild(slot); });
    if (d.slot < 0) {
        d.kind = MoveKind::None;
        return;
    }
    d.alert = !t.joker(d.slot);
    d.preference = chooseSuit(t.without(d.slot), v.wildRank, random);
    d.wheelTarget = suitTarget(d.preference.suit);
}

}  // namespace

SeatRules seatRules(Seat seat) {
    switch (seat) {
        case Seat::Z:
            return {1, 10, false};
        case Seat::Y:
            return {3, 30, false};
        default:
            return {2, 20, true};
    }
}

HandReading readHand(const Hand& hand) {
    HandReading read;
    for (std::size_t slot = 0; slot < hand.size(); ++slot) read[slot] = readCode(hand[slot]);
    return read;
}

SuitPreference chooseSuit(const Hand& hand, int wildRank, Random& random) {
    return chooseSuit(readCards(readHand(hand), wildRank, std::nullopt), wildRank, random);
}

int countWildCards(const Hand& hand, int wildRank) {
    return countWildCards(readCards(readHand(hand), wildRank, std::nullopt), wildRank);
}

Decision decideMove(const SeatView& view, Random& random) {
    Decision d;
    const Terms terms(view);
    d.preference = chooseSuit(terms.cards, view.wildRank, random);
    d.scanReversed = int(random.Rnd() * 2) != 0;
    const Scan scan{d.scanReversed};
    if (view.wheelTop == 0) {
        open(d, terms, scan, random);
        return d;
    }
    const QChar suit = wheelSuit(view.wheelTop);
    if (!suit.isNull()) answer(d, terms, scan, suitIndex(suit), random);
    return d;
}

}  // namespace qelvo
