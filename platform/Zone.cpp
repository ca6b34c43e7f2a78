/*
 * Models a time zone of one of three kinds: a fixed offset, a zone from the date library's
 * database, or New York's rules shifted by whole hours (kNewYorkClose). Parse builds each kind
 * from text. SpanAtUtc and SpanAtLocal return the stretch of constant offset around an instant,
 * with its UTC and local bounds clamped to ±kForever, and OffsetAt and ToUtc read their offset.
 * Abbreviation asks the database only for named zones.
 */
#include "platform/Zone.h"

#include <date/tz.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <limits>

#include "platform/Format.h"

struct CZone::Named {
    // A pointer into the library's zone database, which locate_zone returns.
    const date::time_zone* zone = nullptr;
};

namespace {

constexpr int kMaxOffsetHours = 14;
// Far enough from the ends of the library's time line to add an offset.
constexpr std::int64_t kForever = std::int64_t{1} << 40;

using Span = CZone::Span;

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// "+HH", "+HH:MM", "+HHMM" (also with '-'); false for anything else.
bool ParseOffset(const std::string& s, int* seconds) {
    if (s.size() < 2 || (s[0] != '+' && s[0] != '-')) return false;
    std::string digits;
    for (std::size_t i = 1; i < s.size(); ++i) {
        // A colon is allowed only as the fourth character of six, as in "+05:30".
        if (s[i] == ':' && i == 3 && s.size() == 6) continue;
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        digits += s[i];
    }
    int h = 0, m = 0;
    if (digits.size() == 1 || digits.size() == 2) {
        h = std::stoi(digits);
    } else if (digits.size() == 4) {
        h = std::stoi(digits.substr(0, 2));
        m = std::stoi(digits.substr(2));
    } else {
        return false;
    }
    // "+5" gives 18000, "+0530" and "+05:30" give 19800, "+530" is refused for its three digits,
    // and "+14:30" exceeds the 14-hour limit.
    if (m >= 60 || h * 60 + m > kMaxOffsetHours * 60) return false;
    *seconds = (h * 3600 + m * 60) * (s[0] == '-' ? -1 : 1);
    return true;
}

std::string OffsetName(int seconds) {
    if (seconds == 0) return "UTC";
    const int a = std::abs(seconds);
    // -19800 gives "-05:30".
    return FormatString("%c%02d:%02d", seconds < 0 ? '-' : '+', a / 3600, a / 60 % 60);
}

const date::time_zone* FindNamed(const std::string& name) {
    try {
        // locate_zone throws for a name it does not know; that becomes nullptr.
        return date::locate_zone(name);
    } catch (const std::exception&) {
        return nullptr;
    }
}

const date::time_zone* NewYork() {
    // The lookup runs once per process, so a database without the zone gives nullptr on every
    // later call as well.
    static const date::time_zone* zone = FindNamed("America/New_York");
    return zone;
}

using Seconds = std::chrono::seconds;

Span SpanOfInfo(const date::time_zone* zone, const date::sys_info& info) {
    Span s;
    s.offset = info.offset.count();
    s.utcBegin = std::max(
        -kForever, std::chrono::duration_cast<Seconds>(info.begin.time_since_epoch()).count());
    s.utcEnd = std::min(kForever,
                        std::chrono::duration_cast<Seconds>(info.end.time_since_epoch()).count());
    // Local times just after the change from a larger offset are passed
    // twice: the earlier pass, under the offset before, takes them.
    std::int64_t before = s.offset;
    // The first stretch has no earlier one, so its own offset stands in for the offset before it.
    if (s.utcBegin > -kForever)
        before = zone->get_info(date::sys_seconds{Seconds{s.utcBegin - 1}}).offset.count();
    // In New York's autumn change at 06:00 UTC, where -4 h becomes -5 h, the new stretch begins
    // locally at 06:00 - 4 h = 02:00, leaving the repeated 01:00 to 02:00 hour to the stretch
    // before.
    s.localBegin = s.utcBegin + std::max(s.offset, before);
    // Local times skipped or passed twice at the change after this stretch
    // are taken with this stretch's offset.
    s.localEnd = s.utcEnd + s.offset;
    return s;
}

}  // namespace

CZone::CZone() = default;

CZone CZone::Fixed(int offsetSeconds) {
    CZone z;
    z.m_nOffset = offsetSeconds;
    z.m_strName = OffsetName(offsetSeconds);
    return z;
}

