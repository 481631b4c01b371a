#pragma once
// The client area of a form's window: paints the form model and its windowless controls, keeps one
// child widget per windowed control (containers and input controls) in line with the model, and turns
// the user's input into the model's events.
//
// A sync compares each control's Look with the one last shown: a windowless control that changed
// repaints its old and its new pixels, a windowed one has its widget synced, and controls that changed
// places in the z-order repaint too; so an event that changed nothing paints nothing and touches no
// widget. A paint draws only the controls inside the area asked for; each container's list of children
// is kept until Form::structure() changes. The mouse goes to the form's Pointer, which raises the
// events; a drag shows as its icon for the cursor (or the dragged control's outline) and holds the
// mouse meanwhile. A form with KeyPreview sees keys before the focused widget; Visual::SetFocus is
// carried out at the next sync.
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <unordered_map>
#include <vector>

#include "forms/Form.h"
#include "view/Look.h"

class QHelpEvent;
class QKeyEvent;
class QMouseEvent;

namespace qelvo {

class FormView : public QWidget {
    Q_OBJECT
  public:
    explicit FormView(Form& form, QWidget* parent = nullptr);
    ~FormView() override;
    Form& form() const { return form_; }

    // Brings the child widgets in line with the model and schedules a repaint of just what changed
    // since the last sync: nothing at all when nothing did.
    void sync();
    // True when the next sync has work that no change of the model shows: a widget the user changed,
    // or a drag under way or still shown.
    bool needsSync() const { return userChanged_ || dragShown_ || form_.pointer.dragging(); }
    // The client area as it is drawn now, at a device pixel ratio.
    using QWidget::grab;
    QImage grab(qreal dpr);
    // The widget showing a windowed control; null for windowless or unknown controls.
    QWidget* widgetOf(const Control* c) const;
    // True while the control still belongs to the form: a handler may unload a control whose widget
    // lives on until the next sync.
    bool alive(const Control* c) const;
    // True once the view has been painted on screen.
    bool hasPainted() const { return hasPainted_; }
    // Whether a windowless control has pixels in an area being repainted (its container's pixels).
    bool needsPaint(const Visual& v, const QRegion& area) const;

    // Input arriving at this view or at one of its container widgets (positions in the receiver's
    // coordinates).
    void mouseInput(QMouseEvent* e, QWidget* receiver);
    bool toolTipAt(QHelpEvent* e, QWidget* receiver);
    // A key press that no child widget took.
    void keyInput(QKeyEvent* e);
    // A key press on its way to a child widget: a form with KeyPreview sees it first. True when the
    // form's handler consumed the key (set its code to 0).
    bool previewKey(QKeyEvent* e);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override { mouseInput(e, this); }
    void mouseReleaseEvent(QMouseEvent* e) override { mouseInput(e, this); }
    void mouseMoveEvent(QMouseEvent* e) override { mouseInput(e, this); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { mouseInput(e, this); }
    void keyPressEvent(QKeyEvent* e) override { keyInput(e); }
    bool event(QEvent* e) override;

  private:
    struct Entry {
        QPointer<QWidget> widget;
        Kind kind = Kind::Label;
        const Visual* container = nullptr;
        std::vector<QWidget*> stacking;  // a container's child widgets as last raised
        std::optional<Font> font;
        QStringList items;
        std::optional<view::Look> look;  // as last synced; none when the user has changed the widget
        unsigned pass = 0;
    };
    // A windowless control as last painted: its look and every pixel it covered.
    struct Painted {
        const Visual* container = nullptr;
        view::Look look;
        QRect rect;
        bool known = false;
        unsigned pass = 0;
    };
    // A container's children (null = the form) bottom first: its windowed ones, and its windowless
    // ones with their entries in painted_.
    struct Level {
        std::vector<Visual*> windowed;
        std::vector<const Visual*> painted;
        std::vector<Painted*> entries;
    };
    void syncSurface();
    void syncLevel(QWidget* host, const Visual* container, std::vector<QWidget*>& stacking,
                   bool restructured);
    void syncPainted(QWidget* surface, const Visual* container, const Level& level, bool restructured);
    void sweep();  // drops what was unloaded
    Level& levelOf(const Visual* container);
    QWidget* surfaceOf(const Visual* container) const;
    void touched(const Visual* v);
    QWidget* create(Visual* v, QWidget* host);
    void syncWidget(const Visual& v, Entry& e);
    template <class T>
    T* live(const Visual* v) const;

    // Brings the cursor, the mouse grab and the outline in line with the form's drag.
    void showDrag(QWidget* receiver);
    void cancelDrag();

    Form& form_;
    std::unordered_map<const Control*, Entry> widgets_;
    std::vector<QWidget*> stacking_;
    std::unordered_map<const Control*, Painted> painted_;
    // The windowless children of each container (null = the form) bottom first, as last painted.
    std::unordered_map<const Visual*, std::vector<const Visual*>> order_;
    unsigned pass_ = 0;  // one per sync
    bool userChanged_ = false;
    bool hasPainted_ = false;
    // Each container's children, kept while the form's structure stays the same.
    std::unordered_map<const Visual*, Level> levels_;
    std::optional<unsigned> structure_;
    // The form's own surface as last painted.
    bool surfaceKnown_ = false;
    Color back_;
    Picture picture_, lastPainting_;
    size_t paintings_ = 0;

    // The drag as shown: the cursor set for its icon, the widget holding the mouse, the outline.
    bool dragShown_ = false;
    Picture dragIcon_;
    QPointer<QWidget> grabber_;
    QPointer<QWidget> outline_;
    const QKeyEvent* previewed_ = nullptr;
};

// The widget of a PictureBox or a Frame: paints its own surface and windowless children (clipped to
// it), hosts its windowed children, and hands its mouse input to the form's view.
class ContainerWidget : public QWidget {
    Q_OBJECT
  public:
    ContainerWidget(FormView& view, Visual* control, QWidget* parent);
    Visual* control() const { return control_; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override { view_.mouseInput(e, this); }
    void mouseReleaseEvent(QMouseEvent* e) override { view_.mouseInput(e, this); }
    void mouseMoveEvent(QMouseEvent* e) override { view_.mouseInput(e, this); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { view_.mouseInput(e, this); }
    bool event(QEvent* e) override;

  private:
    FormView& view_;
    Visual* control_;
};

}  // namespace qelvo
