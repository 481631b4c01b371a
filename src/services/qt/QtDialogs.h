#pragma once
// Message and input boxes as Qt Widgets dialogs, with the game's Chinese button texts.
#include "services/Dialogs.h"

namespace qelvo {

class QtDialogs : public Dialogs {
  public:
    int MsgBox(const QString& text, int style = vbOKOnly, const QString& title = {}) override;
    QString InputBox(const QString& prompt, const QString& title = {},
                     const QString& defaultText = {}) override;
};

}  // namespace qelvo
