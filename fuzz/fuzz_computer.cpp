// Feeds arbitrary tables to the computer seats' decision engine: whatever the hand, the card to answer
// and the draws, it must make at most one move that keeps the rules and never read outside a code.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "computer/Decision.h"
#include "support/LegalMove.h"

namespace {

// The bytes, one at a time; zeros once they run out.
struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    int next() { return at < size ? data[at++] : 0; }
};

// Draws from the fuzzer's bytes, always within [0, 1).
class ByteRandom : public qelvo::Random {
  public:
    explicit ByteRandom(Bytes& b) : b_(b) {}
    double Rnd() override {
        ++calls;
        return b_.next() / 256.0;
    }
    int calls = 0;

  private:
    Bytes& b_;
};

// Mostly real cards, sometimes an empty slot or a few raw characters.
QString code(Bytes& b) {
    const int kind = b.next();
    if (kind < 200) return qelvo::cardCode(kind % 60);
    QString raw;
    for (int n = kind % 4; n > 0; --n) raw += QChar(b.next());
    return raw;
}

[[noreturn]] void fail(const char* fault, const qelvo::Hand& hand, const QString& toAnswer,
                       const qelvo::SeatView& v) {
    std::fprintf(stderr, "%s: hand %s|%s|%s|%s|%s, to answer %s, wheel %g, wild %d, level %g\n", fault,
                 qPrintable(hand[0]), qPrintable(hand[1]), qPrintable(hand[2]), qPrintable(hand[3]),
                 qPrintable(hand[4]), qPrintable(toAnswer), v.wheelTop, v.wildRank, v.level);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qelvo;
    Bytes b{data, size};
    Hand hand;
    bool realCards = true, anyCard = false;
    for (QString& slot : hand) {
        slot = code(b);
        realCards = realCards && (slot.isEmpty() || cardIndex(slot) >= 0);
        anyCard = anyCard || !slot.isEmpty();
    }
    const QString toAnswer = code(b);
    SeatView v;
    v.hand = readHand(hand);
    v.toAnswer = readCode(toAnswer);
    static const double wheels[] = {0, -480, -960, -1440, -1920, -2400, -48, 480};
    v.wheelTop = wheels[b.next() % 8];
    v.wildRank = b.next() % 16 - 2;
    if (b.next() & 1) {
        std::array<qelvo::Tenths, 13> t{};
        for (qelvo::Tenths& tenths : t) tenths = b.next() % 140;
        v.points = t;
    }
    v.level = b.next() % 8 - 2;
    v.rules = seatRules(seatAt(1 + b.next() % 3));
    v.nextHandHasCard = b.next() & 1;
    v.pileCount = b.next();
    ByteRandom random(b);

    const Decision d = decideMove(v, random);

    const char* fault = testing::illegalMove(hand, toAnswer, v, d);
    if (!fault && realCards && random.calls > 3) fault = "more than three draws";
    // Real cards and a suit to answer always give a move.
    if (!fault && realCards && anyCard && !wheelSuit(v.wheelTop).isNull() && d.kind == MoveKind::None)
        fault = "no move";
    if (fault) fail(fault, hand, toAnswer, v);
    return 0;
}
