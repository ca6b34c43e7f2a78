// Momentum in a pane of its own: the close less the close n bars before,
// with a dotted zero line that its range always takes in.
#include "indicators/IndicateStep.h"
#include "platform/Translate.h"

namespace {

void Step(IndicateStep& s, std::uint32_t i) {
    const std::uint32_t n = s.Param(0);
    if (i < n) return;
    const double close = s.bars.Get(i).close;
    s.AppendWindow(s.Slot(0), i, close - s.bars.Get(i - n).close);
}

}  // namespace

const IndicateKind& MomentumKind() {
    using enum IndicatePlotStyle;
    static const IndicateKind kind{
        .name = "MOM",
        .menuText = TrNoop("CTarvelloWindow", "动量（MOM）"),
        .params = {PeriodParam("Period", "10")},
        .lines = {{"", kLineYellow, kPenSolid, 1}},
        .pane = {.place = IndicatePlace::kOwnFitted, .fitSlots = {0}, .bFitLevels = true},
        .levels = {.values = {0.0}},
        .displays = {{.plots = {{kPaneByBar, 0, 0}}, .values = {{"", 0, 0, kDecimalsPair}}}},
        .nScaleDecimals = kDecimalsPair,
        .dialog = {.params = {{0, 0, 120}}, .lines = {{0, 40, 160}}, .width = 440, .height = 220},
        .step = Step,
    };
    return kind;
}
