#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// A time zone in which a history's times, a day start or the shown times are
// given: UTC, a fixed offset from UTC ("+02:00"), a named zone of the
// system's time-zone database with its daylight-saving rules
// ("America/New_York"), or the broker's New-York-close time ("NY+7": New
// York's time seven hours on, GMT+2 in winter and GMT+3 in the US summer).
// The rules are read from the system's database (/usr/share/zoneinfo)
// through the date library; none are written here.
//
// A zone is cheap to copy and safe to share between threads.
class CZone {
public:
    // UTC.
    CZone();

    // The zone a text names: "UTC" (also "GMT", "Z", "+00:00"), "+HH:MM",
    // "-HH:MM", "+HH" or "UTC+HH[:MM]" (offsets up to 14 hours), "NY+7"
    // (any hours "NY+H" or "NY-H"), or a name of the database such as
    // "Europe/London". nullopt for anything else (`error`, when given, says
    // why).
    static std::optional<CZone> Parse(const std::string& text, std::string* error = nullptr);
    static CZone Utc() { return CZone(); }
    static CZone Fixed(int offsetSeconds);

    // The zone's text as Parse takes it back: "UTC", "+02:00",
    // "America/New_York", "NY+7".
    const std::string& Name() const { return m_strName; }
    bool IsUtc() const { return m_kind == Kind::kFixed && m_nOffset == 0; }
    // UTC or a fixed offset: every day has 24 hours.
    bool IsFixed() const { return m_kind == Kind::kFixed; }

    // Seconds east of UTC at the moment `utc` (seconds since 1970).
    int OffsetAt(std::int64_t utc) const;
    std::int64_t ToLocal(std::int64_t utc) const { return utc + OffsetAt(utc); }
    // The moment of a local time. A local time the clocks skip (spring
    // forward) is taken with the offset before the change, so it lands as
    // far after the change as it was written after it; one they pass twice
    // (fall back) is the earlier of the two.
    std::int64_t ToUtc(std::int64_t local) const;
    // The zone's short name at `utc` ("EST", "EDT", "BST", "UTC", "+02").
    std::string Abbreviation(std::int64_t utc) const;

    bool operator==(const CZone& o) const { return m_strName == o.m_strName; }

    // A stretch of time in which one offset holds: the moments [utcBegin,
    // utcEnd), and the local times [localBegin, localEnd) that ToUtc turns
    // back with it.
    struct Span {
        std::int64_t utcBegin = 0;
        std::int64_t utcEnd = 0;
        std::int64_t localBegin = 0;
        std::int64_t localEnd = 0;
        std::int64_t offset = 0;
    };
    Span SpanAtUtc(std::int64_t utc) const;
    Span SpanAtLocal(std::int64_t local) const;

private:
    enum class Kind { kFixed, kNamed, kNewYorkClose };
    struct Named;

    Kind m_kind = Kind::kFixed;
    int m_nOffset = 0;  // kFixed: the offset; kNewYorkClose: the hours on from New York, in seconds
    std::shared_ptr<const Named> m_named;
    std::string m_strName = "UTC";
};

// Converts many times of one zone in a row, as an import does: keeps the
// stretch in which the offset holds, so that most conversions are a
// comparison and an addition. Not for sharing between threads (each takes
// its own).
class CZoneClock {
public:
    explicit CZoneClock(CZone zone) : m_zone(std::move(zone)) {}
    const CZone& Zone() const { return m_zone; }
    std::int64_t ToUtc(std::int64_t local) {
        if (local < m_local.localBegin || local >= m_local.localEnd)
            m_local = m_zone.SpanAtLocal(local);
        return local - m_local.offset;
    }
    std::int64_t ToLocal(std::int64_t utc) {
        if (utc < m_utc.utcBegin || utc >= m_utc.utcEnd) m_utc = m_zone.SpanAtUtc(utc);
        return utc + m_utc.offset;
    }

private:
    CZone m_zone;
    CZone::Span m_local;
    CZone::Span m_utc;
};
