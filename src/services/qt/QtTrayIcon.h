#pragma once
// The notification-area icon on QSystemTrayIcon.
#include <QIcon>
#include <functional>
#include <memory>

#include "services/TrayIcon.h"

class QMenu;
class QSystemTrayIcon;

namespace qelvo {

class QtTrayIcon : public TrayIcon {
  public:
    QtTrayIcon();
    ~QtTrayIcon() override;

    bool add(const Picture& icon, const QString& tip) override;
    void remove() override;
    bool shown() const override;
    void popUpMenu(const QStringList& items) override;

    // The icon shown when the picture given to add() carries no decoded image (an asset picture);
    // drawn when first needed, not while the program starts.
    void setFallbackIcon(std::function<QIcon()> make) { fallback_ = std::move(make); }

  private:
    std::function<QIcon()> fallback_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> tray_;
};

}  // namespace qelvo
