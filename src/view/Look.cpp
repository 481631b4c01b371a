/*
 * Turns a control's properties into a plain-value look, checks whether a stored look still matches
 * a control, compares two looks while ignoring place and widget state, and works out which
 * controls kept their relative order between two orderings. lookOf and shows both walk eachField,
 * so copying and comparing always cover the same fields for each kind. sameFace works on two built
 * looks only. keptOrder works on lists of control pointers and does not use looks at all.
 */
#include "view/Look.h"

#include <algorithm>
#include <unordered_map>

#include "view/Drawing.h"

namespace qelvo::view {

namespace {

// Every field of a look against the control's property it shows: `op(field, value)` either copies
// the value or compares it, so the two can never disagree about what a look holds.
template <class Op>
void eachField(Look& l, const Visual& v, Op&& op) {
    // Kind is compared first, and the switch picks fields by the control's kind. A look built for
    // another kind therefore already differs here.
    op(l.kind, v.kind());
    op(l.visible, v.Visible);
    op(l.left, v.Left), op(l.top, v.Top), op(l.width, v.Width), op(l.height, v.Height);
    // For other controls, lookOf leaves enabled, toolTip and pointer at their defaults, and shows
    // never compares them.
    if (isWindowed(v)) op(l.enabled, v.Enabled), op(l.toolTip, v.ToolTipText), op(l.pointer, v.MousePointer);
    switch (v.kind()) {
        case Kind::Label: {
            const auto& c = static_cast<const Label&>(v);
            op(l.text, c.Caption), op(l.fore, c.ForeColor), op(l.back, c.BackColor),
                op(l.backStyle, c.BackStyle);
            op(l.font, c.font), op(l.alignment, c.Alignment), op(l.autoSize, c.AutoSize);
            op(l.wordWrap, c.WordWrap);
            break;
        }
        case Kind::Image: {
            const auto& c = static_cast<const Image&>(v);
            op(l.picture, c.Picture), op(l.stretch, c.Stretch);
            break;
        }
        case Kind::Shape: {
            const auto& c = static_cast<const Shape&>(v);
            op(l.shape, c.ShapeKind), op(l.back, c.BackColor), op(l.backStyle, c.BackStyle);
            op(l.border, c.BorderColor), op(l.borderWidth, c.BorderWidth), op(l.borderStyle, c.BorderStyle);
            break;
        }
        case Kind::Line: {
            const auto& c = static_cast<const Line&>(v);
            op(l.x1, c.X1), op(l.y1, c.Y1), op(l.x2, c.X2), op(l.y2, c.Y2);
            op(l.border, c.BorderColor), op(l.borderWidth, c.BorderWidth);
            break;
        }
        case Kind::PictureBox: {
            const auto& c = static_cast<const PictureBox&>(v);
            op(l.picture, c.Picture), op(l.back, c.BackColor), op(l.borderStyle, c.BorderStyle);
            break;
        }
        case Kind::Frame: {
            const auto& c = static_cast<const Frame&>(v);
            op(l.text, c.Caption), op(l.back, c.BackColor), op(l.fore, c.ForeColor);
            op(l.borderStyle, c.BorderStyle), op(l.font, c.font);
            break;
        }
        case Kind::TextBox: {
            const auto& c = static_cast<const TextBox&>(v);
            op(l.text, c.Text()), op(l.maxLength, c.MaxLength), op(l.locked, c.Locked);
            op(l.acceptsFiles, c.AcceptsFileDrops), op(l.font, c.font);
            break;
        }
        case Kind::CommandButton: {
            const auto& c = static_cast<const CommandButton&>(v);
            op(l.text, c.Caption), op(l.isDefault, c.Default), op(l.font, c.font);
            break;
        }
        case Kind::CheckBox: {
            const auto& c = static_cast<const CheckBox&>(v);
            op(l.text, c.Caption), op(l.value, c.Value()), op(l.fore, c.ForeColor), op(l.back, c.BackColor);
            op(l.font, c.font);
            break;
        }
        case Kind::OptionButton: {
            const auto& c = static_cast<const OptionButton&>(v);
            op(l.text, c.Caption), op(l.value, int(c.Value())), op(l.fore, c.ForeColor);
            op(l.back, c.BackColor), op(l.font, c.font);
            break;
        }
        case Kind::ComboBox: {
            const auto& c = static_cast<const ComboBox&>(v);
            op(l.list, c.List), op(l.value, c.ListIndex()), op(l.font, c.font);
            break;
        }
        case Kind::HScrollBar: {
            const auto& c = static_cast<const HScrollBar&>(v);
            op(l.value, c.Value()), op(l.min, c.Min), op(l.max, c.Max);
            op(l.smallChange, c.SmallChange), op(l.largeChange, c.LargeChange);
            break;
        }
        // Kinds not listed carry only the common fields. All their other fields stay at the
        // defaults set in Look.
        default:
            break;
    }
}

}  // namespace

Look lookOf(const Visual& v) {
    Look l;
    // The generic lambda assigns each value to its field. For example, an OptionButton's Value()
    // is converted by int() before it is stored.
    eachField(l, v, [](auto& field, const auto& value) { field = value; });
    return l;
}

bool shows(const Look& look, const Visual& v) {
    bool same = true;
    // Compared in place: no copy of a caption or a picture handle for the many controls that did
    // not change.
    eachField(const_cast<Look&>(look), v, [&same](const auto& field, const auto& value) {
        // After the first difference, no more fields are compared, but the walk still visits the
        // remaining ones.
        if (same && !(field == value)) same = false;
    });
    return same;
}

// a is a copy, so overwriting its place, state, tooltip and pointer with b's leaves == comparing
// only what is drawn.
bool sameFace(Look a, const Look& b) {
    a.visible = b.visible;
    a.left = b.left, a.top = b.top, a.width = b.width, a.height = b.height;
    a.enabled = b.enabled, a.toolTip = b.toolTip, a.pointer = b.pointer;
    return a == b;
}

std::vector<bool> keptOrder(const std::vector<const Visual*>& before, const std::vector<const Visual*>& now) {
    std::unordered_map<const Visual*, int> was;
    // If a pointer appears twice in before, its later index wins.
    for (int i = 0; i < int(before.size()); ++i) was[before[i]] = i;
    // Longest increasing run of old positions (patience sorting), remembering each element's
    // successor to walk it back. Taken from the top down, so when a control was brought to the front
    // it is that control that moved, not all those it passed.
    std::vector<int> tails, next(now.size(), -1), tailAt;
    // The loop walks now from its end and keys each element by its negated old index. An
    // increasing run of keys is then an increasing run of old positions in now's order. For
    // example, before [A,B,C] and now [B,C,A] give B, then C, as the kept run.
    for (int i = int(now.size()) - 1; i >= 0; --i) {
        const auto it = was.find(now[i]);
        // Controls absent from before are skipped and stay not kept.
        if (it == was.end()) continue;
        const int key = -it->second;
        // lower_bound keeps tails strictly increasing, so an equal key replaces the tail instead
        // of extending the run.
        const auto slot = std::lower_bound(tails.begin(), tails.end(), key);
        const int k = int(slot - tails.begin());
        if (slot == tails.end())
            tails.push_back(key), tailAt.push_back(i);
        else
            *slot = key, tailAt[k] = i;
        // next points to the element that ends the run one shorter; that element lies later in
        // now.
        next[i] = k > 0 ? tailAt[k - 1] : -1;
    }
    std::vector<bool> kept(now.size(), false);
    // The walk starts at the start of the longest run and follows next forward through now,
    // marking each member.
    for (int i = tailAt.empty() ? -1 : tailAt.back(); i >= 0; i = next[i]) kept[i] = true;
    return kept;
}

}  // namespace qelvo::view
