#pragma once
// Message and input boxes as Qt Widgets dialogs, with the game's Chinese button texts (English where
// the style asks), each centred on the window it belongs to and kept on the screen.
#include <functional>

#include "services/Dialogs.h"

class QWidget;

namespace qelvo {

class QtDialogs : public Dialogs {
  public:
    // Tells which window a box belongs to when it opens: the one the player was using, or null when
    // none of the program's windows is on screen. Unset, or null, the box is centred on the screen.
    // The program's window host knows; this service knows no windows of its own.
    void setOwner(std::function<QWidget*()> owner) { owner_ = std::move(owner); }

    int MsgBox(const QString& text, int style = vbOKOnly, const QString& title = {}) override;
    QString InputBox(const QString& prompt, const QString& title = {},
                     const QString& defaultText = {}) override;

  private:
    QWidget* owner() const;
    std::function<QWidget*()> owner_;
};

}  // namespace qelvo
