/*
 * Keeps the form's controls as owned pointers in one vector ordered bottom to top, which adopt,
 * the remove overloads and bringToFront change, bumping the structure counter so a view knows to
 * rebuild its lists. Removed controls pass through release, which hands them to their array's
 * keeper or lets them be destroyed. The queries (children, menus, timers, find, hitTest) all walk
 * that vector, and hitTest descends into containers in local coordinates. Each raise method runs
 * its handler, if set, and then tells the runtime an event was handled.
 */
#include "forms/Form.h"

#include <algorithm>

namespace qelvo {

Form::Form(Runtime& runtime, QString name) : rt_(runtime), name_(std::move(name)) { rt_.registerForm(this); }

Form::~Form() {
    // A drag source left pointing at one of this form's controls would dangle once they are
    // destroyed.
    if (rt_.dragSource && rt_.dragSource->form() == this) rt_.dragSource = nullptr;
    rt_.unregisterForm(this);
}

Control* Form::adopt(std::unique_ptr<Control> c, Visual* container) {
    // Timers and menus are the only controls without a place; the kind tells it without a cast's search.
    if (c->kind() != Kind::Timer && c->kind() != Kind::Menu)
        static_cast<Visual*>(c.get())->container_ = container;
    restructure();
    controls_.push_back(std::move(c));
    return controls_.back().get();
}

// A control with no keeper, or one the pointer still holds, is destroyed when c goes out of scope
// here.
void Form::release(std::unique_ptr<Control> c) {
    // The pointer tells a control that is gone by its address: one it still holds must not come back.
    if (c->keeper_ && !pointer.holds(c.get())) c->keeper_->keep(std::move(c));
}

void Form::remove(Control* c) {
    // Both references are cleared before the search, so they go even when c is not this form's.
    if (rt_.dragSource == c) rt_.dragSource = nullptr;
    if (focusRequest == c) focusRequest = nullptr;
    auto it = std::find_if(controls_.begin(), controls_.end(), [c](const auto& p) { return p.get() == c; });
    if (it == controls_.end()) return;
    std::unique_ptr<Control> owned = std::move(*it);
    controls_.erase(it);
    restructure();
    release(std::move(owned));
}

void Form::remove(const std::vector<Control*>& gone) {
    // Each control that goes is marked on itself, so the pass below tells it in one read.
    for (Control* c : gone) c->leaving_ = true;
    if (rt_.dragSource && rt_.dragSource->leaving_) rt_.dragSource = nullptr;
    if (focusRequest && focusRequest->leaving_) focusRequest = nullptr;
    // Elements loaded at run time sit near the top of the z-order: look for the lowest one from the
    // top down, and compact only from there.
    auto from = controls_.end();
    // Walks back from the top, counting marked controls until all are found; with ten controls and
    // the two leaving at positions 7 and 9, from stops at 7 and only three places are visited.
    for (std::size_t found = 0; found < gone.size() && from != controls_.begin();)
        if ((--from)->get()->leaving_) ++found;
    // Compacted by hand: each control that goes is handed on before its place is reused.
    auto kept = from;
    for (auto it = from; it != controls_.end(); ++it) {
        if ((*it)->leaving_) {
            (*it)->leaving_ = false;
            release(std::move(*it));
            continue;
        }
        // A control keeps its place when nothing before it has gone, so it is not moved onto
        // itself.
        if (kept != it) *kept = std::move(*it);
        ++kept;
    }
    // No control was marked, so the counter stays as it was.
    if (kept == controls_.end()) return;
    controls_.erase(kept, controls_.end());
    ++structure_;
}

// front true puts the control last, on top of the z-order; false puts it first, at the bottom.
void Form::bringToFront(Visual* v, bool front) {
    auto it = std::find_if(controls_.begin(), controls_.end(), [v](const auto& p) { return p.get() == v; });
    if (it == controls_.end()) return;
    auto owned = std::move(*it);
    controls_.erase(it);
    restructure();
    if (front)
        controls_.push_back(std::move(owned));
    else
        controls_.insert(controls_.begin(), std::move(owned));
}

Timer* Form::addTimer(const QString& name, int interval) {
    // Index -1 marks a control outside any array; the interval is set only once the timer belongs
    // to the form.
    auto* t = static_cast<Timer*>(adopt(std::make_unique<Timer>(this, name, -1, &rt_.scheduler()), nullptr));
    t->setInterval(interval);
    return t;
}

Menu* Form::addMenu(const QString& name, const QString& caption, Menu* parent) {
    auto* m = static_cast<Menu*>(adopt(std::make_unique<Menu>(this, name, -1), nullptr));
    m->Caption = caption;
    m->parent = parent;
    return m;
}

namespace {
bool isVisual(const Control& c) { return c.kind() != Kind::Timer && c.kind() != Kind::Menu; }
}  // namespace

std::vector<Visual*> Form::children(const Visual* container) const {
    std::vector<Visual*> out;
    for (const auto& c : controls_) {
        if (!isVisual(*c)) continue;
        auto* v = static_cast<Visual*>(c.get());
        if (v->container_ == container) out.push_back(v);
    }
    return out;
}

bool Form::contains(const Control* c) const {
    for (const auto& own : controls_)
        if (own.get() == c) return true;
    return false;
}

std::vector<Menu*> Form::menus(const Menu* parent) const {
    std::vector<Menu*> out;
    for (const auto& c : controls_)
        if (c->kind() == Kind::Menu) {
            auto* m = static_cast<Menu*>(c.get());
            if (m->parent == parent) out.push_back(m);
        }
    return out;
}

std::vector<Timer*> Form::timers() const {
    std::vector<Timer*> out;
    for (const auto& c : controls_)
        if (c->kind() == Kind::Timer) out.push_back(static_cast<Timer*>(c.get()));
    return out;
}

// The name matches case-insensitively, but the index must match exactly, so a plain control needs
// the default -1.
Control* Form::find(const QString& name, int index) const {
    for (const auto& c : controls_)
        if (c->name().compare(name, Qt::CaseInsensitive) == 0 && c->index() == index) return c.get();
    return nullptr;
}

namespace {
bool takesMouse(const Visual* v) {
    return v->Visible && v->Enabled && v->kind() != Kind::Shape && v->kind() != Kind::Line;
}
}  // namespace

// Each turn of the loop searches one nesting level. With a frame at Left 500 holding a button at
// Left 100, x 650 hits the frame, becomes 150 inside it, and then hits the button at 50.
Visual* Form::hitTest(double x, double y, double* localX, double* localY) const {
    const Visual* container = nullptr;
    Visual* found = nullptr;
    double lx = x, ly = y;
    for (;;) {
        Visual* hit = nullptr;
        const auto kids = children(container);
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            Visual* v = *it;
            if (!takesMouse(v)) continue;
            if (lx >= v->Left && lx < v->Left + v->Width && ly >= v->Top && ly < v->Top + v->Height) {
                hit = v;
                break;
            }
        }
        // Real windows (containers, input controls) lie above the windowless controls of their
        // container, whatever the creation order.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            Visual* v = *it;
            const bool windowed = v->kind() != Kind::Label && v->kind() != Kind::Image;
            if (!windowed || !takesMouse(v)) continue;
            if (lx >= v->Left && lx < v->Left + v->Width && ly >= v->Top && ly < v->Top + v->Height) {
                hit = v;
                break;
            }
        }
        // Nothing at this level takes the point, so the container found last, or null for the
        // form, is the answer.
        if (!hit) break;
        found = hit;
        lx -= hit->Left;
        ly -= hit->Top;
        if (!hit->isContainer()) break;
        container = hit;
    }
    // The outputs are written only on a hit; otherwise the caller's values stay untouched.
    if (found) {
        if (localX) *localX = lx;
        if (localY) *localY = ly;
    }
    return found;
}

