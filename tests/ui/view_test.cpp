// The Qt view of form models: what a player sees (pixels of the rendered window) and what the model
// hears when the player uses the mouse, the keyboard, the widgets and the menus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "forms/Form.h"
#include "support/HeadlessHost.h"
#include "view/Drawing.h"
#include "view/FormView.h"
#include "view/QtHost.h"

namespace qelvo {
namespace {

// Twips per pixel. Every model coordinate below is pixels times T, and the expected logs show it
// is 15: a press 10 pixels into a control reads 150.
constexpr int T = kTwipsPerPixel;
// The table's back colour from the constructor, as a QColor to compare with grabbed pixels.
const QColor kGreen(0, 128, 0);

// A picture of one flat colour at the given size, so a single pixel tells which control painted
// there. Every such picture has the same name.
Picture solid(const QColor& color, QSize size) {
    QImage img(size, QImage::Format_ARGB32);
    img.fill(color);
    return std::make_shared<const PictureData>(PictureData{"test/solid", size, QVariant::fromValue(img)});
}

// QString::number prints a whole double without a fraction, so a twip position of 150.0 is logged
// as "150", as the expected strings write it.
std::string num(double v) { return QString::number(v).toStdString(); }

// Each test gets a fresh runtime, one form laid out like the table and a Qt host that shows it.
// The log records every event the model hears, as text and in order.
class ViewTest : public ::testing::Test {
  protected:
    // 10095 by 8490 twips is 673 by 566 pixels at 15 twips per pixel, the size the pixel tests
    // assert. The form's own mouse and drag events are logged under "form".
    ViewTest() {
        form.BackColor = RGB(0, 128, 0);
        form.ScaleWidth = 10095;
        form.ScaleHeight = 8490;
        form.BorderStyle = 1;
        form.Caption = "Table";
        form.onMouseDown = [this](int b, int s, double x, double y) { note("form.MouseDown", b, s, x, y); };
        form.onMouseUp = [this](int b, int s, double x, double y) { note("form.MouseUp", b, s, x, y); };
        form.onClick = [this](int b, int s, double x, double y) { note("form.Click", b, s, x, y); };
        // Unlike the controls' drag entries below, the form's entry keeps only the source and the
        // state, not the position.
        form.onDragOver = [this](Visual* src, double, double, int state) {
            log.push_back("form.DragOver " + src->name().toStdString() + " " + num(state));
        };
    }

    // One log entry: event name, button, shift state, then the position in the receiver's twips,
    // e.g. "imgUnder.MouseDown 1 0 150 300".
    void note(const std::string& what, int b, int s, double x, double y) {
        log.push_back(what + " " + num(b) + " " + num(s) + " " + num(x) + " " + num(y));
    }

    // Every mouse and drag event of the control goes to the log with its arguments.
    template <class C>
    C* add(const QString& name, double left, double top, double width, double height,
           Visual* container = nullptr) {
        // The control goes into the container if one is given, else onto the form. Move takes
        // twips, so pixel-based tests pass pixel values times T.
        C* c = form.add<C>(name, container);
        c->Move(left, top, width, height);
        const std::string n = name.toStdString();
        // The leading int of each handler is the control's array index. It is unused here, since
        // every control made by add is a single one.
        c->onMouseDown = [this, n](int, int b, int s, double x, double y) {
            note(n + ".MouseDown", b, s, x, y);
        };
        c->onMouseUp = [this, n](int, int b, int s, double x, double y) { note(n + ".MouseUp", b, s, x, y); };
        // Click and DblClick carry no position, so their entries are just the name.
        c->onClick = [this, n](int) { log.push_back(n + ".Click"); };
        c->onDblClick = [this, n](int) { log.push_back(n + ".DblClick"); };
        c->onDragOver = [this, n](int, Visual* src, double, double, int state) {
            log.push_back(n + ".DragOver " + src->name().toStdString() + " " + num(state));
        };
        c->onDragDrop = [this, n](int, Visual* src, double x, double y) {
            log.push_back(n + ".DragDrop " + src->name().toStdString() + " " + num(x) + " " + num(y));
        };
        return c;
    }
    // Unlike add, this takes the rectangle in pixels and converts it. A null picture leaves the
    // image empty.
    Image* image(const QString& name, QRect px, Picture pic, Visual* container = nullptr) {
        auto* img = add<Image>(name, px.x() * T, px.y() * T, px.width() * T, px.height() * T, container);
        img->Picture = std::move(pic);
        return img;
    }

    // Shows the form through the model and returns the view the host made for it. Tests that need
    // the view assert it is not null.
    FormView* show() {
        form.Show();
        return host.view(form);
    }
    // Refreshing first brings model changes made since the last paint into the view. At dpr 2 the
    // image doubles, from 673 by 566 to 1346 by 1132.
    QImage shot(qreal dpr = 1) {
        host.refresh(form);
        return host.view(form)->grab(dpr);
    }

    // Mouse input as Qt delivers it: to the deepest widget under the pointer, and while a button is
    // held to the widget that got the press.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers mods = {}) {
        FormView* view = host.view(form);
        // A double-click counts as a press for the held buttons, but it does not set the receiver
        // below.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) held_ |= button;
        if (type == QEvent::MouseButtonRelease) held_ &= ~button;
        QWidget* target = receiver_;
        // With no grab, the deepest child under the point takes the event, or the view itself over
        // bare form.
        if (!target) {
            target = view->childAt(at);
            if (!target) target = view;
        }
        if (type == QEvent::MouseButtonPress) receiver_ = target;
        // This runs after the target is picked. So the release of the last held button still
        // reaches the grabbing widget, and only then is the grab dropped.
        if (!held_) receiver_ = nullptr;
        const QPointF local = target->mapFrom(view, QPointF(at));
        // A move carries no button of its own, only the held ones. The point is mapped from view
        // pixels into the target's own.
        QMouseEvent e(type, local, target->mapToGlobal(local),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held_, mods);
        QCoreApplication::sendEvent(target, &e);
    }
    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
        mouse(QEvent::MouseButtonPress, at, button, mods);
        // Press and release at one point with no move between, so the view sees a click and not a
        // drag.
        mouse(QEvent::MouseButtonRelease, at, button, mods);
    }
    void key(QWidget* target, int qtKey, Qt::KeyboardModifiers mods = {}, const QString& text = {}) {
        QKeyEvent e(QEvent::KeyPress, qtKey, mods, text);
        QCoreApplication::sendEvent(target, &e);
    }

    VirtualClock clock;
    Runtime rt{clock};
    Form form{rt, "frmTable"};
    std::vector<std::string> log;
    QtHost host{rt};  // last: its windows go before the forms they show

