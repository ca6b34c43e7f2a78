// The relative strength index: the gains of the applied price over its
// window against its gains and losses, from plain sums over the window.
#include "indicators/IndicateMaths.h"
#include "indicators/IndicateStep.h"

namespace {

// The rise (or fall) of the applied price into bar k; 0 for none.
double Change(IndicateStep& s, std::uint32_t k, bool gains) {
    if (k == 0) return 0.0;
    const double d = gains ? s.P(k) - s.P(k - 1) : s.P(k - 1) - s.P(k);
    return d > 0 ? d : 0.0;
}

// The gains (or losses) of the n changes up to bar i, directly.
double ChangeSum(IndicateStep& s, std::uint32_t i, std::uint32_t n, bool gains) {
    if (n < 1) return 0.0;
    const std::uint32_t from = i < n ? 1 : i - n + 1;
    if (from == 1) {
        std::vector<double>& sums = s.bars.m_arrChangeSum[gains ? 1 : 0];
        if (sums.empty()) sums.push_back(0.0);  // no change before bar 1
        while (sums.size() <= i) {
            const auto k = static_cast<std::uint32_t>(sums.size());
            sums.push_back(sums.back() + Change(s, k, gains));
        }
        return sums[i];
    }
    double sum = 0.0;
    for (std::uint32_t k = from; k <= i; ++k) sum += Change(s, k, gains);
    return sum;
}

double ChangeSumPoint(IndicateStep& s, std::uint32_t i, std::uint32_t n,
                      std::vector<BarPoint>& line, bool gains) {
    // i <= n, not i < n: the sliding form needs bar i - n - 1.
    const double v = (line.empty() || i <= n)
                         ? ChangeSum(s, i, n, gains)
                         : line.back().fValue + Change(s, i, gains) - Change(s, i - n, gains);
    s.AppendTrim(line, i, v);
    return v;
}

// Slots: 0 RSI; working: 4 the loss sum, 5 the gain sum.
void Step(IndicateStep& s, std::uint32_t i) {
    const std::uint32_t n = s.Param(0);
    const double up = ChangeSumPoint(s, i, n, s.Slot(5), true);
    const double down = ChangeSumPoint(s, i, n, s.Slot(4), false);
    const double rsi = down == 0.0 ? 0.0 : 100 - 100 / (1 + up / down);
    s.AppendTrim(s.Slot(0), i, rsi);
}

}  // namespace

const IndicateKind& RelativeStrengthKind() {
    using enum IndicatePlotStyle;
    static const IndicateKind kind{
        .name = "RSI",
        .menuText = "RSI",
        .params = {PeriodParam("Period", "12"), LevelParam("Level1", "50"),
                   LevelParam("Level2", "30"), LevelParam("Level3", "70")},
        .bAppliedPrice = true,
        .nApplyPreset = 0,
        .lines = {{"", kLineYellow, kPenSolid, 1}, {"Level", kLineGrey, kPenDot, 1}},
        .pane = {.place = IndicatePlace::kOwnFitted, .fitSlots = {0}, .fFitStart = 1000.0},
        // The three levels of its parameters, in the second line setting.
        .levels = {.nFirstParam = 1, .nParams = 3, .nPen = 1},
        .displays = {{.plots = {{kPaneLine, 0, 0}}, .values = {{"", 0, 0, 2}}}},
        .dialog = {.params = {{0, 0, 120}, {0, 40, 120}, {130, 40, 120}, {260, 40, 120}},
                   .apply = {160, 0, 120},
                   .lines = {{0, 80, 160}, {200, 80, 180}},
                   .width = 580,
                   .height = 260},
        .step = Step,
    };
    return kind;
}
