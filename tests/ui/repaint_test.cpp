// What the view repaints after an event: the old and new pixels of the controls whose look changed,
// and nothing at all when nothing did. Real windows on the offscreen platform, whose backing store
// shows what a player would see.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QRegularExpression>
#include <QScreen>
#include <functional>
#include <map>
#include <vector>

#include "forms/Form.h"
#include "options/StartDialog.h"
#include "support/GameFixture.h"
#include "view/FormView.h"
#include "view/QtHost.h"

namespace qelvo {
namespace {

constexpr int T = kTwipsPerPixel;

Picture solid(const QColor& color, QSize size) {
    QImage img(size, QImage::Format_ARGB32);
    img.fill(color);
    return std::make_shared<const PictureData>(PictureData{"test/solid", size, QVariant::fromValue(img)});
}

// Every widget event of one window that shows a widget was touched: repaints (with their regions),
// moves, resizes, shows, hides and changes of palette, font, state or stacking.
struct WidgetEvents : QObject {
    QWidget* window = nullptr;
    std::map<QObject*, QRegion> painted;
    int touched = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->window() != window) return false;
        switch (e->type()) {
            case QEvent::Paint:
                painted[o] += static_cast<QPaintEvent*>(e)->region();
                [[fallthrough]];
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::PaletteChange:
            case QEvent::FontChange:
            case QEvent::EnabledChange:
            case QEvent::ToolTipChange:
            case QEvent::ZOrderChange:
                ++touched;
                break;
            default:
                break;
        }
        return false;
    }
};

// The client area as the window shows it now, and as a full repaint would draw it.
QImage onScreen(const FormView* view) {
    QWidget* w = view->window();
    const QImage all = w->screen()->grabWindow(w->winId()).toImage();
    return all.copy(QRect(view->mapTo(w, QPoint()), view->size())).convertToFormat(QImage::Format_RGB32);
}
QImage drawnAfresh(FormView* view) { return view->grab(1.0).convertToFormat(QImage::Format_RGB32); }

class RepaintTest : public ::testing::Test {
  protected:
    RepaintTest() {
        form.BackColor = RGB(0, 128, 0);
        form.ScaleWidth = 600 * T;
        form.ScaleHeight = 400 * T;
        form.BorderStyle = 1;
        caption = form.add<Label>("lblCaption");
        caption->Move(10 * T, 10 * T, 100 * T, 20 * T);
        caption->Caption = "Caption";
        card = picture("imgCard", {200, 10, 40, 50}, Qt::red);
        mover = picture("imgMover", {10, 100, 40, 50}, Qt::blue);
        hidden = picture("imgHidden", {300, 10, 40, 50}, Qt::yellow);
        low = picture("imgLow", {100, 300, 40, 50}, Qt::cyan);
        high = picture("imgHigh", {120, 320, 40, 50}, Qt::magenta);
        box = form.add<PictureBox>("picBox");
        box->Move(400 * T, 200 * T, 150 * T, 150 * T);
        inBox = picture("imgInBox", {10, 10, 40, 50}, Qt::white, box);
        check = form.add<CheckBox>("chkOption");
        check->Move(400 * T, 100 * T, 120 * T, 20 * T);
        check->Caption = "Option";
        form.Show();
        view = host.view(form);
        settle();
        events.window = view->window();
        qApp->installEventFilter(&events);
    }
    ~RepaintTest() override { qApp->removeEventFilter(&events); }

    Image* picture(const QString& name, QRect px, QColor color, Visual* container = nullptr) {
        auto* img = form.add<Image>(name, container);
        img->Move(px.x() * T, px.y() * T, px.width() * T, px.height() * T);
        img->Picture = solid(color, px.size());
        return img;
    }
    // Lets queued repaints happen.
    static void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    VirtualClock clock;
    Runtime rt{clock};
    Form form{rt, "frmTable"};
    Label* caption;
    Image *card, *mover, *hidden, *low, *high, *inBox;
    PictureBox* box;
    CheckBox* check;
    QtHost host{rt};  // after the form: its windows go first
    FormView* view = nullptr;
    WidgetEvents events;
};

bool covers(const QRegion& region, const QRect& r) { return (QRegion(r) - region).isEmpty(); }