  private:
    // The buttons the fixture has pressed and not yet released, kept across calls to mouse.
    Qt::MouseButtons held_;
    // The widget that took the last press. It is null while no button is held.
    QWidget* receiver_ = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(ViewTest, DrawsTheFormItsPicturesAndWindowlessControls) {
    // A 5 by 5 picture on a 673 by 566 form shows unscaled at the corner, so (2,2) is orange and
    // (7,7) is the green back colour.
    form.Picture = solid(QColor(255, 128, 0), {5, 5});
    auto* banner = add<Label>("lblBanner", 10 * T, 10 * T, 100 * T, 20 * T);
    banner->BackStyle = 1;
    banner->BackColor = RGB(0, 0, 255);
    // An 8 by 8 picture stretched over the 32-pixel control covers 100 to 131, so 131 is red and
    // 133 is green.
    image("imgStretched", {100, 100, 32, 32}, solid(Qt::red, {8, 8}))->Stretch = true;
    // Not stretched, the 10 by 10 picture covers only 200 to 209 of its 100-pixel control. The
    // rest stays green.
    image("imgNatural", {200, 100, 100, 100}, solid(Qt::yellow, {10, 10}));
    image("imgHidden", {300, 100, 40, 40}, solid(Qt::magenta, {40, 40}))->Visible = false;
    image("imgEmpty", {300, 200, 40, 40}, nullptr);
    auto* box = add<PictureBox>("picBox", 100 * T, 300 * T, 200 * T, 100 * T);
    box->BackColor = RGB(0, 0, 128);
    image("imgInBox", {10, 10, 20, 20}, solid(Qt::cyan, {20, 20}), box);
    // The box spans pixels 100 to 299. This image starts at 190 inside it, which is 290 on the
    // form, so 295 is white and 305, past the box, is green.
    image("imgClipped", {190, 0, 40, 40}, solid(Qt::white, {40, 40}), box);  // runs past the box's edge
    auto* shape = add<Shape>("shpBox", 400 * T, 100 * T, 100 * T, 100 * T);
    shape->BackStyle = 1;
    shape->BackColor = RGB(255, 255, 255);
    shape->BorderColor = RGB(255, 0, 0);
    // With a 2-pixel border, the shape's two outer rings (400 and 401) are red and its fill starts
    // at 402. Its last pixel is 499; 500 lies outside.
    shape->BorderWidth = 2;
    auto* line = form.add<Line>("linRule");
    // A horizontal line one pixel thick at y 300: black there, green on the rows on either side.
    line->X1 = 400 * T, line->Y1 = 300 * T, line->X2 = 500 * T, line->Y2 = 300 * T;
    add<TextBox>("txtName", 100 * T, 500 * T, 120 * T, 21 * T);

    FormView* view = show();
    const QImage img = shot();
    // The grab has the form's client size: 10095 by 8490 twips at 15 per pixel.
    ASSERT_EQ(img.size(), QSize(673, 566));
    EXPECT_EQ(view->size(), QSize(673, 566));
    auto at = [&](int x, int y) { return QColor(img.pixel(x, y)); };
    EXPECT_EQ(at(672, 565), kGreen) << "back colour";
    EXPECT_EQ(at(2, 2), QColor(255, 128, 0)) << "the form's picture, unscaled from the top-left";
    EXPECT_EQ(at(7, 7), kGreen);
    EXPECT_EQ(at(50, 20), QColor(0, 0, 255)) << "opaque label";
    EXPECT_EQ(at(101, 101), QColor(Qt::red)) << "stretched picture";
    EXPECT_EQ(at(131, 131), QColor(Qt::red));
    EXPECT_EQ(at(133, 133), kGreen);
    EXPECT_EQ(at(205, 105), QColor(Qt::yellow)) << "unstretched picture at its own size";
    EXPECT_EQ(at(215, 115), kGreen);
    EXPECT_EQ(at(320, 120), kGreen) << "hidden image";
    EXPECT_EQ(at(320, 220), kGreen) << "image without a picture";
    EXPECT_EQ(at(105, 305), QColor(0, 0, 128)) << "picture box back colour";
    EXPECT_EQ(at(115, 315), QColor(Qt::cyan)) << "image inside the box, placed relative to it";
    EXPECT_EQ(at(295, 305), QColor(Qt::white));
    EXPECT_EQ(at(305, 305), kGreen) << "the box clips its children";
    EXPECT_EQ(at(400, 100), QColor(Qt::red)) << "shape border";
    EXPECT_EQ(at(401, 101), QColor(Qt::red));
    EXPECT_EQ(at(402, 102), QColor(Qt::white)) << "shape fill";
    EXPECT_EQ(at(499, 199), QColor(Qt::red));
    EXPECT_EQ(at(500, 200), kGreen);
    EXPECT_EQ(at(450, 300), QColor(Qt::black)) << "line";
    EXPECT_EQ(at(450, 299), kGreen);
    EXPECT_EQ(at(450, 301), kGreen);

    // The view does not draw a text box itself; it makes a real QLineEdit at the box's pixel
    // rectangle.
    auto* edit = qobject_cast<QLineEdit*>(view->widgetOf(form.find("txtName")));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->geometry(), QRect(100, 500, 120, 21));
    EXPECT_TRUE(edit->isVisible());
}

// A rectangle fills its whole control, however long; a square is the largest square centred in it.
TEST_F(ViewTest, RectanglesAndSquaresArePaintedWhereTheirControlsAre) {
    const struct {
        const char* name;
        int kind;
        QRect control;  // pixels
        QRect painted;
    } cases[] = {
        {"wide rectangle", kRectangle, {20, 20, 120, 40}, {20, 20, 120, 40}},
        {"tall rectangle", kRectangle, {200, 20, 30, 90}, {200, 20, 30, 90}},
        {"square in a wide control", kSquare, {20, 200, 120, 40}, {60, 200, 40, 40}},
        {"square in a tall control", kSquare, {200, 200, 30, 90}, {200, 230, 30, 30}},
    };
    for (const auto& c : cases) {
        // Each control is named after its case, with the spaces removed.
        auto* shape = add<Shape>(QString::fromLatin1(c.name).remove(u' '), c.control.x() * T,
                                 c.control.y() * T, c.control.width() * T, c.control.height() * T);
        shape->ShapeKind = c.kind;
        shape->BackStyle = 1;
        shape->BackColor = RGB(255, 255, 255);
        // Border and fill are both white, so every pixel the shape covers reads white.
        shape->BorderColor = RGB(255, 255, 255);
    }
    show();
    const QImage img = shot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A two-pixel ring round each control is checked too, so nothing may be painted past it.
        // E.g. the square in the 120 by 40 control at x 20 must fill exactly x 60 to 99, since
        // (120 − 40) / 2 = 40.
        const QRect around = c.control.adjusted(-2, -2, 2, 2);
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x)
                ASSERT_EQ(QColor(img.pixel(x, y)) == Qt::white, c.painted.contains(x, y)) << x << "," << y;
    }
}

TEST_F(ViewTest, DrawsAssetPicturesPixelForPixelAtDoubleRatio) {
    // The card lies at 40,400 in pixels, so at ratio 2 it starts at 80,800 in the grab.
    image("imgCard", {40, 400, 71, 96}, makePicture("face/0", {71, 96}));
    show();
    const QImage img = shot(2).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(img.size(), QSize(1346, 1132));
    // The reference is the asset itself rendered at ratio 2 (142 by 192), not a scaled-up 71 by 96
    // picture.
    const QImage card = assets::render("face/0", 2).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(card.size(), QSize(142, 192));
    int opaque = 0, differing = 0;
    // Only the reference's fully opaque pixels are compared; where the asset is transparent, the
    // table's green shows through.
    for (int y = 0; y < card.height(); ++y)
        for (int x = 0; x < card.width(); ++x)
            if (qAlpha(card.pixel(x, y)) == 255) {
                ++opaque;
                differing += img.pixel(80 + x, 800 + y) != card.pixel(x, y);
            }
    // At least half the card must be opaque, so "no pixel differs" cannot pass on an empty
    // comparison.
    EXPECT_GT(opaque, 142 * 192 / 2);
    EXPECT_EQ(differing, 0);
    // The column just left of the card is still the table's green.
    EXPECT_EQ(QColor(img.pixel(79, 900)), kGreen);
}

