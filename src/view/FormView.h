#pragma once
// The client area of a form's window: paints the form model and its windowless controls, keeps one
// child widget per windowed control (containers and input controls) in line with the model, and turns
// the user's input into the model's events.
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "forms/Form.h"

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

    // Brings the child widgets in line with the model and schedules a repaint.
    void sync();
    // The client area as it is drawn now, at a device pixel ratio.
    using QWidget::grab;
    QImage grab(qreal dpr);
    // The widget showing a windowed control; null for windowless or unknown controls.
    QWidget* widgetOf(const Control* c) const;
    // True while the control still belongs to the form: a handler may unload a control whose widget
    // lives on until the next sync.
    bool alive(const Control* c) const;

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
    };
    void syncLevel(QWidget* host, const Visual* container, std::vector<QWidget*>& stacking,
                   std::unordered_set<const Control*>& seen);
    QWidget* create(Visual* v, QWidget* host);
    void syncWidget(const Visual& v, Entry& e);
    template <class T>
    T* live(const Visual* v) const;
    bool onClient(double x, double y) const;  // twips

    void press(int button, int shift, double x, double y, QWidget* receiver);
    void release(int button, int shift, double x, double y);
    void move(int buttons, int shift, double x, double y, QWidget* receiver);
    void doubleClick(double x, double y);
    void beginDragIfAny(QWidget* receiver);
    void dragEvent(Visual* target, double x, double y, int state);
    void dragOver(double x, double y);
    void drop(double x, double y);
    void endDrag();

    Form& form_;
    std::unordered_map<const Control*, Entry> widgets_;
    std::vector<QWidget*> stacking_;

    // The press being followed: the control that took it (null = the form) until the release.
    bool pressing_ = false;
    Visual* pressed_ = nullptr;
    bool afterDoubleClick_ = false;  // the release that ends a double click makes no Click
    // A drag: where the pointer was last (null = the form), and the drag icon shown.
    bool dragging_ = false, overKnown_ = false;
    Visual* over_ = nullptr;
    Picture dragIcon_;
    QPointer<QWidget> grabber_;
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
