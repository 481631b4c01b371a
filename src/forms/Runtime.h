#pragma once
// What the forms share: the scheduler their timers run on, the window host that shows them, and the
// "let pending events run" service.
#include <functional>
#include <vector>

#include "forms/Scheduler.h"

namespace qelvo {

class Form;
class Visual;

// Shows form models as windows: the view in the program, a headless host in tests.
class WindowHost {
  public:
    virtual ~WindowHost() = default;
    // A modal show returns once the form is hidden or unloaded.
    virtual void show(Form& form, bool modal) = 0;
    virtual void hide(Form& form) = 0;
    virtual void unload(Form& form) = 0;
    // The form's properties changed from code; redraw it.
    virtual void refresh(Form& form) = 0;
    // After every event (thousands a game): redraws each form of the list that is visible.
    virtual void refreshShown(const std::vector<Form*>& forms);
    // False for a host that draws nothing: the runtime then makes no call after an event at all.
    virtual bool draws() const { return true; }
    // The window that has the focus in this program, or null when another program is active.
    virtual Form* activeForm() = 0;
    virtual void activate(Form& form) = 0;
    // Ends the program.
    virtual void quit() = 0;
};

class Runtime {
  public:
    explicit Runtime(Scheduler& scheduler) : scheduler_(scheduler) {}
    Scheduler& scheduler() { return scheduler_; }

    void setHost(WindowHost* host) {
        host_ = host;
        drawingHost_ = host && host->draws() ? host : nullptr;
    }
    WindowHost* host() const { return host_; }

    // Lets pending events run (timer ticks, input) before the handler goes on.
    void DoEvents() {
        if (doEvents) doEvents();
    }
    std::function<void()> doEvents;

    // An event handler has run: the view redraws every shown form. Inline: it follows every tick.
    void eventHandled() {
        if (drawingHost_) drawingHost_->refreshShown(forms_);
    }

    // The control being dragged, between Visual::Drag() and the drop.
    Visual* dragSource = nullptr;
    // Ends the drag, wherever it is, without a drop (a modal window takes the pointer).
    void cancelDrag();

    void registerForm(Form* f) { forms_.push_back(f); }
    void unregisterForm(Form* f);
    const std::vector<Form*>& forms() const { return forms_; }

  private:
    Scheduler& scheduler_;
    WindowHost* host_ = nullptr;
    WindowHost* drawingHost_ = nullptr;  // host_ when it draws
    std::vector<Form*> forms_;
};

}  // namespace qelvo
