// Feeds arbitrary bytes to the settings-file reader and checks what the options dialog relies on:
// every value it applies is one its controls can take, a refused or failed read stops at a step, and
// what a read gives is written and read back unchanged.
#include <cstdint>
#include <cstdlib>

#include "options/SettingsFile.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

bool inRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qelvo;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const SettingsImport r = readSettingsFile(bytes);

    check(inRange(r.steps, 0, kImportSteps));
    check(r.ok() == (r.steps == kImportSteps));
    switch (r.errorCode) {
        case kSettingsFileOk:
        case kSettingsFileRefused:
        case kSettingsFileShortNameLine:
        case kSettingsFileBadPattern:
        case kSettingsFileBadValue:
            break;
        case kSettingsFileTooFewLines:
            check(r.steps == 0);
            break;
        default:
            std::abort();
    }
    if (bytes.size() > kSettingsFileMaxBytes) check(r.errorCode == kSettingsFileRefused && r.steps == 0);

    // The values of the steps read, each within what its control takes.
    const SettingsChoices& v = r.values;
    const int steps = r.steps;
    auto read = [steps](ImportStep s) { return steps > int(s); };
    for (int i = 0; i < 4; ++i)
        if (read(ImportStep(int(ImportStep::PlayBox) + i))) check(inRange(v.checks[i], 0, 2));
    if (read(ImportStep::Decks)) check(inRange(v.deckEntry, -1, 3));
    if (read(ImportStep::Animation)) check(inRange(v.animation, 0, 3));
    for (int seat = 0; seat < 3; ++seat)
        if (read(ImportStep(int(ImportStep::LeftLevel) + seat))) check(inRange(v.levels[seat], 0, 3));
    if (read(ImportStep::CardBack)) {
        if (v.back == BackMode::Pattern) check(inRange(v.pattern, 0, 7));
        if (v.back == BackMode::Picture) check(v.backPath.startsWith(u'/') || v.backPath.mid(1, 1) == u":");
        check(v.back != BackMode::None);
    }
    if (read(ImportStep::WildRank)) check(inRange(v.wildRank, 0, 13));
    if (read(ImportStep::BossKey)) check(inRange(v.bossKey, 0, 2));
    if (read(ImportStep::Tip)) check(cheatPhraseOf(v.tip.trimmed()) == CheatPhrase::None);

    // A whole read written again reads back the same, unless the labels made it too long.
    if (r.ok()) {
        const QByteArray again = writeSettingsFile(v);
        if (again.size() <= kSettingsFileMaxBytes) {
            const SettingsImport back = readSettingsFile(again);
            check(back.ok());
            check(back.values == v);
        }
    }
    return 0;
}
