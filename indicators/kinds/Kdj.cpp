// KDJ: where the close stands in the range of its RSV window (RSV), K a
// sliding mean of RSV, D one of K, and J = 3K - 2D.
#include "indicators/IndicateMaths.h"
#include "indicators/IndicateStep.h"

namespace {

// Slots: 0 K, 1 D, 2 J; working: 3 RSV, 4 the window's highest high, 5 its lowest low.
void Step(IndicateStep& s, std::uint32_t i) {
    const std::uint32_t r = s.Param(0), kp = s.Param(1), dp = s.Param(2);
    const double lo = ExtremePoint(s, i, r, s.Slot(5), false);
    const double hi = ExtremePoint(s, i, r, s.Slot(4), true);
    // A window without range has no position in it: the middle, 50.
    const double rsv = hi > lo ? (s.bars.Get(i).close - lo) / (hi - lo) * 100 : 50.0;
    s.AppendTrim(s.Slot(3), i, rsv);
    const double k = LineMeanPoint(s, s.Slot(3), kp, s.Slot(0), i);
    const double d = LineMeanPoint(s, s.Slot(0), dp, s.Slot(1), i);
    s.AppendTrim(s.Slot(2), i, 3 * k - 2 * d);
}

}  // namespace

const IndicateKind& KdjKind() {
    using enum IndicatePlotStyle;
    static const IndicateKind kind{
        .name = "KDJ",
        .menuText = "KDJ",
        .params = {PeriodParam("RSV Period", "3"), PeriodParam("K Period", "5"),
                   PeriodParam("D Period", "3")},
        .lines = {{"K", kLineYellow, kPenSolid, 1},
                  {"D", kLineMagenta, kPenSolid, 1},
                  {"J", kLineCyan, kPenSolid, 1}},
        // The pane's range is D's.
        .pane = {.place = IndicatePlace::kOwnFitted, .fitSlots = {1}, .fFitStart = 1000.0},
        .displays = {{.plots = {{kPaneLine, 0, 0, 1}, {kPaneLine, 1, 1, 1}, {kPaneLine, 2, 2, 1}},
                      .values = {{"K", 0, 0, 2}, {"D", 1, 1, 2}, {"J", 2, 2, 2}}}},
        .dialog = {.params = {{0, 0, 120}, {130, 0, 120}, {260, 0, 120}},
                   .lines = {{0, 40, 180}, {200, 40, 180}, {400, 40, 180}},
                   .width = 640,
                   .height = 220},
        .step = Step,
    };
    return kind;
}
