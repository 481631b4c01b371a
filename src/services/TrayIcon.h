#pragma once
// The notification-area icon shown while the boss key hides the table.
#include <QString>
#include <functional>

#include "forms/Picture.h"

namespace qelvo {

class TrayIcon {
  public:
    virtual ~TrayIcon() = default;
    // Shows the icon with its tooltip; a click or a pop-up menu item reports through the callbacks.
    virtual bool add(const Picture& icon, const QString& tip) = 0;
    virtual void remove() = 0;
    virtual bool shown() const = 0;
    std::function<void(int button)> onMouseUp;  // a click on the icon
    std::function<void(int item)> onMenuItem;   // 0 "还原", 1 "退出"
};

}  // namespace qelvo
