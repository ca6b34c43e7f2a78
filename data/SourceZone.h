#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Zone.h"

// The time zone a history's minutes are written in. The market opens on
// Sunday at 17:00 New York time and closes on Friday at 17:00, so the last
// minute before each weekend and the first after it tell the zone: it is
// the one in which most of them fall on those hours.

// The minutes on either side of a gap of more than a day, as the file
// writes them.
struct WeekendGap {
    std::int64_t lastBefore = 0;  // the start of the last minute before the gap
    std::int64_t firstAfter = 0;  // the start of the first minute after it
};

// Collects the gaps of more than a day between times fed in order.
class CWeekendGaps {
public:
    static constexpr std::int64_t kMinGap = 24 * 3600;
    static constexpr std::size_t kMaxGaps = 4096;  // more tells nothing new

    void Feed(std::int64_t time) {
        if (m_nLast >= 0 && time - m_nLast > kMinGap && m_gaps.size() < kMaxGaps)
            m_gaps.push_back({m_nLast, time});
        m_nLast = time;
    }
    // The next time fed does not follow the last one (a stretch of the file
    // was not read).
    void Break() { m_nLast = -1; }
    const std::vector<WeekendGap>& Gaps() const { return m_gaps; }

private:
    std::int64_t m_nLast = -1;
    std::vector<WeekendGap> m_gaps;
};

struct ZoneDetection {
    std::optional<CZone> zone;  // nullopt: no weekend, or none falls on the market's hours
    int weekends = 0;           // gaps of more than a day looked at
    int matched = 0;            // closes and opens that fall on the market's hours in `zone`
};

// The zone among UTC, the whole-hour offsets from -12 to +14, New York,
// New York + 7 and a few European zones in which most closes and opens of
// `gaps` fall on the market's hours (a few minutes either way). A tie goes
// to the simpler zone: UTC before a fixed offset before a named one, New
// York's before the others.
ZoneDetection DetectZone(const std::vector<WeekendGap>& gaps);

// The zone of the history at `path` (any layout the import takes), from the
// weekends in samples spread over the file; a small file is read whole.
ZoneDetection DetectSourceZone(const std::string& path);

// What the source zone is given as: "auto" (any letter case) to detect it,
// or a zone CZone::Parse takes. nullopt for anything else (`error` says why).
struct SourceZoneChoice {
    bool automatic = false;
    CZone zone;
};
std::optional<SourceZoneChoice> ParseSourceZone(const std::string& text,
                                                std::string* error = nullptr);
constexpr const char* kAutoZone = "auto";

// What the user is told when record `index` (from 1) of `path` has a time,
// `written` in the file's zone, that lies outside what a history holds once
// it is put in UTC.
std::string ZoneRangeMessage(const std::string& path, std::uint64_t index, std::int64_t written);
