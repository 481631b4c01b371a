/*
 * Keeps a QWidget client area in line with a Form model and turns the user's input into the
 * model's events. sync() walks each container's cached children level by level: it creates or
 * replaces one child widget per windowed control, resyncs a widget only when its control's look
 * changed, and invalidates just the old and new pixels of windowless controls that changed or
 * moved in the z-order. After a restructure, sweep() drops every entry that the pass did not
 * stamp. Paint events draw the form's surface, its paintings and the windowless controls that meet
 * the repaint area. Mouse input goes to the form's Pointer in form units, after which showDrag()
 * matches the override cursor, the mouse grab and the outline widget to the drag state; widget
 * signals write user changes back through live(), which refuses unloaded controls.
 */
#include "view/FormView.h"

#include <qdrawutil.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolTip>
#include <QUrl>
#include <functional>
#include <optional>

#include "assets/Assets.h"
#include "view/Drawing.h"

namespace qelvo {

namespace {

// Qt's button flags become the model's masks, one bit per button: Left|Right gives
// kLeftButton|kRightButton, and any other button adds nothing.
int buttonMask(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? kLeftButton : 0) | (b & Qt::RightButton ? kRightButton : 0) |
           (b & Qt::MiddleButton ? kMiddleButton : 0);
}

// Only Shift, Ctrl and Alt are passed on; other modifiers such as Meta are dropped.
int shiftMask(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? kShiftMask : 0) | (m & Qt::ControlModifier ? kCtrlMask : 0) |
           (m & Qt::AltModifier ? kAltMask : 0);
}

// The classic virtual key codes the game's handlers compare against; 0 for keys they never see.
int keyCode(int key) {
    // Qt's codes for letters and digits equal their upper-case ASCII codes, so they pass through
    // unchanged.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
    // F1 to F12 map onto 112 to 123, so F5 gives 112 + 4 = 116; keys past F12 fall through to the
    // switch and give 0.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return 112 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
            return 9;
        case Qt::Key_Return:
        // Return and keypad Enter share 13, so either one presses the Default button in keyInput.
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return 46;
        default:
            // 0 tells previewKey and keyInput that the key is not the form's.
            return 0;
    }
}

// The shown and enabled command button that Enter (Default) or Esc (Cancel) presses.
CommandButton* dialogButton(const Form& form, const Visual* container, bool isDefault) {
    // The search is depth first in the form's child order, so the first match wins, and a
    // container's children are searched before its later siblings.
    for (Visual* v : form.children(container)) {
        // A hidden or disabled container is skipped together with everything inside it, because
        // this check comes before the recursion.
        if (!v->Visible || !v->Enabled) continue;
        if (v->kind() == Kind::CommandButton) {
            auto* b = static_cast<CommandButton*>(v);
            if (isDefault ? bool(b->Default) : b->Cancel) return b;
        } else if (v->isContainer()) {
            if (CommandButton* b = dialogButton(form, v, isDefault)) return b;
        }
    }
    // Null when no button matches; keyInput then does nothing more.
    return nullptr;
}

QCursor dragCursor(const Picture& icon) {
    // Without a drag icon the cursor is a plain arrow; an icon named cursor/nodrop uses the asset
    // cursor, and any other icon becomes a pixmap at the application's device pixel ratio.
    if (!icon) return QCursor(Qt::ArrowCursor);
    if (icon->name == QStringLiteral("cursor/nodrop")) return assets::noDropCursor();
    return QCursor(view::picturePixmap(icon, qGuiApp->devicePixelRatio()));
}

void setPointer(QWidget* w, int pointer) {
    // Remembered on the widget so moving the mouse does not set the same cursor over and over.
    static const char* const kProperty = "qelvoPointer";
    // A widget without the property reads as 0, so pointer 0 on a fresh widget is skipped, which
    // leaves the inherited cursor that unsetCursor would give anyway.
    if (w->property(kProperty).toInt() == pointer) return;
    w->setProperty(kProperty, pointer);
    // Only pointer value 99 sets a cursor of its own; every other value falls back to the
    // inherited one.
    if (pointer == 99)
        w->setCursor(assets::handCursor());
    else
        w->unsetCursor();
}

