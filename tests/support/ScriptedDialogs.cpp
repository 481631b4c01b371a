/*
 * Every box is logged in calls_ first and then takes the front of one shared answer queue, so
 * message and input answers must be queued in the order the boxes come; an entry of the wrong kind
 * is still used up.
 */
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace qelvo::testing {

void ScriptedDialogs::answer(int result) {
    // Wraps the fixed result in a callback so the queue holds only callbacks of the two kinds.
    script_.emplace_back(MsgAnswer([result](const DialogCall&) { return result; }));
}

void ScriptedDialogs::answer(MsgAnswer callback) { script_.emplace_back(std::move(callback)); }

void ScriptedDialogs::type(const QString& text) {
    script_.emplace_back(InputAnswer([text](const DialogCall&) { return text; }));
}

void ScriptedDialogs::type(InputAnswer callback) { script_.emplace_back(std::move(callback)); }

int ScriptedDialogs::MsgBox(const QString& text, int style, const QString& title) {
    calls_.push_back({DialogCall::Kind::MsgBox, text, style, title, {}});
    const DialogCall call = calls_.back();  // a copy: the callback may open another box
    if (script_.empty()) return vbOK;
    // The entry leaves the queue before its callback runs, so a box opened inside the callback
    // gets the answer after this one.
    auto next = std::move(script_.front());
    script_.pop_front();
    if (auto* callback = std::get_if<MsgAnswer>(&next)) return (*callback)(call);
    // The input answer found here is dropped, not saved for a later input box.
    ADD_FAILURE() << "a message box came where an input box was scripted: " << text.toStdString();
    return vbOK;
}

QString ScriptedDialogs::InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    calls_.push_back({DialogCall::Kind::InputBox, prompt, vbOKOnly, title, defaultText});
    const DialogCall call = calls_.back();
    if (script_.empty()) return {};
    auto next = std::move(script_.front());
    script_.pop_front();
    if (auto* callback = std::get_if<InputAnswer>(&next)) return (*callback)(call);
    ADD_FAILURE() << "an input box came where a message box was scripted: " << prompt.toStdString();
    return {};
}

// Input boxes are left out, so the list is shorter than calls() when any came.
std::vector<QString> ScriptedDialogs::messages() const {
    std::vector<QString> texts;
    for (const DialogCall& c : calls_)
        if (c.kind == DialogCall::Kind::MsgBox) texts.push_back(c.text);
    return texts;
}

}  // namespace qelvo::testing
