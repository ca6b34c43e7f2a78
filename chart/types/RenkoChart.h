#pragma once

#include "chart/types/ChartType.h"

// Renko bricks of a box size in points (pips), built from the one-minute
// closes: a brick is added each time a close passes the last brick's top or
// bottom by the box size, so that a turn needs two boxes from the last
// close. The first brick counts from the first close put down on a whole
// number of boxes, so that bricks lie on the same prices whatever minute
// they are built from. A brick is a bar of its own: the time of the minute
// that made it, open and close its edges in the direction it goes.
class CRenkoChart : public CChartType {
public:
    static constexpr int kNumber = 20;
    int Number() const override { return kNumber; }
    int Command() const override { return 32882; }
    const char* Tooltip() const override;
    const char* Name() const override { return "Renko"; }
    const char* Icon() const override { return "renko"; }
    bool FromMinutes() const override { return true; }
    bool TakesBox() const override { return true; }
    std::vector<BarRecord> Build(const Source& source) const override {
        return Bricks(source.minutes, source.fPoint, source.nBoxPoints);
    }
    void Paint(Canvas& dc, const std::vector<BarRecord>& bars, const Style& style) const override;

    // The bricks of `minutes` with a box of `boxPoints` points of `point`
    // (0: the point of the first close's price level).
    static std::vector<BarRecord> Bricks(const std::vector<BarRecord>& minutes, double point,
                                         int boxPoints);
};
