/*
 * Implements the shared window maths using caches held in the step's CIndicateBars. These are a
 * prefix-sum table and an EMA-seed table for windows that start at bar 0, two sliding sum lanes,
 * and one monotonic queue each for highs and lows. The *Point functions derive a value from the
 * line's newest point once the window has a full history. Until then they append a directly
 * computed seed. They and the caches expect bars to arrive in increasing order, one per call.
 */
#include "indicators/IndicateMaths.h"

#include <algorithm>

#include "indicators/IndicateBars.h"
#include "indicators/IndicateStep.h"

namespace {

// Windows up to this many bars are summed or scanned directly.
constexpr std::uint32_t kDirectWindow = 64;

}  // namespace

double AppliedPrice(const BarRecord& b, int applyTo) {
    switch (applyTo) {
        case 1:
            return b.open;
        case 2:
            return b.high;
        case 3:
            return b.low;
        case 4:
            // Cases 4 to 6 are the low plus a half, a third or a quarter of the range. Any other
            // value, 0 included, gives the close.
            return b.low + (b.high - b.low) / 2;
        case 5:
            return b.low + (b.high - b.low) / 3;
        case 6:
            return b.low + (b.high - b.low) / 4;
        default:
            return b.close;
    }
}

double PriceSum(IndicateStep& s, std::uint32_t from, std::uint32_t to) {
    CIndicateBars& c = s.bars;
    // A window from bar 0 reads a prefix table, extended in bar order and reused by later calls.
    // Its values therefore match a left-to-right loop exactly.
    if (from == 0) {
        std::vector<double>& sums = c.m_arrPriceSum;
        while (sums.size() <= to) {
            const auto k = static_cast<std::uint32_t>(sums.size());
            sums.push_back((sums.empty() ? 0.0 : sums.back()) + s.P(k));
        }
        return sums[to];
    }
    auto direct = [&] {
        double sum = 0.0;
        for (std::uint32_t k = from; k <= to; ++k) sum += s.P(k);
        return sum;
    };
    // Short windows are summed directly; a long one slides from the window
    // one bar before it (two lanes: the middle line and the leaving bar's).
    if (to - from < kDirectWindow) return direct();
    CIndicateBars::WindowSum* lane = nullptr;
    for (auto& w : c.m_window)
        if (w.to - w.from == to - from && (w.from == from || w.from + 1 == from)) lane = &w;
    // Slide: add the entering bar and subtract the leaving one. Moving from 100..199 to 101..200
    // adds P(200) and subtracts P(100).
    if (lane && lane->from + 1 == from) {
        lane->sum = lane->sum + s.P(to) - s.P(from - 1);
        lane->from = from;
        lane->to = to;
    } else if (!lane) {
        // With no matching lane, the least recently used lane is overwritten with a direct sum.
        lane = c.m_window[0].used <= c.m_window[1].used ? &c.m_window[0] : &c.m_window[1];
        *lane = CIndicateBars::WindowSum{from, to, direct(), 0};
    }
    lane->used = ++c.m_nWindowClock;
    return lane->sum;
}

double SmaValue(IndicateStep& s, std::uint32_t i, std::uint32_t n) {
    if (n < 1) return 0.0;
    const std::uint32_t from = i < n ? 0 : i - n + 1;
    return PriceSum(s, from, i) / (i < n ? static_cast<double>(i + 1) : static_cast<double>(n));
}

double SmaPoint(IndicateStep& s, std::uint32_t i, std::uint32_t n, std::vector<BarPoint>& line) {
    // Seeds while the history is short, then slides the mean. With n = 3 and a previous mean of
    // 10, the new value is (30 - P(i - 3) + P(i)) / 3.
    const double v = (line.empty() || i < n) ? SmaValue(s, i, n)
                                             : (line.back().fValue * n - s.P(i - n) + s.P(i)) / n;
    s.AppendTrim(line, i, v);
    return v;
}

double EmaSeed(IndicateStep& s, std::uint32_t first, std::uint32_t last) {
    if (last < first) return 0.0;
    if (first == 0) {
        // The seeds over bars 0..i for every i share their steps.
        std::vector<double>& seeds = s.bars.m_arrEmaSeed;
        if (seeds.empty()) seeds.push_back(s.P(0));
        while (seeds.size() <= last) {
            const auto b = static_cast<std::uint32_t>(seeds.size());
            // k is the bar count once bar b is added, so bar b weighs 2/(k + 1). For b = 1 this
            // gives (2·P(1) + P(0)) / 3.
            const std::uint32_t k = b + 1;
            seeds.push_back((2 * s.P(b) + (k - 1) * seeds.back()) / (k + 1));
        }
        return seeds[last];
    }
    // The same recurrence from any first bar, recomputed each call without a cache.
    double v = s.P(first);
    std::uint32_t k = 2;
    for (std::uint32_t b = first + 1; b <= last; ++b, ++k) v = (2 * s.P(b) + (k - 1) * v) / (k + 1);
    return v;
}

