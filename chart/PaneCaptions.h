#pragma once

#include <string>
#include <vector>

#include "indicators/Indicate.h"
#include "platform/Canvas.h"

// Says what each indicator shows: its kind, parameters and newest values at
// the top left of its pane (over-price kinds at the top left of the price
// area, one row each), and a scale of round values at the right edge of the
// own panes. Painted in chart coordinates over the finished chart.
class CPaneCaptions {
public:
    struct Part {
        std::string text;
        Color color = 0;
    };
    struct Row {
        Rect rect;  // chart coordinates
        std::vector<Part> parts;
    };
    struct Geometry {
        int width = 0;          // W
        int priceHeight = 0;    // P
        int rightMargin = 0;    // m
        Point origin;           // the chart's top-left corner in client coordinates
        int priceDecimals = 5;  // decimals of the pair's prices
    };

    static constexpr Color kNameColor = RGB(192, 192, 192);
    static constexpr Color kScaleColor = RGB(0, 255, 255);
    static constexpr Color kTickColor = RGB(128, 128, 128);
    static constexpr int kLeft = 4;
    // Over the price area the captions start right of the open orders'
    // labels, which stand at x 10.
    static constexpr int kOrderLabelLeft = 10;
    // The first row over the price area lies below the row where the
    // crosshair's read-out, the version notice and the import progress stand.
    static constexpr int kPriceTop = 20;
    // Space between the parts of a caption.
    static constexpr int kGap = 6;

    // The kind and its parameters, then the newest value of each line it
    // draws: {"RSI(12)", "45.23"}, {"KDJ(9,3,3)", "K 45.23", "D 40.10", "J 55.49"}.
    static std::vector<Part> CaptionOf(const CIndicate& ind, int priceDecimals);

    static void Paint(Canvas& dc, const std::vector<CIndicate>& indicates, const Geometry& g);

    // Round values (1, 2 or 5 times a power of ten apart) within [lo, hi],
    // at most `maxTicks` + 1 of them.
    static std::vector<double> ScaleTicks(double lo, double hi, int maxTicks);
    // Decimals that tell values `step` apart.
    static int DecimalsFor(double step);

private:
    // The captions of the over-price indicators as they fit into the top of
    // the price area, between the order labels and the price labels: one row
    // per indicator, parts that do not fit left out, rows below the upper
    // half of the area left out.
    static std::vector<Row> PriceRows(Canvas& dc, const std::vector<CIndicate>& indicates,
                                      const Geometry& g);
};
