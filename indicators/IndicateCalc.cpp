// The indicator calculations: incremental forms that slide a window by one
// bar from the newest point of a line, and direct seeds while a line is
// empty or the history is shorter than the window.
#include <algorithm>
#include <cmath>

#include "data/HistoryFile.h"
#include "indicators/Indicate.h"

namespace {

// Windows up to this many bars are summed or scanned directly.
constexpr std::uint32_t kDirectWindow = 64;
// The most bars a Recompute reads ahead in one go.
constexpr std::uint32_t kPrefetchBars = 1u << 16;

double Applied(const BarRecord& b, int applyTo) {
    switch (applyTo) {
        case 1:
            return b.open;
        case 2:
            return b.high;
        case 3:
            return b.low;
        case 4:
            return b.low + (b.high - b.low) / 2;
        case 5:
            return b.low + (b.high - b.low) / 3;
        case 6:
            return b.low + (b.high - b.low) / 4;
        default:
            return b.close;
    }
}

}  // namespace

double CIndicate::GetPrice(std::uint32_t k, const std::string& historyFolder,
                           const std::string& symbol, int period, int applyTo) {
    BarRecord bar;
    ReadBar(bar, static_cast<int>(k), historyFolder, symbol, period);
    return Applied(bar, applyTo);
}

int CIndicate::LineSettingCount(int type) {
    switch (type) {
        case kIndicateKDJ:
        case kIndicateMACD:
        case kIndicateADX:
            return 3;
        case kIndicateRSI:
        case kIndicateSTOCH:
            return 2;
        default:
            return 1;
    }
}

double CIndicate::P(BarCache& c, std::uint32_t k) const {
    return Applied(c.Get(k), m_nApplyTo);
}

void CIndicate::AppendTrim(Line& line, std::uint32_t i, double v) const {
    line.push_back(BarPoint{static_cast<std::int32_t>(i), v});
    if (static_cast<int>(line.size()) > m_nMaxPoints) line.erase(line.begin());
}

void CIndicate::AppendSeed(Line& line, std::uint32_t i, double v) const {
    line.push_back(BarPoint{static_cast<std::int32_t>(i), v});
    // A seed appends without trimming and so leaves its line one point
    // longer; with a period longer than the chart it would grow for ever.
    if (static_cast<int>(line.size()) > m_nMaxPoints + 1) line.erase(line.begin());
}

// A period below 1 (the dialog takes "0" or "abc") computes nothing.
bool CIndicate::ParamsUsable() const {
    std::size_t need = 1;
    if (m_nType == kIndicateKDJ || m_nType == kIndicateMACD || m_nType == kIndicateSTOCH) need = 3;
    if (m_nType == kIndicateSAR) need = 0;
    if (m_arrParam.size() < need) return false;
    for (std::size_t k = 0; k < need; ++k)
        if (m_arrParam[k] < 1) return false;
    if (m_nType == kIndicateBOLLIN && m_arrRealParam.empty()) return false;
    // The stop and reverse's step and maximum: positive numbers.
    if (m_nType == kIndicateSAR &&
        (m_arrRealParam.size() < 2 || !(m_arrRealParam[0] > 0) || !(m_arrRealParam[1] > 0) ||
         !std::isfinite(m_arrRealParam[0]) || !std::isfinite(m_arrRealParam[1])))
        return false;
    if ((m_nType == kIndicateMA || m_nType == kIndicateMACD) && m_arrOption.empty()) return false;
    return true;
}

void CIndicate::Compute(const std::string& historyFolder, const std::string& symbol, int period,
                        std::uint32_t i, const BarRecord* shownBar) {
    BarCache cache(historyFolder, symbol, period);
    cache.Show(shownBar, i);
    ComputeWith(cache, i);
}

void CIndicate::RecomputeLast(const std::string& historyFolder, const std::string& symbol,
                              int period, std::uint32_t i, const BarRecord* shownBar) {
    // A line holds its points in bar order: those of bar i are at its end.
    for (Line& line : m_arrLine)
        while (!line.empty() && line.back().nIndex == static_cast<std::int32_t>(i)) line.pop_back();
    Compute(historyFolder, symbol, period, i, shownBar);
}

