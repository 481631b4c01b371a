#include "view/QtHost.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "assets/Assets.h"
#include "forms/Form.h"
#include "forms/Placement.h"
#include "view/Drawing.h"
#include "view/FormView.h"

namespace qelvo {

namespace {

bool fixedBorder(const Form& f) { return f.BorderStyle == 1 || f.BorderStyle == 3; }

Qt::WindowFlags flagsFor(const Form& f) {
    Qt::WindowFlags flags =
        (f.BorderStyle == 3 ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (f.ControlBox) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        // A fixed dialog never has minimise or maximise buttons.
        if (f.MinButton && f.BorderStyle != 3) flags |= Qt::WindowMinimizeButtonHint;
        if (f.MaxButton && !fixedBorder(f)) flags |= Qt::WindowMaximizeButtonHint;
    }
    return flags;
}

bool holdsMenu(const Form& form, const Menu* parent, const Menu* m) {
    for (const Menu* child : form.menus(parent))
        if (child == m || holdsMenu(form, child, m)) return true;
    return false;
}

}  // namespace

// A form's top-level window: caption, icon, menu bar and the FormView as its client area.
class FormWindow : public QMainWindow {
  public:
    FormWindow(QtHost& host, Form& form) : host_(host), form_(form), view_(new FormView(form)) {
        setWindowFlags(flagsFor(form));
        setContextMenuPolicy(Qt::NoContextMenu);
        setCentralWidget(view_);
        settleTimer_.setInterval(placement::FrameSettling::kTick);
        connect(&settleTimer_, &QTimer::timeout, this, [this] { settle(); });
    }
    FormView* view() const { return view_; }
    Form& form() const { return form_; }
    // The frame round the window as Qt knows it now: null until a window manager has framed it.
    QMargins frame() const { return placement::frameOf(frameGeometry(), geometry()); }
    // The frame it had when last framed, null if never.
    QMargins lastFrame() const { return lastFrame_; }
    // The outer rectangle, frame included, with the frame guessed while it is not known.
    QRect outer() const {
        const QMargins known = frame();
        return placement::outerRect(geometry(), known.isNull() ? host_.guessedFrame(this) : known);
    }
    // About to be shown: its place is checked again once the window manager has framed it.
    void settleAfterShow() {
        settling_ = true;
        settleTicks_ = 0;
        frameSettling_ = placement::FrameSettling();
        settleTimer_.start();
    }
    // True while it is looked at after a show, to be placed again once its frame holds still.
    bool settling() const { return settleTimer_.isActive(); }
    // Where the frame's corner goes: the form's Left and Top, moved only as far as keeps the window on
    // its screen.
    QPoint target() {
        const QPoint pos(qRound(view::pixels(form_.Left)), qRound(view::pixels(form_.Top)));
        layout()->activate();  // a fixed window's size follows its layout
        return QtHost::keptOnScreen(QRect(pos, outer().size()));
    }
    // Its form is unloaded and the window waits for its deletion, which may come after the host's: it
    // no longer reports to the host.
    void markUnloaded() { unloaded_ = true; }
    // The first window's icon is drawn after its first paint: only the desktop shows it.
    void setIconLater(bool later) { iconLater_ = later; }

    // After an event: nothing to do unless something the window shows may have changed.
    void refresh() {
        if (synced_ == ShownChanges::count() && !menuUsed_ && !view_->needsSync()) return;
        sync();
    }

    void sync() {
        // Counted first: what the sync itself changes (the window state the desktop set) shows next time.
        synced_ = ShownChanges::count();
        menuUsed_ = false;
        if (windowTitle() != form_.Caption) setWindowTitle(form_.Caption);
        if (!iconLater_ && (!iconSet_ || !samePicture(icon_, form_.Icon))) {
            iconSet_ = true;
            icon_ = form_.Icon;
            setWindowIcon(icon_ ? QIcon(view::picturePixmap(icon_, devicePixelRatioF()))
                                : assets::programIcon());
        }
        syncMenus();
        syncGeometry();
        syncWindowState();
        view_->sync();
    }

