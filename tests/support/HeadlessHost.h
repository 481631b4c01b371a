#pragma once
// A window host for game tests: no windows, a record of what was shown, and scripted modal dialogs.
#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "forms/Runtime.h"

namespace qelvo {
class Form;
}

namespace qelvo::testing {

class HeadlessHost : public WindowHost {
  public:
    enum class Op { Show, ShowModal, Hide, Unload, Activate };
    struct Call {
        Op op;
        QString form;
        friend bool operator==(const Call&, const Call&) = default;
    };

    // Becomes the runtime's window host.
    explicit HeadlessHost(Runtime& runtime);
    ~HeadlessHost() override;

    void show(Form& form, bool modal) override;
    void hide(Form& form) override;
    void unload(Form& form) override;
    void refresh(Form&) override {}
    bool draws() const override { return false; }  // nothing drawn: no refresh after each event
    Form* activeForm() override { return active_; }
    void activate(Form& form) override;
    void quit() override { quit_ = true; }

    // Every call in order, and how often one form got one kind of call.
    const std::vector<Call>& calls() const { return calls_; }
    int count(const QString& form, Op op) const;
    void clearCalls() { calls_.clear(); }

    // The form that has the focus (null: another program is active). Hiding or unloading it clears it.
    void setActiveForm(Form* form) { active_ = form; }
    bool quitRequested() const { return quit_; }

    // Drives a modal dialog while its Show(modal) runs, as the user would (fill it in, press OK...).
    // Without a script a modal show returns at once. An empty function removes the script.
    void setModalScript(const QString& form, std::function<void(Form&)> script);

  private:
    Runtime& runtime_;
    std::vector<Call> calls_;
    std::map<QString, std::function<void(Form&)>> scripts_;
    Form* active_ = nullptr;
    bool quit_ = false;
};

}  // namespace qelvo::testing