// Where a label's ink falls: per line (line height of its font) and per third of its width.
TEST_F(ViewTest, LabelsDrawPlainTextWithCarriageReturnBreaksAndAlignment) {
    struct Case {
        const char* caption;
        int alignment;
        int inkLines;     // lines with ink, from the top
        int third;        // the third of the width holding the first line's ink
        int minInkWidth;  // pixels
    };
    const Case cases[] = {
        {"口口", kAlignLeft, 1, 0, 16},     {"口\r口", kAlignLeft, 2, 0, 8},
        {"口\r\n口", kAlignLeft, 2, 0, 8},  // one break, not two
        {"口", kAlignRight, 1, 2, 8},       {"口", kAlignCenter, 1, 1, 8},
        {"<b>x</b>", kAlignLeft, 1, 0, 35},  // shown as written
    };
    // The label is 300 pixels wide, so x / 100 names the third. It is opaque, so only the dark
    // text counts as ink.
    auto* label = add<Label>("lblText", 0, 0, 300 * T, 100 * T);
    label->BackStyle = 1;
    show();
    // The row height used to sort ink into lines comes from the same font the view uses for the
    // label.
    const int lineHeight = QFontMetrics(view::qtFont(label->font)).lineSpacing();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        label->Caption = QString::fromUtf8(c.caption);
        label->Alignment = c.alignment;
        const QImage img = shot();
        // Ink is counted for four lines, but the horizontal extent is taken from the first line
        // only.
        std::vector<int> inkPerLine(4, 0);
        int left = 300, right = -1;
        // Any pixel with a gray value below 128 counts as ink.
        for (int y = 0; y < 4 * lineHeight; ++y)
            for (int x = 0; x < 300; ++x)
                if (qGray(img.pixel(x, y)) < 128) {
                    ++inkPerLine[y / lineHeight];
                    if (y < lineHeight) left = std::min(left, x), right = std::max(right, x);
                }
        for (int line = 0; line < 4; ++line)
            EXPECT_EQ(inkPerLine[line] > 0, line < c.inkLines) << "line " << line;
        // Both ends of the first line's ink must fall in the expected third: a single
        // right-aligned 口 lies within x 200 to 299.
        EXPECT_EQ(left / 100, c.third);
        EXPECT_EQ(right / 100, c.third);
        // The minimum widths catch a caption drawn as nothing. "<b>x</b>" needs 35 pixels because
        // the tags are drawn as characters.
        EXPECT_GE(right - left + 1, c.minInkWidth);
    }
}

// A label that does not size itself keeps its caption inside its rectangle: the text wraps within it,
// line under line at one font size, and what does not fit is cut at its edges instead of covering the
// controls around it (here nothing, so any ink outside is a fault).
TEST_F(ViewTest, LabelsThatDoNotSizeThemselvesKeepTheirTextInsideTheirRectangle) {
    struct Case {
        const char* name;
        const char* caption;
        int alignment;
        QRect box;     // pixels
        int inkLines;  // lines, 12 pixels apart from the box's top, that show ink
    };
    const Case cases[] = {
        {"a scoreboard header", "一二三四五六七八九十一二三四（出局）", kAlignCenter, {16, 16, 98, 14}, 1},
        {"a word longer than the width", "abcdefghijklmnopqrstuvwxyz", kAlignLeft, {16, 16, 60, 26}, 2},
        {"two lines in a box made for two", "口口\r口口", kAlignLeft, {16, 16, 150, 25}, 2},
        {"a right-aligned line", "口口口口口口口口口口", kAlignRight, {40, 16, 50, 14}, 1},
    };
    // On white, any dark pixel is the label's ink.
    form.BackColor = RGB(255, 255, 255);
    // The initial rectangle is a placeholder; each case moves the label into its own box.
    auto* label = add<Label>("lblBox", 0, 0, 15, 15);
    show();
    // With outside true this looks for ink outside the area; with false, for ink inside it.
    auto ink = [](const QImage& img, const QRect& area, bool outside) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (area.contains(x, y) != outside && qGray(img.pixel(x, y)) < 128) return true;
        return false;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        label->Caption = QString::fromUtf8(c.caption);
        label->Alignment = c.alignment;
        // The case's box is in pixels and is converted to twips.
        label->Move(c.box.x() * T, c.box.y() * T, c.box.width() * T, c.box.height() * T);
        const QImage img = shot();
        // The first line's descent may reach a pixel past a box as low as one line.
        EXPECT_FALSE(ink(img, c.box.adjusted(0, 0, 0, 1), true)) << "ink outside the label";
        for (int line = 0; line < 3; ++line) {
            // The middle rows of the line, where every glyph has ink and no neighbour line reaches.
            const QRect band(c.box.x(), c.box.y() + 12 * line + 3, c.box.width(), 6);
            EXPECT_EQ(ink(img, band.intersected(c.box), false), line < c.inkLines) << "line " << line;
        }
    }
}

TEST_F(ViewTest, ALabelRepaintedAfterAChangeShowsTheChangeAndItsOldLookComesBack) {
    // Laid-out text is kept between paints: every change of what the text looks like must show, and
    // undoing it must give back the old pixels.
    struct Case {
        const char* name;
        std::function<void(Label&)> change;
    };
    const Case cases[] = {
        {"another caption", [](Label& l) { l.Caption = QStringLiteral("口口口口口口口口口口口日"); }},
        {"a larger face", [](Label& l) { l.font.set(&Font::size, 12.0); }},
        {"a bold face", [](Label& l) { l.font.set(&Font::bold, true); }},
        {"right-aligned", [](Label& l) { l.Alignment = kAlignRight; }},
        {"narrower", [](Label& l) { l.Width = 60 * T; }},
        {"too low for its second line", [](Label& l) { l.Height = 14 * T; }},
    };
    form.BackColor = RGB(255, 255, 255);
    // Twelve 口 in 100 by 30 pixels wrap into two lines.
    auto* label = add<Label>("lblKept", 10 * T, 10 * T, 100 * T, 30 * T);
    show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same caption, font, alignment and rectangle, so the previous
        // case's change cannot leak in.
        label->Caption = QStringLiteral("口口口口口口口口口口口口");  // two lines in the box
        label->font = Font{};
        label->Alignment = kAlignLeft;
        label->Move(10 * T, 10 * T, 100 * T, 30 * T);
        const QImage before = shot();
        c.change(*label);
        // After the change the pixels must differ from the kept layout's.
        EXPECT_NE(shot(), before);
        // Every property is restored, not just the one changed, and the result must equal the
        // first pixels exactly.
        label->Caption = QStringLiteral("口口口口口口口口口口口口");
        label->font = Font{};
        label->Alignment = kAlignLeft;
        label->Move(10 * T, 10 * T, 100 * T, 30 * T);
        EXPECT_EQ(shot(), before);
    }
    // Moved, the same lines are drawn from the new corner.
    const QImage here = shot();
    label->Move(50 * T, 70 * T, 100 * T, 30 * T);
    // The 40-row strip holds the 30-row label plus ten rows beneath it, compared at the old corner
    // and at the new one.
    EXPECT_EQ(shot().copy(50, 70, 100, 40), here.copy(10, 10, 100, 40));
}

