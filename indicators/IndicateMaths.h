#pragma once

#include <cstdint>
#include <vector>

#include "data/BarRecord.h"
#include "indicators/BarPoint.h"

struct IndicateStep;
class CIndicateBars;

// The maths the kinds share: averages and extremes over windows of bars, in
// the incremental forms that slide a window by one bar from the newest point
// of a line, with direct seeds while a line is empty or the history is
// shorter than the window. Each appends to the line it is given and returns
// the value appended. Prices are the step's applied price p(k).

// The applied price (0 Close, 1 Open, 2 High, 3 Low, 4..6 the low plus a
// half, a third, a quarter of the range) of a bar.
double AppliedPrice(const BarRecord& bar, int applyTo);

// The sum of p over bars from..to, as a loop in bar order computes it.
double PriceSum(IndicateStep& s, std::uint32_t from, std::uint32_t to);

// The mean of p over the n bars up to i (over bars 0..i while i < n); 0 when n < 1.
double SmaValue(IndicateStep& s, std::uint32_t i, std::uint32_t n);
double SmaPoint(IndicateStep& s, std::uint32_t i, std::uint32_t n, std::vector<BarPoint>& line);

// The exponential seed over bars first..last: the newest of m bars weighs 2/(m + 1).
double EmaSeed(IndicateStep& s, std::uint32_t first, std::uint32_t last);
double EmaPoint(IndicateStep& s, std::uint32_t i, std::uint32_t n, std::vector<BarPoint>& line);

// The largest high (or smallest low) over bars from..to.
double ExtremeOver(CIndicateBars& bars, std::uint32_t from, std::uint32_t to, bool max);
// The highest high (or lowest low) of the n bars up to i, kept from the
// line's newest point unless the bar that leaves could have been it.
double ExtremePoint(IndicateStep& s, std::uint32_t i, std::uint32_t n, std::vector<BarPoint>& line,
                    bool max);

// The mean of a line's values (0 for none).
double LineMean(const std::vector<BarPoint>& line);
// The sliding mean of the newest g values of `from` (the mean of all of
// them while it holds fewer than g + 1, appended as a seed), appended to
// `to` for bar i. *seeded tells which of the two it was.
double LineMeanPoint(IndicateStep& s, const std::vector<BarPoint>& from, std::uint32_t g,
                     std::vector<BarPoint>& to, std::uint32_t i, bool* seeded = nullptr);

// Wilder's average of x at its `pos`-th value (1 the first): the sum up to
// the (n - 1)-th, the mean of the first n at the n-th, then
// (previous × (n - 1) + x) / n.
void WilderStep(double& average, double x, std::uint64_t pos, std::uint64_t n);
