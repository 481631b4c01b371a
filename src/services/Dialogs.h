#pragma once
// Message boxes and the one-line input box.
#include <QString>
#include <optional>

namespace qelvo {

// Button sets, icons and answers as the game names them.
// Plain numbers, so that a style is simply buttons + icon.
constexpr int vbOKOnly = 0, vbOKCancel = 1, vbYesNo = 4;
constexpr int vbNoIcon = 0, vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64;
constexpr int vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7;
// Added to a style: the buttons read in English. Only for a box shown where Chinese cannot be drawn.
constexpr int kEnglishButtons = 0x1000;

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // text: a carriage return (13) breaks the line. style: buttons + icon. An empty title shows the
    // application's title. Returns the button pressed (closing the box counts as Cancel or No).
    virtual int MsgBox(const QString& text, int style = vbOKOnly, const QString& title = {}) = 0;
    // The typed text, or the empty text when cancelled.
    virtual QString InputBox(const QString& prompt, const QString& title = {},
                             const QString& defaultText = {}) = 0;
};

// The title of the application, shown where a box has no title of its own.
QString applicationTitle();

}  // namespace qelvo