TEST_F(ViewTest, ALabelThatDoesNotSizeItselfPaintsOnlyInsideItsPaintedRect) {
    // Repaints go by that rectangle: ink outside it would be left behind, or never drawn.
    struct Case {
        const char* name;
        const char* caption;
        double size;
        bool bold;
        QRect box;  // pixels
    };
    const Case cases[] = {
        {"a box lower than one line", "口口口口gjpqy", 9, false, {40, 40, 120, 6}},
        {"a box of one line", "口口口口gjpqy", 9, false, {40, 40, 120, 14}},
        {"a large bold face in a low box", "口口gjpqy", 20, true, {40, 40, 200, 10}},
        {"many lines in a tall box",
         "口口口口口口口口口口口口口口口口口口口口口口口口",
         9,
         false,
         {40, 40, 60, 80}},
    };
    form.BackColor = RGB(255, 255, 255);
    // The initial rectangle is a placeholder; each case moves the label into its own box.
    auto* label = add<Label>("lblInk", 0, 0, 15, 15);
    show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        label->Caption = QString::fromUtf8(c.caption);
        // Size and bold are both set in every case, so neither carries over from the case before.
        label->font.set(&Font::size, c.size);
        label->font.set(&Font::bold, c.bold);
        label->Move(c.box.x() * T, c.box.y() * T, c.box.width() * T, c.box.height() * T);
        const QImage img = shot();
        // Every pixel darker than gray 200 must lie inside the rectangle the view reports. This
        // threshold is looser than 128, so faint edge pixels count as well.
        const QRect bounds = view::paintedRect(*label);
        int inked = 0, outside = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 200) {
                    ++inked;
                    if (!bounds.contains(x, y)) ++outside;
                }
        // Some ink must exist, so an empty paint cannot pass.
        EXPECT_GT(inked, 0);
        EXPECT_EQ(outside, 0) << "bounds " << bounds.top() << ".." << bounds.bottom();
    }
}

TEST_F(ViewTest, ClicksReachTheControlUnderThePointerInItsOwnTwips) {
    image("imgUnder", {100, 100, 50, 50}, solid(Qt::red, {50, 50}));
    // A disabled image lies on top, and presses go through it to imgUnder beneath.
    image("imgCover", {100, 100, 50, 50}, solid(Qt::blue, {50, 50}))->Enabled = false;
    image("imgOther", {200, 100, 50, 50}, solid(Qt::red, {50, 50}));
    // The box is at 300,300 pixels, so the image at 20,10 inside it is at 320,310 on the form.
    auto* box = add<PictureBox>("picBox", 300 * T, 300 * T, 200 * T, 100 * T);
    image("imgInBox", {20, 10, 50, 50}, solid(Qt::cyan, {50, 50}), box);
    // The shape covers imgOther, but imgOther still gets the presses.
    add<Shape>("shpOver", 190 * T, 90 * T, 100 * T, 100 * T);      // shapes take no mouse
    image("imgEdge", {0, 200, 30, 30}, solid(Qt::red, {30, 30}));  // on the window's left edge
    show();

    struct Case {
        QPoint press, release;
        Qt::MouseButton button;
        Qt::KeyboardModifiers mods;
        Log expected;
    };
    // Entries read button, then shift state, then the position in the control's twips. Buttons:
    // left 1, right 2, middle 4. Shift: Shift 1, Control 2, Alt 4, so Control with Shift is 3.
    // E.g. the right press at 210,105 is 10,5 pixels into imgOther, which is 150 75.
    const Case cases[] = {
        {{110, 120},
         {110, 120},
         Qt::LeftButton,
         {},  // through the disabled cover
         {"imgUnder.MouseDown 1 0 150 300", "imgUnder.MouseUp 1 0 150 300", "imgUnder.Click"}},
        {{210, 105},
         {212, 106},
         Qt::RightButton,
         Qt::ControlModifier | Qt::ShiftModifier,
         {"imgOther.MouseDown 2 3 150 75", "imgOther.MouseUp 2 3 180 90", "imgOther.Click"}},
        {{330, 320},
         {330, 320},
         Qt::LeftButton,
         Qt::AltModifier,  // inside the picture box
         {"imgInBox.MouseDown 1 4 150 150", "imgInBox.MouseUp 1 4 150 150", "imgInBox.Click"}},
        {{350, 380},
         {350, 380},
         Qt::LeftButton,
         {},  // the box itself
         {"picBox.MouseDown 1 0 750 1200", "picBox.MouseUp 1 0 750 1200", "picBox.Click"}},
        {{600, 500},
         {600, 500},
         Qt::LeftButton,
         {},  // nothing there: the form
         {"form.MouseDown 1 0 9000 7500", "form.MouseUp 1 0 9000 7500", "form.Click 1 0 9000 7500"}},
        {{110, 120},
         {210, 120},
         Qt::LeftButton,
         {},  // released elsewhere: no click
         {"imgUnder.MouseDown 1 0 150 300", "imgUnder.MouseUp 1 0 1650 300"}},
        {{10, 10},
         {10, 10},
         Qt::MiddleButton,
         {},  // the middle button clicks nothing
         {"form.MouseDown 4 0 150 150", "form.MouseUp 4 0 150 150"}},
        {{0, 210},
         {0, 210},
         Qt::LeftButton,
         {},  // the window's leftmost pixel column
         {"imgEdge.MouseDown 1 0 0 150", "imgEdge.MouseUp 1 0 0 150", "imgEdge.Click"}},
    };
    // Each case starts with an empty log. The form's Click carries a position; a control's Click
    // does not.
    for (const Case& c : cases) {
        log.clear();
        mouse(QEvent::MouseButtonPress, c.press, c.button, c.mods);
        // The release goes to the control that took the press, even after the pointer moved.
        // Released at 210, imgUnder gets a MouseUp 110 pixels in (1650 twips), past its 50-pixel
        // width, and no Click.
        mouse(QEvent::MouseButtonRelease, c.release, c.button, c.mods);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(ViewTest, DoubleClickRaisesDblClickWithoutASecondClick) {
    image("imgCard", {100, 100, 71, 96}, solid(Qt::red, {71, 96}));
    show();
    mouse(QEvent::MouseButtonPress, {110, 110});
    mouse(QEvent::MouseButtonRelease, {110, 110});
    // Qt sends the second press of a double click as a DblClick event. The model hears DblClick
    // there, with neither a MouseDown nor a second Click, and the following release gives a
    // MouseUp.
    mouse(QEvent::MouseButtonDblClick, {110, 110});
    mouse(QEvent::MouseButtonRelease, {110, 110});
    EXPECT_EQ(log, (Log{"imgCard.MouseDown 1 0 150 150", "imgCard.MouseUp 1 0 150 150", "imgCard.Click",
                        "imgCard.DblClick", "imgCard.MouseUp 1 0 150 150"}));
    log.clear();
    click({110, 110});  // the next press is an ordinary click again
    EXPECT_EQ(log.back(), "imgCard.Click");
}

TEST_F(ViewTest, DraggingAControlDeliversDragOverAndDropInsteadOfAClick) {
    auto* a = image("imgA", {100, 100, 71, 96}, solid(Qt::red, {71, 96}));
    auto* b = image("imgB", {300, 100, 71, 96}, solid(Qt::blue, {71, 96}));
    // Calling Drag from MouseDown is what turns this press into a drag.
    a->onMouseDown = [this, a](int, int, int, double, double) {
        log.push_back("imgA.MouseDown");
        a->Drag();
    };
    // Over B the source says it cannot be dropped there (as the game does for a forbidden move).
    const Picture noDrop = makePicture("cursor/nodrop", {32, 32});
    // B's entries add the position in its twips: 10,20 pixels in is 150 300.
    b->onDragOver = [this, noDrop](int, Visual* src, double x, double y, int state) {
        log.push_back("imgB.DragOver " + src->name().toStdString() + " " + num(state) + " " + num(x) + " " +
                      num(y));
        src->DragIcon = noDrop;
    };
    FormView* view = show();
    // The outline of the dragged card, the only plain widget of the view while it shows.
    auto outline = [view]() -> QWidget* {
        // Looks among the view's direct children for a visible widget that lets the mouse through.
        for (QWidget* w : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible() && w->testAttribute(Qt::WA_TransparentForMouseEvents)) return w;
        return nullptr;
    };

    // The press starts the drag, and the source at once hears DragOver with state 0, the log's
    // entry after MouseDown.
    mouse(QEvent::MouseButtonPress, {110, 110});
    ASSERT_EQ(rt.dragSource, a);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    // Before any target sets an icon, the pointer is the plain arrow.
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    mouse(QEvent::MouseMove, {112, 110});
    ASSERT_NE(outline(), nullptr);
    // The card was grasped 10 pixels in and the pointer moved 2, so the outline sits 2 pixels
    // right of the card.
    EXPECT_EQ(outline()->geometry(), QRect(102, 100, 71, 96)) << "held where it was grasped";
    // Leaving imgA for bare form: imgA gets state 1 and the form gets state 0.
    mouse(QEvent::MouseMove, {500, 400});
    mouse(QEvent::MouseMove, {-20, 50});  // outside the window: over nothing
    // Over B, which logs state 0 here and state 2 on the next move; its handler sets the drag
    // icon.
    mouse(QEvent::MouseMove, {310, 120});
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor) << "the drag icon set over B";
    EXPECT_EQ(outline(), nullptr) << "a drag icon replaces the outline";
    mouse(QEvent::MouseMove, {311, 121});
    mouse(QEvent::MouseButtonRelease, {311, 121});

    // States read 0 on entering a target, 2 while moving over the same target and 1 on leaving.
    // The drop goes to the target under the release, at its position there, and no MouseUp is
    // logged.
    EXPECT_EQ(log,
              (Log{"imgA.MouseDown", "imgA.DragOver imgA 0", "imgA.DragOver imgA 2", "imgA.DragOver imgA 1",
                   "form.DragOver imgA 0", "form.DragOver imgA 1", "imgB.DragOver imgA 0 150 300",
                   "imgB.DragOver imgA 2 165 315", "imgB.DragDrop imgA 165 315"}));
    // The drop ends the drag: no source, no override cursor and no outline.
    EXPECT_EQ(rt.dragSource, nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(outline(), nullptr);

    log.clear();
    mouse(QEvent::MouseButtonPress, {110, 110});
    mouse(QEvent::MouseMove, {800, 50});
    mouse(QEvent::MouseButtonRelease, {800, 50});
    EXPECT_EQ(log, (Log{"imgA.MouseDown", "imgA.DragOver imgA 0", "imgA.DragOver imgA 1"}))
        << "dropped outside the window: nobody takes it";
    EXPECT_EQ(rt.dragSource, nullptr);

    // Losing the focus ends a drag without a drop.
    log.clear();
    // A new drag, which the deactivation below ends.
    mouse(QEvent::MouseButtonPress, {110, 110});
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(view, &deactivate);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    mouse(QEvent::MouseButtonRelease, {311, 121});
    // The later release drops nothing and logs no MouseUp, so the log holds only the press's
    // entries.
    EXPECT_EQ(log, (Log{"imgA.MouseDown", "imgA.DragOver imgA 0"}));

    log.clear();
    // Without this handler no drag begins, and the press logs no MouseDown either.
    a->onMouseDown = nullptr;
    click({110, 110});  // with no drag begun, a press and release is a click again
    EXPECT_EQ(log, (Log{"imgA.MouseUp 1 0 150 150", "imgA.Click"}));
}

// The pointer over a drop target shows the picture the game set as the drag icon, pixel for pixel.
TEST_F(ViewTest, TheDragCursorIsBuiltFromTheDragIconsPicture) {
    auto* card = image("imgCard", {100, 100, 71, 96}, solid(Qt::red, {71, 96}));
    auto* spot = image("imgSpot", {300, 100, 71, 96}, solid(Qt::blue, {71, 96}));
    // The press starts the drag.
    card->onMouseDown = [card](int, int, int, double, double) { card->Drag(); };
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(QColor(0, 200, 0));
    for (int i = 0; i < 32; ++i) icon.setPixel(i, i, qRgb(200, 0, 200));  // a diagonal: not a flat fill
    const Picture picture =
        std::make_shared<const PictureData>(PictureData{"test/icon", {32, 32}, QVariant::fromValue(icon)});
    // Over the spot, the handler puts the test picture on the source as its drag icon.
    spot->onDragOver = [picture](int, Visual* src, double, double, int) { src->DragIcon = picture; };
    show();
    mouse(QEvent::MouseButtonPress, {110, 110});
    mouse(QEvent::MouseMove, {310, 120});
    mouse(QEvent::MouseMove, {311, 121});
    const QCursor* cursor = QGuiApplication::overrideCursor();
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->shape(), Qt::BitmapCursor);
    // The pixmap is converted to the icon's format so the two images compare pixel for pixel; the
    // diagonal shows any flip or rotation.
    const QImage shown = cursor->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown.size(), icon.size());
    EXPECT_EQ(shown, icon);
    // Releasing ends the drag, which also clears the override cursor.
    mouse(QEvent::MouseButtonRelease, {311, 121});
}

