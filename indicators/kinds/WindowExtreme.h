#pragma once

#include "indicators/IndicateKind.h"

// MAX and MIN: the extreme of a window of bars over the price bars, alike
// but for their name, colour and step. The dialog offers an applied price,
// but the line always reads the bars' highs or lows.
inline IndicateKind WindowExtremeKind(const char* name, Color colour, IndicateStepFn step) {
    using enum IndicatePlotStyle;
    return IndicateKind{
        .name = name,
        .menuText = name,
        .params = {PeriodParam("Period", "12")},
        .bAppliedPrice = true,
        .nApplyPreset = 2,  // "High"
        .nOptionPreset = 0,
        .lines = {{"", colour, kPenSolid, 1}},
        .displays = {{.plots = {{kPriceLine, 0, 0}}, .values = {{"", 0, 0, kDecimalsPrice}}}},
        .dialog = {.params = {{0, 0, 120}},
                   .apply = {160, 0, 120},
                   .lines = {{0, 40, 160}},
                   .width = 440,
                   .height = 220},
        .step = step,
    };
}
