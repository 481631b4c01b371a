#pragma once
// What the view shows of a control, as plain values: two equal looks show the same pixels and the
// same widget state, so the view repaints and re-syncs only controls whose look changed.
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

#include "forms/Controls.h"

namespace qelvo::view {

struct Look {
    Kind kind = Kind::Label;
    bool visible = false;
    double left = 0, top = 0, width = 0, height = 0;
    // Windowed controls only: the rest is the widget's business, never painted by the view.
    bool enabled = true;
    QString toolTip;
    int pointer = 0;
    // What is drawn or shown. A picture is held (not just its address), so a new picture object can
    // never pass for a freed one at the same address.
    Picture picture;
    bool stretch = false;
    QString text;
    QStringList list;
    Color fore, back, border;
    int backStyle = 0, borderStyle = 0, borderWidth = 0, shape = 0, alignment = 0;
    bool autoSize = false, wordWrap = false;
    Font font;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int value = 0, maxLength = 0, min = 0, max = 0, smallChange = 0, largeChange = 0;
    bool locked = false, acceptsFiles = false, isDefault = false;

    friend bool operator==(const Look&, const Look&) = default;
};

// The look of any control with a place on the form.
Look lookOf(const Visual& v);
// True when a look is the control's look now (the same as `lookOf(v) == look`, without building one).
bool shows(const Look& look, const Visual& v);

// True when two looks draw the same face wherever the control is: a container's surface needs no
// repaint when only its place, state or tooltip changed.
bool sameFace(Look a, const Look& b);

// Which elements of `now` keep their order relative to each other since `before`: a longest common
// subsequence of the two orders. The others changed places in the z-order (or are new).
std::vector<bool> keptOrder(const std::vector<const Visual*>& before, const std::vector<const Visual*>& now);

}  // namespace qelvo::view
