#pragma once

#include <cstdint>

// The nights a position held from `from` to `to` (seconds since 1970, UTC)
// is charged swap for: one for each rollover at 17:00 New York time (its
// daylight-saving rules from the system's time-zone database) on a weekday
// in (from, to], three for Wednesday's, which carries the weekend.
int RolloverNights(std::int64_t from, std::int64_t to);

// The first rollover after `time`.
std::int64_t NextRollover(std::int64_t time);
