// The real message and input boxes on the offscreen screen: the answer of each button and key, where a
// box stands (on the window the player was using, or on the screen), and that it stays on the screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <vector>

#include "forms/Form.h"
#include "services/qt/QtDialogs.h"
#include "support/ScreensChild.h"
#include "view/QtHost.h"

namespace qelvo {
namespace {

constexpr int T = kTwipsPerPixel;

// Runs `inside` on the next box once it is open and placed, inside its own event loop.
void whileOpen(std::function<void(QDialog&)> inside) {
    QTimer::singleShot(30, [inside = std::move(inside)] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr) << "no box is open";
        inside(*box);
        if (box->isVisible()) box->reject();  // a failed check above must not hang the test
    });
}

// Lets a shown window settle into the frame it got: its place is checked until the frame holds still,
// a few ticks of 20 ms, which a busy machine may stretch; ten seconds is the most it is given.
void settle(const QtHost& host, const Form& form) {
    QElapsedTimer waited;
    waited.start();
    while (host.settling(form) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_FALSE(host.settling(form)) << "still not settled";
}

void press(QWidget& w, int qtKey) {
    QKeyEvent e(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

QStringList buttonTexts(QDialog& box) {
    QStringList texts;
    for (const QAbstractButton* b : box.findChildren<QAbstractButton*>()) texts << b->text();
    texts.sort();
    return texts;
}

// Each box, each way to close it: the answer the game reads.
TEST(RealBoxes, EveryButtonAndKeyGivesItsAnswer) {
    struct Case {
        const char* name;
        int style;
        const char* click;  // a button's text, or "Esc" or "Enter"
        int answer;
        QStringList buttons;
    };
    const QStringList ok{"确定"}, okCancel{"取消", "确定"}, yesNo{"否", "是"};
    const Case cases[] = {
        {"OK only: OK", vbOKOnly + vbExclamation, "确定", vbOK, ok},
        {"OK only: Esc", vbOKOnly, "Esc", vbOK, ok},
        {"OK/Cancel: OK", vbOKCancel, "确定", vbOK, okCancel},
        {"OK/Cancel: Cancel", vbOKCancel + vbQuestion, "取消", vbCancel, okCancel},
        {"OK/Cancel: Esc", vbOKCancel, "Esc", vbCancel, okCancel},
        {"OK/Cancel: Enter is OK", vbOKCancel, "Enter", vbOK, okCancel},
        {"Yes/No: Yes", vbYesNo + vbQuestion, "是", vbYes, yesNo},
        {"Yes/No: No", vbYesNo + vbQuestion, "否", vbNo, yesNo},
        {"Yes/No: Esc is No", vbYesNo, "Esc", vbNo, yesNo},
        {"Yes/No: Enter is Yes", vbYesNo, "Enter", vbYes, yesNo},
        {"English OK", vbOKOnly + vbExclamation + kEnglishButtons, "OK", vbOK, {"OK"}},
        {"English Yes/No: No", vbYesNo + kEnglishButtons, "No", vbNo, {"No", "Yes"}},
    };
    QtDialogs dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList shown;
        whileOpen([&](QDialog& box) {
            shown = buttonTexts(box);
            const QString click = QString::fromUtf8(c.click);
            if (click == "Esc") return press(box, Qt::Key_Escape);
            if (click == "Enter") return press(box, Qt::Key_Return);
            for (QAbstractButton* b : box.findChildren<QAbstractButton*>())
                if (b->text() == click) return b->click();
            ADD_FAILURE() << "no button " << c.click;
        });
        EXPECT_EQ(dialogs.MsgBox("问题", c.style), c.answer);
        EXPECT_EQ(shown, c.buttons);
    }
}

TEST(RealBoxes, TheInputBoxGivesTheTypedTextOrNothing) {
    QtDialogs dialogs;
    whileOpen([](QDialog& box) {
        auto* edit = box.findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), "默认");
        edit->setText("张三");
        press(*edit, Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.InputBox("姓名", {}, "默认"), "张三");
    whileOpen([](QDialog& box) { press(box, Qt::Key_Escape); });
    EXPECT_EQ(dialogs.InputBox("姓名", {}, "默认"), "");
}

// A table and a dialog over it, as windows of the real host, with the boxes asking the host whose they
// are, as the program wires them.
class BoxPlaces : public ::testing::Test {
  protected:
    BoxPlaces() {
        for (Form* f : {&table, &dialog}) f->BorderStyle = 3;
        table.ScaleWidth = 420 * T;
        table.ScaleHeight = 360 * T;
        table.Left = 20 * T;
        table.Top = 10 * T;
        dialog.ScaleWidth = 300 * T;
        dialog.ScaleHeight = 140 * T;
        dialog.Left = 300 * T;
        dialog.Top = 250 * T;
        dialogs.setOwner([this] { return host.boxOwner(); });
    }
    ~BoxPlaces() override {
        host.unload(dialog);
        host.unload(table);
    }

    // Where the next box's outer rectangle stands, a message box or an input box.
    QRect placeOfBox(bool input = false) {
        QRect at;
        whileOpen([&](QDialog& box) {
            at = box.frameGeometry();
            box.reject();
        });
        if (input)
            dialogs.InputBox("姓名");
        else
            dialogs.MsgBox("请输入您的尊姓大名！", vbExclamation);
        return at;
    }
    static void expectCentredOn(const QRect& box, const QRect& area) {
        EXPECT_NEAR(box.center().x(), area.center().x(), 2) << "box at " << box.x() << "," << box.y();
        EXPECT_NEAR(box.center().y(), area.center().y(), 2) << "box at " << box.x() << "," << box.y();
    }
    QRect screen() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    VirtualClock clock;
    Runtime rt{clock};
    Form table{rt, "frmTable"}, dialog{rt, "frmDialog"};
    QtHost host{rt};
    QtDialogs dialogs;
};

// The second box comes while the desktop has no active window: the first one has just closed.
TEST_F(BoxPlaces, ABoxRightAfterAnotherIsCentredOnTheWindowInUse) {
    table.Show();
    dialog.Show();
    const QRect owner = host.window(dialog)->frameGeometry();
    expectCentredOn(placeOfBox(), owner);
    expectCentredOn(placeOfBox(), owner);
    expectCentredOn(placeOfBox(true), owner);
    // The dialog gone, the table is the window in use.
    dialog.Hide();
    expectCentredOn(placeOfBox(), host.window(table)->frameGeometry());
}

// A window manager framing a box reports it for a moment at the size it was created at, before the
// size it was shown at (seen under openbox): the box is placed by the frame it settles in, never by
// that look, and stands on its owner as every box does.
TEST_F(BoxPlaces, ABoxSeenAtAnOldSizeWhileFramedStaysCentred) {
    table.Show();
    dialog.Show();
    const QRect owner = host.window(dialog)->frameGeometry();
    QRect at;
    whileOpen([&](QDialog& box) {
        const QRect shown = box.geometry();
        box.windowHandle()->resize(100, 30);  // the old size, as the window manager reports it
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        box.windowHandle()->resize(shown.size());  // and then the size it was shown at
        // Given time to settle: until it stands centred, ten seconds at most.
        waited.restart();
        while (waited.elapsed() < 10000 &&
               (std::abs(box.frameGeometry().center().x() - owner.center().x()) > 2 ||
                std::abs(box.frameGeometry().center().y() - owner.center().y()) > 2))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        at = box.frameGeometry();
        box.reject();
    });
    dialogs.MsgBox("您所做的某些设置需要在重新运行游戏后生效。", vbYesNo + vbQuestion);
    expectCentredOn(at, owner);
}

// The icons are drawn at the density of the screen the box stands on, not blown up from another: on a
// screen of twice the density, pictures of twice the pixels.
TEST_F(BoxPlaces, TheIconIsDrawnAtTheDensityOfItsScreen) {
    if (!testing::inScreensChild()) {
        const testing::ChildRun child = testing::rerunOnScreens({1, 2});
        EXPECT_TRUE(child.ran) << child.output.toStdString();
        return;
    }
    table.Show();
    QWidget* owner = host.window(table);
    for (QScreen* screen : QGuiApplication::screens()) {
        SCOPED_TRACE(screen->devicePixelRatio());
        owner->move(screen->geometry().topLeft() + QPoint(20, 20));
        QCoreApplication::processEvents();
        ASSERT_EQ(owner->screen(), screen);
        for (const int style : {vbCritical, vbQuestion, vbExclamation, vbInformation}) {
            SCOPED_TRACE(style);
            QPixmap icon;
            qreal boxRatio = 0;
            whileOpen([&](QDialog& box) {
                icon = static_cast<QMessageBox&>(box).iconPixmap();
                boxRatio = box.devicePixelRatioF();
                box.reject();
            });
            dialogs.MsgBox("问题", vbOKOnly + style);
            ASSERT_FALSE(icon.isNull());
            EXPECT_EQ(boxRatio, screen->devicePixelRatio());
            EXPECT_EQ(icon.devicePixelRatio(), screen->devicePixelRatio());
            EXPECT_EQ(icon.size(), QSize(32, 32) * screen->devicePixelRatio());
        }
    }
}

// The player clicks the table behind the dialog: the desktop activates it, and the next box is the
// table's; activated again, the dialog has it back.
TEST_F(BoxPlaces, AWindowTheDesktopActivatesOwnsTheNextBox) {
    table.Show();
    dialog.Show();
    for (Form* used : {&table, &dialog}) {
        SCOPED_TRACE(used->name().toStdString());
        QWidget* w = host.window(*used);
        w->activateWindow();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), w) << "the desktop activated it";
        EXPECT_EQ(host.boxOwner(), w);
        expectCentredOn(placeOfBox(), w->frameGeometry());
    }
}

