#pragma once
// A tray icon that only records: the test plays the user through click() and chooseMenuItem().
#include "services/TrayIcon.h"

namespace qelvo::testing {

class RecordingTray : public TrayIcon {
  public:
    bool add(const Picture& icon, const QString& tip) override;
    void remove() override;
    bool shown() const override { return shown_; }
    void popUpMenu(const QStringList& items) override;

    // Whether the desktop has a notification area; without one add() fails.
    bool available = true;

    int adds() const { return adds_; }
    int removes() const { return removes_; }
    const Picture& icon() const { return icon_; }
    const QString& tip() const { return tip_; }

    // The items of the menu popped up last (empty when none is up) and how many menus popped up.
    const QStringList& menu() const { return menu_; }
    int menusPopped() const { return menusPopped_; }

    // The user releases a button over the icon (1 left, 2 right), or picks an item of the menu that
    // is up.
    void click(int button = 1);
    void chooseMenuItem(int item);

  private:
    bool shown_ = false;
    int adds_ = 0;
    int removes_ = 0;
    Picture icon_;
    QString tip_;
    QStringList menu_;
    int menusPopped_ = 0;
};

}  // namespace qelvo::testing