void Form::clientOrigin(const Visual* v, double& x, double& y) const {
    x = 0, y = 0;
    // Adds each Left and Top up the chain of containers until one has no container.
    for (; v; v = v->container()) x += v->Left, y += v->Top;
}

bool Form::shown(const Visual* v) const {
    for (; v; v = v->container())
        if (!v->Visible) return false;
    return true;
}

void Form::Load() {
    // Load runs once; later calls do nothing until Unload clears Loaded.
    if (Loaded) return;
    Loaded = true;
    if (onLoad) onLoad();
}

void Form::Show(bool modal) {
    Load();
    // A modal window takes the pointer: any drag ends without a drop.
    if (modal) rt_.cancelDrag();
    Visible = true;
    if (rt_.host()) rt_.host()->show(*this, modal);
}

void Form::Hide() {
    Visible = false;
    pointer.cancelDrag();
    if (rt_.host()) rt_.host()->hide(*this);
}

// Either handler can keep the form loaded; onUnload starts with cancel still 0, because a nonzero
// value has already returned.
bool Form::Unload(int mode) {
    if (!Loaded) return true;
    int cancel = 0;
    if (onQueryUnload) onQueryUnload(cancel, mode);
    if (cancel) return false;
    if (onUnload) onUnload(cancel);
    if (cancel) return false;
    Visible = false;
    Loaded = false;
    pointer.cancelDrag();
    // The host is told only once the form has been marked unloaded and hidden.
    if (rt_.host()) rt_.host()->unload(*this);
    return true;
}

bool Form::raiseQueryUnload(int mode) {
    const bool ok = Unload(mode);
    rt_.eventHandled();
    return ok;
}

// The handler gets keyCode by reference, so the returned value is what it left, 0 when it consumed
// the key.
int Form::raiseKeyDown(int keyCode, int shift) {
    if (onKeyDown) onKeyDown(keyCode, shift);
    rt_.eventHandled();
    return keyCode;
}
void Form::raiseClick(int button, int shift, double x, double y) {
    if (onClick) onClick(button, shift, x, y);
    rt_.eventHandled();
}
void Form::raiseMouseMove(int button, int shift, double x, double y) {
    if (onMouseMove) onMouseMove(button, shift, x, y);
    rt_.eventHandled();
}
void Form::raiseMouseDown(int button, int shift, double x, double y) {
    if (onMouseDown) onMouseDown(button, shift, x, y);
    rt_.eventHandled();
}
void Form::raiseMouseUp(int button, int shift, double x, double y) {
    if (onMouseUp) onMouseUp(button, shift, x, y);
    rt_.eventHandled();
}
void Form::raiseDragOver(Visual* source, double x, double y, int state) {
    if (onDragOver) onDragOver(source, x, y, state);
    rt_.eventHandled();
}
void Form::raiseDragDrop(Visual* source, double x, double y) {
    if (onDragDrop) onDragDrop(source, x, y);
    rt_.eventHandled();
}

}  // namespace qelvo
