/*
 * Turns one form's raw pointer input into control and form events. A press records the control it
 * hit (null means the form), and while that press is followed, moves and the release go to that
 * control in its own client coordinates. After each press or move, beginDragIfAny checks whether a
 * handler set the runtime's dragSource and switches into drag mode. From then on every entry point
 * asks dragging(), which ends the drag if the runtime dropped it or the source was unloaded. Each
 * held control is checked with alive() before an event is raised, since any handler may unload
 * controls.
 */
#include "forms/Pointer.h"

#include "forms/Form.h"

namespace qelvo {

Pointer::Pointer(Form& form) : form_(form) {}

bool Pointer::inside(double x, double y) const {
    // Right and bottom edges are excluded: with ScaleWidth 100, x = 99.9 is inside and x = 100 is
    // not.
    return x >= 0 && y >= 0 && x < form_.ScaleWidth && y < form_.ScaleHeight;
}

bool Pointer::alive(const Visual* v) const { return v && form_.contains(v); }

bool Pointer::holds(const Control* c) const { return c && (c == pressed_ || c == source_ || c == over_); }

void Pointer::press(int button, int shift, double x, double y) {
    // A press during a drag is ignored; the drag ends only at the release.
    if (dragging()) return;
    double lx = x, ly = y;
    Visual* hit = inside(x, y) ? form_.hitTest(x, y, &lx, &ly) : nullptr;
    pressing_ = true;
    pressed_ = hit;
    afterDoubleClick_ = false;
    if (hit)
        hit->raiseMouseDown(button, shift, lx, ly);
    else
        form_.raiseMouseDown(button, shift, x, y);
    // Checked after the MouseDown handler, because that handler is where a drag can begin.
    beginDragIfAny(x, y);
}

bool Pointer::takesMouse(const Visual* v) const {
    if (!alive(v)) return false;
    // Walks up the containers: a control inside a hidden or disabled container does not take the
    // mouse.
    for (; v; v = v->container())
        if (!v->Visible || !v->Enabled) return false;
    return true;
}

void Pointer::doubleClick(double x, double y) {
    if (dragging()) return;
    // The window system pairs the two presses only when the pointer stayed put, so the second one
    // is aimed where the first was, even if that click moved the control (a card it raised) away.
    Visual* hit = takesMouse(pressed_) ? pressed_ : inside(x, y) ? form_.hitTest(x, y) : nullptr;
    pressing_ = true;
    pressed_ = hit;
    afterDoubleClick_ = true;
    if (hit) hit->raiseDblClick();
}

void Pointer::release(int button, int shift, double x, double y) {
    if (dragging()) {
        Visual* source = forgetDrag();
        // Dropped outside the window, nobody takes it.
        if (inside(x, y)) {
            double lx = x, ly = y;
            if (Visual* hit = form_.hitTest(x, y, &lx, &ly))
                hit->raiseDragDrop(source, lx, ly);
            else
                form_.raiseDragDrop(source, x, y);
        }
        if (alive(source)) source->raiseDragEnd();
        return;
    }
    // A release with no followed press (its press began a drag, or there was none) raises nothing.
    if (!pressing_) return;
    pressing_ = false;
    Visual* target = pressed_;
    // A pressed control unloaded since the press gets nothing, and the form does not get the
    // release instead.
    if (target && !alive(target)) return;
    // For example, a press on A and a release over B give A its MouseUp but no Click.
    const bool click = !afterDoubleClick_ && (button & (kLeftButton | kRightButton)) && inside(x, y) &&
                       form_.hitTest(x, y) == target;
    afterDoubleClick_ = false;
    if (target) {
        double ox, oy;
        form_.clientOrigin(target, ox, oy);
        target->raiseMouseUp(button, shift, x - ox, y - oy);
        // The MouseUp handler may have unloaded the target.
        if (click && alive(target)) target->raiseClick();
    } else {
        form_.raiseMouseUp(button, shift, x, y);
        if (click) form_.raiseClick(button, shift, x, y);
    }
}

void Pointer::move(int buttons, int shift, double x, double y) {
    if (dragging()) {
        at_ = QPointF(x, y);
        const bool in = inside(x, y);
        Visual* hit = in ? form_.hitTest(x, y) : nullptr;
        if (overKnown_ && in && hit == over_) return dragEvent(hit, x, y, kDragOver);
        // overKnown_ is false while outside the window, so leaving sends a single leave and no
        // second.
        if (overKnown_) dragEvent(over_, x, y, kDragLeave);
        if (!dragging()) return;  // the leave handler ended it
        over_ = hit;
        overKnown_ = in;
        if (in) dragEvent(hit, x, y, kDragEnter);
        return;
    }
    // With all buttons up, the capture path is skipped and the move goes to whatever is under the
    // pointer.
    if (pressing_ && buttons) {
        // The pressed control keeps the mouse, wherever the pointer goes.
        Visual* target = pressed_;
        if (target && !alive(target)) return;
        if (target) {
            double ox, oy;
            form_.clientOrigin(target, ox, oy);
            target->raiseMouseMove(buttons, shift, x - ox, y - oy);
        } else {
            form_.raiseMouseMove(buttons, shift, x, y);
        }
    } else if (inside(x, y)) {
        double lx = x, ly = y;
        if (Visual* hit = form_.hitTest(x, y, &lx, &ly))
            hit->raiseMouseMove(buttons, shift, lx, ly);
        else
            form_.raiseMouseMove(buttons, shift, x, y);
    }
    beginDragIfAny(x, y);
}

void Pointer::beginDragIfAny(double x, double y) {
    Visual* source = form_.runtime().dragSource;
    if (source_ || !alive(source)) return;
    source_ = source;
    pressing_ = false;  // the press that began a drag makes no MouseUp and no Click
    double ox, oy;
    form_.clientOrigin(source, ox, oy);
    // A press at (500,300) on a control whose origin is (400,200) gives a grip of (100,100); at
    // (900,700) the outline sits at (800,600).
    grip_ = QPointF(x - ox, y - oy);
    over_ = nullptr;
    overKnown_ = false;
    // The first drag-over comes at once, at the press point.
    move(0, 0, x, y);
}

void Pointer::dragEvent(Visual* target, double x, double y, int state) {
    if (!dragging()) return;
    if (!target) return form_.raiseDragOver(source_, x, y, state);
    if (!alive(target)) return;
    double ox, oy;
    form_.clientOrigin(target, ox, oy);
    target->raiseDragOver(source_, x - ox, y - oy, state);
}

bool Pointer::dragging() {
    // The source may have been unloaded, or the drag cancelled through the runtime.
    if (source_ && (form_.runtime().dragSource != source_ || !alive(source_))) endDrag();
    return source_ != nullptr;
}

void Pointer::cancelDrag() { endDrag(); }

Visual* Pointer::forgetDrag() {
    Visual* source = source_;
    // The runtime's source is cleared only while it still names this drag.
    if (source && form_.runtime().dragSource == source) form_.runtime().dragSource = nullptr;
    source_ = nullptr;
    over_ = nullptr;
    overKnown_ = false;
    return source;
}

void Pointer::endDrag() {
    Visual* source = forgetDrag();
    if (alive(source)) source->raiseDragEnd();
}

Picture Pointer::dragIcon() { return dragging() ? source_->DragIcon : Picture(); }

QRectF Pointer::dragOutline() {
    if (!dragging() || source_->DragIcon) return QRectF();
    return QRectF(at_ - grip_, QSizeF(source_->Width, source_->Height));
}

}  // namespace qelvo