TEST_F(ViewTest, PointerShapeFollowsTheControlUnderIt) {
    // With MousePointer 99 the view shows a bitmap cursor over the label, and the arrow over bare
    // form.
    add<Label>("lblButton", 100 * T, 100 * T, 60 * T, 20 * T)->MousePointer = 99;
    FormView* view = show();
    // A move with no button held.
    mouse(QEvent::MouseMove, {110, 110});
    EXPECT_EQ(view->cursor().shape(), Qt::BitmapCursor);
    mouse(QEvent::MouseMove, {300, 300});
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ViewTest, KeysReachTheFormWithClassicCodes) {
    int code = -1, shift = -1;
    // The handler gets the code by reference; here the test only reads it.
    form.onKeyDown = [&](int& k, int s) { code = k, shift = s; };
    FormView* view = show();
    // Letters and digits map to their character codes, F1 to F12 to 112 to 123, Escape to 27, and
    // Return and Enter both to 13. Alt with Control gives 4 + 2 = 6.
    const struct {
        int qtKey;
        Qt::KeyboardModifiers mods;
        int code, shift;
    } cases[] = {
        {Qt::Key_Escape, {}, 27, 0},
        {Qt::Key_Return, {}, 13, 0},
        {Qt::Key_Enter, {}, 13, 0},
        {Qt::Key_A, Qt::ShiftModifier, 65, 1},
        {Qt::Key_Z, {}, 90, 0},
        {Qt::Key_5, {}, 53, 0},
        {Qt::Key_F1, {}, 112, 0},
        {Qt::Key_F7, {}, 118, 0},
        {Qt::Key_F8, {}, 119, 0},
        {Qt::Key_F12, {}, 123, 0},
        {Qt::Key_Left, {}, 37, 0},
        {Qt::Key_Down, {}, 40, 0},
        // A modifier key's own press carries the state from before it, as X11 sends it.
        {Qt::Key_Control, {}, 17, 2},
        {Qt::Key_Shift, {}, 16, 1},
        {Qt::Key_X, Qt::AltModifier | Qt::ControlModifier, 88, 6},
    };
    for (const auto& c : cases) {
        code = shift = -1;
        key(view, c.qtKey, c.mods);
        EXPECT_EQ(code, c.code) << c.qtKey;
        EXPECT_EQ(shift, c.shift) << c.qtKey;
    }
    code = -1;
    key(host.window(form), Qt::Key_F2);  // no widget has the focus: the window gets the key
    EXPECT_EQ(code, 113);
    code = -1;
    // A key with no code never reaches KeyDown, so code stays -1.
    key(view, Qt::Key_Exclam);
    EXPECT_EQ(code, -1) << "keys without a code are not delivered";
}

