// Feeds arbitrary bytes to the points-file parser and checks what a caller relies on.
#include <cstdint>
#include <cstdlib>

#include "scoring/PointsFile.h"

// Parses the input as a points file and aborts when the result breaks what a caller relies on, so
// the fuzzer reports that input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qelvo::PointsFileResult r = qelvo::parsePointsFile(bytes);
    switch (r.errorCode) {
        case qelvo::kPointsOk:
            if (r.valuesRead != qelvo::kPointsValueCount) std::abort();
            for (int rank = 1; rank <= qelvo::kPointsRanks; ++rank) {
                // Whole parts come first and tenths after them, each run kPointsRanks long: rank 1
                // reads values[0] and values[kPointsRanks].
                const int whole = r.values[rank - 1], tenth = r.values[rank - 1 + qelvo::kPointsRanks];
                if (whole < 0 || whole > 13 || (tenth != 0 && tenth != 5)) std::abort();
                // tenths() must join the two, e.g. whole 3 and tenth 5 give 35.
                if (r.tenths(rank) != whole * 10 + tenth) std::abort();
            }
            break;
        case qelvo::kPointsValueOutOfRange:
            // An out-of-range value is itself counted as read.
            if (r.valuesRead < 1) std::abort();
            break;
        case qelvo::kPointsPastLastField:
        case qelvo::kPointsTooFewLines:
            break;
        case qelvo::kPointsTooManyFields:
            // Only the size decides it.
            if (size < 174768) std::abort();
            break;
        default:
            std::abort();
    }
    // Any input of 174768 bytes or more must be refused as too many fields, whatever it holds.
    if (size >= 174768 && r.errorCode != qelvo::kPointsTooManyFields) std::abort();
    return 0;
}
