// The highest high of a window of bars, over the price bars. The dialog offers an
// applied price, but the line always reads the bars' highs.
#include "indicators/IndicateMaths.h"
#include "indicators/IndicateStep.h"
#include "indicators/kinds/WindowExtreme.h"

namespace {

void Step(IndicateStep& s, std::uint32_t i) {
    ExtremePoint(s, i, s.Param(0), s.Slot(0), true);
}

}  // namespace

const IndicateKind& HighestHighKind() {
    static const IndicateKind kind = WindowExtremeKind("MAX", kLineYellow, Step);
    return kind;
}
