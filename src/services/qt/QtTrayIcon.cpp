/*
 * Shows the program's icon in the notification area through a QSystemTrayIcon created on the first
 * add() and kept afterwards, so later calls only change its icon and tip, and remove() only hides
 * it. Left and right button releases go to onMouseUp, and choices from a popped-up menu go to
 * onMenuItem.
 */
#include "services/qt/QtTrayIcon.h"

#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace qelvo {

QtTrayIcon::QtTrayIcon() = default;
QtTrayIcon::~QtTrayIcon() = default;

bool QtTrayIcon::add(const Picture& icon, const QString& tip) {
    // Without a tray nothing is created, so shown() stays false.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
    if (!tray_) {
        tray_ = std::make_unique<QSystemTrayIcon>();
        // Releases of the left and right buttons go to the game, which decides about the menu; a
        // double click is a first click like any other.
        QObject::connect(tray_.get(), &QSystemTrayIcon::activated,
                         [this](QSystemTrayIcon::ActivationReason why) {
                             if (!onMouseUp) return;
                             if (why == QSystemTrayIcon::Trigger) onMouseUp(1);
                             if (why == QSystemTrayIcon::Context) onMouseUp(2);
                         });
    }
    QIcon shownIcon;
    // Only a payload holding a non-null QImage is shown; anything else uses the fallback, made
    // anew at each such add, or an empty icon if none is set.
    if (icon && icon->payload.canConvert<QImage>()) {
        const QImage image = icon->payload.value<QImage>();
        if (!image.isNull()) shownIcon = QIcon(QPixmap::fromImage(image));
    }
    if (shownIcon.isNull() && fallback_) shownIcon = fallback_();
    tray_->setIcon(shownIcon);
    tray_->setToolTip(tip);
    tray_->show();
    return true;
}

void QtTrayIcon::remove() {
    if (tray_) tray_->hide();
}

void QtTrayIcon::popUpMenu(const QStringList& items) {
    // Each popup replaces and destroys the previous menu. Indexes count the separators, so for
    // {"A", "-", "B"} choosing B gives 2.
    menu_ = std::make_unique<QMenu>();
    for (int i = 0; i < items.size(); ++i) {
        if (items[i] == QStringLiteral("-")) {
            menu_->addSeparator();
            continue;
        }
        QObject::connect(menu_->addAction(items[i]), &QAction::triggered, [this, i] {
            if (onMenuItem) onMenuItem(i);
        });
    }
    menu_->popup(QCursor::pos());
}

// False before the first successful add() and after remove().
bool QtTrayIcon::shown() const { return tray_ && tray_->isVisible(); }

}  // namespace qelvo