// Hidden (in the tray) the table owns nothing to be centred on: the box stands on the screen's centre,
// as does one raised before any window showed.
TEST_F(BoxPlaces, ABoxWhileItsWindowIsHiddenIsCentredOnTheScreen) {
    expectCentredOn(placeOfBox(), screen());
    table.Show();
    table.Hide();
    expectCentredOn(placeOfBox(), screen());
    table.Show();
    expectCentredOn(placeOfBox(), host.window(table)->frameGeometry());
}

// The dialog dragged by the player into each corner of the screen and past it: the box, centred on it,
// stays whole on the screen (and where it fits, centred as ever).
TEST_F(BoxPlaces, ABoxOverAWindowDraggedToACornerStaysOnTheScreen) {
    table.Show();
    dialog.Show();
    QWidget* w = host.window(dialog);
    const QRect s = screen();
    const QSize size = w->frameGeometry().size();
    const QPoint corners[] = {{s.right() - size.width() + 60, s.bottom() - size.height() + 40},
                              {s.left() - 60, s.bottom() - size.height() + 40},
                              {s.right() - size.width() + 60, s.top() - 30},
                              {s.left() - 60, s.top() - 30}};
    for (const QPoint& corner : corners) {
        SCOPED_TRACE(corner.x());
        SCOPED_TRACE(corner.y());
        w->move(corner);
        QCoreApplication::processEvents();
        const QRect box = placeOfBox();
        EXPECT_TRUE(s.contains(box)) << "box at " << box.x() << "," << box.y();
        // Pushed in just far enough: an edge of the screen on each side it would have crossed.
        EXPECT_TRUE(box.left() == s.left() || box.right() == s.right());
        EXPECT_TRUE(box.top() == s.top() || box.bottom() == s.bottom());
    }
    w->move(s.center() - QPoint(size.width() / 2, size.height() / 2));
    QCoreApplication::processEvents();
    expectCentredOn(placeOfBox(), w->frameGeometry());
}

// A form whose own Left and Top would put part of it off the screen is moved in just that far; the
// model's Left and Top stay as the form set them.
TEST_F(BoxPlaces, AFormPlacedPartlyOffTheScreenIsMovedOnIt) {
    const QRect s = screen();
    dialog.Left = (s.right() - 100) * T;
    dialog.Top = (s.bottom() - 50) * T;
    dialog.Show();
    settle(host, dialog);
    const QRect shown = host.window(dialog)->frameGeometry();
    EXPECT_EQ(shown.bottomRight(), s.bottomRight());
    EXPECT_EQ(dialog.Left, (s.right() - 100) * T);
    dialog.Hide();
    dialog.Left = 40 * T;
    dialog.Top = 30 * T;
    dialog.Show();
    settle(host, dialog);
    EXPECT_EQ(host.window(dialog)->frameGeometry().topLeft(), QPoint(40, 30)) << "where it fits it holds";
}

}  // namespace
}  // namespace qelvo
