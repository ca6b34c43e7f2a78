#include "indicators/IndicateStep.h"

#include <algorithm>
#include <cstring>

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

namespace {

// The same bar to the bit (BarRecord's == takes -0 for 0 and no NaN for itself).
bool SameBar(const BarRecord& a, const BarRecord& b) {
    unsigned char x[BarRecord::kSize], y[BarRecord::kSize];
    a.Encode(x);
    b.Encode(y);
    return std::memcmp(x, y, sizeof x) == 0;
}

}  // namespace

std::optional<IndicateRunning> IndicateStep::Walk(std::uint32_t i, IndicateAdvanceFn advance,
                                                  const IndicateCheckpoint* from,
                                                  std::vector<IndicateCheckpoint>* kept) {
    IndicateRunning s;
    BarRecord older{}, prev{};
    // From a checkpoint its two bars are read again (into older and prev)
    // and compared; the walk goes on from the bar after them.
    const std::int64_t resume = from ? from->state.nBar + 1 : 0;
    if (from) s = from->state;
    // Checkpoints only of the file's own bars (never the shown one).
    const std::uint32_t settled = bars.Settled();
    bool same = true;
    bars.Stream(static_cast<std::uint32_t>(from ? resume - 2 : 0), i - 1,
                [&](std::uint32_t k, const BarRecord& bar) {
                    if (k < resume) {
                        same = same && SameBar(bar, k + 1 == resume ? from->prev : from->older);
                    } else {
                        s = Advance(advance, s, k, k >= 2 ? &older : nullptr,
                                    k >= 1 ? &prev : nullptr, bar);
                        if (kept && (k + 1) % kRunningCheckpointSpacing == 0 && k < settled)
                            kept->push_back(IndicateCheckpoint{s, prev, bar});
                    }
                    older = prev;
                    prev = bar;
                });
    if (!same) return std::nullopt;
    return s;
}

IndicateRunning IndicateStep::RunningBefore(std::uint32_t i, IndicateAdvanceFn advance) {
    const std::int64_t before = static_cast<std::int64_t>(i) - 1;
    if (ind.m_state.nBar == before) return ind.m_state;
    // The newest bar formed again.
    if (ind.m_state.nBar == i && ind.m_statePrev.nBar == before) return ind.m_statePrev;
    // Anything else walks from the latest checkpoint before bar i, or from
    // bar 0 (keeping the checkpoints it passes).
    if (i == 0) return IndicateRunning{};
    // (None lies before the first checkpoint's bar.)
    const std::optional<std::string> key =
        i >= kRunningCheckpointSpacing && IndicateCheckpointsUsed()
            ? IndicateCheckpointKey(ind, bars.Path())
            : std::nullopt;
    if (!key) return *Walk(i, advance, nullptr, nullptr);
    std::vector<IndicateCheckpoint> kept;
    std::optional<IndicateRunning> s;
    if (const auto from = IndicateCheckpointBefore(*key, i)) {
        s = Walk(i, advance, &*from, &kept);
        // The file is not the one they were made from: they all go.
        if (!s) DropIndicateCheckpoints(*key);
    }
    if (!s) {
        kept.clear();
        s = Walk(i, advance, nullptr, &kept);
    }
    // Kept only when the file is still the one the walk began on.
    if (!kept.empty() && IndicateCheckpointKey(ind, bars.Path()) == key)
        KeepIndicateCheckpoints(*key, kept);
    return *s;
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