double EmaPoint(IndicateStep& s, std::uint32_t i, std::uint32_t n, std::vector<BarPoint>& line) {
    // With a previous point and a full history, this is the usual EMA with weight 2/(n + 1).
    // Otherwise the seed over the last n bars (or bars 0..i) is appended as a seed.
    if (!line.empty() && i >= n) {
        const double v = (2 * s.P(i) + (n - 1.0) * line.back().fValue) / (n + 1.0);
        s.AppendTrim(line, i, v);
        return v;
    }
    const double v = i >= n ? EmaSeed(s, i - n + 1, i) : EmaSeed(s, 0, i);
    s.AppendSeed(line, i, v);
    return v;
}

double ExtremeOver(CIndicateBars& c, std::uint32_t from, std::uint32_t to, bool max) {
    auto x = [&](std::uint32_t k) { return max ? c.Get(k).high : c.Get(k).low; };
    auto better = [max](double a, double b) { return max ? std::max(a, b) : std::min(a, b); };
    if (to - from < kDirectWindow) {
        double v = x(from);
        for (std::uint32_t k = from + 1; k <= to; ++k) v = better(v, x(k));
        return v;
    }
    // A monotonic queue over the bars, which the windows only move forwards over.
    CIndicateBars::Extreme& e = c.m_extreme[max ? 1 : 0];
    // The queue restarts when unused, or when the window moved back, shrank on the right, or
    // jumped past the bars it covers.
    if (!e.valid || from < e.lo || to < e.hi || from > e.hi) {
        e.valid = true;
        e.queue.clear();
        e.lo = e.hi = from;
        e.queue.push_back(from);
    }
    // Strictly better pushes out: among equal values the oldest stays.
    auto dominates = [&](double a, double b) { return max ? a > b : a < b; };
    // The k > e.hi test stops the loop if k wraps at the top of the uint32 range.
    for (std::uint32_t k = e.hi + 1; k <= to && k > e.hi; ++k) {
        while (!e.queue.empty() && dominates(x(k), x(e.queue.back()))) e.queue.pop_back();
        e.queue.push_back(k);
    }
    e.hi = to;
    e.lo = from;
    while (e.queue.front() < from) e.queue.pop_front();
    return x(e.queue.front());
}

double ExtremePoint(IndicateStep& s, std::uint32_t i, std::uint32_t n, std::vector<BarPoint>& line,
                    bool max) {
    auto x = [&](std::uint32_t k) { return max ? s.bars.Get(k).high : s.bars.Get(k).low; };
    auto better = [max](double a, double b) { return max ? std::max(a, b) : std::min(a, b); };
    const double cur = x(i);
    if (line.empty() || i < n) {
        const double v = line.empty() ? cur : better(cur, line.back().fValue);
        s.AppendSeed(line, i, v);
        return v;
    }
    const double prev = line.back().fValue;
    const double old = x(i - n);
    double v;
    // If the leaving bar was strictly worse than the previous extreme, it cannot have been that
    // extreme. The new value is then the better of the previous extreme and the current bar;
    // otherwise the window is rescanned. For a max with previous 50, leaving high 48 and current
    // 52, the result is 52.
    if (max ? old < prev : old > prev) {
        v = better(cur, prev);
    } else {
        v = ExtremeOver(s.bars, i - n + 1, i, max);
    }
    s.AppendTrim(line, i, v);
    return v;
}

double LineMean(const std::vector<BarPoint>& line) {
    double sum = 0.0;
    for (const BarPoint& p : line) sum += p.fValue;
    return line.empty() ? 0.0 : sum / static_cast<double>(line.size());
}

double LineMeanPoint(IndicateStep& s, const std::vector<BarPoint>& from, std::uint32_t g,
                     std::vector<BarPoint>& to, std::uint32_t i, bool* seeded) {
    const std::size_t m = from.size();
    // A seed is appended until `from` holds at least g + 1 values, because sliding reads the value
    // g places before the newest.
    const bool seed = to.empty() || m - 1 < g;
    if (seeded) *seeded = seed;
    if (seed) {
        const double v = LineMean(from);
        s.AppendSeed(to, i, v);
        return v;
    }
    // Slide by one: subtract from[m - g - 1] / g and add from[m - 1] / g.
    const double v = to.back().fValue - from[m - g - 1].fValue / g + from[m - 1].fValue / g;
    s.AppendTrim(to, i, v);
    return v;
}

void WilderStep(double& average, double x, std::uint64_t pos, std::uint64_t n) {
    const double dn = static_cast<double>(n);
    // With n = 3, positions 1 and 2 add to the sum and position 3 divides it by 3. From position 4
    // on, the previous average weighs 2/3 and x weighs 1/3.
    if (pos < n)
        average += x;
    else if (pos == n)
        average = (average + x) / dn;
    else
        average = (average * (dn - 1) + x) / dn;
}
