#pragma once
// A form (window) model: its own properties, its controls in z-order, control arrays, and events.
#include <QString>
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "forms/Controls.h"
#include "forms/Pointer.h"
#include "forms/Runtime.h"

namespace qelvo {

// A programming error in the use of the runtime (loading an element twice, unloading element 0, ...).
class FormsError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

template <class T>
class ControlArray;

class Form {
  public:
    Form(Runtime& runtime, QString name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Runtime& runtime() const { return rt_; }
    const QString& name() const { return name_; }

    Shown<QString> Caption;
    Shown<Color> BackColor = RGB(240, 240, 240);
    Shown<qelvo::Picture> Picture;
    Shown<qelvo::Picture> Icon;
    Shown<double> Left = 0, Top = 0;                // window position on the screen, twips
    Shown<double> ScaleWidth = 0, ScaleHeight = 0;  // client area, twips
    Shown<int> WindowState = 0;                     // 0 normal, 1 minimised, 2 maximised
    Shown<int> BorderStyle = 2;                     // 1 fixed single, 2 sizable, 3 fixed dialog
    Shown<bool> ControlBox = true, MinButton = true, MaxButton = false;
    bool KeyPreview = false;
    bool Visible = false;
    bool Loaded = false;
    int MousePointer = 0;
    // The pointer over the client area: the view feeds it, and it raises the mouse and drag events.
    Pointer pointer{*this};
    // The control that should take the keyboard focus at the next refresh (Visual::SetFocus).
    Visual* focusRequest = nullptr;
    // 0: placed by Left/Top; 1: centred on Owner each time it is shown; 2: centred on the screen when
    // first shown. Left and Top are the outer corner, frame included; for 1 and 2 the host writes them.
    int StartUpPosition = 0;
    const Form* Owner = nullptr;

    // Form events. onQueryUnload's cancel set to nonzero keeps the window open; mode 0 is the
    // window's close box.
    std::function<void()> onLoad, onActivate, onDeactivate, onResize;
    std::function<void(int& cancel, int mode)> onQueryUnload;
    std::function<void(int& cancel)> onUnload;
    std::function<void(int&keyCode, int shift)> onKeyDown, onKeyUp;
    std::function<void(int button, int shift, double x, double y)> onMouseDown, onMouseUp, onMouseMove;
    std::function<void(int button, int shift, double x, double y)> onClick;
    std::function<void(Visual* source, double x, double y, int state)> onDragOver;
    std::function<void(Visual* source, double x, double y)> onDragDrop;

    // Pictures painted into the window's own background (over BackColor and Picture, under every
    // control), stretched into their rectangles (twips); they stay for the rest of the run.
    struct Painting {
        qelvo::Picture picture;
        double left, top, width, height;
    };
    std::vector<Painting> paintings;
    void PaintPicture(const qelvo::Picture& picture, double left, double top, double width, double height) {
        if (!picture) return;
        paintings.push_back({picture, left, top, width, height});
        ShownChanges::mark();
    }

    // Shows the window (running the load step first if it is not loaded yet).
    void Show(bool modal = false);
    void Hide();
    // Asks the unload handlers; true when the form was unloaded.
    bool Unload(int mode = 1);
    void Load();

    // Raising form events from the view (each lets the view refresh afterwards).
    // Returns the key code as the handlers left it: 0 when they consumed the key.
    int raiseKeyDown(int keyCode, int shift);
    void raiseClick(int button, int shift, double x, double y);
    void raiseMouseMove(int button, int shift, double x, double y);
    void raiseMouseDown(int button, int shift, double x, double y);
    void raiseMouseUp(int button, int shift, double x, double y);
    void raiseDragOver(Visual* source, double x, double y, int state);
    void raiseDragDrop(Visual* source, double x, double y);
    // The close box: true when the window may close.
    bool raiseQueryUnload(int mode);

    // Controls: created in z-order (later ones on top), optionally inside a container.
    template <class T>
    T* add(const QString& name, Visual* container = nullptr) {
        return static_cast<T*>(adopt(std::make_unique<T>(this, name, -1), container));
    }
    Timer* addTimer(const QString& name, int interval);
    Menu* addMenu(const QString& name, const QString& caption, Menu* parent = nullptr);
    template <class T>
    ControlArray<T>& addArray(const QString& name, Visual* container = nullptr);

    // Every control of a container (null = the form itself) in z-order, bottom first.
    std::vector<Visual*> children(const Visual* container) const;
    std::vector<Menu*> menus(const Menu* parent) const;
    std::vector<Timer*> timers() const;
    Control* find(const QString& name, int index = -1) const;
    // True while the control belongs to this form (not unloaded).
    bool contains(const Control* c) const;

    // The control that takes the mouse at a point of the client area (twips): the topmost visible
    // and enabled one, searching into containers, which clip their children. Shapes and lines take
    // no mouse, a disabled control lets the mouse through; null when the form itself takes it.
    // `local` receives the point in the control's own coordinates.
    Visual* hitTest(double x, double y, double* localX = nullptr, double* localY = nullptr) const;
    // A control's top-left corner in the form's client coordinates.
    void clientOrigin(const Visual* v, double& x, double& y) const;
    // True when the control and all its containers are visible.
    bool shown(const Visual* v) const;

    // Changes whenever a control is added, removed or moved in the z-order: a view keeps its lists of
    // controls until then.
    unsigned structure() const { return structure_; }

    // Internal: used by control arrays. A removed element goes back to its array when the array keeps
    // its elements and the pointer holds no reference to it; otherwise it is destroyed.
    Control* adopt(std::unique_ptr<Control> c, Visual* container);
    void remove(Control* c);
    // Several at once, in one pass: each of them this form's, and listed once.
    void remove(const std::vector<Control*>& gone);
    void bringToFront(Visual* v, bool front);

  private:
    void release(std::unique_ptr<Control> c);
    // Controls came, went or changed places: the view's lists and what it shows change.
    void restructure() {
        ++structure_;
        ShownChanges::mark();
    }
    Runtime& rt_;
    QString name_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<std::shared_ptr<void>> arrays_;
    unsigned structure_ = 0;
};

// A control array: element 0 exists at design; elements above it are loaded at run time as hidden
// copies of element 0 (with its handlers) and unloaded again. Fixed arrays simply add every element
// at design.
//
// Arrays of labels and images keep their unloaded elements and make one a copy of element 0 again at
// the next load, by assignment: cards are loaded and unloaded by the hundred in a round, and a copy
// built afresh costs an allocation and every handler and text copied. The view draws these controls
// by their looks alone, so an element that comes back looks to it like a control that changed.
template <class T>
class ControlArray final : public ElementKeeper {
  public:
    ControlArray(Form* form, QString name, Visual* container)
        : form_(form), name_(std::move(name)), container_(container) {}
    // The lookup's copy of where the elements lie would name another array's list.
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    // Adds an element at design time.
    T* add(int index) {
        if (exists(index)) throw FormsError("element added twice: " + name_.toStdString());
        auto element = std::make_unique<T>(form_, name_, index);
        if constexpr (kKeepsElements) element->keeper_ = this;
        auto* c = static_cast<T*>(form_->adopt(std::move(element), container_));
        put(index, c);
        return c;
    }
    // Loads an element at run time: a hidden copy of element 0, on top of the z-order.
    T* Load(int index) {
        // Loads come by the thousand in a game: the dense index answers both checks without the map.
        if (exists(index)) throw FormsError("element already loaded: " + name_.toStdString());
        if (!exists(0)) throw FormsError("no element 0 to copy: " + name_.toStdString());
        std::unique_ptr<Control> copy;
        if constexpr (kKeepsElements)
            if (!kept_.empty()) {
                *kept_.back() = *dense_[0];
                copy = std::move(kept_.back());
                kept_.pop_back();
            }
        if (!copy) copy = dense_[0]->clone();
        copy->index_ = index;
        auto* c = static_cast<T*>(form_->adopt(std::move(copy), container_));
        if constexpr (std::is_base_of_v<Visual, T>) c->Visible = false;
        put(index, c);
        return c;
    }
    void Unload(int index) {
        if (index == 0) throw FormsError("element 0 cannot be unloaded: " + name_.toStdString());
        auto it = place(index);
        if (it == items_.end() || it->first != index)
            throw FormsError("element not loaded: " + name_.toStdString());
        form_->remove(it->second);
        drop(index);
        items_.erase(it);
    }
    // Unloads every element above 0, in one pass over the form's controls.
    void UnloadAbove0() {
        std::vector<Control*> gone;
        takeAbove0(gone);
        if (!gone.empty()) form_->remove(gone);
    }
    // The array forgets its elements above 0 and adds them to `gone`, which the caller hands to
    // Form::remove: several arrays unloaded in one pass over the form's controls.
    void takeAbove0(std::vector<Control*>& gone) {
        const auto above0 = place(1);
        for (auto it = above0; it != items_.end(); ++it) gone.push_back(it->second);
        items_.erase(above0, items_.end());
        dense_.resize(std::min<std::size_t>(dense_.size(), 1));
        denseChanged();
    }
    T* operator[](int index) const {
        // A negative index wraps far past the end: one comparison for both bounds, one read.
        if (std::size_t(index) < denseSize_) [[likely]]
            if (T* c = denseData_[std::size_t(index)]) [[likely]]
                return c;
        missing(index);
    }
    T* at(int index) const { return (*this)[index]; }
    bool exists(int index) const {
        if (index >= 0) return std::size_t(index) < dense_.size() && dense_[std::size_t(index)];
        const auto it = place(index);
        return it != items_.end() && it->first == index;
    }
    int UBound() const { return items_.empty() ? -1 : items_.back().first; }
    int LBound() const { return items_.empty() ? 0 : items_.front().first; }
    int Count() const { return int(items_.size()); }
    const QString& name() const { return name_; }
    // Where elements added from now on live (arrays declared before their container exists).
    void setContainer(Visual* container) { container_ = container; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // An unloaded element comes back to be loaded again (Form::remove hands it over).
    void keep(std::unique_ptr<Control> element) override {
        kept_.emplace_back(static_cast<T*>(element.release()));
    }
    // How many unloaded elements wait to be loaded again.
    int kept() const { return int(kept_.size()); }

  private:
    static constexpr bool kKeepsElements = std::is_same_v<T, Label> || std::is_same_v<T, Image>;
    Form* form_;
    QString name_;
    Visual* container_;
    std::vector<std::unique_ptr<T>> kept_;
    // The elements by index in order, for iteration and the bounds: a sorted list, since loads come
    // at its end (the next index up) and leave from it together; the elements 0 and up are also
    // found by their index directly, since handlers look them up thousands of times a game.
    std::vector<std::pair<int, T*>> items_;
    std::vector<T*> dense_;
    // Where dense_ lies and its length, kept beside it for the lookup: read as two members, where the
    // vector's length is a difference of two pointers and a shift at every lookup.
    T* const* denseData_ = nullptr;
    std::size_t denseSize_ = 0;
    void denseChanged() {
        denseData_ = dense_.data();
        denseSize_ = dense_.size();
    }

    // The first element whose index is not below `index`.
    auto place(int index) const {
        return std::lower_bound(items_.begin(), items_.end(), index,
                                [](const std::pair<int, T*>& e, int i) { return e.first < i; });
    }
    auto place(int index) {
        return std::lower_bound(items_.begin(), items_.end(), index,
                                [](const std::pair<int, T*>& e, int i) { return e.first < i; });
    }

    // Out of the way of the lookup above, which handlers make thousands of times a game.
    [[noreturn, gnu::cold, gnu::noinline]] void missing(int index) const {
        throw FormsError("no element " + std::to_string(index) + " in " + name_.toStdString());
    }
    void put(int index, T* c) {
        // Never an index already held (add and Load refuse those); mostly the next one up.
        if (items_.empty() || items_.back().first < index)
            items_.emplace_back(index, c);
        else
            items_.insert(place(index), {index, c});
        if (index < 0) return;
        // Mostly the next index up: appended, without resize's general fill.
        if (std::size_t(index) == dense_.size()) {
            dense_.push_back(c);
        } else {
            if (std::size_t(index) > dense_.size()) dense_.resize(std::size_t(index) + 1, nullptr);
            dense_[std::size_t(index)] = c;
        }
        denseChanged();
    }
    void drop(int index) {
        if (index < 0 || std::size_t(index) >= dense_.size()) return;
        dense_[std::size_t(index)] = nullptr;
        while (!dense_.empty() && !dense_.back()) dense_.pop_back();
        denseChanged();
    }
};

template <class T>
ControlArray<T>& Form::addArray(const QString& name, Visual* container) {
    auto holder = std::make_shared<ControlArray<T>>(this, name, container);
    arrays_.push_back(holder);
    return *holder;
}

// Design-time layout: puts a control at its place and size and sets its visibility.
template <class T>
T* place(T* c, double left, double top, double width, double height, bool visible = true) {
    c->Move(left, top, width, height);
    c->Visible = visible;
    return c;
}

}  // namespace qelvo
