#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Zone.h"

// Where the trading day starts: a time of day in a zone. "00:00" (UTC) by
// default; "17:00 America/New_York", the New-York close, gives the five
// days a week traders expect all year, the Sunday session joined to
// Monday's day, through both daylight-saving changes.
//
// A day that starts after 12:00 is named for the calendar day after its
// start (the New-York close's Monday starts on Sunday evening). A week's
// first day starts on a Sunday: Sunday's day with a day start up to 12:00,
// Monday's after it; so every week ends with Friday's close and never takes
// in the next Sunday's session. A month's first day is the day named for
// its 1st.
struct DayStart {
    int minutes = 0;  // after local midnight, 0..1439
    CZone zone;

    // "HH:MM" or "HH:MM ZONE" (any zone CZone takes). nullopt for anything
    // else; `error`, when given, says what.
    static std::optional<DayStart> Parse(const std::string& text, std::string* error = nullptr);
    // "HH:MM" for UTC, else "HH:MM ZONE".
    std::string Text() const;
    // "HH:MM ZONE" also for UTC ("00:00 UTC"), to be shown.
    std::string Named() const;
    bool operator==(const DayStart& o) const { return minutes == o.minutes && zone == o.zone; }
};

// A day start as a small number that travels where a number is kept (a
// file period, a chart's clock): the UTC day starts are their minutes
// (0..1439), the others get numbers from kFirstZonedDayStart on, handed out
// once each for the process's life.
constexpr int kFirstZonedDayStart = 1440;
constexpr int kMaxDayStartIds = 1 << 12;
int DayStartId(const DayStart& start);
// The day start a number stands for; UTC 00:00 for a number never handed out.
DayStart DayStartOfId(int id);

// "HH:MM" or "HH:MM ZONE" as a day start's number, -1 for anything else;
// and back.
int ParseDayStart(const std::string& text);
std::string FormatDayStart(int id);

// The trading days of a day start, in UTC moments.
class CTradingDays {
public:
    explicit CTradingDays(DayStart start);
    const DayStart& Start() const { return m_start; }

    // The day (days since 1970 of the calendar date it is named for) that
    // holds the moment `utc`.
    std::int64_t DayOf(std::int64_t utc) const;
    // The moment a day starts.
    std::int64_t DayBegin(std::int64_t day) const;
    // The first day of the week and of the month that hold `day`.
    std::int64_t WeekOf(std::int64_t day) const;
    std::int64_t MonthOf(std::int64_t day) const;
    // The first day of the month after the one that holds `day`.
    std::int64_t NextMonth(std::int64_t day) const;

private:
    DayStart m_start;
    int m_nSeconds;     // the day start, seconds after local midnight
    bool m_bNamedNext;  // after 12:00: named for the next calendar day
};
