// The kinds that joined the first seven: the average true range, the
// directional movement index and the parabolic stop and reverse, which carry
// running values from bar to bar, and the commodity channel index, the slow
// stochastic and Williams' %R, which look at a window of bars only.
//
// A value whose divisor is 0 gets no point: these lines may have gaps, so they
// are trimmed by bar index and drawn by it.
#include <algorithm>
#include <cmath>

#include "indicators/Indicate.h"

void CIndicate::AppendWindow(Line& line, std::uint32_t i, double v) const {
    line.push_back(BarPoint{static_cast<std::int32_t>(i), v});
    const std::int64_t oldest = static_cast<std::int64_t>(i) + 1 - std::max(m_nMaxPoints, 0);
    while (!line.empty() && line.front().nIndex < oldest) line.erase(line.begin());
}

CIndicate::RunningState CIndicate::Advance(const RunningState& s, std::uint32_t k,
                                           const BarRecord* older, const BarRecord* prev,
                                           const BarRecord& bar) const {
    RunningState t = s;
    t.nBar = k;
    if (!prev) return t;  // bar 0 has no previous close, high or low
    if (m_nType == kIndicateSAR) {
        const double step = m_arrRealParam[0], most = m_arrRealParam[1];
        if (!older) {
            // Bar 1 starts a rise from the range of bars 0 and 1.
            t.bLong = true;
            t.fSar = std::min(prev->low, bar.low);
            t.fEp = std::max(prev->high, bar.high);
            t.fAf = std::min(step, most);
            return t;
        }
        const double sar = s.fSar + s.fAf * (s.fEp - s.fSar);
        if (s.bLong) {
            // Never above the lows of the two bars before.
            t.fSar = std::min({sar, prev->low, older->low});
            if (bar.low < t.fSar) {
                // Reversed: the stop goes to the rise's extreme, and above
                // this bar and the one before.
                t.bLong = false;
                t.fSar = std::max({s.fEp, bar.high, prev->high});
                t.fEp = bar.low;
                t.fAf = std::min(step, most);
            } else if (bar.high > s.fEp) {
                t.fEp = bar.high;
                t.fAf = std::min(s.fAf + step, most);
            }
        } else {
            t.fSar = std::max({sar, prev->high, older->high});
            if (bar.high > t.fSar) {
                t.bLong = true;
                t.fSar = std::min({s.fEp, bar.low, prev->low});
                t.fEp = bar.high;
                t.fAf = std::min(step, most);
            } else if (bar.low < s.fEp) {
                t.fEp = bar.low;
                t.fAf = std::min(s.fAf + step, most);
            }
        }
        return t;
    }
    // Wilder's average over bars 1..: the sum up to bar n - 1, the mean of
    // the first n values at bar n, then (previous × (n - 1) + x) / n.
    const std::uint64_t n = static_cast<std::uint32_t>(m_arrParam[0]);
    const double dn = static_cast<double>(n);
    const auto wilder = [&](double& avg, double x) {
        if (k < n)
            avg += x;
        else if (k == n)
            avg = (avg + x) / dn;
        else
            avg = (avg * (dn - 1) + x) / dn;
    };
    wilder(t.fTr, std::max(bar.high, prev->close) - std::min(bar.low, prev->close));
    if (m_nType != kIndicateADX) return t;
    const double up = bar.high - prev->high, down = prev->low - bar.low;
    wilder(t.fPlus, up > down && up > 0 ? up : 0.0);
    wilder(t.fMinus, down > up && down > 0 ? down : 0.0);
    if (k < n) return t;
    // No directional movement at all (or no range) is no trend: DX 0.
    double dx = 0.0;
    if (t.fTr > 0) {
        const double plus = 100 * t.fPlus / t.fTr, minus = 100 * t.fMinus / t.fTr;
        if (plus + minus > 0) dx = 100 * std::fabs(plus - minus) / (plus + minus);
    }
    // ADX: the mean of the first n DX (bars n..2n - 1), then Wilder's average.
    if (k < 2 * n - 1)
        t.fAdx += dx;
    else if (k == 2 * n - 1)
        t.fAdx = (t.fAdx + dx) / dn;
    else
        t.fAdx = (t.fAdx * (dn - 1) + dx) / dn;
    return t;
}

CIndicate::RunningState CIndicate::StateBefore(BarCache& c, std::uint32_t i) const {
    const std::int64_t before = static_cast<std::int64_t>(i) - 1;
    if (m_state.nBar == before) return m_state;
    // The newest bar formed again.
    if (m_state.nBar == i && m_statePrev.nBar == before) return m_statePrev;
    // Anything else starts from bar 0, so that a bar's value never depends
    // on where its computation began.
    RunningState s;
    if (i == 0) return s;
    BarRecord older{}, prev{};
    c.Stream(0, i - 1, [&](std::uint32_t k, const BarRecord& bar) {
        s = Advance(s, k, k >= 2 ? &older : nullptr, k >= 1 ? &prev : nullptr, bar);
        older = prev;
        prev = bar;
    });
    return s;
}

