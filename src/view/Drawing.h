#pragma once
// Drawing form models with QPainter: backgrounds, pictures and the windowless controls (labels,
// images, shapes, lines), which have no widget of their own and are painted by their container.
//
// A label that does not size itself keeps its text inside its rectangle (lines at the layouts' pitch
// of one font size, cut at its edges); an auto-sized one grows. Its laid-out lines are kept per text,
// face, alignment, box size and resolution, so a label repainted unchanged is not shaped again, and
// its painted area runs from its top to its bottom or two font sizes down, whichever is lower.
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QRectF>
#include <functional>

#include "forms/Form.h"

namespace qelvo::view {

inline QColor qcolor(Color c) { return QColor(c.r, c.g, c.b); }
inline double pixels(double twips) { return twips / kTwipsPerPixel; }
inline QRect pixelRect(const Visual& v) {
    return QRect(qRound(pixels(v.Left)), qRound(pixels(v.Top)), qRound(pixels(v.Width)),
                 qRound(pixels(v.Height)));
}

// Controls shown as child widgets: containers and input controls. The others are painted.
bool isWindowed(const Visual& v);

QFont qtFont(const Font& f);

// The device pixel ratio a painter draws at (that of the image or window actually painted).
qreal deviceRatio(const QPainter& p);

// A picture's pixels at a device pixel ratio: file pictures from their decoded image, the others
// drawn by the assets module. Null for the empty picture.
QPixmap picturePixmap(const Picture& pic, qreal dpr);

// A picture at its natural size from a top-left corner.
void drawPicture(QPainter& p, const Picture& pic, QPointF topLeft);
// A picture scaled into a rectangle.
void drawPicture(QPainter& p, const Picture& pic, const QRectF& target);

// A container's (or the form's) own surface: back colour, then its picture unscaled from the top-left.
void paintSurface(QPainter& p, const QRectF& area, Color back, const Picture& pic);
// A frame's group box: back colour, an etched border and the caption at the top-left.
void paintFrame(QPainter& p, const QRectF& area, const Frame& frame);

// The visible windowless controls of a container (null = the form) bottom first, in the container's
// coordinates; `wanted`, when given, skips the controls it refuses (those outside the area repainted).
void paintWindowless(QPainter& p, const Form& form, const Visual* container,
                     const std::function<bool(const Visual&)>& wanted = {});

// Every pixel a windowless control paints, in its container's pixels (empty when it paints none).
QRect paintedRect(const Visual& v);

}  // namespace qelvo::view
