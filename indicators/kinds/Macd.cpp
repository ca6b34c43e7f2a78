// MACD: DIF the fast exponential average less the slow one, DEA a sliding
// simple mean of DIF, MACD twice the distance between them. The method list
// chooses the display: DIF as bars and DEA as a line, or DIF and DEA as
// lines and MACD as bars.
#include "indicators/IndicateMaths.h"
#include "indicators/IndicateStep.h"

namespace {

// Slots: 0 DIF, 1 DEA, 2 MACD; working: 3 the fast average, 4 the slow one.
void Step(IndicateStep& s, std::uint32_t i) {
    const std::uint32_t n = s.Param(0), r = s.Param(1), g = s.Param(2);
    const double e1 = EmaPoint(s, i, n, s.Slot(3));
    const double e2 = EmaPoint(s, i, r, s.Slot(4));
    const double dif = e1 - e2;
    s.AppendTrim(s.Slot(0), i, dif);
    bool seeded = false;
    const double dea = LineMeanPoint(s, s.Slot(0), g, s.Slot(1), i, &seeded);
    if (seeded)
        s.AppendSeed(s.Slot(2), i, 2 * (dif - dea));
    else
        s.AppendTrim(s.Slot(2), i, 2 * (dif - dea));
}

}  // namespace

const IndicateKind& MacdKind() {
    using enum IndicatePlotStyle;
    static const IndicateKind kind{
        .name = "MACD",
        .menuText = "MACD",
        .params = {PeriodParam("Fast EMA", "12"), PeriodParam("Slow EMA", "26"),
                   PeriodParam("MACD SMA", "9")},
        .bAppliedPrice = true,
        .nApplyPreset = 0,
        .choiceCaption = "DISPLAY",
        .choices = {{"DISPLAY 1", ""}, {"DISPLAY 2", ""}},
        .bChoiceIsDisplay = true,
        .nOptionPreset = 0,
        .lines = {{"DIF", kLineMagenta, kPenSolid, 1},
                  {"DEA", kLineRed, kPenSolid, 1},
                  {"MACD", kLineWhite, kPenSolid, 1}},
        .pane = {.place = IndicatePlace::kOwnFitted,
                 .fitSlots = {0, 1, 2},
                 .nFitCount = 1,
                 .fFitStart = 1000.0},
        .levels = {.values = {0.0}},
        .displays = {{.plots = {{kPaneBars, 0, 0, 1}, {kPaneLine, 1, 1, 1}},
                      .values = {{"DIF", 0, 0, kDecimalsPair}, {"DEA", 1, 1, kDecimalsPair}}},
                     {.plots = {{kPaneLine, 0, 0, 1}, {kPaneLine, 1, 1, 1}, {kPaneBars, 2, 2, 1}},
                      .values = {{"DIF", 0, 0, kDecimalsPair},
                                 {"DEA", 1, 1, kDecimalsPair},
                                 {"MACD", 2, 2, kDecimalsPair}}}},
        .nScaleDecimals = kDecimalsPair,
        .dialog = {.params = {{0, 0, 120}, {130, 0, 120}, {260, 0, 120}},
                   .apply = {0, 40, 120},
                   .method = {130, 40, 320},
                   .lines = {{0, 80, 180}, {200, 80, 180}, {400, 80, 180}},
                   .width = 640,
                   .height = 260},
        .step = Step,
    };
    return kind;
}
