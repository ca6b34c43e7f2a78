// The slow stochastic in a pane from 0 to 100 with dotted levels at 20 and
// 80: %K the mean of the raw %K (the close's place in the range of its
// window) over the slowing, %D the mean of %K. A window without range gets
// no point, nor do the means that need it.
#include <vector>

#include "indicators/IndicateMaths.h"
#include "indicators/IndicateStep.h"

namespace {

// Slots: 0 %K, 1 %D.
void Step(IndicateStep& s, std::uint32_t i) {
    const std::uint32_t r = s.Param(0), ks = s.Param(1), ds = s.Param(2);
    // %D needs the raw values of ks + ds - 1 bars; each of those bars a full window.
    const std::uint64_t span = static_cast<std::uint64_t>(ks) + ds - 1;
    // The first %K stands at bar r + ks - 2.
    if (static_cast<std::uint64_t>(i) + 2 < static_cast<std::uint64_t>(r) + ks) return;
    // raw[j] for bars i - span + 1 .. i, false where the window has no range.
    std::vector<double> raw;
    std::vector<bool> has;
    for (std::uint64_t back = span; back-- > 0;) {
        if (i < back || i - back + 1 < r) {
            raw.push_back(0.0);
            has.push_back(false);
            continue;
        }
        const auto j = static_cast<std::uint32_t>(i - back);
        const double hi = ExtremeOver(s.bars, j - r + 1, j, true);
        const double lo = ExtremeOver(s.bars, j - r + 1, j, false);
        raw.push_back(hi > lo ? 100 * (s.bars.Get(j).close - lo) / (hi - lo) : 0.0);
        has.push_back(hi > lo);
    }
    // %K of the bar at position p of raw: the mean of ks raw values ending there.
    const auto slowK = [&](std::size_t p, double* v) {
        if (p + 1 < ks) return false;
        double sum = 0.0;
        for (std::size_t q = p + 1 - ks; q <= p; ++q) {
            if (!has[q]) return false;
            sum += raw[q];
        }
        *v = sum / ks;
        return true;
    };
    double k = 0.0;
    if (!slowK(raw.size() - 1, &k)) return;
    s.AppendWindow(s.Slot(0), i, k);
    double sum = 0.0;
    for (std::size_t p = raw.size() - ds; p < raw.size(); ++p) {
        double v = 0.0;
        if (!slowK(p, &v)) return;
        sum += v;
    }
    s.AppendWindow(s.Slot(1), i, sum / ds);
}

}  // namespace

const IndicateKind& SlowStochasticKind() {
    using enum IndicatePlotStyle;
    static const IndicateKind kind{
        .name = "STOCH",
        .menuText = "STOCH",
        .params = {PeriodParam("%K Period", "14"), PeriodParam("Slowing", "3"),
                   PeriodParam("%D Period", "3")},
        .lines = {{"%K", kLineYellow, kPenSolid, 1}, {"%D", kLineMagenta, kPenSolid, 1}},
        // A bounded oscillator keeps its whole range, so that the levels stay put.
        .pane = {.place = IndicatePlace::kOwnFixed, .fLo = 0.0, .fHi = 100.0},
        .levels = {.values = {20.0, 80.0}},
        .displays = {{.plots = {{kPaneByBar, 0, 0}, {kPaneByBar, 1, 1}},
                      .values = {{"%K", 0, 0, 2}, {"%D", 1, 1, 2}}}},
        .dialog = {.params = {{0, 0, 120}, {130, 0, 120}, {260, 0, 120}},
                   .lines = {{0, 40, 180}, {200, 40, 180}},
                   .width = 440,
                   .height = 220},
        .step = Step,
    };
    return kind;
}
