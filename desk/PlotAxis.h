#pragma once

#include <string>
#include <vector>

#include "platform/Canvas.h"

// The parts every analytics plot shares: the white panel with its title, the
// value axis with round ticks, and the mapping of values to pixels.
namespace plot_axis {

// Colours readable on white.
inline constexpr Color kText = RGB(40, 40, 40);
inline constexpr Color kFrame = RGB(150, 150, 150);
inline constexpr Color kGrid = RGB(225, 225, 225);
inline constexpr Color kZero = RGB(90, 90, 90);
inline constexpr Color kGain = RGB(30, 150, 60);
inline constexpr Color kLoss = RGB(210, 45, 45);
inline constexpr Color kNeutral = RGB(130, 130, 130);
inline constexpr int kLabelHeight = 12;

// Round ticks covering [low, high]: steps of 1, 2 or 5 times a power of ten,
// at most about `count` of them; the scale runs from the first tick to the
// last.
struct Scale {
    double fLow = 0.0;
    double fHigh = 1.0;
    double fStep = 1.0;
    std::vector<double> arrTicks;
    int nDecimals = 0;  // of the labels
};
Scale NiceScale(double low, double high, int count);
// A tick's label, "-" signs and the scale's decimals; thousands unseparated.
std::string Label(double value, int decimals);

// Clears `rect` to white, frames it and writes `title` centred on top; the
// rectangle left under the title.
Rect DrawPanel(Canvas& canvas, const Rect& rect, const std::string& title);
// The note of a plot without data, centred in `rect`.
// `note` in the middle of `rect`: "无交易" when none is given.
void DrawNoData(Canvas& canvas, const Rect& rect, const std::string& note = "");
// The plot area inside `inner`: room on the left for the value labels of
// `scale`, below for one row of labels (and `bottomExtra` more pixels).
Rect PlotArea(Canvas& canvas, const Rect& inner, const Scale& scale, int bottomExtra = 0);
// The pixel row of `value` in `area` on `scale` (low at the bottom).
int YOf(const Rect& area, const Scale& scale, double value);
// Grid lines and labels of `scale` left of `area`, and the area's frame.
void DrawValueAxis(Canvas& canvas, const Rect& area, const Scale& scale);
// Text in the label font, centred on x (or right-aligned at x when
// `rightAlign`), its top at y.
void Text(Canvas& canvas, int x, int y, const std::string& text, Color color, bool centred = true);
void SetLabelFont(Canvas& canvas);
int TextWidth(Canvas& canvas, const std::string& text);

}  // namespace plot_axis
