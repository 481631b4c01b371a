#include "services/qt/QtTrayIcon.h"

#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace qelvo {

QtTrayIcon::QtTrayIcon() = default;
QtTrayIcon::~QtTrayIcon() = default;

bool QtTrayIcon::add(const Picture& icon, const QString& tip) {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
    if (!tray_) {
        menu_ = std::make_unique<QMenu>();
        QObject::connect(menu_->addAction(QStringLiteral("还原")), &QAction::triggered, [this] {
            if (onMenuItem) onMenuItem(0);
        });
        QObject::connect(menu_->addAction(QStringLiteral("退出")), &QAction::triggered, [this] {
            if (onMenuItem) onMenuItem(1);
        });
        tray_ = std::make_unique<QSystemTrayIcon>();
        tray_->setContextMenu(menu_.get());
        QObject::connect(
            tray_.get(), &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason why) {
                if ((why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::DoubleClick) && onMouseUp)
                    onMouseUp(1);  // the left button
            });
    }
    QIcon shownIcon = fallback_;
    if (icon && icon->payload.canConvert<QImage>()) {
        const QImage image = icon->payload.value<QImage>();
        if (!image.isNull()) shownIcon = QIcon(QPixmap::fromImage(image));
    }
    tray_->setIcon(shownIcon);
    tray_->setToolTip(tip);
    tray_->show();
    return true;
}

void QtTrayIcon::remove() {
    if (tray_) tray_->hide();
}

bool QtTrayIcon::shown() const { return tray_ && tray_->isVisible(); }

}  // namespace qelvo