TEST_F(ViewTest, EnterAndEscPressTheDefaultAndCancelButtonsUnlessTheFormTookTheKey) {
    auto* ok = add<CommandButton>("cmdOK", 100 * T, 100 * T, 80 * T, 25 * T);
    ok->Default = true;
    auto* frame = add<Frame>("fraButtons", 200 * T, 100 * T, 200 * T, 100 * T);
    // The cancel button sits inside a frame, and Esc still finds it.
    add<CommandButton>("cmdCancel", 10 * T, 30 * T, 80 * T, 25 * T, frame)->Cancel = true;
    add<TextBox>("txtName", 100 * T, 300 * T, 100 * T, 21 * T);
    bool swallow = false;
    // Setting the code to 0 in KeyDown takes the key, so neither button is pressed.
    form.onKeyDown = [&](int& k, int) {
        log.push_back("form.KeyDown " + num(k));
        if (swallow) k = 0;
    };
    FormView* view = show();

    // KeyDown is logged first, then the button's Click.
    key(view, Qt::Key_Return);
    key(view, Qt::Key_Escape);
    // From the focused text box the key travels up to the form.
    key(view->widgetOf(form.find("txtName")), Qt::Key_Return);
    EXPECT_EQ(log, (Log{"form.KeyDown 13", "cmdOK.Click", "form.KeyDown 27", "cmdCancel.Click",
                        "form.KeyDown 13", "cmdOK.Click"}));
    log.clear();
    swallow = true;
    key(view, Qt::Key_Return);
    key(view, Qt::Key_Escape);
    EXPECT_EQ(log, (Log{"form.KeyDown 13", "form.KeyDown 27"}));
}

TEST_F(ViewTest, InputWidgetsAndTheModelFollowEachOther) {
    auto* text = add<TextBox>("txtName", 10 * T, 10 * T, 100 * T, 21 * T);
    int changes = 0;
    text->onChange = [&](int) { ++changes; };
    auto* check = add<CheckBox>("chkSound", 10 * T, 40 * T, 100 * T, 20 * T);
    auto* opt1 = add<OptionButton>("optEasy", 10 * T, 70 * T, 100 * T, 20 * T);
    auto* opt2 = add<OptionButton>("optHard", 10 * T, 90 * T, 100 * T, 20 * T);
    auto* frame = add<Frame>("fraSpeed", 200 * T, 10 * T, 200 * T, 100 * T);
    auto* opt3 = add<OptionButton>("optFast", 10 * T, 30 * T, 100 * T, 20 * T, frame);
    auto* combo = add<ComboBox>("cboDeck", 10 * T, 120 * T, 100 * T, 21 * T);
    combo->List = {"one", "two", "three"};
    auto* bar = add<HScrollBar>("hsbSpeed", 10 * T, 150 * T, 100 * T, 17 * T);
    bar->Max = 10;
    auto* button = add<CommandButton>("cmdGo", 10 * T, 180 * T, 80 * T, 25 * T);
    button->Caption = "&Go";
    FormView* view = show();
    auto widget = [&](Visual* v) { return view->widgetOf(v); };

    auto* edit = qobject_cast<QLineEdit*>(widget(text));
    // Typing into the line edit updates Text and raises Change once.
    key(edit, Qt::Key_A, {}, "a");
    EXPECT_EQ(text->Text(), "a");
    EXPECT_EQ(changes, 1);
    text->setText("xyz");  // from code: shown, with no second Change coming back from the widget
    EXPECT_EQ(edit->text(), "xyz");
    EXPECT_EQ(changes, 2);

    auto* box = qobject_cast<QCheckBox*>(widget(check));
    // Value 2 shows as partially checked. Setting it from code also raises Click, the first of the
    // three below.
    check->setValue(2);
    EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
    // Clicks go from partially checked to checked (1), then to unchecked (0).
    box->click();
    EXPECT_EQ(check->Value(), 1);
    EXPECT_EQ(box->checkState(), Qt::Checked);
    box->click();
    EXPECT_EQ(check->Value(), 0);
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    EXPECT_EQ(log, (Log{"chkSound.Click", "chkSound.Click", "chkSound.Click"}));

    // opt1 and opt2 share the form as their container; opt3 is in the frame.
    opt1->setValue(true);
    opt3->setValue(true);
    qobject_cast<QRadioButton*>(widget(opt2))->click();
    EXPECT_TRUE(opt2->Value());
    EXPECT_FALSE(opt1->Value());
    EXPECT_TRUE(opt3->Value()) << "another container is another group";
    EXPECT_FALSE(qobject_cast<QRadioButton*>(widget(opt1))->isChecked());
    EXPECT_TRUE(qobject_cast<QRadioButton*>(widget(opt2))->isChecked());
    EXPECT_TRUE(qobject_cast<QRadioButton*>(widget(opt3))->isChecked());

    auto* cbo = qobject_cast<QComboBox*>(widget(combo));
    ASSERT_EQ(cbo->count(), 3);
    // Emitting activated stands for the player picking an item.
    emit cbo->activated(2);
    EXPECT_EQ(combo->ListIndex(), 2);
    combo->setListIndex(0);
    EXPECT_EQ(cbo->currentIndex(), 0);

    auto* sb = qobject_cast<QScrollBar*>(widget(bar));
    EXPECT_EQ(sb->maximum(), 10);
    // Changes flow both ways: the model follows the widget, and the widget follows the model.
    sb->setValue(7);
    EXPECT_EQ(bar->Value(), 7);
    bar->setValue(3);
    EXPECT_EQ(sb->value(), 3);

    log.clear();
    auto* push = qobject_cast<QPushButton*>(widget(button));
    // The caption keeps its &, which QPushButton treats as a mnemonic.
    EXPECT_EQ(push->text(), "&Go");
    push->click();
    EXPECT_EQ(log, Log{"cmdGo.Click"});
    button->Enabled = false;
    check->Visible = false;
    button->ToolTipText = "Go on";
    // Enabled, Visible and ToolTipText reach the widget on refresh.
    host.refresh(form);
    EXPECT_FALSE(push->isEnabled());
    EXPECT_EQ(push->toolTip(), "Go on");
    EXPECT_TRUE(box->isHidden());
}