TEST_F(RepaintTest, AnEventRepaintsTheOldAndNewPixelsOfWhatChangedAndNothingElse) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<QRect> covered;     // pixels the surface must repaint (its own coordinates)
        std::vector<QPoint> untouched;  // pixels it must leave alone
        bool inBox = false;             // the surface is the picture box's widget, not the form's
    };
    const Case cases[] = {
        {"caption", [this] { caption->Caption = "Changed"; }, {{10, 10, 100, 20}}, {{220, 35}, {30, 125}}},
        {"another picture object of the same look",
         [this] {
             card->Picture = solid(Qt::red, {40, 50});
         },
         {{200, 10, 40, 50}},
         {{50, 20}, {320, 35}}},
        {"move",
         [this] { mover->Move(60 * T, 200 * T); },
         {{10, 100, 40, 50}, {60, 200, 40, 50}},
         {{30, 175}, {80, 125}, {220, 35}}},
        {"hide", [this] { hidden->Visible = false; }, {{300, 10, 40, 50}}, {{220, 35}}},
        {"inside a container",
         [this] {
             inBox->Picture = solid(Qt::black, {40, 50});
         },
         {{10, 10, 40, 50}},
         {{100, 100}},
         true},
        {"z-order", [this] { low->ZOrder(0); }, {{100, 300, 40, 50}}, {{150, 360}, {30, 125}}},
        {"nothing", [] {}, {}, {}},
        {"the same values again",
         [this] {
             caption->Caption = QString(caption->Caption).left(99);  // equal text, another string
             card->Picture = Picture(card->Picture);
             mover->Move(mover->Left, mover->Top);
             check->Caption = "Option";
         },
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.painted.clear();
        events.touched = 0;
        c.change();
        rt.eventHandled();  // as after any handled event
        settle();
        QWidget* surface = c.inBox ? view->widgetOf(box) : view;
        const auto found = events.painted.find(surface);
        const QRegion painted = found == events.painted.end() ? QRegion() : found->second;
        if (c.covered.empty()) {
            EXPECT_EQ(events.touched, 0) << "an event that changed nothing touches no widget";
            EXPECT_TRUE(events.painted.empty());
        }
        for (const QRect& r : c.covered)
            EXPECT_TRUE(covers(painted, r)) << "repainted: " << painted.boundingRect().x();
        for (const QPoint& p : c.untouched) EXPECT_FALSE(painted.contains(p)) << p.x() << "," << p.y();
        if (c.inBox) {
            EXPECT_FALSE(events.painted.count(view)) << "the form's own surface did not change";
        }
        // Whatever was repainted, the window shows what a full repaint would draw.
        EXPECT_EQ(onScreen(view), drawnAfresh(view));
    }
}

TEST_F(RepaintTest, AWidgetTheUserChangedFollowsItsControlEvenWhenTheControlEndsAsItWas) {
    // A box that takes digits only: the typed letter must leave the widget although the model's text
    // ends as it was before the key.
    auto* text = form.add<TextBox>("txtDigits");
    text->Move(10 * T, 360 * T, 100 * T, 21 * T);
    text->onChange = [text](int) {
        QString digits = text->Text();
        digits.remove(QRegularExpression("[^0-9]"));
        if (digits != text->Text()) text->setText(digits);
    };
    rt.eventHandled();
    auto* edit = qobject_cast<QLineEdit*>(view->widgetOf(text));
    ASSERT_NE(edit, nullptr);
    for (const char* typed : {"1", "a"}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(typed));
        QCoreApplication::sendEvent(edit, &press);
    }
    EXPECT_EQ(text->Text(), "1");
    EXPECT_EQ(edit->text(), "1");

    // A list whose handler takes the user's choice back.
    auto* list = form.add<ComboBox>("cboChoice");
    list->Move(200 * T, 360 * T, 100 * T, 21 * T);
    list->List = {"one", "two"};
    list->setListIndex(0);
    list->onClick = [list](int) { list->setListIndex(0); };
    rt.eventHandled();
    auto* combo = qobject_cast<QComboBox*>(view->widgetOf(list));
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(1);  // as the user picks "two"
    emit combo->activated(1);
    EXPECT_EQ(list->ListIndex(), 0);
    EXPECT_EQ(combo->currentIndex(), 0);
}

