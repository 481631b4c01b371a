#pragma once
// The options dialog's rules over plain values: seat captions, renames, the wild-rank list, OK's
// validation and the restart tests. The dialog reads its controls into these values and acts on the
// answers, so each rule can be checked on its own.
#include <QString>
#include <array>

namespace qelvo {

// --- Seat captions and renames

// The seat frame's caption: a name of up to 3 characters whole, a longer one cut to 2 and "..",
// then "(level级)".
QString seatCaption(const QString& name, const QString& level);
// The level suffix kept from a caption on screen: its last four characters.
QString captionSuffix(const QString& caption);
// The name part of a caption (the whole name or its first two characters and "..").
QString captionName(const QString& name);
// The name strip's tooltip: the instruction while the caption shows the whole name, else the name.
QString nameStripTip(const QString& name);

enum class RenameVerdict { Store, Nothing, Refuse };
struct RenameResult {
    RenameVerdict verdict;
    QString stored;  // what is stored on Store: the first maxLength characters
};
// What a rename makes of the text typed into the input box for a seat whose names hold at most
// maxLength characters.
RenameResult judgeRename(const QString& entry, int maxLength);

// --- Wild cards

// The rank (1..13) of an entry of the wild-rank list ("1".."10", "J", "Q", "K"); 0 for anything else.
int wildRankOfEntry(const QString& entry);

// --- OK

// The values the restart tests compare: as stored (each read with its default; the numbers as stored,
// the card back as the dialog shows it) and as chosen in the dialog.
struct StoredOptions {
    int decks = 1;                          // 1..4
    double animation = 1;                   // 1 normal, 2 optimised, 3 off
    std::array<double, 3> levels{3, 2, 2};  // left, top, right
    int back = 10;                          // 10 random, 0..7 a pattern, 9 own picture
    QString backPath;                       // the own picture's path
    double wildRank = 0;                    // 1..13, 0 none
};

enum class BackMode { Random, Pattern, Picture, None };

struct ChosenOptions {
    int deckEntry = 0;                   // entry of the deck list, -1 none
    int animation = 1;                   // the chosen animation option: 1, 2, 3; 0 none
    std::array<int, 3> levels{3, 2, 2};  // the chosen level option of each seat, 0 none
    BackMode back = BackMode::Random;
    int markerOn = -1;   // the pattern picture the marker frames, -1 none
    QString backPath;    // the path box's text
    int rankEntry = -1;  // entry of the wild-rank list, -1 none
};

// The first restart test (1..17) that holds, or 0 when nothing chosen needs a restart.
int firstRestartTest(const StoredOptions& stored, const ChosenOptions& chosen);
// The test that compares the own picture's path (before it asks, the flicker tip count is reset).
constexpr int kPicturePathTest = 15;

// True when wild cards are on but no rank is chosen: OK stops with a message.
bool wildRankMissing(int wildCardsBox, int rankEntry);

// --- Cheat switch

enum class CheatPhrase { None, Basic, Premium, Off };
// The access phrase the whole text is: exactly, case and blanks included; None for any other text.
CheatPhrase cheatPhraseOf(const QString& text);

// The deck count OK saves: the chosen entry plus one, or the stored count when no entry is chosen.
int decksToSave(int deckEntry, int storedDecks);

}  // namespace qelvo
