/*
 * Parses, formats and numbers day starts, and maps UTC moments to trading days. UTC starts are
 * numbered by their minutes, the others by their place in one process-wide list under a mutex, so
 * DayStartOfId can give back a zoned start only after DayStartId has numbered it in this process.
 * CTradingDays turns a moment into local time in the start's zone, subtracts the start and floors
 * to days, then checks the result against the day's own UTC bounds.
 */
#include "data/DayStart.h"

#include <mutex>
#include <vector>

#include "data/BarTime.h"
#include "platform/Format.h"

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // Rounds toward minus infinity for positive b: FloorDiv(-1, 86400) is -1, where -1 / 86400
    // gives 0.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The day starts in other zones than UTC handed a number so far.
struct ZonedStarts {
    std::mutex mutex;
    std::vector<DayStart> starts;
};

ZonedStarts& Zoned() {
    static ZonedStarts zoned;
    return zoned;
}

}  // namespace

std::optional<DayStart> DayStart::Parse(const std::string& text, std::string* error) {
    const std::size_t space = text.find(' ');
    const std::string clock = text.substr(0, space);
    std::int64_t t = 0;
    // The part before the first space is read as a time on the epoch day, so t / 60 below is
    // minutes after midnight.
    if (!ParseBarTime("1970-01-01", clock, &t)) {
        if (error) *error = "a day start is HH:MM";
        return std::nullopt;
    }
    DayStart start;
    start.minutes = static_cast<int>(t / 60);
    if (space != std::string::npos) {
        const std::size_t from = text.find_first_not_of(' ', space);
        // A space with nothing after it is refused rather than taken as UTC.
        if (from == std::string::npos) {
            if (error) *error = "a day start is HH:MM";
            return std::nullopt;
        }
        std::string why;
        const auto zone = CZone::Parse(text.substr(from), &why);
        if (!zone) {
            if (error) *error = why;
            return std::nullopt;
        }
        start.zone = *zone;
    }
    return start;
}

std::string DayStart::Text() const {
    std::string text = FormatString("%02d:%02d", minutes / 60, minutes % 60);
    if (!zone.IsUtc()) text += " " + zone.Name();
    return text;
}

std::string DayStart::Named() const {
    return FormatString("%02d:%02d ", minutes / 60, minutes % 60) + zone.Name();
}

int DayStartId(const DayStart& start) {
    if (start.zone.IsUtc()) return start.minutes;
    ZonedStarts& zoned = Zoned();
    std::lock_guard<std::mutex> lock(zoned.mutex);
    // Searched by equality, so the same start gets the same number each time.
    for (std::size_t i = 0; i < zoned.starts.size(); ++i)
        if (zoned.starts[i] == start) return kFirstZonedDayStart + static_cast<int>(i);
    // More than a person can choose in a day: the last number is reused.
    if (kFirstZonedDayStart + zoned.starts.size() + 1 >= kMaxDayStartIds) zoned.starts.pop_back();
    zoned.starts.push_back(start);
    return kFirstZonedDayStart + static_cast<int>(zoned.starts.size() - 1);
}

DayStart DayStartOfId(int id) {
    if (id >= 0 && id < kFirstZonedDayStart) return DayStart{id, CZone::Utc()};
    ZonedStarts& zoned = Zoned();
    std::lock_guard<std::mutex> lock(zoned.mutex);
    const std::size_t i = static_cast<std::size_t>(id - kFirstZonedDayStart);
    if (id < kFirstZonedDayStart || i >= zoned.starts.size()) return DayStart{};
    return zoned.starts[i];
}

int ParseDayStart(const std::string& text) {
    const auto start = DayStart::Parse(text);
    return start ? DayStartId(*start) : -1;
}

std::string FormatDayStart(int id) {
    return DayStartOfId(id).Text();
}

CTradingDays::CTradingDays(DayStart start)
    : m_start(std::move(start)),
      m_nSeconds(m_start.minutes * 60),
      m_bNamedNext(m_start.minutes > 12 * 60) {}

std::int64_t CTradingDays::DayOf(std::int64_t utc) const {
    const std::int64_t local = m_start.zone.ToLocal(utc);
    // With a UTC start at 17:00 (61200 s), a moment at 18:00 on day 0 gives floor((64800 - 61200)
    // / 86400) = 0, plus 1 for the next-day naming: day 1.
    std::int64_t day = FloorDiv(local - m_nSeconds, 86400) + (m_bNamedNext ? 1 : 0);
    // Where the clocks change around the day start, the local time alone
    // can name the day before or after: the day's own bounds decide.
    if (DayBegin(day) > utc) return day - 1;
    if (DayBegin(day + 1) <= utc) return day + 1;
    return day;
}

std::int64_t CTradingDays::DayBegin(std::int64_t day) const {
    // DayOf's arithmetic run backwards: day 1 with a 17:00 start gives local 0 * 86400 + 61200,
    // which is then converted to UTC in the zone.
    const std::int64_t local = (day - (m_bNamedNext ? 1 : 0)) * 86400 + m_nSeconds;
    return m_start.zone.ToUtc(local);
}

std::int64_t CTradingDays::WeekOf(std::int64_t day) const {
    // 1970-01-01 was a Thursday: (day + 4) % 7 is 0 on Sundays.
    const int first = m_bNamedNext ? 1 : 0;
    // Kept in 0..6 also for days before 1970.
    const std::int64_t weekday = ((day + 4) % 7 + 7) % 7;
    // Steps back to the week's first day, Sunday (0) or Monday (1): a Wednesday (3) with Monday
    // first goes back 2 days.
    return day - ((weekday - first + 7) % 7);
}

std::int64_t CTradingDays::MonthOf(std::int64_t day) const {
    std::int64_t y = 0;
    int m = 0, d = 0;
    CivilFromDays(day, &y, &m, &d);
    return DaysFromCivil(y, m, 1);
}

std::int64_t CTradingDays::NextMonth(std::int64_t day) const {
    std::int64_t y = 0;
    int m = 0, d = 0;
    CivilFromDays(day, &y, &m, &d);
    return m == 12 ? DaysFromCivil(y + 1, 1, 1) : DaysFromCivil(y, m + 1, 1);
}