TEST_F(RepaintTest, ATimerTickPaintsOnlyWhenItsHandlerChangedWhatTheWindowShows) {
    Timer* timer = form.addTimer("tmrTick", 250);
    timer->setEnabled(true);
    rt.eventHandled();  // the new timer is part of the form's structure
    settle();
    struct Case {
        const char* what;
        std::function<void()> tick;
        std::vector<QRect> covered;  // pixels the form's surface must repaint
    };
    const Case cases[] = {
        {"hidden state and the same values",
         [this] {
             caption->Tag = "state kept in a tag";
             caption->Caption = QString(caption->Caption);
             hidden->Visible = true;
             check->Caption = "Option";
         },
         {}},
        {"a caption", [this] { caption->Caption = "Tick"; }, {{10, 10, 100, 20}}},
        {"nothing after a change", [] {}, {}},
        {"a picture that moves",
         [this] { mover->Move(mover->Left + 30 * T, mover->Top); },
         {{10, 100, 70, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.painted.clear();
        events.touched = 0;
        timer->onTimer = c.tick;
        clock.advance(250);
        settle();
        const auto found = events.painted.find(view);
        const QRegion painted = found == events.painted.end() ? QRegion() : found->second;
        if (c.covered.empty()) {
            EXPECT_EQ(events.touched, 0);
            EXPECT_TRUE(events.painted.empty());
        }
        for (const QRect& r : c.covered) EXPECT_TRUE(covers(painted, r));
        EXPECT_FALSE(painted.contains(QPoint(220, 35))) << "the card that did not change";
        EXPECT_EQ(onScreen(view), drawnAfresh(view));
    }
}

TEST(RepaintTable, ARoundOnScreenIsWhatAFullRepaintWouldDrawAtEveryStep) {
    testing::GameFixture f;
    QtHost host{f.rt};
    Game& g = f.build();
    g.table.Show();
    auto dialog = std::make_unique<StartDialog>(g);
    StartDialog& d = *dialog;
    g.startDialog = std::move(dialog);
    d.Load();
    d.Show(false);
    d.Text1->setText("A");
    d.Command1->raiseClick();  // OK: the round starts, cards fly to their places
    FormView* view = host.view(g.table);
    ASSERT_NE(view, nullptr);
    QImage last = onScreen(view);
    int changes = 0;
    for (int step = 0; step < 80; ++step) {
        f.clock.advance(50);
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        const QImage now = onScreen(view);
        ASSERT_EQ(now, drawnAfresh(view)) << "after " << (step + 1) * 50 << " ms";
        changes += now != last;
        last = now;
    }
    EXPECT_GT(changes, 20) << "the deal moves cards across the table";
}

// An unloaded card is kept by its array and loaded again at the same address: the window must show
// the card as it is now, wherever and however it was shown before, whether the unload and the load
// came in one event or in two.
TEST_F(RepaintTest, ACardLoadedAgainAfterAnUnloadShowsAsItIsNow) {
    auto& fan = form.addArray<Image>("imgFan");
    Image* zero = fan.add(0);
    zero->Move(10 * T, 200 * T, 40 * T, 50 * T);
    zero->Visible = false;
    zero->Picture = solid(Qt::red, {40, 50});
    const QPoint oldPlace(170, 225), newPlace(270, 225);
    struct Case {
        const char* what;
        bool twoEvents;
        bool shown;
        QPoint at;
        QColor color;
    };
    const Case cases[] = {
        {"moved, another picture", false, true, newPlace, Qt::green},
        {"moved, in two events", true, true, newPlace, Qt::green},
        {"left hidden", false, false, oldPlace, Qt::red},
        {"the same place and look", false, true, oldPlace, Qt::blue},
        {"the same place, another picture", false, true, oldPlace, Qt::green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image* card = fan.Load(1);
        card->Move(150 * T, 200 * T);
        card->Picture = solid(Qt::blue, {40, 50});
        card->Visible = true;
        rt.eventHandled();
        settle();
        ASSERT_EQ(onScreen(view).pixelColor(oldPlace), QColor(Qt::blue));

        fan.Unload(1);
        if (c.twoEvents) {
            rt.eventHandled();
            settle();
        }
        Image* again = fan.Load(1);
        ASSERT_EQ(again, card) << "the same element, kept by its array";
        again->Move((c.at.x() - 20) * T, 200 * T);
        again->Picture = solid(c.color, {40, 50});
        again->Visible = c.shown;
        rt.eventHandled();
        settle();
        const QImage screen = onScreen(view);
        EXPECT_EQ(screen, drawnAfresh(view));
        EXPECT_EQ(screen.pixelColor(c.at), c.shown ? c.color : QColor(0, 128, 0));
        if (c.at != oldPlace) {
            EXPECT_EQ(screen.pixelColor(oldPlace), QColor(0, 128, 0));
        }
        fan.Unload(1);
        rt.eventHandled();
        settle();
        EXPECT_EQ(onScreen(view).pixelColor(oldPlace), QColor(0, 128, 0));
    }
}

}  // namespace
}  // namespace qelvo
