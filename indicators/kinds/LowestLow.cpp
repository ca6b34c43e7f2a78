// The lowest low of a window of bars, over the price bars. The dialog offers an
// applied price, but the line always reads the bars' lows.
#include "indicators/IndicateMaths.h"
#include "indicators/IndicateStep.h"
#include "indicators/kinds/WindowExtreme.h"

namespace {

void Step(IndicateStep& s, std::uint32_t i) {
    ExtremePoint(s, i, s.Param(0), s.Slot(0), false);
}

}  // namespace

const IndicateKind& LowestLowKind() {
    static const IndicateKind kind = WindowExtremeKind("MIN", kLineMagenta, Step);
    return kind;
}
