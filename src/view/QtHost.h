#pragma once
// Shows form models as Qt top-level windows: one window per form, created on its first show and
// destroyed when the form is unloaded. A modal show runs a nested event loop until the form is hidden
// or unloaded.
//
// After every event the model handles, and before a modal show or DoEvents lets other events run, each
// shown window refreshes; one that finds ShownChanges' count as it last synced, no widget the user
// changed, no menu used and no drag, does nothing more (a tick that changed nothing shown costs one
// comparison). A window centred on the screen is centred by its real size, also before its first
// showing. At start-up the first window maps and paints before the program builds the next, and its
// icon is drawn only after that first paint. Menu bars stay in their windows: no global menu bar is
// asked of the desktop. A window placed by its Left and Top, or centred, is moved only as far as keeps
// it on its screen's available area.
//
// The host remembers the order in which the player used the windows (shown, activated), so that a
// message box finds the window it belongs to even where the desktop has no active window for a
// moment: right after another box closed, or before any window shows.
#include <QMargins>
#include <QWidget>
#include <map>
#include <vector>

#include "forms/Runtime.h"

class QEventLoop;

namespace qelvo {

class FormView;
class FormWindow;

class QtHost : public WindowHost {
  public:
    // Becomes the runtime's window host, and lets DoEvents run the Qt event loop.
    explicit QtHost(Runtime& runtime);
    ~QtHost() override;
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;

    void show(Form& form, bool modal) override;
    void hide(Form& form) override;
    void unload(Form& form) override;
    void refresh(Form& form) override;
    Form* activeForm() override;
    void activate(Form& form) override;
    void quit() override;

    // The form's window and its client area; null before the first show and after an unload.
    QWidget* window(const Form& form) const;
    FormView* view(const Form& form) const;
    bool quitting() const { return quitting_; }
    // Whether the form's window, just shown, is still waiting for the window manager's frame to be
    // placed again by it.
    bool settling(const Form& form) const;

    // The frame a window not framed yet is expected to get: its own last frame, or another window's.
    QMargins guessedFrame(const FormWindow* w) const;
    // Centres a window whose StartUpPosition asks for it (on the screen at its first show, on its owner
    // at every show) by outer sizes, and writes its Left and Top; false when it places nothing.
    bool placeByStartUp(Form& form, FormWindow* w, bool first);
    // The outer corner that keeps a window of outer rectangle `outer` on the screen holding its centre.
    static QPoint keptOnScreen(const QRect& outer);

    // The window a message box raised now belongs to: the one the player used last of those on screen
    // (not minimised), or null when none is (the box then stands on the screen's centre).
    QWidget* boxOwner() const;
    // The player is using this form's window now.
    void noteUsed(const Form& form);

  private:
    void endModal(const Form& form);
    // Lets a window just shown map and paint before the caller goes on.
    void paintNow(FormWindow* w);

    Runtime& runtime_;
    std::map<const Form*, FormWindow*> windows_;
    std::map<const Form*, QEventLoop*> modalLoops_;
    std::vector<const Form*> used_;  // shown windows, the one used last at the end
    bool quitting_ = false;
};

}  // namespace qelvo
