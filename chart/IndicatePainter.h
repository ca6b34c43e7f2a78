#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "indicators/Indicate.h"
#include "platform/Canvas.h"

// Paints the indicators into the chart image, in chart coordinates, as their
// kinds' descriptors say: the over-price kinds' lines and dots through the
// price area, the others in their own panes with frame and level lines.
class CIndicatePainter {
public:
    struct Geometry {
        int width = 0;            // W, the chart width
        double barSpacing = 0.0;  // s, pixels per bar (may be below 1)
        Point origin;             // the chart's top-left corner in client coordinates
        // The chart pixel of a point over the price area.
        std::function<Point(const BarPoint&)> toPoint;
        // The bar index at the chart's left edge: pane lines that may miss
        // points are placed by their bars.
        int firstIndex = 0;
    };

    // The value range of an own pane and its mapping onto the pane.
    struct PaneScale {
        Rect pane;  // chart coordinates
        double lo = 0.0;
        double hi = 0.0;
        double scale = 0.0;  // pixels per unit
        // All values were equal: the range is a made-up one around them.
        bool flat = false;
        int Y(double v) const;
        // False for a pane without values.
        bool HasRange() const { return hi > lo; }
    };

    static void Draw(Canvas& dc, const std::vector<CIndicate>& indicates, const Geometry& g);

    // The own pane of `ind` in chart coordinates and the range its lines are
    // drawn on.
    static PaneScale ScaleOf(const CIndicate& ind, Point origin);
    // Chart x of point j of a pane's line.
    static int PaneX(std::size_t j, double barSpacing) {
        return static_cast<int>(static_cast<double>(j) * barSpacing) +
               static_cast<int>(barSpacing) / 2;
    }
    // Where the labelled levels (the RSI's) stand: left of the pane's right edge,
    // just above their line.
    static constexpr int kLevelLabelLeft = 40;
    static constexpr int kLevelLabelRise = 15;
};
