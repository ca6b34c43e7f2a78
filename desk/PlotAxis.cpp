/*
 * Works out round tick scales and draws the pieces every analytics plot shares: the titled white
 * panel, the area left for the value labels, the value axis and the mapping of values to pixel
 * rows. A plot calls DrawPanel first, then NiceScale on its data range, PlotArea to carve the room
 * for labels, DrawValueAxis, and YOf for each mark. The canvas's current font is the state they
 * share: label widths are measured in it, so SetLabelFont is set before any measuring or drawing
 * of labels.
 */
#include "desk/PlotAxis.h"

#include <algorithm>
#include <cmath>

#include "platform/Format.h"
#include "platform/Translate.h"

namespace plot_axis {

Scale NiceScale(double low, double high, int count) {
    Scale s;
    // A non-finite end collapses the range to 0..0, which the padding below then widens to -1..1.
    if (!std::isfinite(low) || !std::isfinite(high)) low = high = 0.0;
    if (high < low) std::swap(low, high);
    // A flat range is padded by 10 % of its value, at least 1: 5..5 becomes 4..6.
    if (high - low < 1e-9) {
        const double pad = std::max(1.0, std::fabs(high) * 0.1);
        low -= pad;
        high += pad;
    }
    count = std::max(2, count);
    const double rough = (high - low) / count;
    // Worked example: 0..37 with count 4 gives rough 9.25 and power 1; 1, 2 and 5 are below 9.25,
    // so the step is 10. The ticks run 0, 10, 20, 30, 40.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * power;
        if (step >= rough) break;
    }
    s.fStep = step;
    // The 1e-9 nudges keep an end that already sits on a tick from being pushed out one more step
    // by rounding error.
    s.fLow = std::floor(low / step + 1e-9) * step;
    s.fHigh = std::ceil(high / step - 1e-9) * step;
    for (double v = s.fLow; v <= s.fHigh + step * 1e-6; v += step)
        s.arrTicks.push_back(std::fabs(v) < step * 1e-6 ? 0.0 : v);
    // Decimals enough to show the step: 0.05 gives ceil(1.301) = 2, and any step of 1 or more
    // gives 0.
    s.nDecimals = step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    return s;
}

std::string Label(double value, int decimals) {
    std::string s = FormatString("%.*f", decimals, value);
    // Any text made only of '-', '0' and '.', such as "-0.00", is reprinted from 0.0, so a tiny
    // negative value never shows a minus sign.
    if (s == "-0" || s.find_first_not_of("-0.") == std::string::npos)
        s = FormatString("%.*f", decimals, 0.0);
    return s;
}

void SetLabelFont(Canvas& canvas) {
    canvas.SetFont({"", kLabelHeight, 400, 0});
}

int TextWidth(Canvas& canvas, const std::string& text) {
    return canvas.GetTextExtent(text).cx;
}

void Text(Canvas& canvas, int x, int y, const std::string& text, Color color, bool centred) {
    canvas.SetTextColor(color);
    canvas.SetBkOpaque(false);
    const int w = TextWidth(canvas, text);
    // When not centred, the text ends at x, which right-aligns it.
    canvas.TextOut(centred ? x - w / 2 : x - w, y, text);
}

Rect DrawPanel(Canvas& canvas, const Rect& rect, const std::string& title) {
    canvas.FillSolidRect(rect, RGB(255, 255, 255));
    canvas.SetPen(kPenSolid, 1, kFrame);
    canvas.SetNullBrush();
    canvas.Rectangle(rect.left, rect.top, rect.right, rect.bottom);
    canvas.SetFont({"", 13, 700, 0});
    Text(canvas, (rect.left + rect.right) / 2, rect.top + 4, title, kText);
    SetLabelFont(canvas);
    // Inside the frame and 22 pixels below the top, which leaves room for the 13-pixel bold title.
    return {rect.left + 1, rect.top + 22, rect.right - 1, rect.bottom - 1};
}

void DrawNoData(Canvas& canvas, const Rect& rect, const std::string& note) {
    SetLabelFont(canvas);
    Text(canvas, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2 - kLabelHeight / 2,
         note.empty() ? Tr("AnalyticsPlots", "无交易") : note, kNeutral);
}

Rect PlotArea(Canvas& canvas, const Rect& inner, const Scale& scale, int bottomExtra) {
    SetLabelFont(canvas);
    int labels = 0;
    for (const double v : scale.arrTicks)
        labels = std::max(labels, TextWidth(canvas, Label(v, scale.nDecimals)));
    // The left margin is the widest tick label plus 10 pixels; the bottom keeps one label row and
    // 8 pixels of space, plus `bottomExtra`.
    Rect area{inner.left + labels + 10, inner.top + 4, inner.right - 10,
              inner.bottom - kLabelHeight - 8 - bottomExtra};
    // A panel too small for its labels still yields an area one pixel wide or high rather than an
    // inverted one.
    if (area.right <= area.left) area.right = area.left + 1;
    if (area.bottom <= area.top) area.bottom = area.top + 1;
    return area;
}

int YOf(const Rect& area, const Scale& scale, double value) {
    const double span = scale.fHigh - scale.fLow;
    // A zero-height scale puts every value at mid-height. Otherwise fLow lands on the row bottom -
    // 1, and fHigh lands Height() - 1 rows above it.
    const double f = span > 0 ? (value - scale.fLow) / span : 0.5;
    return area.bottom - 1 - static_cast<int>(std::lround(f * (area.Height() - 1)));
}

void DrawValueAxis(Canvas& canvas, const Rect& area, const Scale& scale) {
    SetLabelFont(canvas);
    for (const double v : scale.arrTicks) {
        const int y = YOf(area, scale, v);
        // The zero tick is drawn darker than the other grid lines.
        canvas.SetPen(kPenSolid, 1, v == 0.0 ? kZero : kGrid);
        canvas.MoveTo(area.left, y);
        canvas.LineTo(area.right, y);
        Text(canvas, area.left - 4, y - kLabelHeight / 2, Label(v, scale.nDecimals), kText, false);
    }
    canvas.SetPen(kPenSolid, 1, kFrame);
    canvas.SetNullBrush();
    canvas.Rectangle(area.left, area.top, area.right + 1, area.bottom + 1);
}

}  // namespace plot_axis