TEST_F(ViewTest, WidgetsComeAndGoWithControlsLoadedAtRunTime) {
    // A control array whose element 0 is made at design time.
    auto& buttons = form.addArray<CommandButton>("cmdSeat");
    buttons.add(0)->Move(0, 0, 80 * T, 25 * T);
    FormView* view = show();
    // Load(1) makes a new element at run time. Its widget shows once it is moved, made visible and
    // the host is refreshed.
    auto* second = buttons.Load(1);
    second->Move(100 * T, 0, 80 * T, 25 * T);
    second->Visible = true;
    second->Caption = "Two";
    int clicked = -1;
    second->onClick = [&](int index) { clicked = index; };
    host.refresh(form);
    auto* push = qobject_cast<QPushButton*>(view->widgetOf(second));
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->geometry(), QRect(100, 0, 80, 25));
    EXPECT_EQ(push->text(), "Two");
    EXPECT_FALSE(push->isHidden());
    push->click();
    // The handler gets the element's index.
    EXPECT_EQ(clicked, 1);

    // QPointer turns null if the widget is deleted, so the check below holds whether unloading
    // deletes the widget or hides it.
    QPointer<QWidget> gone(push);
    buttons.Unload(1);
    host.refresh(form);
    EXPECT_EQ(view->widgetOf(second), nullptr);
    EXPECT_TRUE(gone.isNull() || gone->isHidden());
}

TEST_F(ViewTest, TextBoxTakesLocalFilesDroppedFromTheDesktop) {
    auto* text = add<TextBox>("txtPicture", 10 * T, 10 * T, 200 * T, 21 * T);
    // The box takes drops only when AcceptsFileDrops is set.
    text->AcceptsFileDrops = true;
    std::vector<QStringList> drops;
    text->onFilesDropped = [&](int, const QStringList& files) { drops.push_back(files); };
    QWidget* edit = show()->widgetOf(text);

    auto dropUrls = [&](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        // The enter is accepted even when no URL is a local file.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(edit, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(edit, &drop);
    };
    // Of a local file and a web URL, only the local path is passed on. A drop with no local file
    // still calls the handler, with an empty list.
    dropUrls({QUrl::fromLocalFile("/tmp/back.png"), QUrl("https://example.org/x.png")});
    dropUrls({QUrl("https://example.org/x.png")});
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[0], QStringList{"/tmp/back.png"});
    EXPECT_TRUE(drops[1].isEmpty());
    EXPECT_EQ(text->Text(), "") << "the drop is not typed into the box";
}

TEST_F(ViewTest, MenusShowTheModelsMenuTreeAndRaiseClicks) {
    Menu* game = form.addMenu("mnuGame", "&Game");
    Menu* fresh = form.addMenu("mnuNew", "&New", game);
    fresh->Shortcut = "F2";
    // A "-" caption becomes a separator.
    form.addMenu("mnuSep", "-", game);
    Menu* exit = form.addMenu("mnuExit", "E&xit", game);
    int clicks = 0;
    fresh->onClick = [&](int) { ++clicks; };
    FormView* view = show();
    EXPECT_EQ(view->size(), QSize(673, 566)) << "the menu bar is not part of the client area";

    // The menu bar is a child of the window, not of the view.
    auto* bar = host.window(form)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 1);
    EXPECT_EQ(bar->actions()[0]->text(), "&Game");
    QMenu* menu = bar->actions()[0]->menu();
    ASSERT_NE(menu, nullptr);
    const auto items = menu->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), "&New");
    // The Shortcut text "F2" becomes Qt's F2 key sequence.
    EXPECT_EQ(items[0]->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_TRUE(items[1]->isSeparator());
    items[0]->trigger();
    EXPECT_EQ(clicks, 1);

    exit->Enabled = false;
    fresh->Checked = true;
    fresh->Caption = "&New game";
    // Enabled, Checked and Caption reach the actions on refresh.
    host.refresh(form);
    EXPECT_FALSE(items[2]->isEnabled());
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_EQ(items[0]->text(), "&New game");

    // A checked item unchecks itself when chosen; the model, whose handler left it checked, says.
    items[0]->trigger();
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(items[0]->isChecked());

    EXPECT_FALSE(bar->isNativeMenuBar()) << "the window is sized to hold its menu bar";
    EXPECT_FALSE(host.window(form)->windowIcon().isNull()) << "the program icon, once the window painted";
}

TEST_F(ViewTest, ModalShowWaitsUntilTheDialogIsHiddenOrUnloaded) {
    Form dialog(rt, "frmOptions");
    dialog.ScaleWidth = 3000;
    dialog.ScaleHeight = 2000;
    dialog.BorderStyle = 3;
    auto* ok = dialog.add<CommandButton>("cmdOK");
    ok->Move(100 * T, 100 * T, 80 * T, 25 * T);
    // Unloading from OK is the second way a modal show ends.
    ok->onClick = [&](int) { dialog.Unload(); };
    form.Show();

    bool wasModal = false;
    // A zero timer fires inside the modal loop that Show(true) runs, so the lambda sees the dialog
    // shown, then hides it.
    QTimer::singleShot(0, [&] {
        wasModal = host.window(dialog)->isModal();
        dialog.Hide();
    });
    dialog.Show(true);
    EXPECT_TRUE(wasModal);
    // Once hidden, the window remains but is no longer modal.
    EXPECT_TRUE(host.window(dialog)->isHidden());
    EXPECT_FALSE(host.window(dialog)->isModal());

    QTimer::singleShot(0, [&] { qobject_cast<QPushButton*>(host.view(dialog)->widgetOf(ok))->click(); });
    dialog.Show(true);
    // Once unloaded, the form's window is gone from the host.
    EXPECT_FALSE(dialog.Loaded);
    EXPECT_EQ(host.window(dialog), nullptr);

    QTimer::singleShot(0, [&] { host.quit(); });
    dialog.Show(true);  // quitting ends the modal loop too
    EXPECT_TRUE(host.quitting());
    // The local dialog is destroyed at the end of the test, before the fixture's host, so its
    // window is unloaded here first.
    host.unload(dialog);
}

// A window centred on the screen is centred by the size it shows, frame included, also at its very
// first showing, whether it has a fixed border (sized by its layout) or not, a menu bar or not.
TEST_F(ViewTest, CentredWindowsAreCentredByTheirRealSize) {
    show();  // as the table is before any dialog: its frame tells the frame of the others
    const struct {
        const char* name;
        int border;
        bool menu;
    } cases[] = {{"fixed dialog", 3, false}, {"fixed window with a menu", 1, true}, {"sizable", 2, false}};
    // The available geometry excludes the screen's reserved areas, such as panels.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Form dialog(rt, "frmCentred");
        dialog.ScaleWidth = 4500;  // 300 x 150 pixels
        dialog.ScaleHeight = 2250;
        dialog.BorderStyle = c.border;
        // StartUpPosition 2 centres the window on the screen.
        dialog.StartUpPosition = 2;
        if (c.menu) dialog.addMenu("mnuGame", "游戏");
        dialog.Show();
        const QWidget* w = host.window(dialog);
        // The frame geometry includes the window frame, and that is the rectangle that must be
        // centred.
        const QRect shown = w->frameGeometry();
        EXPECT_EQ(host.view(dialog)->size(), QSize(300, 150));
        EXPECT_NEAR(shown.center().x(), screen.center().x(), 1);
        EXPECT_NEAR(shown.center().y(), screen.center().y(), 1);
        // Left and Top read back as the frame's corner, in twips.
        EXPECT_EQ(QPoint(qRound(dialog.Left / T), qRound(dialog.Top / T)), shown.topLeft());
        host.unload(dialog);
    }
}

