// The table window and the start dialog as a player sees them on screen: real Qt windows on the
// offscreen platform, driven by real input events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWindow>

#include "options/StartDialog.h"
#include "support/GameFixture.h"
#include "support/QtPrinters.h"
#include "view/FormView.h"
#include "view/QtHost.h"

namespace qelvo {
namespace {

// The centre of a control of the table, in the view's pixels.
QPoint centre(const Visual* v) {
    return QPoint(int((v->Left + v->Width / 2) / 15), int((v->Top + v->Height / 2) / 15));
}

// A click at a point of a widget as the platform delivers it: to the window, which hands it to the
// widget under the pointer.
void clickAt(QWidget* w, QPoint p) {
    QWidget* window = w->window();
    const QPoint at = w->mapTo(window, p);
    QWindow* handle = window->windowHandle();
    ASSERT_NE(handle, nullptr);
    QMouseEvent press(QEvent::MouseButtonPress, at, handle->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, handle->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &release);
}

void key(QWidget* w, int qtKey, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
}

struct PaintCounter : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++count;
        return false;
    }
};

struct TableOnScreen : ::testing::Test {
    testing::GameFixture f;
    QtHost host{f.rt};
    Game& g = f.build();
    TableForm& t = g.table;

    // As Main does it, but modeless, so the test can drive it.
    StartDialog& showStartDialog() {
        t.Show();
        auto dialog = std::make_unique<StartDialog>(g);
        StartDialog& d = *dialog;
        g.startDialog = std::move(dialog);
        d.Load();
        d.Show(false);
        return d;
    }

    QImage shot() {
        FormView* view = host.view(t);
        return view ? view->grab(1.0) : QImage();
    }
};

TEST_F(TableOnScreen, ShowsTheGreenTableWithItsPlaces) {
    t.Show();
    const QImage img = shot();
    ASSERT_EQ(img.size(), QSize(673, 566));
    EXPECT_EQ(QColor(img.pixel(5, 5)), QColor(0, 128, 0));
    EXPECT_EQ(QColor(img.pixel(660, 550)), QColor(0, 128, 0));

    // The human's turn lamp under the centre panel: dark while unlit, bright once lit.
    const QPoint lamp = centre(t.ImgXX);
    const QColor unlit = img.pixel(lamp);
    EXPECT_NE(unlit, QColor(0, 128, 0));
    t.setLamp(Seat::X, true);
    f.rt.eventHandled();
    const QColor lit = shot().pixel(lamp);
    EXPECT_GT(lit.lightness(), unlit.lightness() + 60);

    // A dealt card shows its face at its slot: white card paper where the table was green.
    const QPoint slot = centre(t.Img1[2]);
    EXPECT_EQ(QColor(shot().pixel(slot)), QColor(0, 128, 0));
    t.Img1[2]->Picture = t.Face[0]->Picture;
    f.rt.eventHandled();
    const QColor paper = shot().pixel(slot.x(), int(t.Img1[2]->Top / 15) + 3);
    EXPECT_GT(paper.lightness(), 200);
}

TEST_F(TableOnScreen, AClickAtAPixelReachesTheCardUnderIt) {
    t.Show();
    std::vector<int> clicked;
    t.Img1[0]->onClick = [&](int index) { clicked.push_back(index); };
    for (int i = 1; i <= 4; ++i) t.Img1[i]->onClick = t.Img1[0]->onClick;
    FormView* view = host.view(t);
    ASSERT_NE(view, nullptr);
    clickAt(view, centre(t.Img1[3]));
    // Near a card's corner, still that card.
    clickAt(view, QPoint(int((t.Img1[1]->Left + 5) / 15), int((t.Img1[1]->Top + 5) / 15)));
    EXPECT_EQ(clicked, (std::vector<int>{3, 1}));
}

TEST_F(TableOnScreen, TheStartDialogTakesANameAndStartsTheRound) {
    StartDialog& d = showStartDialog();
    FormView* view = host.view(d);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->grab(1.0).size(), QSize(392, 102));

    auto* box = qobject_cast<QLineEdit*>(view->widgetOf(d.Text1));
    ASSERT_NE(box, nullptr);
    // Keys the dialog's key preview has no code for still reach the box.
    for (QChar c : QStringLiteral("A.n/n")) key(box, c.toUpper().unicode(), QString(c));
    EXPECT_EQ(d.Text1->Text(), "A.n/n");
    EXPECT_FALSE(t.Timer1->Enabled());
    key(box, Qt::Key_Return);  // Enter presses the default button, OK
    EXPECT_EQ(t.LblXM->Caption, "A.n/n");
    EXPECT_TRUE(t.Timer1->Enabled());
    EXPECT_EQ(f.settings.get("名字", QString()), "A.n/n");
}