  protected:
    void closeEvent(QCloseEvent* e) override {
        // At quit the program is ending: nobody is asked.
        if (host_.quitting() || form_.raiseQueryUnload(0))
            e->accept();
        else
            e->ignore();
    }
    // Keys that reach the window when no widget has the focus.
    void keyPressEvent(QKeyEvent* e) override { view_->keyInput(e); }
    // The player minimising or restoring the window through the desktop.
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::ActivationChange && isActiveWindow() && !unloaded_) host_.noteUsed(form_);
        if (e->type() == QEvent::WindowStateChange)
            form_.WindowState = isMinimized() ? 1 : isMaximized() ? 2 : 0;
        QMainWindow::changeEvent(e);
    }

  private:
    // The window manager frames a window after mapping it, and only then does its frame's size show;
    // a window placed inside a guessed frame does not even move when the guess was wrong. So a shown
    // window is looked at for a while, and once its frame has held still it is placed again by the
    // frame it got (a window centred on its owner by its real outer size).
    void settle() {
        if (!isVisible() || ++settleTicks_ > placement::FrameSettling::kTicks) return settleTimer_.stop();
        // Not framed yet, or no window manager (then placed exactly already).
        const std::optional<QMargins> known = frameSettling_.look(geometry(), frameGeometry());
        if (!known) return;
        lastFrame_ = *known;
        settleTimer_.stop();
        if (!settling_) return;
        settling_ = false;
        // An owner-centred window is centred again by its real size. One centred on the screen keeps
        // its corner: the table is already painted there, and the start dialog placed by it.
        if (form_.StartUpPosition == 1) host_.placeByStartUp(form_, this, false);
        placed_ = QPoint(qRound(view::pixels(form_.Left)), qRound(view::pixels(form_.Top)));
        const QPoint pos = target();
        if (frameGeometry().topLeft() != pos) move(pos);
    }

    void syncGeometry() {
        const QSize client(qRound(view::pixels(form_.ScaleWidth)), qRound(view::pixels(form_.ScaleHeight)));
        const bool fixed = fixedBorder(form_);
        if (client != client_ || fixed != fixed_) {
            client_ = client;
            fixed_ = fixed;
            if (fixed) {
                // The window fits the client area plus the menu bar, whatever that needs.
                view_->setFixedSize(client);
                layout()->setSizeConstraint(QLayout::SetFixedSize);
            } else {
                view_->setMinimumSize(0, 0);
                view_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
                layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
                setMinimumSize(0, 0);
                setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
                const QWidget* bar = menuWidget();
                resize(client.width(),
                       client.height() + (bar && !bar->isHidden() ? bar->sizeHint().height() : 0));
            }
        }
        const QPoint pos(qRound(view::pixels(form_.Left)), qRound(view::pixels(form_.Top)));
        if (pos != placed_) {
            placed_ = pos;
            const QMargins guess = host_.guessedFrame(this);
            // Where a frame is expected, Qt creates the window first and moves its client area into the
            // guessed frame, which the window manager leaves where it is. Only the first window, with no
            // frame to go by, is placed by its frame's corner (a placement Qt does not keep for windows it
            // shows again).
            if (!guess.isNull()) winId();
            move(placement::moveTarget(target(), testAttribute(Qt::WA_WState_Created), frame(), guess));
        }
    }

    // A shown window follows the model's WindowState: 1 minimised, anything else normal.
    void syncWindowState() {
        const bool minimised = form_.WindowState == 1;
        if (isVisible() && minimised != isMinimized()) {
            if (minimised)
                showMinimized();
            else
                showNormal();
        }
    }

    // The menu tree as (menu, is separator) in order, with a null after each menu's children.
    void menuShape(const Menu* parent, std::vector<std::pair<const Menu*, bool>>& out) const {
        for (const Menu* m : form_.menus(parent)) {
            out.emplace_back(m, m->Caption == QStringLiteral("-"));
            menuShape(m, out);
        }
        out.emplace_back(nullptr, false);
    }

    void syncMenus() {
        // The menu tree is walked again only when controls came, went or a separator changed.
        bool reshaped = structure_ != form_.structure();
        for (std::size_t i = 0; !reshaped && i < actions_.size(); ++i)
            reshaped =
                actions_[i].second->isSeparator() != (actions_[i].first->Caption == QStringLiteral("-"));
        if (!reshaped) return syncActions();
        structure_ = form_.structure();
        std::vector<std::pair<const Menu*, bool>> shape;
        menuShape(nullptr, shape);
        if (shape != menuShape_) {
            menuShape_ = shape;
            actions_.clear();
            shortcuts_.clear();
            if (form_.menus(nullptr).empty()) {
                setMenuWidget(nullptr);  // deletes the old bar later: one of its actions may be running
            } else {
                auto* bar = new QMenuBar;
                addMenus(bar, nullptr);
                setMenuBar(bar);
            }
            client_ = QSize();  // the bar's height changes the window's
        }
        syncActions();
    }

    void syncActions() {
        for (const auto& [m, a] : actions_) {
            if (!a->isSeparator() && a->text() != m->Caption) a->setText(m->Caption);
            if (a->isVisible() != m->Visible) a->setVisible(m->Visible);
            if (a->isEnabled() != m->Enabled) a->setEnabled(m->Enabled);
            if (a->isCheckable() != m->Checked) a->setCheckable(m->Checked);
            if (a->isChecked() != m->Checked) a->setChecked(m->Checked);
        }
        // Parsing a shortcut is dear: only when its text changed.
        for (std::size_t i = 0; i < actions_.size(); ++i) {
            const Menu* m = actions_[i].first;
            if (shortcuts_[i] == m->Shortcut) continue;
            shortcuts_[i] = m->Shortcut;
            actions_[i].second->setShortcut(QKeySequence(m->Shortcut, QKeySequence::PortableText));
        }
    }

    void addMenus(QWidget* target, const Menu* parent) {
        for (Menu* m : form_.menus(parent)) {
            QAction* a = nullptr;
            if (m->Caption == QStringLiteral("-")) {
                a = new QAction(target);
                a->setSeparator(true);
            } else if (!form_.menus(m).empty()) {
                auto* sub = new QMenu(target);
                addMenus(sub, m);
                // Opening a menu is its Click: handlers set their items' checks and states there.
                connect(sub, &QMenu::aboutToShow, this, [this, m] {
                    if (holdsMenu(form_, nullptr, m)) m->raiseClick();
                });
                a = sub->menuAction();
            } else {
                a = new QAction(target);
                connect(a, &QAction::triggered, this, [this, m] {
                    menuUsed_ = true;  // a checkable action checks itself; the model says whether it stays
                    if (holdsMenu(form_, nullptr, m)) m->raiseClick();
                });
            }
            target->addAction(a);
            actions_.emplace_back(m, a);
            shortcuts_.emplace_back();
        }
    }

    QtHost& host_;
    Form& form_;
    FormView* view_;
    Picture icon_;
    bool iconSet_ = false;
    bool iconLater_ = false;
    QSize client_;
    bool fixed_ = false;
    std::optional<QPoint> placed_;
    QMargins lastFrame_;
    bool settling_ = false;
    QTimer settleTimer_;
    int settleTicks_ = 0;
    placement::FrameSettling frameSettling_;
    std::vector<std::pair<const Menu*, bool>> menuShape_;
    std::vector<std::pair<Menu*, QAction*>> actions_;
    std::vector<std::optional<QString>> shortcuts_;  // as set on the actions, by the same index
    std::optional<unsigned> structure_;
    std::uint64_t synced_ = 0;  // the count of changes when last synced
    bool menuUsed_ = false;
    bool unloaded_ = false;
};

