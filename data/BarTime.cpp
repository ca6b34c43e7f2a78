/*
 * Converts bar times (seconds since 1970, UTC) to and from civil dates and "YYYY-MM-DD HH:MM"
 * text, and keeps the process-wide display zone behind a mutex. Every formatter goes through
 * CivilFromTime. The shown variants first move a time into the display zone with ShownClock, then
 * format the result as if it were UTC. ParseBarTime checks text by building the day with
 * DaysFromCivil and requiring that it round-trips through CivilFromTime.
 */
#include "data/BarTime.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <mutex>

#include "platform/Format.h"

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Counting years from March puts any leap day at the end of its year, so January and February
    // count in the year before. Subtracting 399 makes the era division round down for negative
    // years.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

namespace {

struct Civil {
    std::int64_t y;
    int m, d, hh, mm;
};

Civil CivilFromTime(std::int64_t t) {
    // Floor division sends negative times to the day before: t = -1 gives day -1 and secs 86399.
    std::int64_t days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
    const std::int64_t secs = t - days * 86400;
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Moves back from March-based years: January and February add one to the year.
    return Civil{yoe + era * 400 + (m <= 2), m, d, static_cast<int>(secs / 3600),
                 static_cast<int>(secs % 3600 / 60)};
}

// Reads exactly n decimal digits starting at `from`. Running past the end or meeting a non-digit
// returns false and leaves *value untouched. For example, "2026-01-05" with from 0 and n 4 gives
// 2026.
bool Digits(const std::string& s, std::size_t from, std::size_t n, int* value) {
    int v = 0;
    for (std::size_t i = from; i < from + n; ++i) {
        if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    *value = v;
    return true;
}

}  // namespace

std::string FormatBarTime(std::int32_t time) {
    return FormatBarDate(time) + " " + FormatBarClock(time);
}

std::string FormatBarDate(std::int32_t time) {
    const Civil c = CivilFromTime(time);
    return FormatString("%04lld-%02d-%02d", static_cast<long long>(c.y), c.m, c.d);
}

std::string FormatBarClock(std::int32_t time) {
    const Civil c = CivilFromTime(time);
    return FormatString("%02d:%02d", c.hh, c.mm);
}

namespace {

struct Shown {
    std::mutex mutex;
    CZone zone;
};

// The function-local static is built on first use, and every reader and writer takes its mutex.
Shown& ShownZone() {
    static Shown shown;
    return shown;
}

}  // namespace

void SetDisplayZone(const CZone& zone) {
    Shown& shown = ShownZone();
    std::lock_guard<std::mutex> lock(shown.mutex);
    shown.zone = zone;
}

CZone DisplayZone() {
    Shown& shown = ShownZone();
    std::lock_guard<std::mutex> lock(shown.mutex);
    // Returns a copy, so callers use the zone after the lock is released.
    return shown.zone;
}

std::int32_t ShownClock(std::int32_t time) {
    const CZone zone = DisplayZone();
    // UTC needs no conversion. Other zones' local times are clamped into the int32 range, so a
    // moment near either end saturates instead of wrapping.
    if (zone.IsUtc()) return time;
    const std::int64_t local = zone.ToLocal(time);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        local, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::string ShownZoneName(std::int32_t time, bool hideDate) {
    const CZone zone = DisplayZone();
    return hideDate ? zone.Name() : zone.Abbreviation(time);
}

std::string ShownBarTime(std::int32_t time, bool hideDate) {
    const std::int32_t local = ShownClock(time);
    return hideDate ? "****-**-** " + FormatBarClock(local) : FormatBarTime(local);
}

bool ParseBarTime(const std::string& date, const std::string& clock, std::int64_t* time) {
    int y = 0, m = 0, d = 0, hh = 0, mm = 0;
    // The length and separators are checked first, so Digits only reads inside the string.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-' || !Digits(date, 0, 4, &y) ||
        !Digits(date, 5, 2, &m) || !Digits(date, 8, 2, &d))
        return false;
    if (clock.size() != 5 || clock[2] != ':' || !Digits(clock, 0, 2, &hh) ||
        !Digits(clock, 3, 2, &mm))
        return false;
    // These checks cover month and clock ranges only. A day such as 2026-02-30 passes here and
    // fails the round trip below, which comes back as March 2.
    if (m < 1 || m > 12 || d < 1 || hh > 23 || mm > 59) return false;
    // The day must exist in its month: it survives the round trip.
    const std::int64_t days = DaysFromCivil(y, m, d);
    const Civil back = CivilFromTime(days * 86400);
    if (back.y != y || back.m != m || back.d != d) return false;
    *time = days * 86400 + hh * 3600 + mm * 60;
    return true;
}

void CivilFromDays(std::int64_t days, std::int64_t* y, int* m, int* d) {
    const Civil c = CivilFromTime(days * 86400);
    *y = c.y;
    *m = c.m;
    *d = c.d;
}
