// Feeds arbitrary text to the number reading: the shortcut for plain whole numbers must give, bit for
// bit, what the general reading gives.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "forms/Val.h"

namespace {

void same(QStringView text) {
    const double fast = qelvo::Val(text), general = qelvo::valGeneral(text);
    if (std::memcmp(&fast, &general, sizeof fast) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // As UTF-8 text (digits, signs and points are what matter), then as raw UTF-16 units.
    same(QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    QString units(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    if (size >= 2) std::memcpy(units.data(), data, size / 2 * 2);
    same(units);
    return 0;
}
