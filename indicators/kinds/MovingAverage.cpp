// The moving average over the price bars: simple, or exponential.
#include "indicators/IndicateMaths.h"
#include "indicators/IndicateStep.h"

namespace {

// Adds bar i's point of the average to slot 0, with the period from parameter 0. Option 0, the
// first entry in the method list and the preset, calls SmaPoint; option 1 calls EmaPoint. Each
// helper is handed slot 0.
void Step(IndicateStep& s, std::uint32_t i) {
    const std::uint32_t n = s.Param(0);
    // Any other choice computes nothing.
    if (s.ind.m_arrOption[0] == 0)
        SmaPoint(s, i, n, s.Slot(0));
    else if (s.ind.m_arrOption[0] == 1)
        EmaPoint(s, i, n, s.Slot(0));
}

}  // namespace

// Builds the static kind once, on the first call, and returns that same object each time. Its
// defaults are period 12 and applied price preset 0. The order of its choices must match the
// option values that Step tests.
const IndicateKind& MovingAverageKind() {
    using enum IndicatePlotStyle;
    static const IndicateKind kind{
        .name = "MA",
        .menuText = "Moving Average",
        .params = {PeriodParam("Period", "12")},
        .bAppliedPrice = true,
        .nApplyPreset = 0,
        .choiceCaption = "MA Method",
        .choices = {{"Simple Moving Average(SMA)", ""}, {"Exponential Moving Average(EMA)", "EMA"}},
        .nOptionPreset = 0,
        .lines = {{"", kLineYellow, kPenSolid, 1}},
        .displays = {{.plots = {{kPriceLine, 0, 0}}, .values = {{"", 0, 0, kDecimalsPrice}}}},
        .dialog = {.params = {{0, 0, 120}},
                   .apply = {160, 0, 120},
                   .method = {0, 40, 320},
                   .lines = {{0, 80, 160}},
                   .width = 440,
                   .height = 260},
        .step = Step,
    };
    return kind;
}
