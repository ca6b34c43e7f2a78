// The points of the indicators built on the windows of IndicateCalc: MACD,
// KDJ, RSI and the Bollinger bands, one bar at a time.
#include <algorithm>
#include <cmath>

#include "indicators/Indicate.h"

namespace {

// An empty line has a mean of 0 rather than a division by zero.
double Mean(const std::vector<BarPoint>& line) {
    double sum = 0.0;
    for (const BarPoint& p : line) sum += p.fValue;
    return line.empty() ? 0.0 : sum / static_cast<double>(line.size());
}

}  // namespace

void CIndicate::MacdPoint(BarCache& c, std::uint32_t i) {
    const std::uint32_t n = m_arrParam[0], r = m_arrParam[1], g = m_arrParam[2];
    const double e1 = EmaPoint(c, i, n, m_arrLine[3]);
    const double e2 = EmaPoint(c, i, r, m_arrLine[4]);
    const double dif = e1 - e2;
    Line& l0 = m_arrLine[0];
    AppendTrim(l0, i, dif);
    const std::size_t m = l0.size();
    // The DEA is the mean of the last g DIF values. While l0 holds at most g points it is seeded
    // as the mean of all of them; after that one value slides in and one slides out. With g 3 and
    // DIF a, b, c, d, the seed at c is (a+b+c)/3, and at d it is (a+b+c)/3 - a/3 + d/3 =
    // (b+c+d)/3.
    if (m_arrLine[1].empty() || m - 1 < g) {
        const double dea = Mean(l0);
        AppendSeed(m_arrLine[1], i, dea);
        AppendSeed(m_arrLine[2], i, 2 * (dif - dea));
    } else {
        const double dea =
            m_arrLine[1].back().fValue - l0[m - g - 1].fValue / g + l0[m - 1].fValue / g;
        AppendTrim(m_arrLine[1], i, dea);
        AppendTrim(m_arrLine[2], i, 2 * (dif - dea));
    }
}

void CIndicate::KdjPoint(BarCache& c, std::uint32_t i) {
    const std::uint32_t r = m_arrParam[0], kp = m_arrParam[1], dp = m_arrParam[2];
    const double lo = ExtremePoint(c, i, r, m_arrLine[5], false);
    const double hi = ExtremePoint(c, i, r, m_arrLine[4], true);
    // A window without range has no position in it: the middle, 50.
    const double rsv = hi > lo ? (c.Get(i).close - lo) / (hi - lo) * 100 : 50.0;
    Line& l3 = m_arrLine[3];
    AppendTrim(l3, i, rsv);
    const std::size_t m3 = l3.size();
    Line& l0 = m_arrLine[0];
    double k;
    if (l0.empty() || m3 - 1 < kp) {
        k = Mean(l3);
        AppendSeed(l0, i, k);
    } else {
        k = l0.back().fValue - l3[m3 - kp - 1].fValue / kp + l3[m3 - 1].fValue / kp;
        AppendTrim(l0, i, k);
    }
    const std::size_t mk = l0.size();
    Line& l1 = m_arrLine[1];
    double d;
    if (l1.empty() || mk - 1 < dp) {
        d = Mean(l0);
        AppendSeed(l1, i, d);
    } else {
        d = l1.back().fValue - l0[mk - dp - 1].fValue / dp + l0[mk - 1].fValue / dp;
        AppendTrim(l1, i, d);
    }
    // With K 60 and D 50, J is 80.
    AppendTrim(m_arrLine[2], i, 3 * k - 2 * d);
}

// For prices 10 then 12, bar k's gain is 2 and its loss is 0; bar 0 has neither.
double CIndicate::Change(BarCache& c, std::uint32_t k, bool gains) const {
    if (k == 0) return 0.0;
    const double d = gains ? P(c, k) - P(c, k - 1) : P(c, k - 1) - P(c, k);
    return d > 0 ? d : 0.0;
}