namespace {

// Forms with KeyPreview see a key before the child widget that has the focus.
class KeyPreviewFilter : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* receiver, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !receiver->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(receiver);
        auto* window = dynamic_cast<FormWindow*>(w->window());
        if (!window || w == window || w == window->view()) return false;
        return window->view()->previewKey(static_cast<QKeyEvent*>(e));
    }
};

}  // namespace

namespace {

// The platform's style with our own menu-bar overflow button: the stock one is a picture file, and
// reading it loads every picture-format plugin before the first window can show.
class ViewStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton)
            return QIcon(assets::pixmap(QStringLiteral("icon/more"), qApp->devicePixelRatio()));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

}  // namespace

QtHost::QtHost(Runtime& runtime) : runtime_(runtime) {
    // The menu bar is part of each window, which is sized to hold it. Asking the desktop for a global
    // menu bar instead first opens a session-bus connection, which held up the first window by
    // several milliseconds.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    if (!dynamic_cast<ViewStyle*>(QApplication::style()))
        QApplication::setStyle(new ViewStyle(QApplication::style()->name()));
    // The desktop's accessibility bridge is started by the first widget that changes state, and the
    // main thread waits while it reaches the session bus. Started now, before the game is built, that
    // wait overlaps the start-up's font thread filling Qt's font list (view/FontWarmUp.h).
    QAccessible::isActive();
    runtime_.setHost(this);
    qApp->installEventFilter(new KeyPreviewFilter(qApp));
    // What the handler changed so far shows while the pending events run.
    runtime_.doEvents = [this] {
        runtime_.eventHandled();
        QCoreApplication::processEvents();
    };
    // The program ends through quit(), not when its last window closes: it may have every window
    // hidden for a while (a dialog closing while the table is hidden must not end the game).
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

QtHost::~QtHost() {
    // The windows closed here ask nobody, as at quit.
    quitting_ = true;
    for (const auto& [form, loop] : modalLoops_) loop->exit();
    for (const auto& [form, w] : windows_) delete w;
    if (runtime_.host() == this) runtime_.setHost(nullptr);
    runtime_.doEvents = nullptr;
}

void QtHost::show(Form& form, bool modal) {
    FormWindow*& slot = windows_[&form];
    const bool first = !slot;
    if (!slot) slot = new FormWindow(*this, form);
    FormWindow* w = slot;
    const bool paintFirst = first && !modal && !quitting_ && QThread::currentThread()->loopLevel() == 0;
    w->setIconLater(paintFirst);
    w->sync();
    if (placeByStartUp(form, w, first)) w->sync();
    if (!w->isVisible()) w->settleAfterShow();
    if (modal && w->windowModality() != Qt::ApplicationModal) {
        w->hide();  // modality takes effect when a window is shown
        w->setWindowModality(Qt::ApplicationModal);
    }
    w->show();
    w->raise();
    w->activateWindow();
    noteUsed(form);  // the desktop's activation comes later, or not at all without a window manager
    if (paintFirst) {
        const QPointer<FormWindow> guard(w);
        paintNow(w);
        if (!guard) return;
        w->setIconLater(false);
        w->sync();
    }
    if (!modal) return;

    // Hide and Unload end the loop (endModal); a loop told to exit before exec() would never end.
    // The handler showing the window is still running: what it changed so far shows behind it.
    runtime_.eventHandled();
    QEventLoop loop;
    modalLoops_[&form] = &loop;
    QPointer<FormWindow> guard(w);
    if (form.Visible && !quitting_) loop.exec(QEventLoop::DialogExec);
    modalLoops_.erase(&form);
    if (guard && guard->isHidden()) guard->setWindowModality(Qt::NonModal);
}

QMargins QtHost::guessedFrame(const FormWindow* w) const {
    // A window framed before gets the same frame again; else the window manager frames ours alike.
    if (w && !w->lastFrame().isNull()) return w->lastFrame();
    for (const auto& [form, other] : windows_) {
        if (!other->lastFrame().isNull()) return other->lastFrame();
        if (other->isVisible() && !other->frame().isNull()) return other->frame();
    }
    return {};
}

bool QtHost::placeByStartUp(Form& form, FormWindow* w, bool first) {
    QRect area;
    if (form.StartUpPosition == 2 && first) {
        area = QGuiApplication::primaryScreen()->availableGeometry();
    } else if (form.StartUpPosition == 1 && form.Owner) {
        const auto owner = windows_.find(form.Owner);
        if (owner == windows_.end()) return false;
        area = owner->second->outer();
    } else {
        return false;
    }
    // A window never shown still has Qt's default size until its layout has fixed it.
    w->layout()->activate();
    const QSize size = w->outer().size();
    const QPoint corner = keptOnScreen(QRect(placement::centredOn(area, size), size));
    // The model learns where the window goes.
    form.Left = corner.x() * double(kTwipsPerPixel);
    form.Top = corner.y() * double(kTwipsPerPixel);
    return true;
}

QPoint QtHost::keptOnScreen(const QRect& outer) {
    QScreen* screen = QGuiApplication::screenAt(outer.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? placement::keptInside(outer, screen->availableGeometry()) : outer.topLeft();
}

void QtHost::noteUsed(const Form& form) {
    if (!used_.empty() && used_.back() == &form) return;
    std::erase(used_, &form);
    used_.push_back(&form);
}

QWidget* QtHost::boxOwner() const {
    for (auto it = used_.rbegin(); it != used_.rend(); ++it) {
        const auto w = windows_.find(*it);
        if (w != windows_.end() && w->second->isVisible() && !w->second->isMinimized()) return w->second;
    }
    return nullptr;
}

void QtHost::paintNow(FormWindow* w) {
    // At start-up the first window is on screen before the program goes on to build the next one:
    // only its map and its first paint run here, no input and no timer (no handler can run).
    const QPointer<FormWindow> guard(w);
    QElapsedTimer waited;
    waited.start();
    while (guard && guard->isVisible() && !guard->view()->hasPainted() && waited.elapsed() < 250)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
}

void QtHost::hide(Form& form) {
    if (auto it = windows_.find(&form); it != windows_.end()) it->second->hide();
    endModal(form);
}

void QtHost::unload(Form& form) {
    endModal(form);
    auto it = windows_.find(&form);
    if (it == windows_.end()) return;
    FormWindow* w = it->second;
    windows_.erase(it);
    std::erase(used_, &form);
    w->markUnloaded();
    w->hide();
    w->deleteLater();  // its own event handler may be what unloaded the form
}

void QtHost::refresh(Form& form) {
    if (auto it = windows_.find(&form); it != windows_.end()) it->second->refresh();
}

Form* QtHost::activeForm() {
    const QWidget* active = QApplication::activeWindow();
    for (const auto& [form, w] : windows_)
        if (w == active) return const_cast<Form*>(form);
    return nullptr;
}

void QtHost::activate(Form& form) {
    if (auto it = windows_.find(&form); it != windows_.end()) {
        it->second->raise();
        it->second->activateWindow();
        noteUsed(form);
    }
}

void QtHost::quit() {
    quitting_ = true;
    for (const auto& [form, loop] : modalLoops_) loop->exit();
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::quit();
    else  // the program's event loop has not started yet: quit as soon as it does
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

bool QtHost::settling(const Form& form) const {
    const auto it = windows_.find(&form);
    return it != windows_.end() && it->second->settling();
}

QWidget* QtHost::window(const Form& form) const {
    const auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : it->second;
}

FormView* QtHost::view(const Form& form) const {
    const auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : it->second->view();
}

void QtHost::endModal(const Form& form) {
    if (auto it = modalLoops_.find(&form); it != modalLoops_.end()) it->second->exit();
}

}  // namespace qelvo
