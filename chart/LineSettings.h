#pragma once

#include "platform/Canvas.h"

// Colour, style index (solid, dash, dot, dash-dot, dash-dot-dot, none) and
// width of one drawn line, as the property dialogs choose them.
struct LineSettings {
    static constexpr int kMaxStyle = kPenNull;
    static constexpr int kMaxWidth = 5;
    static constexpr Color kMaxColor = 0xFFFFFF;

    Color clrLine = RGB(255, 0, 0);
    int nStyle = kPenSolid;
    int nWidth = 1;

    // What the dialogs can choose: a colour without its top byte, a style of
    // the six and a width from 0 to 5.
    bool IsValid() const {
        return clrLine <= kMaxColor && nStyle >= 0 && nStyle <= kMaxStyle && nWidth >= 0 &&
               nWidth <= kMaxWidth;
    }
    bool operator==(const LineSettings&) const = default;
};