void setColors(QWidget* w, Color fore, Color back) {
    QPalette pal = w->palette();
    // Skipping unchanged colours avoids a palette change, and with it a repaint, on every sync.
    if (pal.color(QPalette::WindowText) == view::qcolor(fore) &&
        pal.color(QPalette::Window) == view::qcolor(back))
        return;
    pal.setColor(QPalette::WindowText, view::qcolor(fore));
    pal.setColor(QPalette::Window, view::qcolor(back));
    w->setPalette(pal);
    // Without auto fill the Window colour would not be painted behind the button.
    w->setAutoFillBackground(true);
}

// A text box that also takes files dropped from the desktop.
class TextWidget : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;
    // Set by syncWidget from the model's AcceptsFileDrops each time the control's look is synced.
    bool acceptFiles = false;
    // Set by create(); it receives only local file paths.
    std::function<void(const QStringList&)> filesDropped;

  protected:
    void dragEnterEvent(QDragEnterEvent* e) override {
        if (takes(e))
            e->acceptProposedAction();
        else
            QLineEdit::dragEnterEvent(e);
    }
    void dragMoveEvent(QDragMoveEvent* e) override {
        if (takes(e))
            e->acceptProposedAction();
        else
            QLineEdit::dragMoveEvent(e);
    }
    void dropEvent(QDropEvent* e) override {
        // Drops that are not file URLs, such as plain text, keep QLineEdit's own handling.
        if (!takes(e)) return QLineEdit::dropEvent(e);
        QStringList files;
        // Non-local URLs are left out, so the callback can run with an empty list.
        for (const QUrl& url : e->mimeData()->urls())
            if (url.isLocalFile()) files << url.toLocalFile();
        e->acceptProposedAction();
        if (filesDropped) filesDropped(files);
    }

  private:
    bool takes(const QDropEvent* e) const { return acceptFiles && e->mimeData()->hasUrls(); }
};

// A check box or option button whose state only the model changes: a click just tells the model.
template <class Button>
class ModelButton : public Button {
  public:
    using Button::Button;

  protected:
    // QAbstractButton calls this on a click before it emits clicked; doing nothing leaves the
    // check state alone until syncWidget copies it from the model.
    void nextCheckState() override {}
};

}  // namespace

FormView::FormView(Form& form, QWidget* parent) : QWidget(parent), form_(form) {
    // Tracking delivers moves with no button held, which the per-control cursor in mouseInput and
    // the Pointer's move need.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);  // the back colour covers everything
}

FormView::~FormView() {
    // A drag still shown has pushed an override cursor; popping it here keeps the application's
    // override stack balanced.
    if (dragShown_) QGuiApplication::restoreOverrideCursor();
}

