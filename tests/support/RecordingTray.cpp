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
}

void RecordingTray::click(int button) {
    // A hidden icon cannot be clicked; a test doing so has a wrong premise.
    EXPECT_TRUE(shown_) << "click on a tray icon that is not shown";
    if (onMouseUp) onMouseUp(button);
}

void RecordingTray::chooseMenuItem(int item) {
    EXPECT_TRUE(shown_) << "menu of a tray icon that is not shown";
    if (onMenuItem) onMenuItem(item);
}

}  // namespace qelvo::testing
