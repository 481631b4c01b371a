#pragma once
// Dialogs that record every box and answer from a script instead of waiting for a user.
#include <deque>
#include <functional>
#include <variant>
#include <vector>

#include "services/Dialogs.h"

namespace qelvo::testing {

struct DialogCall {
    enum class Kind { MsgBox, InputBox };
    Kind kind;
    QString text;  // the message, or the input box's prompt
    int style;     // vbOKOnly for an input box
    QString title;
    QString defaultText;  // input boxes only
};

class ScriptedDialogs : public Dialogs {
  public:
    // A callback answer runs while the box would be open, so a test can act in the middle of a modal.
    using MsgAnswer = std::function<int(const DialogCall&)>;
    using InputAnswer = std::function<QString(const DialogCall&)>;

    // Queues the answer of the next box, in the order the boxes come. An unscripted message box answers
    // vbOK and an unscripted input box the empty text; the wrong kind of answer is a test failure.
    void answer(int result);
    void answer(MsgAnswer callback);
    void type(const QString& text);
    void type(InputAnswer callback);

    int MsgBox(const QString& text, int style = vbOKOnly, const QString& title = {}) override;
    QString InputBox(const QString& prompt, const QString& title = {},
                     const QString& defaultText = {}) override;

    const std::vector<DialogCall>& calls() const { return calls_; }
    // The texts of the message boxes shown, in order.
    std::vector<QString> messages() const;
    // Scripted answers no box has used yet.
    std::size_t unusedAnswers() const { return script_.size(); }

  private:
    std::vector<DialogCall> calls_;
    std::deque<std::variant<MsgAnswer, InputAnswer>> script_;
};

}  // namespace qelvo::testing