QImage FormView::grab(qreal dpr) {
    // The image is sized in device pixels and cleared to transparent before the widget and its
    // children render into it.
    QImage img(size() * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    render(&img);
    return img;
}

QWidget* FormView::widgetOf(const Control* c) const {
    const auto it = widgets_.find(c);
    // The QPointer reads null once Qt has deleted the widget, so a deleted widget counts as
    // unknown.
    return it == widgets_.end() ? nullptr : it->second.widget.data();
}

bool FormView::alive(const Control* c) const { return c && form_.contains(c); }

template <class T>
T* FormView::live(const Visual* v) const {
    // Null for an unloaded control or one of another type, so the signal handlers in create()
    // silently do nothing after an unload.
    return alive(v) ? dynamic_cast<T*>(const_cast<Visual*>(v)) : nullptr;
}

// ---- widgets of the windowed controls

void FormView::sync() {
    // Controls come and go, or change places, far less often than events arrive: the lists of each
    // container's children are kept until they do.
    const bool restructured = structure_ != form_.structure();
    // A new structure number drops the cached children lists; painted_ and widgets_ survive, so
    // known looks still spare unchanged controls a repaint.
    if (restructured) {
        structure_ = form_.structure();
        levels_.clear();
    }
    // Every entry visited in this pass gets this stamp; sweep() removes those without it.
    ++pass_;
    // The widgets the user changed are brought back in line by this sync.
    userChanged_ = false;
    syncSurface();
    syncLevel(this, nullptr, stacking_, restructured);
    // Only a restructure can change which controls are visited, since the levels are cached until
    // then, so only then can entries go stale.
    if (restructured) sweep();
    if (Visual* target = form_.focusRequest) {
        // The request is consumed even when the target has no widget; a windowless target gets no
        // focus.
        form_.focusRequest = nullptr;
        if (QWidget* w = widgetOf(target)) w->setFocus(Qt::OtherFocusReason);
    }
    // A drag may have ended without the pointer: a modal window, or a handler unloading its source.
    showDrag(nullptr);
}

void FormView::sweep() {
    for (auto it = widgets_.begin(); it != widgets_.end();) {
        if (it->second.pass == pass_) {
            ++it;
            continue;
        }
        // Later, not now: the control may have been unloaded by its own widget's signal.
        if (QWidget* w = it->second.widget) w->hide(), w->deleteLater();
        // erase returns the next element, so the loop neither skips nor revisits one.
        it = widgets_.erase(it);
    }
    // Windowless controls gone since the last pass take their pixels with them.
    for (auto it = painted_.begin(); it != painted_.end();) {
        if (it->second.pass == pass_) {
            ++it;
            continue;
        }
        // widgets_ is swept first, so a container unloaded in the same pass has no widget left and
        // its children's pixels go with it.
        if (QWidget* s = surfaceOf(it->second.container); s && !it->second.rect.isEmpty())
            s->update(it->second.rect);
        it = painted_.erase(it);
    }
    for (auto it = order_.begin(); it != order_.end();)
        it = it->first && !widgets_.count(it->first) ? order_.erase(it) : std::next(it);
}

void FormView::syncSurface() {
    const Picture last = form_.paintings.empty() ? Picture() : form_.paintings.back().picture;
    // The surface counts as changed when the back colour, the picture, the number of paintings or
    // the last painting differ from what was recorded.
    if (surfaceKnown_ && back_ == form_.BackColor && samePicture(picture_, form_.Picture) &&
        paintings_ == form_.paintings.size() && samePicture(lastPainting_, last))
        return;
    const bool first = !surfaceKnown_;
    surfaceKnown_ = true;
    back_ = form_.BackColor;
    picture_ = form_.Picture;
    paintings_ = form_.paintings.size();
    lastPainting_ = last;
    // The first call only records: the first paint event draws everything. Later, the whole view
    // is updated because the surface lies under every control.
    if (!first) update();
}

QWidget* FormView::surfaceOf(const Visual* container) const {
    // A null container means the form, whose surface is this view.
    return container ? widgetOf(container) : const_cast<FormView*>(this);
}

void FormView::touched(const Visual* v) {
    // Clearing the look makes the next sync resync the widget even when the model's look is
    // unchanged, so a user edit that the model refused or altered is shown as the model has it.
    if (auto it = widgets_.find(v); it != widgets_.end()) it->second.look.reset();
    userChanged_ = true;
}

bool FormView::needsPaint(const Visual& v, const QRegion& area) const {
    const auto it = painted_.find(&v);
    // Not seen by a sync yet: paint it rather than guess.
    return it == painted_.end() || !it->second.known || area.intersects(it->second.rect);
}

FormView::Level& FormView::levelOf(const Visual* container) {
    auto it = levels_.find(container);
    if (it != levels_.end()) return it->second;
    Level& level = levels_[container];
    // Windowed and windowless children are split once per structure, each list keeping the form's
    // bottom-first order.
    for (Visual* v : form_.children(container)) {
        if (view::isWindowed(*v)) {
            level.windowed.push_back(v);
            continue;
        }
        level.painted.push_back(v);
        level.entries.push_back(&painted_[v]);  // entries stay put while the map grows
    }
    return level;
}

void FormView::syncLevel(QWidget* host, const Visual* container, std::vector<QWidget*>& stacking,
                         bool restructured) {
    Level& level = levelOf(container);
    std::vector<QWidget*> order;
    for (Visual* v : level.windowed) {
        Entry& e = widgets_[v];  // stays valid while the map grows
        e.pass = pass_;
        // A widget is recreated when there is none yet, when Qt deleted it, when the control's
        // kind changed, or when the control moved to another container or host.
        if (!e.widget || e.kind != v->kind() || e.container != container ||
            e.widget->parentWidget() != host) {
            // Deletion waits for the event loop, since a signal of this very widget may still be
            // running.
            if (e.widget) e.widget->hide(), e.widget->deleteLater();
            e = Entry();
            e.pass = pass_;
            e.widget = create(v, host);
            e.kind = v->kind();
            e.container = container;
            // Children created after their parent is shown stay hidden until shown explicitly, so
            // visibility is set from the model at once.
            e.widget->setVisible(v->Visible);
        }
        // A widget is touched only when its control's look changed (or the user changed the widget).
        if (!e.look || !view::shows(*e.look, *v)) {
            view::Look look = view::lookOf(*v);
            // The stored look is still the old one here, which is what the sameFace check below
            // compares against.
            syncWidget(*v, e);
            // A container paints its own surface: its widget repaints only when that changed.
            if (v->isContainer() && e.look && !view::sameFace(*e.look, look)) e.widget->update();
            e.look = std::move(look);
        }
        // Every windowed child joins the order, changed or not, so the stacking comparison below
        // sees the full list.
        order.push_back(e.widget);
        // A container's children live in its own widget and keep their own stacking list in its
        // entry.
        if (v->isContainer()) syncLevel(e.widget, v, e.stacking, restructured);
    }
    syncPainted(host, container, level, restructured);
    // Windowed controls lie above the painted ones, later ones above earlier ones.
    if (order != stacking) {
        // Raising in order leaves the last control on top; it is skipped when the order is
        // unchanged, because a raise repaints.
        for (QWidget* w : order) w->raise();
        stacking = order;
    }
}

void FormView::syncPainted(QWidget* surface, const Visual* container, const Level& level, bool restructured) {
    for (std::size_t i = 0; i < level.painted.size(); ++i) {
        const Visual* v = level.painted[i];
        Painted& p = *level.entries[i];
        p.pass = pass_;
        // Hidden before and hidden now: whatever else changed shows nowhere.
        if (p.known && !v->Visible && !p.look.visible) continue;
        if (p.known && view::shows(p.look, *v)) continue;
        // Its old pixels and its new ones.
        if (!p.rect.isEmpty()) surface->update(p.rect);
        p.container = container;
        p.look = view::lookOf(*v);
        // The rect is in the pixels of the container's surface.
        p.rect = view::paintedRect(*v);
        p.known = true;
        if (!p.rect.isEmpty()) surface->update(p.rect);
    }
    // The order of painted children is cached with the levels, so it can change only on a
    // restructure.
    if (!restructured) return;
    // A change of z-order repaints the controls that changed places: where two controls swapped,
    // the pixels that change lie within both.
    std::vector<const Visual*>& before = order_[container];
    if (before == level.painted) return;
    const std::vector<bool> kept = view::keptOrder(before, level.painted);
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (!kept[i] && !level.entries[i]->rect.isEmpty()) surface->update(level.entries[i]->rect);
    before = level.painted;
}

QWidget* FormView::create(Visual* v, QWidget* host) {
    switch (v->kind()) {
        case Kind::PictureBox:
        case Kind::Frame:
            // Frames and picture boxes paint their own surfaces and host their windowed children.
            return new ContainerWidget(*this, v, host);
        case Kind::TextBox: {
            auto* w = new TextWidget(host);
            // textEdited fires only on user edits, not on setText, so the model's own text does
            // not loop back.
            connect(w, &QLineEdit::textEdited, this, [this, v](const QString& text) {
                touched(v);
                if (auto* t = live<TextBox>(v)) t->setText(text);
            });
            w->filesDropped = [this, v](const QStringList& files) {
                auto* t = live<TextBox>(v);
                if (!t || !t->onFilesDropped) return;
                t->onFilesDropped(t->index(), files);
                // The runtime is told once the drop handler has run.
                form_.runtime().eventHandled();
            };
            return w;
        }
        case Kind::CommandButton: {
            auto* w = new QPushButton(host);
            w->setAutoDefault(false);  // Enter goes to the form, which presses the Default button
            connect(w, &QPushButton::clicked, this, [this, v] {
                // A push button holds no model state, so the click does not mark the widget as
                // changed.
                if (auto* b = live<CommandButton>(v)) b->raiseClick();
            });
            return w;
        }
        case Kind::CheckBox: {
            auto* w = new ModelButton<QCheckBox>(host);
            w->setTristate(true);  // greyed (2) shows as partially checked; the user only toggles 0 and 1
            connect(w, &QCheckBox::clicked, this, [this, v] {
                touched(v);
                // A click from greyed also gives checked: Value 2 is not 1, so it becomes 1.
                if (auto* c = live<CheckBox>(v)) c->setValue(c->Value() == 1 ? 0 : 1);
            });
            return w;
        }
        case Kind::OptionButton: {
            auto* w = new ModelButton<QRadioButton>(host);
            w->setAutoExclusive(false);  // the model clears the other options of the container
            connect(w, &QRadioButton::clicked, this, [this, v] {
                touched(v);
                // A click always sets true, even on an option that is already selected.
                if (auto* o = live<OptionButton>(v)) o->setValue(true);
            });
            return w;
        }
        case Kind::ComboBox: {
            auto* w = new QComboBox(host);
            // activated fires only for the user's choice, not for setCurrentIndex.
            connect(w, &QComboBox::activated, this, [this, v](int index) {
                touched(v);
                if (auto* c = live<ComboBox>(v)) c->setListIndex(index);
            });
            return w;
        }
        case Kind::HScrollBar: {
            auto* w = new QScrollBar(Qt::Horizontal, host);
            // syncWidget blocks signals, so only the user's scrolling reaches the model here.
            connect(w, &QScrollBar::valueChanged, this, [this, v](int value) {
                touched(v);
                if (auto* s = live<HScrollBar>(v)) s->setValue(value);
            });
            return w;
        }
        default:
            // Other kinds get a plain widget that syncWidget only positions, shows and enables.
            return new QWidget(host);
    }
}

void FormView::syncWidget(const Visual& v, Entry& e) {
    QWidget* w = e.widget;
    const QSignalBlocker block(w);  // what the model says is not the user's input
    const QRect g = view::pixelRect(v);
    if (w->geometry() != g) w->setGeometry(g);
    // isHidden() equal to Visible means the two disagree.
    if (w->isHidden() == v.Visible) w->setVisible(v.Visible);
    // The attribute is the widget's own flag, whereas isEnabled() would also report a disabled
    // parent.
    if (w->testAttribute(Qt::WA_Disabled) == v.Enabled) w->setEnabled(v.Enabled);
    if (w->toolTip() != v.ToolTipText) w->setToolTip(v.ToolTipText);
    // A container's cursor follows the control under the pointer (see move()).
    if (!v.isContainer()) setPointer(w, v.MousePointer);

    const Font* font = nullptr;
    switch (v.kind()) {
        case Kind::TextBox: {
            const auto& t = static_cast<const TextBox&>(v);
            auto* le = static_cast<TextWidget*>(w);
            if (le->text() != t.Text()) le->setText(t.Text());
            // A MaxLength of 0 or less gives 32767, QLineEdit's default length.
            const int maxLength = t.MaxLength > 0 ? int(t.MaxLength) : 32767;
            if (le->maxLength() != maxLength) le->setMaxLength(maxLength);
            if (le->isReadOnly() != t.Locked) le->setReadOnly(t.Locked);
            le->acceptFiles = t.AcceptsFileDrops;
            font = &t.font.value();
            break;
        }
        case Kind::CommandButton: {
            const auto& c = static_cast<const CommandButton&>(v);
            auto* b = static_cast<QPushButton*>(w);
            if (b->text() != c.Caption) b->setText(c.Caption);
            // The default look only; the Enter key itself is handled by keyInput.
            if (b->isDefault() != c.Default) b->setDefault(c.Default);
            font = &c.font.value();
            break;
        }
        case Kind::CheckBox: {
            const auto& c = static_cast<const CheckBox&>(v);
            auto* b = static_cast<QCheckBox*>(w);
            if (b->text() != c.Caption) b->setText(c.Caption);
            // 1 shows checked, 2 partially checked, and any other value unchecked.
            const auto state = c.Value() == 1   ? Qt::Checked
                               : c.Value() == 2 ? Qt::PartiallyChecked
                                                : Qt::Unchecked;
            if (b->checkState() != state) b->setCheckState(state);
            setColors(w, c.ForeColor, c.BackColor);
            font = &c.font.value();
            break;
        }
        case Kind::OptionButton: {
            const auto& o = static_cast<const OptionButton&>(v);
            auto* b = static_cast<QRadioButton*>(w);
            if (b->text() != o.Caption) b->setText(o.Caption);
            if (b->isChecked() != o.Value()) b->setChecked(o.Value());
            setColors(w, o.ForeColor, o.BackColor);
            font = &o.font.value();
            break;
        }
        case Kind::ComboBox: {
            const auto& c = static_cast<const ComboBox&>(v);
            auto* cb = static_cast<QComboBox*>(w);
            // The list is rebuilt only when it changed; clearing resets the current index, which
            // the next line then sets from the model.
            if (e.items != c.List) {
                cb->clear();
                cb->addItems(c.List);
                e.items = c.List;
            }
            if (cb->currentIndex() != c.ListIndex()) cb->setCurrentIndex(c.ListIndex());
            font = &c.font.value();
            break;
        }
        case Kind::HScrollBar: {
            const auto& s = static_cast<const HScrollBar&>(v);
            auto* sb = static_cast<QScrollBar*>(w);
            // A reversed range is swapped for the widget: Min 10 and Max 0 give 0 to 10.
            sb->setRange(std::min(s.Min, s.Max), std::max(s.Min, s.Max));
            sb->setSingleStep(s.SmallChange);
            sb->setPageStep(s.LargeChange);
            if (sb->value() != s.Value()) sb->setValue(s.Value());
            break;
        }
        default:
            break;
    }
    // e.font starts empty, so the first sync always sets a font; scroll bars and plain widgets set
    // none.
    if (font && e.font != *font) {
        e.font = *font;
        w->setFont(view::qtFont(*font));
    }
}

// ---- painting

void FormView::paintEvent(QPaintEvent* e) {
    // The painter is clipped to the area asked for; what lies wholly outside it is not drawn at all.
    const QRegion& area = e->region();
    hasPainted_ = true;
    QPainter p(this);
    // The view is opaque, so the whole surface is drawn under the paintings and controls.
    view::paintSurface(p, QRectF(rect()), form_.BackColor, form_.Picture);
    for (const Form::Painting& painted : form_.paintings) {
        const QRectF r(view::pixels(painted.left), view::pixels(painted.top), view::pixels(painted.width),
                       view::pixels(painted.height));
        // Paintings whose pixels lie outside the repaint area are skipped.
        if (area.intersects(r.toAlignedRect())) view::drawPicture(p, painted.picture, r);
    }
    // Only the form's own windowless children are drawn; a container widget draws its own.
    view::paintWindowless(p, form_, nullptr, [&](const Visual& v) { return needsPaint(v, area); });
}

bool FormView::event(QEvent* e) {
    // Tooltips come from the control under the pointer in the model, not from the widgets.
    if (e->type() == QEvent::ToolTip) return toolTipAt(static_cast<QHelpEvent*>(e), this);
    // A window that loses the focus or hides ends its drag without a drop.
    if (e->type() == QEvent::WindowDeactivate || e->type() == QEvent::Hide) cancelDrag();
    return QWidget::event(e);
}

bool FormView::toolTipAt(QHelpEvent* e, QWidget* receiver) {
    // The position is mapped into the view and scaled by kTwipsPerPixel into the units hitTest
    // takes.
    const QPointF pos = receiver->mapTo(this, QPointF(e->pos()));
    const Visual* hit = form_.hitTest(pos.x() * kTwipsPerPixel, pos.y() * kTwipsPerPixel);
    const QString text = hit ? hit->ToolTipText.value() : QString();
    // With no text the tooltip is hidden and the event ignored, yet true is returned, so Qt shows
    // no tooltip of its own.
    if (text.isEmpty()) {
        QToolTip::hideText();
        e->ignore();
    } else {
        QToolTip::showText(e->globalPos(), text, receiver);
    }
    return true;
}

// ---- keys

bool FormView::previewKey(QKeyEvent* e) {
    const int code = keyCode(e->key());
    // Keys without a code of their own ('/', '.', ...) are the child widget's alone.
    if (!code || !form_.KeyPreview || previewed_ == e) return false;
    previewed_ = e;
    // True only when the handler set the code to 0.
    return form_.raiseKeyDown(code, shiftMask(e->modifiers())) == 0;
}

void FormView::keyInput(QKeyEvent* e) {
    const int code = keyCode(e->key());
    // An ignored key propagates to the parent widget.
    if (!code) return e->ignore();
    e->accept();
    // The KeyDown handler may destroy this view, so it is checked before anything else touches it.
    QPointer<FormView> self(this);
    // A key a child widget passed on was already seen by the form's preview.
    const bool seen = previewed_ == e;
    previewed_ = nullptr;
    // A previewed key already raised KeyDown without being consumed, so its code is taken as the
    // remainder instead of raising it again.
    const int left = seen ? code : form_.raiseKeyDown(code, shiftMask(e->modifiers()));
    if (!self || left == 0 || (code != 13 && code != 27)) return;
    // Enter and Esc press the dialog's Default and Cancel buttons, unless the form took the key.
    if (CommandButton* b = dialogButton(form_, nullptr, code == 13)) b->raiseClick();
}

// ---- mouse

void FormView::mouseInput(QMouseEvent* e, QWidget* receiver) {
    // Positions from container widgets are mapped into the view, so the Pointer always sees form
    // coordinates.
    const QPointF pos = receiver == this ? e->position() : receiver->mapTo(this, e->position());
    const double x = pos.x() * kTwipsPerPixel, y = pos.y() * kTwipsPerPixel;
    const int shift = shiftMask(e->modifiers());
    // Accepting stops an event from a container propagating to this view and being handled twice.
    e->accept();
    QPointer<FormView> self(this);
    Pointer& pointer = form_.pointer;
    switch (e->type()) {
        case QEvent::MouseButtonPress:
            pointer.press(buttonMask(e->button()), shift, x, y);
            break;
        case QEvent::MouseButtonDblClick:
            // A left double click is its own event; a double click with another button counts as a
            // second press.
            if (e->button() == Qt::LeftButton)
                pointer.doubleClick(x, y);
            else
                pointer.press(buttonMask(e->button()), shift, x, y);
            break;
        case QEvent::MouseButtonRelease:
            pointer.release(buttonMask(e->button()), shift, x, y);
            break;
        case QEvent::MouseMove:
            // During a drag the cursor stays the drag's override cursor.
            if (!pointer.dragging()) {
                const Visual* hit = form_.hitTest(x, y);
                // The cursor is set on the receiver, matching syncWidget, which leaves containers'
                // cursors to this code.
                setPointer(receiver, hit ? int(hit->MousePointer) : form_.MousePointer);
            }
            // A move reports every button held (buttons()), a press or release only the one that
            // changed (button()).
            pointer.move(buttonMask(e->buttons()), shift, x, y);
            break;
        default:
            break;
    }
    // The handlers may have started or ended a drag, or destroyed the view.
    if (self) showDrag(receiver);
}

// ---- what a drag shows: the drag icon as the cursor, or the dragged control's outline

namespace {

// The outline of a dragged control without a drag icon: a thick grey frame drawn over everything,
// which the mouse passes through.
class DragOutline : public QWidget {
  public:
    explicit DragOutline(QWidget* parent) : QWidget(parent) {
        // The outline must not take the mouse from the controls and the view beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QBrush halftone(Qt::black, Qt::Dense4Pattern);
        // The frame is 3 pixels thick, thinner for a smaller widget: 2 by 10 gives 2.
        const int w = width(), h = height(), t = std::min({3, w, h});
        p.fillRect(0, 0, w, t, halftone);
        p.fillRect(0, h - t, w, t, halftone);
        p.fillRect(0, 0, t, h, halftone);
        p.fillRect(w - t, 0, t, h, halftone);
    }
};

}  // namespace

void FormView::showDrag(QWidget* receiver) {
    Pointer& pointer = form_.pointer;
    const bool dragging = pointer.dragging();
    // A starting drag pushes the override cursor once; later changes replace it rather than push
    // again.
    if (dragging && !dragShown_) {
        dragShown_ = true;
        dragIcon_ = pointer.dragIcon();
        QGuiApplication::setOverrideCursor(dragCursor(dragIcon_));
        // The pointer stays with this window until the drop, wherever it goes.
        if (receiver && receiver->isVisible()) {
            // Only a visible receiver can grab; a call from sync() passes none and grabs nothing.
            receiver->grabMouse();
            grabber_ = receiver;
        }
    } else if (!dragging && dragShown_) {
        dragShown_ = false;
        dragIcon_.reset();
        QGuiApplication::restoreOverrideCursor();
        if (grabber_) grabber_->releaseMouse();
        grabber_ = nullptr;
    }
    if (dragging && !samePicture(pointer.dragIcon(), dragIcon_)) {
        dragIcon_ = pointer.dragIcon();
        // A new icon mid-drag replaces the top override cursor, keeping a single push to pop.
        QGuiApplication::changeOverrideCursor(dragCursor(dragIcon_));
    }
    const QRectF outline = dragging ? pointer.dragOutline() : QRectF();
    // With no drag, or an empty outline, the outline widget is hidden and kept for reuse.
    if (outline.isEmpty()) {
        if (outline_) outline_->hide();
        return;
    }
    // Created once as the view's child, so its geometry is in the view's pixels.
    if (!outline_) outline_ = new DragOutline(this);
    outline_->setGeometry(QRectF(view::pixels(outline.left()), view::pixels(outline.top()),
                                 view::pixels(outline.width()), view::pixels(outline.height()))
                              .toRect());
    outline_->show();
    // Raising repaints it: only when another widget came above it.
    if (children().last() != outline_) outline_->raise();
}

void FormView::cancelDrag() {
    // The model's drag ends first, so showDrag sees no drag and undoes the cursor, the grab and
    // the outline.
    form_.pointer.cancelDrag();
    showDrag(nullptr);
}

// ---- containers

ContainerWidget::ContainerWidget(FormView& view, Visual* control, QWidget* parent)
    : QWidget(parent), view_(view), control_(control) {
    // Moves without a button held reach the view, as they do for the form itself.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ContainerWidget::paintEvent(QPaintEvent* e) {
    if (!view_.alive(control_)) return;  // unloaded; the next sync removes this widget
    QPainter p(this);
    const QRectF area(rect());
    const QRegion& repainted = e->region();
    const auto wanted = [&](const Visual& v) { return view_.needsPaint(v, repainted); };
    // A frame draws its face and then its children; a picture box draws its surface, then its
    // children, then its border.
    if (const auto* frame = dynamic_cast<const Frame*>(control_)) {
        view::paintFrame(p, area, *frame);
        view::paintWindowless(p, view_.form(), control_, wanted);
    } else if (const auto* box = dynamic_cast<const PictureBox*>(control_)) {
        view::paintSurface(p, area, box->BackColor, box->Picture);
        view::paintWindowless(p, view_.form(), control_, wanted);
        // The sunken border is drawn last, so no child covers it.
        if (box->BorderStyle == 1) qDrawWinPanel(&p, rect(), palette(), true);
    }
}

bool ContainerWidget::event(QEvent* e) {
    // Tooltips go through the view, which hit-tests in form coordinates.
    if (e->type() == QEvent::ToolTip) return view_.toolTipAt(static_cast<QHelpEvent*>(e), this);
    return QWidget::event(e);
}

}  // namespace qelvo
