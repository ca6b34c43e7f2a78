#pragma once

#include <QFont>
#include <QFontMetrics>

// `font`, made smaller until a line of it is at most `pixels` high: for the
// strips between the controls and the chart, whose height is fixed.
inline QFont FontFittingHeight(QFont font, int pixels) {
    qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
    font.setPointSizeF(size);
    while (QFontMetrics(font).height() > pixels && size > 4.0) {
        size -= 0.25;
        font.setPointSizeF(size);
    }
    return font;
}
