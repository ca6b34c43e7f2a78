// The average true range in a pane of its own: Wilder's average of the true
// ranges from bar 1 on, from the mean of the first n. It carries every bar
// from the start of the history.
#include <algorithm>

#include "indicators/IndicateMaths.h"
#include "indicators/IndicateStep.h"

namespace {

constexpr int kRange = 0;  // the running value: the sum, then the average of the true ranges

IndicateRunning Advance(const CIndicate& ind, const IndicateRunning& s, std::uint32_t k,
                        const BarRecord*, const BarRecord& prev, const BarRecord& bar) {
    IndicateRunning t = s;
    const std::uint64_t n = static_cast<std::uint32_t>(ind.m_arrParam[0]);
    WilderStep(t.fValue[kRange], std::max(bar.high, prev.close) - std::min(bar.low, prev.close), k,
               n);
    return t;
}

void Step(IndicateStep& s, std::uint32_t i) {
    const IndicateRunning r = s.Run(i, Advance);
    const std::uint64_t n = s.Param(0);
    if (i < n) return;
    s.AppendWindow(s.Slot(0), i, r.fValue[kRange]);
}

}  // namespace

const IndicateKind& AverageTrueRangeKind() {
    using enum IndicatePlotStyle;
    static const IndicateKind kind{
        .name = "ATR",
        .menuText = "ATR",
        .params = {PeriodParam("Period", "14")},
        .lines = {{"", kLineYellow, kPenSolid, 1}},
        .pane = {.place = IndicatePlace::kOwnFitted, .fitSlots = {0}},
        .displays = {{.plots = {{kPaneByBar, 0, 0}}, .values = {{"", 0, 0, kDecimalsPair}}}},
        .nScaleDecimals = kDecimalsPair,
        .dialog = {.params = {{0, 0, 120}}, .lines = {{0, 40, 160}}, .width = 440, .height = 220},
        .step = Step,
        .advance = Advance,
    };
    return kind;
}