void CIndicate::Recompute(const std::string& historyFolder, const std::string& symbol, int period,
                          std::uint32_t cursor, const BarRecord* shownBar) {
    ClearLines();
    const std::uint32_t max = static_cast<std::uint32_t>(std::max(m_nMaxPoints, 0));
    const std::uint32_t end = cursor + 1;  // 0 for a cursor of none
    const std::uint32_t first = end < max ? 0 : end - max;
    if (end == first) return;
    BarCache cache(historyFolder, symbol, period);
    cache.Show(shownBar, cursor);
    // The range and the windows before it, in one read: the longest window
    // reaches back twice its period (the first Bollinger deviation).
    std::uint32_t back = 0;
    for (int p : m_arrParam) back = std::max<std::uint32_t>(back, p > 0 ? p : 0);
    back = std::min<std::uint32_t>(back, kPrefetchBars / 2) * 2 + 1;
    const std::uint32_t last = std::min(cursor, cache.Count() == 0 ? 0 : cache.Count() - 1);
    const std::uint32_t from = first > back ? first - back : 0;
    if (from <= last)
        cache.Prefetch(last - from < kPrefetchBars ? from : last - kPrefetchBars + 1, last);
    for (std::uint32_t k = first; k < end; ++k) ComputeWith(cache, k);
}

void CIndicate::ComputeWith(BarCache& c, std::uint32_t i) {
    if (!ParamsUsable()) return;
    // Never a point from an invented price: bar i must be in the file (the
    // bars before it then are too).
    if (i >= c.Count()) return;
    const std::uint32_t n = m_arrParam.empty() ? 0 : static_cast<std::uint32_t>(m_arrParam[0]);
    switch (m_nType) {
        case kIndicateMA:
            if (m_arrOption[0] == 0)
                SmaPoint(c, i, n, m_arrLine[0]);
            else if (m_arrOption[0] == 1)
                EmaPoint(c, i, n, m_arrLine[0]);
            break;
        case kIndicateKDJ:
            KdjPoint(c, i);
            break;
        case kIndicateRSI:
            RsiPoint(c, i, n);
            break;
        case kIndicateMACD:
            MacdPoint(c, i);
            break;
        case kIndicateBOLLIN:
            BollPoint(c, i, n, m_arrRealParam[0]);
            break;
        case kIndicateMAX:
            ExtremePoint(c, i, n, m_arrLine[0], true);
            break;
        case kIndicateMIN:
            ExtremePoint(c, i, n, m_arrLine[0], false);
            break;
        case kIndicateATR:
        case kIndicateADX:
        case kIndicateSAR:
            RecursivePoint(c, i);
            break;
        case kIndicateCCI:
            CciPoint(c, i, n);
            break;
        case kIndicateSTOCH:
            StochPoint(c, i);
            break;
        case kIndicateWPR:
            WprPoint(c, i, n);
            break;
        default:
            break;
    }
}

double CIndicate::SmaValue(BarCache& c, std::uint32_t i, std::uint32_t n) const {
    if (n < 1) return 0.0;
    const std::uint32_t from = i < n ? 0 : i - n + 1;
    return PriceSum(c, from, i) / (i < n ? static_cast<double>(i + 1) : static_cast<double>(n));
}

double CIndicate::PriceSum(BarCache& c, std::uint32_t from, std::uint32_t to) const {
    if (from == 0) {
        std::vector<double>& sums = c.m_arrPriceSum;
        while (sums.size() <= to) {
            const auto k = static_cast<std::uint32_t>(sums.size());
            sums.push_back((sums.empty() ? 0.0 : sums.back()) + P(c, k));
        }
        return sums[to];
    }
    auto direct = [&] {
        double sum = 0.0;
        for (std::uint32_t k = from; k <= to; ++k) sum += P(c, k);
        return sum;
    };
    // Short windows are summed directly; a long one slides from the window
    // one bar before it (two lanes: the middle line and the leaving bar's).
    if (to - from < kDirectWindow) return direct();
    BarCache::WindowSum* lane = nullptr;
    for (auto& w : c.m_window)
        if (w.to - w.from == to - from && (w.from == from || w.from + 1 == from)) lane = &w;
    if (lane && lane->from + 1 == from) {
        lane->sum = lane->sum + P(c, to) - P(c, from - 1);
        lane->from = from;
        lane->to = to;
    } else if (!lane) {
        lane = c.m_window[0].used <= c.m_window[1].used ? &c.m_window[0] : &c.m_window[1];
        *lane = BarCache::WindowSum{from, to, direct(), 0};
    }
    lane->used = ++c.m_nWindowClock;
    return lane->sum;
}

