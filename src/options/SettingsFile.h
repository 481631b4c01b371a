#pragma once
// The settings file `settings.qlv`: the options dialog's choices as 14 text lines, to carry them to
// another computer. Written and read here as plain values, so the dialog only reads its controls into
// SettingsChoices and applies what the reader gives back.
//
// The file is GB18030 text (older GBK files read the same), each line ending with CR LF. The reader
// finds every value by its position in its line, never by its label, and reads the lines in a fixed
// order of steps; a step that fails ends the reading, and the steps before it stay applied.
#include <QByteArray>
#include <QString>
#include <array>

#include "options/OptionRules.h"

namespace qelvo {

// What the file carries: the dialog's choices as the controls hold them, the names as stored.
struct SettingsChoices {
    std::array<int, 4> checks{2, 1, 0, 0};  // double-click play, double-click cover, drag, pile count: 0..2
    int deckEntry = 0;                      // entry of the deck list, -1 none
    int animation = 1;                      // 1 normal, 2 optimised, 3 off; 0 leaves the choice (reader)
    std::array<QString, 3> names;           // left, top, right
    std::array<int, 3> levels{3, 2, 2};     // 1..3; 0 leaves the seat's choice (reader)
    BackMode back = BackMode::Random;
    int pattern = 0;   // 0..7, with BackMode::Pattern
    QString backPath;  // with BackMode::Picture
    int wildRank = 0;  // 1..13, 0 none
    int bossKey = 2;   // 0..2
    QString tip;       // the tray tip text

    bool operator==(const SettingsChoices&) const = default;
};

// The steps of a read, in the order they are applied.
enum class ImportStep {
    PlayBox,
    CoverBox,
    DragBox,
    PileBox,
    Decks,
    Animation,
    LeftName,
    TopName,
    RightName,
    LeftLevel,
    TopLevel,
    RightLevel,
    SeatCaptions,
    CardBack,
    WildRank,
    BossKey,
    Tip,
};
constexpr int kImportSteps = int(ImportStep::Tip) + 1;

// The number shown after "错误代码：". A refusal shows 0.
constexpr int kSettingsFileOk = -1;
constexpr int kSettingsFileRefused = 0;
constexpr int kSettingsFileShortNameLine = 5;  // a name line shorter than its level suffix
constexpr int kSettingsFileTooFewLines = 62;   // the file ends before its last line
constexpr int kSettingsFileBadPattern = 340;   // a pattern number outside 0..7
constexpr int kSettingsFileBadValue = 380;     // a check-box state or a list entry that does not exist
constexpr int kSettingsFileReadFailed = 57;    // the file could not be read whole
constexpr int kSettingsFileAccessFailed = 75;  // the file could not be opened or written

// Longer files are refused before any line is applied: the program's own are far smaller.
constexpr qsizetype kSettingsFileMaxBytes = 64 * 1024;
// Its name in the program's folder.
inline const QString kSettingsFileName = QStringLiteral("settings.qlv");

struct SettingsImport {
    int errorCode = kSettingsFileOk;
    // How many steps, from the first, were read whole and are applied; all of them when ok.
    int steps = 0;
    // The values of those steps; the others keep their defaults and mean nothing.
    SettingsChoices values;

    bool ok() const { return errorCode == kSettingsFileOk; }
};

// The file's bytes for these choices.
QByteArray writeSettingsFile(const SettingsChoices& c);
// What a file's bytes give; never reads outside them.
SettingsImport readSettingsFile(const QByteArray& bytes);

}  // namespace qelvo
