// The directional movement index in a pane of its own: +DI and -DI, Wilder's
// averages of the up and down moves against the true range, and ADX,
// Wilder's average of their spread DX from the mean of the first n. It
// carries every bar from the start of the history; a bar without range has
// no +DI or -DI.
#include <algorithm>
#include <cmath>

#include "indicators/IndicateMaths.h"
#include "indicators/IndicateStep.h"

namespace {

// The running values: sums, then Wilder's averages.
constexpr int kRange = 0, kPlus = 1, kMinus = 2, kAdx = 3;

IndicateRunning Advance(const CIndicate& ind, const IndicateRunning& s, std::uint32_t k,
                        const BarRecord*, const BarRecord& prev, const BarRecord& bar) {
    IndicateRunning t = s;
    const std::uint64_t n = static_cast<std::uint32_t>(ind.m_arrParam[0]);
    WilderStep(t.fValue[kRange], std::max(bar.high, prev.close) - std::min(bar.low, prev.close), k,
               n);
    const double up = bar.high - prev.high, down = prev.low - bar.low;
    WilderStep(t.fValue[kPlus], up > down && up > 0 ? up : 0.0, k, n);
    WilderStep(t.fValue[kMinus], down > up && down > 0 ? down : 0.0, k, n);
    if (k < n) return t;
    // No directional movement at all (or no range) is no trend: DX 0.
    double dx = 0.0;
    if (t.fValue[kRange] > 0) {
        const double plus = 100 * t.fValue[kPlus] / t.fValue[kRange];
        const double minus = 100 * t.fValue[kMinus] / t.fValue[kRange];
        if (plus + minus > 0) dx = 100 * std::fabs(plus - minus) / (plus + minus);
    }
    // The first DX stands at bar n.
    WilderStep(t.fValue[kAdx], dx, k - n + 1, n);
    return t;
}

// Slots: 0 ADX, 1 +DI, 2 -DI.
void Step(IndicateStep& s, std::uint32_t i) {
    const IndicateRunning r = s.Run(i, Advance);
    const std::uint64_t n = s.Param(0);
    if (i < n) return;
    if (i >= 2 * n - 1) s.AppendWindow(s.Slot(0), i, r.fValue[kAdx]);
    if (r.fValue[kRange] > 0) {
        s.AppendWindow(s.Slot(1), i, 100 * r.fValue[kPlus] / r.fValue[kRange]);
        s.AppendWindow(s.Slot(2), i, 100 * r.fValue[kMinus] / r.fValue[kRange]);
    }
}

}  // namespace

const IndicateKind& DirectionalMovementKind() {
    using enum IndicatePlotStyle;
    static const IndicateKind kind{
        .name = "ADX",
        .menuText = "ADX",
        .params = {PeriodParam("Period", "14")},
        .lines = {{"ADX", kLineYellow, kPenSolid, 1},
                  {"+DI", kLineGreen, kPenSolid, 1},
                  {"-DI", kLineRed, kPenSolid, 1}},
        .pane = {.place = IndicatePlace::kOwnFitted, .fitSlots = {0, 1, 2}},
        .displays = {{.plots = {{kPaneByBar, 0, 0}, {kPaneByBar, 1, 1}, {kPaneByBar, 2, 2}},
                      .values = {{"ADX", 0, 0, 2}, {"+DI", 1, 1, 2}, {"-DI", 2, 2, 2}}}},
        .dialog = {.params = {{0, 0, 120}},
                   .lines = {{0, 40, 180}, {200, 40, 180}, {400, 40, 180}},
                   .width = 640,
                   .height = 220},
        .step = Step,
        .advance = Advance,
    };
    return kind;
}