double CIndicate::ExtremeOver(BarCache& c, std::uint32_t from, std::uint32_t to, bool max) const {
    auto x = [&](std::uint32_t k) { return max ? c.Get(k).high : c.Get(k).low; };
    auto better = [max](double a, double b) { return max ? std::max(a, b) : std::min(a, b); };
    if (to - from < kDirectWindow) {
        double v = x(from);
        for (std::uint32_t k = from + 1; k <= to; ++k) v = better(v, x(k));
        return v;
    }
    // A monotonic queue over the bars, which the windows only move forwards over.
    BarCache::Extreme& e = c.m_extreme[max ? 1 : 0];
    if (!e.valid || from < e.lo || to < e.hi || from > e.hi) {
        e.valid = true;
        e.queue.clear();
        e.lo = e.hi = from;
        e.queue.push_back(from);
    }
    // Strictly better pushes out: among equal values the oldest stays.
    auto dominates = [&](double a, double b) { return max ? a > b : a < b; };
    for (std::uint32_t k = e.hi + 1; k <= to && k > e.hi; ++k) {
        while (!e.queue.empty() && dominates(x(k), x(e.queue.back()))) e.queue.pop_back();
        e.queue.push_back(k);
    }
    e.hi = to;
    e.lo = from;
    while (e.queue.front() < from) e.queue.pop_front();
    return x(e.queue.front());
}

double CIndicate::SmaPoint(BarCache& c, std::uint32_t i, std::uint32_t n, Line& line) const {
    const double v = (line.empty() || i < n) ? SmaValue(c, i, n)
                                             : (line.back().fValue * n - P(c, i - n) + P(c, i)) / n;
    AppendTrim(line, i, v);
    return v;
}

double CIndicate::EmaSeed(BarCache& c, std::uint32_t first, std::uint32_t last) const {
    if (last < first) return 0.0;
    if (first == 0) {
        // The seeds over bars 0..i for every i share their steps.
        std::vector<double>& seeds = c.m_arrEmaSeed;
        if (seeds.empty()) seeds.push_back(P(c, 0));
        while (seeds.size() <= last) {
            const auto b = static_cast<std::uint32_t>(seeds.size());
            const std::uint32_t k = b + 1;
            seeds.push_back((2 * P(c, b) + (k - 1) * seeds.back()) / (k + 1));
        }
        return seeds[last];
    }
    double s = P(c, first);
    std::uint32_t k = 2;
    for (std::uint32_t b = first + 1; b <= last; ++b, ++k)
        s = (2 * P(c, b) + (k - 1) * s) / (k + 1);
    return s;
}

double CIndicate::EmaPoint(BarCache& c, std::uint32_t i, std::uint32_t n, Line& line) const {
    if (!line.empty() && i >= n) {
        const double v = (2 * P(c, i) + (n - 1.0) * line.back().fValue) / (n + 1.0);
        AppendTrim(line, i, v);
        return v;
    }
    const double v = i >= n ? EmaSeed(c, i - n + 1, i) : EmaSeed(c, 0, i);
    AppendSeed(line, i, v);
    return v;
}

double CIndicate::ExtremePoint(BarCache& c, std::uint32_t i, std::uint32_t n, Line& line,
                               bool max) const {
    auto x = [&](std::uint32_t k) { return max ? c.Get(k).high : c.Get(k).low; };
    auto better = [max](double a, double b) { return max ? std::max(a, b) : std::min(a, b); };
    const double cur = x(i);
    if (line.empty() || i < n) {
        const double v = line.empty() ? cur : better(cur, line.back().fValue);
        AppendSeed(line, i, v);
        return v;
    }
    const double prev = line.back().fValue;
    const double old = x(i - n);
    double v;
    if (max ? old < prev : old > prev) {
        v = better(cur, prev);
    } else {
        v = ExtremeOver(c, i - n + 1, i, max);
    }
    AppendTrim(line, i, v);
    return v;
}
