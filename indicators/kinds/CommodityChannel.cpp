// The commodity channel index in a pane of its own: the typical price's
// distance from its mean over the window, in 0.015 mean deviations. A window
// without deviation gets no point.
#include <cmath>

#include "indicators/IndicateStep.h"

namespace {

void Step(IndicateStep& s, std::uint32_t i) {
    const std::uint32_t n = s.Param(0);
    if (i + 1 < n) return;
    const auto tp = [&](std::uint32_t k) {
        const BarRecord& b = s.bars.Get(k);
        return (b.high + b.low + b.close) / 3;
    };
    double sum = 0.0;
    for (std::uint32_t k = i - n + 1; k <= i; ++k) sum += tp(k);
    const double mean = sum / n;
    double dev = 0.0;
    for (std::uint32_t k = i - n + 1; k <= i; ++k) dev += std::fabs(tp(k) - mean);
    dev /= n;
    // Equal prices leave a deviation of rounding only: no divisor.
    if (dev <= 1e-12 * std::fabs(mean)) return;
    s.AppendWindow(s.Slot(0), i, (tp(i) - mean) / (0.015 * dev));
}

}  // namespace

const IndicateKind& CommodityChannelKind() {
    using enum IndicatePlotStyle;
    static const IndicateKind kind{
        .name = "CCI",
        .menuText = "CCI",
        .params = {PeriodParam("Period", "20")},
        .lines = {{"", kLineYellow, kPenSolid, 1}},
        .pane = {.place = IndicatePlace::kOwnFitted, .fitSlots = {0}},
        .displays = {{.plots = {{kPaneByBar, 0, 0}}, .values = {{"", 0, 0, 2}}}},
        .dialog = {.params = {{0, 0, 120}}, .lines = {{0, 40, 160}}, .width = 440, .height = 220},
        .step = Step,
    };
    return kind;
}
