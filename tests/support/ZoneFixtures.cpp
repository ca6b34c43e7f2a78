/*
 * Builds fixtures for the time-zone tests: five weeks of synthetic one-minute bars placed by New
 * York's clock, those bars moved into another zone or written as comma-separated text, and history
 * files in the 401 layout. ZoneFixtureText goes through InZone, and the short WriteHst401 passes
 * on to the long one.
 */
#include "support/ZoneFixtures.h"

#include <cstdio>
#include <cstring>

#include "data/BarTime.h"
#include "support/TestSupport.h"

std::vector<BarRecord> ZoneFixtureMinutes() {
    const CZone newYork = *CZone::Parse("America/New_York");
    std::vector<BarRecord> bars;
    struct Sunday {
        int month, day;
    };
    for (const Sunday& s :
         {Sunday{3, 3}, Sunday{3, 10}, Sunday{7, 7}, Sunday{10, 27}, Sunday{11, 3}}) {
        // A week opens at Sunday 17:00 New York, counted in local seconds; ToUtc then moves each
        // minute to UTC, so the weeks from 10 March, 7 July and 27 October open an hour earlier in
        // UTC than the other two.
        const std::int64_t open = (DaysFromCivil(2019, s.month, s.day) * 1440 + 17 * 60) * 60;
        for (int m = 0; m < 5 * 1440; ++m) {
            BarRecord b;
            b.time = static_cast<std::int32_t>(newYork.ToUtc(open + m * 60));
            // Prices depend on the bar's place across all weeks. For example, bar 3 gets (3 × 37)
            // % 101 = 10, a wave of 0.0010 and an open of 1.1010, and closes at its open because 3
            // % 3 is 0. Low and high sit below and above both, so every bar is well formed.
            const double wave = static_cast<double>((bars.size() * 37) % 101) / 10000.0;
            b.open = 1.1 + wave;
            b.close = b.open + static_cast<double>(bars.size() % 3) * 0.0001;
            b.low = b.open - 0.0002;
            b.high = b.close + 0.0003;
            b.volume = static_cast<double>(10 + bars.size() % 13);
            bars.push_back(b);
        }
    }
    return bars;
}

std::vector<BarRecord> InZone(std::vector<BarRecord> bars, const CZone& zone) {
    CZoneClock clock(zone);
    for (BarRecord& b : bars) b.time = static_cast<std::int32_t>(clock.ToLocal(b.time));
    return bars;
}

std::string ZoneFixtureText(const std::vector<BarRecord>& bars, const CZone& zone) {
    std::string text;
    char line[128];
    for (const BarRecord& b : InZone(bars, zone)) {
        std::string when = FormatBarTime(b.time);  // "YYYY-MM-DD HH:MM"
        for (char& c : when)
            if (c == '-') c = '.';
        // Index 10 is the space between date and time, so "2019-03-03 17:00" ends as
        // "2019.03.03,17:00".
        when[10] = ',';
        std::snprintf(line, sizeof line, "%s,%.5f,%.5f,%.5f,%.5f,%.0f\n", when.c_str(), b.open,
                      b.high, b.low, b.close, b.volume);
        text += line;
    }
    return text;
}

void WriteHst401(const std::string& path, const std::string& symbol,
                 const std::vector<BarRecord>& bars) {
    // With no spreads and zero digits, every record's spread field stays 0.
    WriteHst401(path, symbol, bars, {}, 0);
}

void WriteHst401(const std::string& path, const std::string& symbol,
                 const std::vector<BarRecord>& bars, const std::vector<std::int32_t>& spreads,
                 std::int32_t digits) {
    // A zero-filled 148-byte header holds the version at offset 0, at most 12 bytes of symbol at
    // 68 and the digits at 84. All values are copied in the machine's byte order.
    std::string bytes(148, '\0');
    const std::int32_t version = 401;
    std::memcpy(&bytes[0], &version, 4);
    std::memcpy(&bytes[68], symbol.data(), std::min<std::size_t>(symbol.size(), 12));
    std::memcpy(&bytes[84], &digits, 4);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const BarRecord& b = bars[i];
        const std::int32_t spread = i < spreads.size() ? spreads[i] : 0;
        // Each record is zeroed, then filled: the time as 64 bits at 0, then open, high, low and
        // close as doubles from 8. The volume, truncated to a 64-bit integer, goes at 40 and the
        // spread at 48; bytes 52 to 59 stay zero.
        char r[60] = {};
        const std::int64_t time = b.time;
        const double prices[4] = {b.open, b.high, b.low, b.close};
        const std::int64_t volume = static_cast<std::int64_t>(b.volume);
        std::memcpy(r, &time, 8);
        std::memcpy(r + 8, prices, 32);
        std::memcpy(r + 40, &volume, 8);
        std::memcpy(r + 48, &spread, 4);
        bytes.append(r, sizeof r);
    }
    WriteFileBytes(path, bytes);
}
