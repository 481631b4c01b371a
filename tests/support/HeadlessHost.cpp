/*
 * Plays the runtime's window host without windows: each show, hide, unload and activation is
 * appended to a call log, the active form is tracked, and a modal show runs the script registered
 * for that form's name before returning.
 */
#include "support/HeadlessHost.h"

#include <algorithm>

#include "forms/Form.h"

namespace qelvo::testing {

HeadlessHost::HeadlessHost(Runtime& runtime) : runtime_(runtime) { runtime_.setHost(this); }

HeadlessHost::~HeadlessHost() {
    // Clears the runtime's host only if no later host has replaced this one.
    if (runtime_.host() == this) runtime_.setHost(nullptr);
}

void HeadlessHost::show(Form& form, bool modal) {
    calls_.push_back({modal ? Op::ShowModal : Op::Show, form.name()});
    if (!modal) return;
    const auto it = scripts_.find(form.name());
    if (it == scripts_.end()) return;
    // A copy: the script may replace itself.
    const auto script = it->second;
    script(form);
}

void HeadlessHost::hide(Form& form) {
    calls_.push_back({Op::Hide, form.name()});
    if (active_ == &form) active_ = nullptr;
}

void HeadlessHost::unload(Form& form) {
    calls_.push_back({Op::Unload, form.name()});
    if (active_ == &form) active_ = nullptr;
}

void HeadlessHost::activate(Form& form) {
    calls_.push_back({Op::Activate, form.name()});
    active_ = &form;
}

int HeadlessHost::count(const QString& form, Op op) const {
    // Counts calls equal in both op and form name, by Call's defaulted equality.
    return int(std::count(calls_.begin(), calls_.end(), Call{op, form}));
}

void HeadlessHost::setModalScript(const QString& form, std::function<void(Form&)> script) {
    if (script)
        scripts_[form] = std::move(script);
    else
        scripts_.erase(form);
}

}  // namespace qelvo::testing
