#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "data/BarRecord.h"
#include "platform/Canvas.h"

// One way of drawing the replayed bars (candlesticks, Western bars, a close
// line, ...): its number, which saved runs and sessions know it by, the
// toolbar command and picture that choose it, the bars it draws and how it
// paints them. Each type is one file under chart/types/ and one line of the
// table in ChartTypeTable.cpp.
class CChartType {
public:
    // What a type builds its bars from.
    struct Source {
        // The replayed bars the chart holds, oldest first.
        const std::vector<BarRecord>& bars;
        // The pair's one-minute records behind them, up to the clock (only
        // for a type that builds from minutes).
        const std::vector<BarRecord>& minutes;
        // The pair's point (0: none known) and the box size in points.
        double fPoint = 0.0;
        int nBoxPoints = 0;
    };

    // Where and in which colours the bars are painted: bar i takes the slot
    // from x = SlotLeft(i) (i x fSpacing, a fraction of a pixel when more
    // bars are shown than the width has pixels), its body nBody pixels wide.
    struct Style {
        double fSpacing = 0.0;
        int nBody = 0;
        int SlotLeft(std::size_t i) const {
            return static_cast<int>(static_cast<double>(i) * fSpacing);
        }
        Color clrBar = 0;
        Color clrUpFill = 0;
        Color clrDownFill = 0;
        // Chart y of a price.
        std::function<int(double)> priceToY;
    };

    // The box sizes a type that takes one is given, in points, and the one
    // it starts with.
    static constexpr int kMinBox = 1;
    static constexpr int kMaxBox = 100000;
    static constexpr int kDefaultBox = 10;

    virtual ~CChartType() = default;

    // The type's number in saved runs, sessions and `print charts`.
    virtual int Number() const = 0;
    // The toolbar command that chooses it.
    virtual int Command() const = 0;
    // The button's tooltip, marked for Tr("CTarvelloWindow", ...); nullptr
    // for none.
    virtual const char* Tooltip() const = 0;
    // What a session calls it ("candlesticks").
    virtual const char* Name() const = 0;
    // The key of its toolbar picture (app/ToolbarImages.cpp).
    virtual const char* Icon() const = 0;

    // Built from the pair's minutes rather than from the replayed bars: its
    // bars have their own axis, not one slot per bar of the period.
    virtual bool FromMinutes() const { return false; }
    // Takes a box size in points (chosen with the type).
    virtual bool TakesBox() const { return false; }

    // The bars it draws, oldest first.
    virtual std::vector<BarRecord> Build(const Source& source) const { return source.bars; }
    virtual void Paint(Canvas& dc, const std::vector<BarRecord>& bars,
                       const Style& style) const = 0;
};
