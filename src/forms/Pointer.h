#pragma once
// The pointer over one form: turns presses, moves and releases into the form's mouse, click, drag-over
// and drop events, the way the classic forms platform delivered them.
//
// The control that takes a press keeps the mouse until the release: it gets the moves and the release,
// and a Click when the release is over it. A press handler may begin a drag of its control
// (Visual::Drag); from then on the control under the pointer receives DragOver (entering at once at
// the press point, then moving over, leaving), the control under the release receives DragDrop, and
// no MouseMove, MouseUp or Click reaches anything; last the source hears DragEnd. A drag also ends,
// without a drop, when the window loses the focus, hides or a modal window opens (cancelDrag).
#include <QPointF>
#include <QRectF>

#include "forms/Picture.h"

namespace qelvo {

class Control;
class Form;
class Visual;

class Pointer {
  public:
    explicit Pointer(Form& form);

    // Positions are in the form's client area, twips; a point outside it is over nothing.
    void press(int button, int shift, double x, double y);
    // The second press of a double click: only a DblClick, and no Click at its release. It goes to the
    // control that took the first press while that one still takes the mouse.
    void doubleClick(double x, double y);
    void move(int buttons, int shift, double x, double y);
    void release(int button, int shift, double x, double y);
    // Ends the drag without a drop.
    void cancelDrag();

    // True while one of this form's controls is being dragged.
    bool dragging();
    // True when the pointer refers to the control: the one pressed, the drag's source or the one the
    // drag is over.
    bool holds(const Control* c) const;
    // What the pointer shows during a drag: the dragged control's drag icon, or, when it has none, the
    // outline of the control following the pointer (in client twips).
    Picture dragIcon();
    QRectF dragOutline();

  private:
    bool inside(double x, double y) const;
    bool alive(const Visual* v) const;
    bool takesMouse(const Visual* v) const;  // loaded, visible and enabled, with its containers
    void beginDragIfAny(double x, double y);
    void dragEvent(Visual* target, double x, double y, int state);
    // Forgets the drag and returns its source.
    Visual* forgetDrag();
    // Forgets the drag and tells its source.
    void endDrag();

    Form& form_;
    // The press being followed: the control that took it (null = the form) until the release.
    bool pressing_ = false;
    Visual* pressed_ = nullptr;
    bool afterDoubleClick_ = false;
    // The drag: its source, the control the pointer was last over (null = the form; unknown while
    // outside), the pointer and where it holds the source.
    Visual* source_ = nullptr;
    Visual* over_ = nullptr;
    bool overKnown_ = false;
    QPointF at_, grip_;
};

}  // namespace qelvo
