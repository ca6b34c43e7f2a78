// Williams' %R in a pane from -100 to 0: how far the close stands below the
// highest high of its window, in its range. A window without range gets no
// point.
#include "indicators/IndicateMaths.h"
#include "indicators/IndicateStep.h"

namespace {

void Step(IndicateStep& s, std::uint32_t i) {
    const std::uint32_t n = s.Param(0);
    if (i + 1 < n) return;
    const double hi = ExtremeOver(s.bars, i - n + 1, i, true);
    const double lo = ExtremeOver(s.bars, i - n + 1, i, false);
    if (!(hi > lo)) return;
    s.AppendWindow(s.Slot(0), i, -100 * (hi - s.bars.Get(i).close) / (hi - lo));
}

}  // namespace

const IndicateKind& WilliamsRangeKind() {
    using enum IndicatePlotStyle;
    static const IndicateKind kind{
        .name = "WPR",
        .menuText = "WPR",
        .params = {PeriodParam("Period", "14")},
        .lines = {{"", kLineYellow, kPenSolid, 1}},
        .pane = {.place = IndicatePlace::kOwnFixed, .fLo = -100.0, .fHi = 0.0},
        .displays = {{.plots = {{kPaneByBar, 0, 0}}, .values = {{"", 0, 0, 2}}}},
        .dialog = {.params = {{0, 0, 120}}, .lines = {{0, 40, 160}}, .width = 440, .height = 220},
        .step = Step,
    };
    return kind;
}
