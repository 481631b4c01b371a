#include "services/qt/QtDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>
#include <vector>

#include "assets/Assets.h"
#include "forms/Placement.h"

namespace qelvo {

namespace {

// The game breaks lines with a carriage return, alone or followed by a line feed.
QString withLineBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QString titleOr(const QString& title) { return title.isEmpty() ? applicationTitle() : title; }

QMessageBox::Icon iconOf(int style) {
    switch (style & 0x70) {
        case vbCritical:
            return QMessageBox::Critical;
        case vbQuestion:
            return QMessageBox::Question;
        case vbExclamation:
            return QMessageBox::Warning;
        case vbInformation:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// The screen a box goes to: its owner's, else the first one.
QScreen* screenFor(const QWidget* owner) {
    QScreen* screen = owner ? QGuiApplication::screenAt(owner->frameGeometry().center()) : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

// The box's icon, drawn by our own code at the density of the screen the box goes to: the style's own
// are pictures of one density, blown up and soft on a screen of another.
QPixmap iconPicture(QMessageBox::Icon icon, const QWidget* owner) {
    const char* name = icon == QMessageBox::Critical   ? "box/critical"
                       : icon == QMessageBox::Question ? "box/question"
                       : icon == QMessageBox::Warning  ? "box/warning"
                                                       : "box/information";
    const QScreen* screen = screenFor(owner);
    return assets::pixmap(QString::fromLatin1(name), screen ? screen->devicePixelRatio() : 1.0);
}

// Centres a box on the window it belongs to by both outer rectangles, frames included, or on the
// screen when it belongs to none; then keeps it inside the available area of the screen that holds
// that centre, so that its buttons can always be reached. Placed once its own show has fixed its size
// (before it is mapped, by the frame guessed from its owner's), and again, if the frame it got is not
// the one guessed, once the window manager has framed it: looked at on a timer until the frame holds
// still (placement::FrameSettling), never by the first look, which may be half-way through the framing.
class CentreOnOwner : public QObject {
  public:
    CentreOnOwner(QWidget* box, QWidget* owner) : QObject(box), box_(box), owner_(owner) {
        box->installEventFilter(this);
        timer_.setInterval(placement::FrameSettling::kTick);
        connect(&timer_, &QTimer::timeout, this, [this] { settle(); });
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != box_ || e->type() != QEvent::Show || e->spontaneous()) return false;
        // The box's own show sizes it (and places it its own way) first.
        box_->removeEventFilter(this);
        QCoreApplication::sendEvent(box_, e);
        box_->installEventFilter(this);
        // Where the owner stands is read once: while the window manager frames the box, Qt's view of
        // the windows may be half-way through a change.
        const QScreen* screen = screenFor(owner_);
        area_ = owner_ ? owner_->frameGeometry() : QRect();
        available_ = screen ? screen->availableGeometry() : area_;
        if (!owner_) area_ = available_;
        const QMargins guess = owner_ ? frameOf(owner_) : QMargins();
        box_->move(placement::moveTarget(corner(guess), true, frameOf(box_), guess));
        // A message box has a fixed size: a look at any other is a look half-way through the framing.
        const bool fixed = box_->minimumSize() == box_->maximumSize();
        settling_ = placement::FrameSettling(fixed ? box_->size() : QSize());
        ticks_ = 0;
        timer_.start();
        return true;
    }

  private:
    void settle() {
        if (!box_->isVisible() || ++ticks_ > placement::FrameSettling::kTicks) return timer_.stop();
        // Not framed yet, or no window manager (then placed exactly already).
        const std::optional<QMargins> known = settling_.look(box_->geometry(), box_->frameGeometry());
        if (!known) return;
        timer_.stop();
        const QPoint wanted = corner(*known);
        if (box_->frameGeometry().topLeft() != wanted) box_->move(wanted);
    }

    static QMargins frameOf(const QWidget* w) {
        return placement::frameOf(w->frameGeometry(), w->geometry());
    }
    QPoint corner(const QMargins& frame) const {
        const QSize outer = box_->size().grownBy(frame);
        return placement::keptInside(QRect(placement::centredOn(area_, outer), outer), available_);
    }

    QWidget* box_;
    QPointer<QWidget> owner_;
    QRect area_, available_;  // the owner's outer rectangle (else the screen's) and its screen's
    placement::FrameSettling settling_;
    QTimer timer_;
    int ticks_ = 0;
};

}  // namespace

QWidget* QtDialogs::owner() const { return owner_ ? owner_() : nullptr; }

int QtDialogs::MsgBox(const QString& text, int style, const QString& title) {
    QWidget* owner = this->owner();
    QMessageBox box(owner);
    new CentreOnOwner(&box, owner);
    box.setWindowTitle(titleOr(title));
    box.setTextFormat(Qt::PlainText);
    box.setText(withLineBreaks(text));
    if (const QMessageBox::Icon icon = iconOf(style); icon != QMessageBox::NoIcon)
        box.setIconPixmap(iconPicture(icon, owner));

    struct Choice {
        QPushButton* button;
        int result;
    };
    std::vector<Choice> choices;
    int closed;  // what closing the box (Esc, the title bar) answers
    const bool english = style & kEnglishButtons;
    const QString ok = english ? QStringLiteral("OK") : QStringLiteral("确定");
    switch (style & 0x0F) {
        case vbOKCancel:
            choices = {{box.addButton(ok, QMessageBox::AcceptRole), vbOK},
                       {box.addButton(english ? QStringLiteral("Cancel") : QStringLiteral("取消"),
                                      QMessageBox::RejectRole),
                        vbCancel}};
            closed = vbCancel;
            break;
        case vbYesNo:
            choices = {
                {box.addButton(english ? QStringLiteral("Yes") : QStringLiteral("是"), QMessageBox::YesRole),
                 vbYes},
                {box.addButton(english ? QStringLiteral("No") : QStringLiteral("否"), QMessageBox::NoRole),
                 vbNo}};
            closed = vbNo;
            break;
        default:
            choices = {{box.addButton(ok, QMessageBox::AcceptRole), vbOK}};
            closed = vbOK;
            break;
    }
    box.setDefaultButton(choices.front().button);
    box.setEscapeButton(choices.back().button);
    box.exec();

    for (const Choice& c : choices)
        if (box.clickedButton() == c.button) return c.result;
    return closed;
}

QString QtDialogs::InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    QWidget* owner = this->owner();
    QDialog dialog(owner);
    new CentreOnOwner(&dialog, owner);
    dialog.setWindowTitle(titleOr(title));

    auto* label = new QLabel(withLineBreaks(prompt), &dialog);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    auto* edit = new QLineEdit(defaultText, &dialog);
    edit->selectAll();
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);

    if (dialog.exec() != QDialog::Accepted) return {};
    return edit->text();
}

}  // namespace qelvo
