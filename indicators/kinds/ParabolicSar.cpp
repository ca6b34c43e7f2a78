// The parabolic stop and reverse, as dots over the price bars: a stop that
// follows the trend's extreme by a factor growing with each new extreme, and
// turns to the other side when a bar crosses it. It carries every bar from
// the start of the history.
#include <algorithm>

#include "indicators/IndicateStep.h"

namespace {

// The running values; the flag is a rise.
constexpr int kStop = 0, kExtreme = 1, kFactor = 2;

IndicateRunning Advance(const CIndicate& ind, const IndicateRunning& s, std::uint32_t,
                        const BarRecord* older, const BarRecord& prev, const BarRecord& bar) {
    IndicateRunning t = s;
    const double step = ind.m_arrRealParam[0], most = ind.m_arrRealParam[1];
    if (!older) {
        // Bar 1 starts a rise from the range of bars 0 and 1.
        t.bFlag = true;
        t.fValue[kStop] = std::min(prev.low, bar.low);
        t.fValue[kExtreme] = std::max(prev.high, bar.high);
        t.fValue[kFactor] = std::min(step, most);
        return t;
    }
    const double sar = s.fValue[kStop] + s.fValue[kFactor] * (s.fValue[kExtreme] - s.fValue[kStop]);
    if (s.bFlag) {
        // Never above the lows of the two bars before.
        t.fValue[kStop] = std::min({sar, prev.low, older->low});
        if (bar.low < t.fValue[kStop]) {
            // Reversed: the stop goes to the rise's extreme, and above this
            // bar and the one before.
            t.bFlag = false;
            t.fValue[kStop] = std::max({s.fValue[kExtreme], bar.high, prev.high});
            t.fValue[kExtreme] = bar.low;
            t.fValue[kFactor] = std::min(step, most);
        } else if (bar.high > s.fValue[kExtreme]) {
            t.fValue[kExtreme] = bar.high;
            t.fValue[kFactor] = std::min(s.fValue[kFactor] + step, most);
        }
    } else {
        t.fValue[kStop] = std::max({sar, prev.high, older->high});
        if (bar.high > t.fValue[kStop]) {
            t.bFlag = true;
            t.fValue[kStop] = std::min({s.fValue[kExtreme], bar.low, prev.low});
            t.fValue[kExtreme] = bar.high;
            t.fValue[kFactor] = std::min(step, most);
        } else if (bar.low < s.fValue[kExtreme]) {
            t.fValue[kExtreme] = bar.low;
            t.fValue[kFactor] = std::min(s.fValue[kFactor] + step, most);
        }
    }
    return t;
}

void Step(IndicateStep& s, std::uint32_t i) {
    const IndicateRunning r = s.Run(i, Advance);
    if (i >= 1) s.AppendWindow(s.Slot(0), i, r.fValue[kStop]);
}

}  // namespace

const IndicateKind& ParabolicSarKind() {
    using enum IndicatePlotStyle;
    static const IndicateKind kind{
        .name = "SAR",
        .menuText = "SAR",
        // Both fields are real numbers larger than 0.
        .params = {RealParam("Step", "0.02", kPositive, kLargest),
                   RealParam("Maximum", "0.2", kPositive, kLargest)},
        .lines = {{"", kLineCyan, kPenSolid, 1}},
        .displays = {{.plots = {{kPriceDots, 0, 0}}, .values = {{"", 0, 0, kDecimalsPrice}}}},
        .dialog = {.params = {{0, 0, 120}, {130, 0, 120}},
                   .lines = {{0, 40, 160}},
                   .width = 440,
                   .height = 220},
        .step = Step,
        .advance = Advance,
    };
    return kind;
}
