// The highest high of a window of bars, over the price bars. The dialog offers an
// applied price, but the line always reads the bars' highs.
#include "indicators/IndicateMaths.h"
#include "indicators/IndicateStep.h"

namespace {

void Step(IndicateStep& s, std::uint32_t i) {
    ExtremePoint(s, i, s.Param(0), s.Slot(0), true);
}

}  // namespace

const IndicateKind& HighestHighKind() {
    using enum IndicatePlotStyle;
    static const IndicateKind kind{
        .name = "MAX",
        .menuText = "MAX",
        .params = {PeriodParam("Period", "12")},
        .bAppliedPrice = true,
        .nApplyPreset = 2,  // "High"
        .nOptionPreset = 0,
        .lines = {{"", kLineYellow, kPenSolid, 1}},
        .displays = {{.plots = {{kPriceLine, 0, 0}}, .values = {{"", 0, 0, kDecimalsPrice}}}},
        .dialog = {.params = {{0, 0, 120}},
                   .apply = {160, 0, 120},
                   .lines = {{0, 40, 160}},
                   .width = 440,
                   .height = 220},
        .step = Step,
    };
    return kind;
}
