#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "indicators/BarPoint.h"
#include "indicators/Indicate.h"
#include "indicators/IndicateBars.h"
#include "indicators/IndicateCheckpoints.h"
#include "indicators/IndicateKind.h"

// What a kind's step works on: the indicator whose lines it appends to and
// the bars of its symbol and period.
struct IndicateStep {
    using Line = std::vector<BarPoint>;

    CIndicate& ind;
    CIndicateBars& bars;

    Line& Slot(int k) { return ind.m_arrLine[k]; }
    // Integer parameter k (the kind's parameters are checked before a step).
    std::uint32_t Param(int k) const { return static_cast<std::uint32_t>(ind.m_arrParam[k]); }
    // The applied price of bar k.
    double P(std::uint32_t k);

    // Appends (i, v), then drops the oldest point when the line is longer
    // than m_nMaxPoints.
    void AppendTrim(Line& line, std::uint32_t i, double v) const;
    // Appends (i, v) without that trim: a seed leaves its line one point longer.
    void AppendSeed(Line& line, std::uint32_t i, double v) const;
    // Appends (i, v) and drops the points of bars before the last
    // m_nMaxPoints: for lines that may miss bars.
    void AppendWindow(Line& line, std::uint32_t i, double v) const;

    // A recursive kind's running values after bar i, carried on from those
    // after bar i - 1 (kept from the step before, or walked from bar 0 or
    // from a checkpoint such a walk kept, so that a value never depends on
    // where its computation began).
    IndicateRunning Run(std::uint32_t i, IndicateAdvanceFn advance);

private:
    IndicateRunning RunningBefore(std::uint32_t i, IndicateAdvanceFn advance);
    // The running values after bar i - 1, walked from bar 0 or from `from`
    // (whose two bars are read again: nullopt when the file no longer holds
    // them), appending to `kept` the checkpoints the walk passes.
    std::optional<IndicateRunning> Walk(std::uint32_t i, IndicateAdvanceFn advance,
                                        const IndicateCheckpoint* from,
                                        std::vector<IndicateCheckpoint>* kept);
    IndicateRunning Advance(IndicateAdvanceFn advance, const IndicateRunning& s, std::uint32_t k,
                            const BarRecord* older, const BarRecord* prev,
                            const BarRecord& bar) const;
};
