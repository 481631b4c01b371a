#pragma once
// The notification-area icon shown while the boss key hides the table.
#include <QString>
#include <QStringList>
#include <functional>

#include "forms/Picture.h"

namespace qelvo {

class TrayIcon {
  public:
    virtual ~TrayIcon() = default;
    // Shows the icon with its tooltip; false when the desktop has no notification area.
    virtual bool add(const Picture& icon, const QString& tip) = 0;
    virtual void remove() = 0;
    virtual bool shown() const = 0;
    // Pops up a menu of these items at the pointer ("-" a separator line).
    virtual void popUpMenu(const QStringList& items) = 0;
    std::function<void(int button)> onMouseUp;  // a button released over the icon: 1 left, 2 right
    std::function<void(int item)> onMenuItem;   // the index of the item chosen from the pop-up menu
};

}  // namespace qelvo