// A window's Left and Top are its frame's corner, and a window centred on its owner is centred by
// both outer rectangles (the owner's menu bar included), at every showing, wherever the owner stands
// by then: as the start dialog is placed by the table, and the scoreboard centred on it.
TEST_F(ViewTest, WindowsArePlacedByTheirOuterRectangleAtEveryShow) {
    form.ScaleWidth = 6000;  // 400 x 300 pixels: the owner fits the screen at both places
    form.ScaleHeight = 4500;
    form.addMenu("mnuGame", "游戏");
    Form board(rt, "frmBoard");
    board.ScaleWidth = 4500;  // 300 x 150 pixels
    board.ScaleHeight = 2250;
    board.BorderStyle = 3;
    // StartUpPosition 1 centres the board on its Owner.
    board.StartUpPosition = 1;
    board.Owner = &form;
    Form placed(rt, "frmPlaced");
    placed.ScaleWidth = 3000;
    placed.ScaleHeight = 1500;
    placed.BorderStyle = 3;
    // The owner is shown at two positions in turn, so the board must be placed by where the owner
    // is at each show, not at its first.
    for (const QPoint ownerAt : {QPoint(100, 80), QPoint(260, 150)}) {
        SCOPED_TRACE(ownerAt.x());
        form.Left = ownerAt.x() * T;
        form.Top = ownerAt.y() * T;
        show();
        const QWidget* owner = host.window(form);
        EXPECT_EQ(owner->frameGeometry().topLeft(), ownerAt);
        // The frame is taller than the 300 client rows because it holds the menu bar.
        ASSERT_GT(owner->frameGeometry().height(), form.ScaleHeight / T)
            << "the menu bar is part of the window";

        board.Show();
        const QRect shown = host.window(board)->frameGeometry();
        EXPECT_NEAR(shown.center().x(), owner->frameGeometry().center().x(), 1);
        EXPECT_NEAR(shown.center().y(), owner->frameGeometry().center().y(), 1);
        EXPECT_EQ(QPoint(qRound(board.Left / T), qRound(board.Top / T)), shown.topLeft());
        board.Hide();

        // 600 and 1200 twips are 40 and 80 pixels, so placed's frame corner is the owner's plus
        // (40, 80).
        placed.Left = form.Left + 600;
        placed.Top = form.Top + 1200;
        placed.Show();
        EXPECT_EQ(host.window(placed)->frameGeometry().topLeft(), ownerAt + QPoint(40, 80));
        placed.Hide();
    }
    host.unload(board);
    host.unload(placed);
}

// The kind of window each border asks for: a fixed dialog is a dialog without minimise or maximise
// buttons, whatever the form says of them; fixed borders cannot be resized.
TEST_F(ViewTest, TheBorderStyleGivesTheWindowItsKind) {
    const struct {
        const char* name;
        int border;
        Qt::WindowType type;
        bool minimise, maximise, fixedSize;
    } cases[] = {
        {"fixed dialog", 3, Qt::Dialog, false, false, true},
        {"fixed single", 1, Qt::Window, true, false, true},
        {"sizable", 2, Qt::Window, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Form f(rt, "frmKind");
        f.ScaleWidth = 3000;
        f.ScaleHeight = 1500;
        f.BorderStyle = c.border;
        // Both buttons are requested, so each case shows which border keeps them.
        f.MinButton = true;
        f.MaxButton = true;
        f.Show();
        QWidget* w = host.window(f);
        EXPECT_EQ(w->windowType(), c.type);
        EXPECT_EQ(w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint), c.minimise);
        EXPECT_EQ(w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint), c.maximise);
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        // A fixed border pins the minimum and maximum size to the same value.
        EXPECT_EQ(w->minimumSize() == w->maximumSize(), c.fixedSize);
        host.unload(f);
    }
}

// The boss key with no notification area minimises the table through its WindowState: the window
// follows the model there and back, and the player's own minimising and restoring reach the model.
TEST_F(ViewTest, TheWindowIsMinimisedAndRestoredAsTheModelSaysAndTellsItsOwn) {
    show();
    QWidget* w = host.window(form);
    ASSERT_FALSE(w->isMinimized());
    form.WindowState = 1;
    // The view catches up with the model in eventHandled, so the window is minimised only after
    // it.
    rt.eventHandled();
    EXPECT_TRUE(w->isMinimized());
    EXPECT_TRUE(w->isVisible()) << "minimised, not hidden";
    form.WindowState = 0;
    rt.eventHandled();
    EXPECT_FALSE(w->isMinimized());
    EXPECT_EQ(w->windowState(), Qt::WindowNoState);

    w->setWindowState(Qt::WindowMinimized);  // as the desktop does it
    // A change made on the desktop reaches the model at once, without waiting for eventHandled.
    EXPECT_EQ(form.WindowState, 1);
    rt.eventHandled();
    EXPECT_TRUE(w->isMinimized()) << "the model agrees, so the window stays so";
    w->setWindowState(Qt::WindowNoState);
    EXPECT_EQ(form.WindowState, 0);
}

TEST_F(ViewTest, CloseBoxAsksTheFormBeforeClosing) {
    bool allow = false;
    form.onQueryUnload = [&](int& cancel, int mode) {
        log.push_back("QueryUnload " + num(mode));
        // A non-zero cancel refuses the close.
        cancel = allow ? 0 : 1;
    };
    show();
    QCloseEvent refused;
    QCoreApplication::sendEvent(host.window(form), &refused);
    // The refused close event is ignored, so the window stays.
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_TRUE(form.Loaded);
    ASSERT_NE(host.window(form), nullptr);

    allow = true;
    QCloseEvent accepted;
    QCoreApplication::sendEvent(host.window(form), &accepted);
    EXPECT_TRUE(accepted.isAccepted());
    EXPECT_FALSE(form.Loaded);
    EXPECT_EQ(host.window(form), nullptr);
    // A close from the window's box arrives with mode 0 both times.
    EXPECT_EQ(log, (Log{"QueryUnload 0", "QueryUnload 0"}));
}

// The game tests' host: a modal dialog is driven by its script before Show returns.
TEST(HeadlessHostTest, ScriptsModalDialogsAndRecordsWhatWasShown) {
    VirtualClock clock;
    Runtime rt(clock);
    Form table(rt, "frmTable"), options(rt, "frmOptions");
    // The headless host records what is shown instead of making windows.
    testing::HeadlessHost host(rt);
    using Op = testing::HeadlessHost::Op;
    bool visibleInScript = false;
    // The script registered for frmOptions runs inside its modal Show.
    host.setModalScript("frmOptions", [&](Form& f) {
        visibleInScript = f.Visible;
        f.Unload();
    });
    table.Show();
    host.setActiveForm(&table);
    options.Show(true);
    EXPECT_TRUE(visibleInScript);
    EXPECT_FALSE(options.Loaded) << "the script ran before Show returned";
    table.Hide();
    EXPECT_EQ(host.activeForm(), nullptr) << "a hidden form has no focus";
    // The record lists the modal show and the unload the script made inside it, in order.
    EXPECT_EQ(host.calls(), (std::vector<testing::HeadlessHost::Call>{{Op::Show, "frmTable"},
                                                                      {Op::ShowModal, "frmOptions"},
                                                                      {Op::Unload, "frmOptions"},
                                                                      {Op::Hide, "frmTable"}}));
    host.setModalScript("frmOptions", nullptr);
    options.Show(true);  // without a script a modal show just returns
    EXPECT_TRUE(options.Visible);
    // Both modal shows are counted, the one with a script and the one without.
    EXPECT_EQ(host.count("frmOptions", Op::ShowModal), 2);
    EXPECT_FALSE(host.quitRequested());
    host.quit();
    EXPECT_TRUE(host.quitRequested());
}

}  // namespace
}  // namespace qelvo
