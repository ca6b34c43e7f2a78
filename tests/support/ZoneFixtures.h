#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/BarRecord.h"
#include "platform/Zone.h"

// The minutes of five trading weeks of 2019, as the market keeps them
// (Sunday 17:00 to Friday 16:59 New York time), around both changes of New
// York's clocks: the weeks from 3 and 10 March (forward on the 10th), the
// week from 7 July, and the weeks from 27 October and 3 November (back on
// the 3rd). Times in UTC.
std::vector<BarRecord> ZoneFixtureMinutes();

// The bars with their times as written in `zone`.
std::vector<BarRecord> InZone(std::vector<BarRecord> bars, const CZone& zone);

// The bars as a text export written in `zone`, one
// "YYYY.MM.DD,HH:MM,open,high,low,close,volume" line each.
std::string ZoneFixtureText(const std::vector<BarRecord>& bars, const CZone& zone);

// A history of 60-byte records (version 401) holding the bars.
void WriteHst401(const std::string& path, const std::string& symbol,
                 const std::vector<BarRecord>& bars);
// The same with the spread of each bar (in points, 0 where none is given)
// and the header's count of digits.
void WriteHst401(const std::string& path, const std::string& symbol,
                 const std::vector<BarRecord>& bars, const std::vector<std::int32_t>& spreads,
                 std::int32_t digits);