void CIndicate::RecursivePoint(BarCache& c, std::uint32_t i) {
    const RunningState from = StateBefore(c, i);
    const BarRecord bar = c.Get(i);
    const BarRecord prev = i >= 1 ? c.Get(i - 1) : BarRecord{};
    const BarRecord older = i >= 2 ? c.Get(i - 2) : BarRecord{};
    const RunningState s =
        Advance(from, i, i >= 2 ? &older : nullptr, i >= 1 ? &prev : nullptr, bar);
    m_statePrev = from;
    m_state = s;
    if (m_nType == kIndicateSAR) {
        if (i >= 1) AppendWindow(m_arrLine[0], i, s.fSar);
        return;
    }
    const std::uint64_t n = static_cast<std::uint32_t>(m_arrParam[0]);
    if (i < n) return;
    if (m_nType == kIndicateATR) {
        AppendWindow(m_arrLine[0], i, s.fTr);
        return;
    }
    if (i >= 2 * n - 1) AppendWindow(m_arrLine[0], i, s.fAdx);
    if (s.fTr > 0) {
        AppendWindow(m_arrLine[1], i, 100 * s.fPlus / s.fTr);
        AppendWindow(m_arrLine[2], i, 100 * s.fMinus / s.fTr);
    }
}

void CIndicate::CciPoint(BarCache& c, std::uint32_t i, std::uint32_t n) {
    if (i + 1 < n) return;
    const auto tp = [&](std::uint32_t k) {
        const BarRecord& b = c.Get(k);
        return (b.high + b.low + b.close) / 3;
    };
    double sum = 0.0;
    for (std::uint32_t k = i - n + 1; k <= i; ++k) sum += tp(k);
    const double mean = sum / n;
    double dev = 0.0;
    for (std::uint32_t k = i - n + 1; k <= i; ++k) dev += std::fabs(tp(k) - mean);
    dev /= n;
    // Equal prices leave a deviation of rounding only: no divisor.
    if (dev <= 1e-12 * std::fabs(mean)) return;
    AppendWindow(m_arrLine[0], i, (tp(i) - mean) / (0.015 * dev));
}

void CIndicate::StochPoint(BarCache& c, std::uint32_t i) {
    const std::uint32_t r = m_arrParam[0], ks = m_arrParam[1], ds = m_arrParam[2];
    // %D needs the raw values of ks + ds - 1 bars; each of those bars a full window.
    const std::uint64_t span = static_cast<std::uint64_t>(ks) + ds - 1;
    // The first %K stands at bar r + ks - 2.
    if (static_cast<std::uint64_t>(i) + 2 < static_cast<std::uint64_t>(r) + ks) return;
    // raw[j] for bars i - span + 1 .. i, false where the window has no range.
    std::vector<double> raw;
    std::vector<bool> has;
    for (std::uint64_t back = span; back-- > 0;) {
        if (i < back || i - back + 1 < r) {
            raw.push_back(0.0);
            has.push_back(false);
            continue;
        }
        const auto j = static_cast<std::uint32_t>(i - back);
        const double hi = ExtremeOver(c, j - r + 1, j, true);
        const double lo = ExtremeOver(c, j - r + 1, j, false);
        raw.push_back(hi > lo ? 100 * (c.Get(j).close - lo) / (hi - lo) : 0.0);
        has.push_back(hi > lo);
    }
    // %K of the bar at position p of raw: the mean of ks raw values ending there.
    const auto slowK = [&](std::size_t p, double* v) {
        if (p + 1 < ks) return false;
        double sum = 0.0;
        for (std::size_t q = p + 1 - ks; q <= p; ++q) {
            if (!has[q]) return false;
            sum += raw[q];
        }
        *v = sum / ks;
        return true;
    };
    double k = 0.0;
    if (!slowK(raw.size() - 1, &k)) return;
    AppendWindow(m_arrLine[0], i, k);
    double sum = 0.0;
    for (std::size_t p = raw.size() - ds; p < raw.size(); ++p) {
        double v = 0.0;
        if (!slowK(p, &v)) return;
        sum += v;
    }
    AppendWindow(m_arrLine[1], i, sum / ds);
}

void CIndicate::WprPoint(BarCache& c, std::uint32_t i, std::uint32_t n) {
    if (i + 1 < n) return;
    const double hi = ExtremeOver(c, i - n + 1, i, true);
    const double lo = ExtremeOver(c, i - n + 1, i, false);
    if (!(hi > lo)) return;
    AppendWindow(m_arrLine[0], i, -100 * (hi - c.Get(i).close) / (hi - lo));
}