double CIndicate::ChangeSum(BarCache& c, std::uint32_t i, std::uint32_t n, bool gains) const {
    if (n < 1) return 0.0;
    // When i < n the window reaches back only to bar 1, and i == n also starts there. Both cases
    // use cached prefix sums, where sums[k] adds the changes of bars 1..k and grows on demand up
    // to i; later windows are summed bar by bar. With n 14, i 5 reads sums[5] and i 20 loops over
    // bars 7..20.
    const std::uint32_t from = i < n ? 1 : i - n + 1;
    if (from == 1) {
        std::vector<double>& sums = c.m_arrChangeSum[gains ? 1 : 0];
        if (sums.empty()) sums.push_back(0.0);  // no change before bar 1
        while (sums.size() <= i) {
            const auto k = static_cast<std::uint32_t>(sums.size());
            sums.push_back(sums.back() + Change(c, k, gains));
        }
        return sums[i];
    }
    double sum = 0.0;
    for (std::uint32_t k = from; k <= i; ++k) sum += Change(c, k, gains);
    return sum;
}

double CIndicate::ChangeSumPoint(BarCache& c, std::uint32_t i, std::uint32_t n, Line& line,
                                 bool gains) const {
    // i <= n, not i < n: the sliding form needs bar i - n - 1.
    const double v = (line.empty() || i <= n)
                         ? ChangeSum(c, i, n, gains)
                         : line.back().fValue + Change(c, i, gains) - Change(c, i - n, gains);
    AppendTrim(line, i, v);
    return v;
}

void CIndicate::RsiPoint(BarCache& c, std::uint32_t i, std::uint32_t n) {
    const double up = ChangeSumPoint(c, i, n, m_arrLine[5], true);
    const double down = ChangeSumPoint(c, i, n, m_arrLine[4], false);
    // An up sum of 6 and a down sum of 2 give 100 - 100 / 4 = 75.
    const double rsi = down == 0.0 ? 0.0 : 100 - 100 / (1 + up / down);
    AppendTrim(m_arrLine[0], i, rsi);
}

double CIndicate::BollDeviation(BarCache& c, std::uint32_t i, std::uint32_t n) const {
    if (n < 1) return 0.0;
    if (i < n) {
        // Over bars 0..i every bar's mean is that of all bars up to it, the
        // same for every period above i: one running sum serves all points.
        std::vector<double>& sums = c.m_arrDevSum;
        while (sums.size() <= i) {
            const auto k = static_cast<std::uint32_t>(sums.size());
            const double d = SmaValue(c, k, k + 1) - P(c, k);
            sums.push_back((sums.empty() ? 0.0 : sums.back()) + d * d);
        }
        return std::sqrt(sums[i] / static_cast<double>(i + 1));
    }
    // From bar n on, each bar in the window is compared with its own n-bar average rather than
    // with the window's mean. For n 3 and i 4, bars 2, 3 and 4 are each compared with the 3-bar
    // average ending at that bar.
    const std::uint32_t from = i - n + 1;
    double sum = 0.0;
    for (std::uint32_t k = from; k <= i; ++k) {
        const double d = SmaValue(c, k, n) - P(c, k);
        sum += d * d;
    }
    return std::sqrt(sum / static_cast<double>(n));
}

void CIndicate::BollPoint(BarCache& c, std::uint32_t i, std::uint32_t n, double dev) {
    const double mid = SmaPoint(c, i, n, m_arrLine[0]);
    const std::size_t mm = m_arrLine[0].size();
    const double price = P(c, i);
    Line& l5 = m_arrLine[5];
    double sd;
    if (l5.empty() || i < n) {
        sd = BollDeviation(c, i, n);
    } else {
        const double prev = l5.back().fValue;
        const double old = P(c, i - n);
        const double oldmid = mm <= n ? SmaValue(c, i - n, n) : m_arrLine[0][mm - n - 1].fValue;
        const double q =
            (prev * prev * n + (price - mid) * (price - mid) - (old - oldmid) * (old - oldmid)) / n;
        sd = q > 0.0 ? std::sqrt(q) : 0.0;  // rounding on flat prices can go below 0
    }
    AppendTrim(l5, i, sd);
    // The two bands are trimmed together, so both keep the same length.
    m_arrLine[1].push_back(BarPoint{static_cast<std::int32_t>(i), mid + dev * sd});
    m_arrLine[2].push_back(BarPoint{static_cast<std::int32_t>(i), mid - dev * sd});
    if (static_cast<int>(m_arrLine[1].size()) > m_nMaxPoints) {
        m_arrLine[1].erase(m_arrLine[1].begin());
        m_arrLine[2].erase(m_arrLine[2].begin());
    }
}
