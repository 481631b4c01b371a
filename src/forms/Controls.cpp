/*
 * Gives the form controls their behaviour. Every raise method runs its handler when one is set and
 * then reports the event as handled to the form's runtime. Value setters first normalise their
 * input. They mark the view changed only when what is shown differs, then raise the matching
 * event. Timers hold a scheduler entry only while enabled with a positive interval.
 */
#include "forms/Controls.h"

#include <algorithm>

#include "forms/Form.h"

namespace qelvo {

Control::Control(Form* form, Kind kind, QString name, int index)
    : form_(form), kind_(kind), name_(std::move(name)), index_(index) {}

namespace {
// A null form is skipped, so raising an event on a control without a form still runs its handler.
void handled(Form* f) {
    if (f) f->runtime().eventHandled();
}
}  // namespace

// Position 0 brings the control to the front; any other value sends it to the back.
void Visual::ZOrder(int position) { form_->bringToFront(this, position == 0); }

void Visual::SetFocus() {
    form_->focusRequest = this;
    ShownChanges::mark();
}

// This only records the drag source on the runtime.
void Visual::Drag() { form_->runtime().dragSource = this; }

void Visual::raiseClick() {
    if (onClick) onClick(index_);
    handled(form_);
}
void Visual::raiseDblClick() {
    if (onDblClick) onDblClick(index_);
    handled(form_);
}
void Visual::raiseChange() {
    if (onChange) onChange(index_);
    handled(form_);
}
void Visual::raiseMouseDown(int button, int shift, double x, double y) {
    if (onMouseDown) onMouseDown(index_, button, shift, x, y);
    handled(form_);
}
void Visual::raiseMouseUp(int button, int shift, double x, double y) {
    if (onMouseUp) onMouseUp(index_, button, shift, x, y);
    handled(form_);
}
void Visual::raiseMouseMove(int button, int shift, double x, double y) {
    if (onMouseMove) onMouseMove(index_, button, shift, x, y);
    handled(form_);
}
void Visual::raiseDragOver(Visual* source, double x, double y, int state) {
    if (onDragOver) onDragOver(index_, source, x, y, state);
    handled(form_);
}
void Visual::raiseDragDrop(Visual* source, double x, double y) {
    if (onDragDrop) onDragDrop(index_, source, x, y);
    handled(form_);
}

void Visual::raiseDragEnd() {
    if (onDragEnd) onDragEnd(index_);
    handled(form_);
}

void TextBox::setText(const QString& text) {
    // A positive MaxLength truncates: with MaxLength 3, "ABCDE" stores "ABC". Change is raised
    // even when the text is unchanged, but the view is marked only on a difference.
    const QString before = text_;
    text_ = MaxLength > 0 ? text.left(MaxLength) : text;
    if (text_ != before) ShownChanges::mark();
    raiseChange();
}

void CheckBox::setValue(int value) {
    // Out-of-range values are clamped, so 5 becomes 2; an equal value raises no Click.
    value = std::clamp(value, 0, 2);
    if (value == value_) return;
    value_ = value;
    ShownChanges::mark();
    raiseClick();
}

void OptionButton::setValue(bool value) {
    if (!value) {
        if (value_) ShownChanges::mark();
        value_ = false;
        return;
    }
    // Option buttons of one container form one group: choosing one clears the others.
    bool changed = !value_;
    for (Visual* v : form_->children(container_)) {
        if (v == this || v->kind() != Kind::OptionButton) continue;
        auto* other = static_cast<OptionButton*>(v);
        changed = changed || other->value_;
        other->value_ = false;
    }
    value_ = true;
    if (changed) ShownChanges::mark();
    raiseClick();
}

void ComboBox::setListIndex(int index) {
    // With 3 items, index 7 becomes -1.
    if (index < -1 || index >= List->size()) index = -1;
    if (index == listIndex_) return;
    listIndex_ = index;
    ShownChanges::mark();
    raiseClick();
}

void HScrollBar::setValue(int value) {
    // Min and Max may come in either order: with Min 10 and Max 0, 15 clamps to 10.
    const int lowest = Min, highest = Max;
    value = std::clamp(value, std::min(lowest, highest), std::max(lowest, highest));
    if (value == value_) return;
    value_ = value;
    ShownChanges::mark();
    raiseChange();
}

Timer::~Timer() { disarm(); }

void Timer::arm() {
    // Arming is skipped when the timer is already armed, disabled, has interval 0 or has no
    // scheduler, so a repeated call never adds a second entry.
    if (id_ || !enabled_ || interval_ <= 0 || !sched_) return;
    id_ = sched_->start(interval_, &Timer::tickOf, this);
}

void Timer::disarm() {
    if (id_ && sched_) sched_->stop(id_);
    id_ = 0;
}

void Timer::setInterval(int ms) {
    // Negative intervals become 0, which disarms and then leaves the timer unarmed.
    interval_ = std::max(ms, 0);
    disarm();
    arm();
}

void Timer::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (on)
        arm();
    else
        disarm();
}

void Timer::tickOf(void* timer) {
    Timer& t = *static_cast<Timer*>(timer);
    // A tick of a disabled timer, or one arriving while its handler runs, is dropped; the runtime
    // hears of the event only after the guard is cleared.
    if (!t.enabled_ || t.inTick_) return;
    t.inTick_ = true;
    if (t.onTimer) t.onTimer();
    t.inTick_ = false;
    if (t.form_) t.form_->runtime().eventHandled();
}

void Menu::raiseClick() {
    if (onClick) onClick(index_);
    if (form_) form_->runtime().eventHandled();
}

}  // namespace qelvo
