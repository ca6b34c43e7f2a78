// Bollinger bands over the price bars: the moving average, and bands a
// multiple of the deviation above and below it. Each bar's distance is
// measured from that bar's own average.
#include <cmath>

#include "indicators/IndicateMaths.h"
#include "indicators/IndicateStep.h"
#include "platform/Translate.h"

namespace {

// The deviation over the n bars up to i (over bars 0..i while i < n), directly.
double Deviation(IndicateStep& s, std::uint32_t i, std::uint32_t n) {
    if (n < 1) return 0.0;
    if (i < n) {
        // Over bars 0..i every bar's mean is that of all bars up to it, the
        // same for every period above i: one running sum serves all points.
        std::vector<double>& sums = s.bars.m_arrDevSum;
        while (sums.size() <= i) {
            const auto k = static_cast<std::uint32_t>(sums.size());
            const double d = SmaValue(s, k, k + 1) - s.P(k);
            sums.push_back((sums.empty() ? 0.0 : sums.back()) + d * d);
        }
        return std::sqrt(sums[i] / static_cast<double>(i + 1));
    }
    const std::uint32_t from = i - n + 1;
    double sum = 0.0;
    for (std::uint32_t k = from; k <= i; ++k) {
        const double d = SmaValue(s, k, n) - s.P(k);
        sum += d * d;
    }
    return std::sqrt(sum / static_cast<double>(n));
}

// Slots: 0 middle, 1 upper, 2 lower; working: 5 the deviation.
void Step(IndicateStep& s, std::uint32_t i) {
    const std::uint32_t n = s.Param(0);
    const double dev = s.ind.m_arrRealParam[0];
    const double mid = SmaPoint(s, i, n, s.Slot(0));
    const std::size_t mm = s.Slot(0).size();
    const double price = s.P(i);
    std::vector<BarPoint>& l5 = s.Slot(5);
    double sd;
    if (l5.empty() || i < n) {
        sd = Deviation(s, i, n);
    } else {
        // The sum of squares over the window gains the new bar's term and
        // loses the term of the bar that leaves.
        const double prev = l5.back().fValue;
        const double old = s.P(i - n);
        const double oldmid = mm <= n ? SmaValue(s, i - n, n) : s.Slot(0)[mm - n - 1].fValue;
        const double q =
            (prev * prev * n + (price - mid) * (price - mid) - (old - oldmid) * (old - oldmid)) / n;
        sd = q > 0.0 ? std::sqrt(q) : 0.0;  // rounding on flat prices can go below 0
    }
    s.AppendTrim(l5, i, sd);
    std::vector<BarPoint>& upper = s.Slot(1);
    std::vector<BarPoint>& lower = s.Slot(2);
    upper.push_back(BarPoint{static_cast<std::int32_t>(i), mid + dev * sd});
    lower.push_back(BarPoint{static_cast<std::int32_t>(i), mid - dev * sd});
    if (static_cast<int>(upper.size()) > s.ind.m_nMaxPoints) {
        upper.erase(upper.begin());
        lower.erase(lower.begin());
    }
}

}  // namespace

const IndicateKind& BollingerBandsKind() {
    using enum IndicatePlotStyle;
    static const IndicateKind kind{
        .name = "BOLLIN",
        .menuText = "BOLLIN",
        .params = {PeriodParam("Period", "12"),
                   RealParam(TrNoop("IndicatePropertyData", "偏差"), "1.7", -HUGE_VAL, HUGE_VAL)},
        .bAppliedPrice = true,
        .nApplyPreset = 0,
        .nOptionPreset = 0,
        .lines = {{"", kLineYellow, kPenSolid, 1}},  // all three bands
        .displays =
            {{.plots = {{kPriceLine, 0, 0, 0}, {kPriceLine, 1, 0, 0}, {kPriceLine, 2, 0, 0}},
              .values = {{"UPPER", 1, 0, kDecimalsPrice},
                         {"MID", 0, 0, kDecimalsPrice},
                         {"LOWER", 2, 0, kDecimalsPrice}}}},
        .dialog = {.params = {{0, 0, 120}, {130, 0, 120}},
                   .apply = {0, 40, 120},
                   .lines = {{0, 80, 160}},
                   .width = 440,
                   .height = 260},
        .step = Step,
    };
    return kind;
}
