#pragma once

#include <cstdint>
#include <string>

#include "platform/Zone.h"

// Bar times are seconds since 1970 in UTC; the trainer shows and takes them
// as "YYYY-MM-DD HH:MM".
std::string FormatBarTime(std::int32_t time);
// Only the date ("YYYY-MM-DD") or only the time of day ("HH:MM").
std::string FormatBarDate(std::int32_t time);
std::string FormatBarClock(std::int32_t time);
// The time as shown to a trainee, in the display zone, its date masked
// ("****-**-** HH:MM") when dates are hidden so that a known episode cannot
// be recognised.
std::string ShownBarTime(std::int32_t time, bool hideDate);

// The zone the trainee is shown times in: the chart's axis and crosshair,
// the read-out, the order list and the journal (UTC until one is chosen).
// Saved runs, the session's prints and typed times stay UTC.
void SetDisplayZone(const CZone& zone);
CZone DisplayZone();
// A moment as the display zone's clock reads it (seconds since 1970, to be
// formatted as if UTC).
std::int32_t ShownClock(std::int32_t time);
// The display zone's name at `time` as shown beside a time: its
// abbreviation ("UTC", "EST", "BST", "NY+7"), or its full name when dates
// are hidden (the abbreviation tells the season).
std::string ShownZoneName(std::int32_t time, bool hideDate);

// "YYYY-MM-DD" and "HH:MM" to seconds since 1970 (UTC). False for anything
// else, including impossible dates such as 2026-02-30 or 24:00.
bool ParseBarTime(const std::string& date, const std::string& clock, std::int64_t* time);

// Days since 1970-01-01 of a civil date (proleptic Gregorian), and back.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d);
void CivilFromDays(std::int64_t days, std::int64_t* y, int* m, int* d);
