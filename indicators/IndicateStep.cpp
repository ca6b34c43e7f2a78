#include "indicators/IndicateStep.h"

#include <algorithm>

#include "indicators/IndicateMaths.h"

double IndicateStep::P(std::uint32_t k) {
    return AppliedPrice(bars.Get(k), ind.m_nApplyTo);
}

void IndicateStep::AppendTrim(Line& line, std::uint32_t i, double v) const {
    line.push_back(BarPoint{static_cast<std::int32_t>(i), v});
    if (static_cast<int>(line.size()) > ind.m_nMaxPoints) line.erase(line.begin());
}

void IndicateStep::AppendSeed(Line& line, std::uint32_t i, double v) const {
    line.push_back(BarPoint{static_cast<std::int32_t>(i), v});
    // A seed appends without trimming and so leaves its line one point
    // longer; with a period longer than the chart it would grow for ever.
    if (static_cast<int>(line.size()) > ind.m_nMaxPoints + 1) line.erase(line.begin());
}

void IndicateStep::AppendWindow(Line& line, std::uint32_t i, double v) const {
    line.push_back(BarPoint{static_cast<std::int32_t>(i), v});
    const std::int64_t oldest = static_cast<std::int64_t>(i) + 1 - std::max(ind.m_nMaxPoints, 0);
    while (!line.empty() && line.front().nIndex < oldest) line.erase(line.begin());
}

IndicateRunning IndicateStep::Advance(IndicateAdvanceFn advance, const IndicateRunning& s,
                                      std::uint32_t k, const BarRecord* older,
                                      const BarRecord* prev, const BarRecord& bar) const {
    // Bar 0 has no previous close, high or low: it carries nothing.
    IndicateRunning t = prev ? advance(ind, s, k, older, *prev, bar) : s;
    t.nBar = k;
    return t;
}

IndicateRunning IndicateStep::RunningBefore(std::uint32_t i, IndicateAdvanceFn advance) {
    const std::int64_t before = static_cast<std::int64_t>(i) - 1;
    if (ind.m_state.nBar == before) return ind.m_state;
    // The newest bar formed again.
    if (ind.m_state.nBar == i && ind.m_statePrev.nBar == before) return ind.m_statePrev;
    // Anything else starts from bar 0.
    IndicateRunning s;
    if (i == 0) return s;
    BarRecord older{}, prev{};
    bars.Stream(0, i - 1, [&](std::uint32_t k, const BarRecord& bar) {
        s = Advance(advance, s, k, k >= 2 ? &older : nullptr, k >= 1 ? &prev : nullptr, bar);
        older = prev;
        prev = bar;
    });
    return s;
}

IndicateRunning IndicateStep::Run(std::uint32_t i, IndicateAdvanceFn advance) {
    const IndicateRunning from = RunningBefore(i, advance);
    const BarRecord bar = bars.Get(i);
    const BarRecord prev = i >= 1 ? bars.Get(i - 1) : BarRecord{};
    const BarRecord older = i >= 2 ? bars.Get(i - 2) : BarRecord{};
    ind.m_statePrev = from;
    ind.m_state =
        Advance(advance, from, i, i >= 2 ? &older : nullptr, i >= 1 ? &prev : nullptr, bar);
    return ind.m_state;
}
