#include "support/RecordingTray.h"

#include <gtest/gtest.h>

namespace qelvo::testing {

bool RecordingTray::add(const Picture& icon, const QString& tip) {
    ++adds_;
    if (!available) return false;
    icon_ = icon;
    tip_ = tip;
    shown_ = true;
    return true;
}

void RecordingTray::remove() {
    ++removes_;
    shown_ = false;
    menu_.clear();
}

void RecordingTray::popUpMenu(const QStringList& items) {
    ++menusPopped_;
    menu_ = items;
}

void RecordingTray::click(int button) {
    // A hidden icon cannot be clicked; a test doing so has a wrong premise.
    EXPECT_TRUE(shown_) << "click on a tray icon that is not shown";
    if (onMouseUp) onMouseUp(button);
}

void RecordingTray::chooseMenuItem(int item) {
    EXPECT_TRUE(item >= 0 && item < menu_.size()) << "no such item in a menu that is up";
    const QStringList chosen = menu_;
    menu_.clear();  // a choice closes the menu
    if (item >= 0 && item < chosen.size() && onMenuItem) onMenuItem(item);
}

}  // namespace qelvo::testing
