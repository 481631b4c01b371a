#pragma once
// A tray icon that only records: the test plays the user through click() and chooseMenuItem().
#include "services/TrayIcon.h"

namespace qelvo::testing {

class RecordingTray : public TrayIcon {
  public:
    bool add(const Picture& icon, const QString& tip) override;
    void remove() override;
    bool shown() const override { return shown_; }

    // Whether the desktop has a notification area; without one add() fails.
    bool available = true;

    int adds() const { return adds_; }
    int removes() const { return removes_; }
    const Picture& icon() const { return icon_; }
    const QString& tip() const { return tip_; }

    // The user clicks the icon with a button (1 left), or picks 0 "还原" / 1 "退出" from its menu.
    void click(int button = 1);
    void chooseMenuItem(int item);

  private:
    bool shown_ = false;
    int adds_ = 0;
    int removes_ = 0;
    Picture icon_;
    QString tip_;
};

}  // namespace qelvo::testing