TEST_F(TableOnScreen, ASwatchClickRedrawsTheSwatchesInsideTheirFrame) {
    StartDialog& d = showStartDialog();
    d.Check1->setValue(1);  // the advanced options, with the swatch frame
    FormView* view = host.view(d);
    ASSERT_NE(view, nullptr);
    // Swatch 3 (navy) sits in the frame; its border is drawn inside its square.
    const QPoint border(int((d.Frame1->Left + d.Shape1[3]->Left) / 15) + 3,
                        int((d.Frame1->Top + d.Shape1[3]->Top + d.Shape1[3]->Height / 2) / 15));
    EXPECT_EQ(QColor(view->grab(1.0).pixel(border)), QColor(0, 0, 128));
    // The frame is a widget of its own: it must be painted again on screen, not only in a grab.
    PaintCounter paints;
    view->widgetOf(d.Frame1)->installEventFilter(&paints);
    QCoreApplication::processEvents();
    paints.count = 0;
    d.Image1[3]->raiseClick();
    QCoreApplication::processEvents();
    EXPECT_GT(paints.count, 0);
    EXPECT_EQ(t.BackColor, RGB(0, 0, 128));
    EXPECT_EQ(QColor(view->grab(1.0).pixel(border)), QColor(0, 0, 0));  // selected: a wide border
}

// Each swatch lies under a transparent click area of its own. That area must lie inside the swatch
// frame, which shows and answers nothing past its edge, and cover its swatch: then a click anywhere on
// the swatch, as the player makes it, selects that swatch and puts its colour on the table.
TEST_F(TableOnScreen, AClickAnywhereOnASwatchSelectsIt) {
    StartDialog& d = showStartDialog();
    d.Check1->setValue(1);              // the advanced options, with the swatch frame
    QCoreApplication::processEvents();  // the window takes its new height
    FormView* view = host.view(d);
    ASSERT_NE(view, nullptr);
    QWidget* window = view->window();
    QWidget* frame = view->widgetOf(d.Frame1);
    ASSERT_TRUE(frame && frame->isVisible());
    EXPECT_TRUE(window->rect().contains(QRect(frame->mapTo(window, QPoint()), frame->size())))
        << "the frame lies inside the dialog";
    std::vector<int> clicked;
    for (auto& [i, area] : d.Image1)
        area->onClick = [&d, &clicked](int index) {
            clicked.push_back(index);
            d.Image1_Click(index);
        };
    const auto pixels = [](const Visual* v) {
        return QRect(qRound(v->Left / 15), qRound(v->Top / 15), qRound(v->Width / 15),
                     qRound(v->Height / 15));
    };
    for (int i = 0; i < StartDialog::kSwatches; ++i) {
        SCOPED_TRACE(i);
        const QRect area = pixels(d.Image1[i]), swatch = pixels(d.Shape1[i]);
        EXPECT_TRUE(frame->rect().contains(area)) << "click area inside the frame";
        EXPECT_TRUE(area.contains(swatch)) << "click area over the whole swatch";
        clicked.clear();
        for (const QPoint at :
             {swatch.center(), swatch.topLeft() + QPoint(1, 1), swatch.bottomRight() - QPoint(1, 1)})
            clickAt(frame, at);
        EXPECT_EQ(clicked, std::vector<int>(3, i));
        EXPECT_EQ(t.BackColor, d.Shape1[i]->BackColor);
        EXPECT_EQ(d.Lbljilu3->Caption, QString::number(i)) << "the selected swatch";
    }
}

TEST_F(TableOnScreen, EscInTheStartDialogEndsTheProgram) {
    StartDialog& d = showStartDialog();
    auto* box = host.view(d)->widgetOf(d.Text1);
    ASSERT_NE(box, nullptr);
    key(box, Qt::Key_Escape);
    EXPECT_TRUE(g.ended);
    EXPECT_TRUE(host.quitting());
    EXPECT_FALSE(t.Timer1->Enabled());
}

}  // namespace
}  // namespace qelvo