std::optional<CZone> CZone::Parse(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<CZone> {
        if (error) *error = why;
        return std::nullopt;
    };
    const std::string upper = Upper(text);
    // These keywords match in any case.
    if (upper == "UTC" || upper == "GMT" || upper == "Z") return Utc();
    int seconds = 0;
    if (ParseOffset(text, &seconds)) return Fixed(seconds);
    // "UTC+8" and "gmt-0530" parse; the offset is read from the original text after the
    // three-letter prefix.
    for (const char* prefix : {"UTC", "GMT"})
        if (upper.rfind(prefix, 0) == 0 && ParseOffset(text.substr(3), &seconds))
            return Fixed(seconds);
    if (upper.rfind("NY", 0) == 0 && text.size() > 2 && (text[2] == '+' || text[2] == '-')) {
        // "NY+1" gives offset 3600; "NY+0130" (5400 s) and "NY+1:30" are refused.
        if (!ParseOffset(text.substr(2), &seconds) || seconds % 3600 != 0)
            return fail("NY+H takes whole hours from -14 to +14");
        if (!NewYork()) return fail("the time-zone database has no America/New_York");
        CZone z;
        z.m_kind = Kind::kNewYorkClose;
        z.m_nOffset = seconds;
        z.m_strName = seconds == 0 ? "America/New_York" : FormatString("NY%+d", seconds / 3600);
        // "NY+0" is stored as the plain named zone America/New_York.
        if (seconds == 0) {
            z.m_kind = Kind::kNamed;
            z.m_named = std::make_shared<Named>(Named{NewYork()});
        }
        return z;
    }
    // Empty names, names over 64 characters, names containing "..", and names beginning with '/'
    // are refused before the database is asked.
    if (text.empty() || text.size() > 64 || text.find("..") != std::string::npos || text[0] == '/')
        return fail("not a time zone");
    const date::time_zone* zone = FindNamed(text);
    if (!zone) return fail("not a time zone of the system's database");
    CZone z;
    z.m_kind = Kind::kNamed;
    z.m_named = std::make_shared<Named>(Named{zone});
    z.m_strName = std::string(zone->name());
    return z;
}

namespace {

Span ZoneSpanAtUtc(const date::time_zone* zone, std::int64_t shift, std::int64_t utc) {
    Span s = SpanOfInfo(zone, zone->get_info(date::sys_seconds{Seconds{utc}}));
    // The shift moves the offset and the local bounds only; the UTC bounds stay at New York's own
    // change instants.
    s.offset += shift;
    s.localBegin += shift;
    s.localEnd += shift;
    return s;
}

Span ZoneSpanAtLocal(const date::time_zone* zone, std::int64_t shift, std::int64_t local) {
    // The local time is shifted back into New York's own local time before the lookup.
    const date::local_info li = zone->get_info(date::local_seconds{Seconds{local - shift}});
    // The stretch whose offset the rule takes: the one before a change.
    Span s = SpanOfInfo(zone, li.first);
    s.offset += shift;
    s.localBegin += shift;
    s.localEnd += shift;
    return s;
}

}  // namespace

CZone::Span CZone::SpanAtUtc(std::int64_t utc) const {
    if (m_kind == Kind::kFixed) return {-kForever, kForever, -kForever, kForever, m_nOffset};
    // A kNewYorkClose zone has no m_named; Parse creates one only after NewYork() was found.
    const date::time_zone* zone = m_named ? m_named->zone : NewYork();
    return ZoneSpanAtUtc(zone, m_kind == Kind::kNamed ? 0 : m_nOffset,
                         std::clamp(utc, -kForever + 1, kForever - 1));
}

CZone::Span CZone::SpanAtLocal(std::int64_t local) const {
    if (m_kind == Kind::kFixed) return {-kForever, kForever, -kForever, kForever, m_nOffset};
    const date::time_zone* zone = m_named ? m_named->zone : NewYork();
    return ZoneSpanAtLocal(zone, m_kind == Kind::kNamed ? 0 : m_nOffset,
                           std::clamp(local, -kForever + 1, kForever - 1));
}

int CZone::OffsetAt(std::int64_t utc) const {
    return static_cast<int>(SpanAtUtc(utc).offset);
}

std::int64_t CZone::ToUtc(std::int64_t local) const {
    // In New York, 01:30 on the autumn day falls in the earlier -4 h stretch and gives 05:30 UTC;
    // 02:30 in the spring gap takes the -5 h offset and gives 07:30 UTC.
    return local - SpanAtLocal(local).offset;
}

std::string CZone::Abbreviation(std::int64_t utc) const {
    if (m_kind == Kind::kFixed) return m_strName;
    if (m_kind == Kind::kNewYorkClose) return m_strName;
    // For named zones the abbreviation comes from the database, e.g. "EST" or "EDT" for New York.
    return m_named->zone->get_info(date::sys_seconds{Seconds{utc}}).abbrev;
}
