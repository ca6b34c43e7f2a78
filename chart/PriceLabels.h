#pragma once

#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Translate.h"

class CKbar;

// Placement of the chart's price labels so that none hides another, and the
// line an empty chart shows in place of a price scale.
class CPriceLabels {
public:
    // What a trainee reads before the first bar.
    static constexpr const char* kStartHint =
        TrNoop("CPriceLabels", "按空格键或“下根K线”开始训练，按 G 跳到某个日期");
    static constexpr Color kStartHintColor = RGB(192, 192, 192);

    // The box `text` covers when drawn with its top-left corner at (x, y).
    static Rect TextRect(Canvas& dc, int x, int y, const std::string& text);
    // Two boxes share a pixel.
    static bool Overlap(const Rect& a, const Rect& b);

    // Tops for labels of one column, each given the top it asks for. They are
    // placed from the highest down; one that would cover a label placed
    // before it goes just below that label, so labels at one height stack
    // downwards in the order given.
    static std::vector<int> Stack(const std::vector<int>& tops, int height);

    // The open orders' labels of a chart: each at the left edge above its
    // line, stacked where they meet.
    struct OrderLabel {
        double price = 0.0;
        std::string text;
        Rect rect;
    };
    static std::vector<OrderLabel> OrderLabels(Canvas& dc, const CKbar& chart);
    static constexpr int kOrderLabelLeft = 10;

    // The start hint (or `note` in its place), centred in the area of
    // `width` x `height`.
    static void PaintStartHint(Canvas& dc, int width, int height, const std::string& note = "");
};
