#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "data/BarTime.h"
#include "platform/Zone.h"

namespace {

std::int64_t At(const char* date, const char* clock) {
    std::int64_t t = 0;
    EXPECT_TRUE(ParseBarTime(date, clock, &t)) << date << " " << clock;
    return t;
}

TEST(ZoneTest, ParsesWhatItNamesAndRefusesTheRest) {
    struct Case {
        const char* text;
        const char* name;  // nullptr: refused
    };
    const Case cases[] = {
        {"UTC", "UTC"},
        {"gmt", "UTC"},
        {"+00:00", "UTC"},
        {"+02:00", "+02:00"},
        {"-05", "-05:00"},
        {"UTC+3", "+03:00"},
        {"+0530", "+05:30"},
        {"NY+7", "NY+7"},
        {"ny+7", "NY+7"},
        {"America/New_York", "America/New_York"},
        {"Europe/London", "Europe/London"},
        {"+15:00", nullptr},
        {"+02:60", nullptr},
        {"NY+7:30", nullptr},
        {"Mars/Olympus", nullptr},
        {"../etc/passwd", nullptr},
        {"", nullptr},
        {"/usr/share/zoneinfo/UTC", nullptr},
    };
    for (const Case& c : cases) {
        const auto zone = CZone::Parse(c.text);
        if (!c.name) {
            EXPECT_FALSE(zone) << c.text;
            continue;
        }
        ASSERT_TRUE(zone) << c.text;
        EXPECT_EQ(zone->Name(), c.name);
        EXPECT_EQ(CZone::Parse(zone->Name())->Name(), zone->Name());
    }
}

// New York's offsets through a year with both changes; the broker's time is
// seven hours on from it all year.
TEST(ZoneTest, FollowsTheDatabasesDaylightSaving) {
    const CZone ny = *CZone::Parse("America/New_York");
    const CZone broker = *CZone::Parse("NY+7");
    const CZone london = *CZone::Parse("Europe/London");
    struct Case {
        const char* date;
        const char* clock;  // UTC
        int ny;             // hours east of UTC
        int london;
    };
    const Case cases[] = {
        {"2019-01-04", "21:59", -5, 0}, {"2019-03-10", "06:59", -5, 0},
        {"2019-03-10", "07:00", -4, 0}, {"2019-03-31", "01:00", -4, 1},
        {"2019-10-27", "01:00", -4, 0}, {"2019-11-03", "05:59", -4, 0},
        {"2019-11-03", "06:00", -5, 0},
    };
    for (const Case& c : cases) {
        const std::int64_t t = At(c.date, c.clock);
        EXPECT_EQ(ny.OffsetAt(t), c.ny * 3600) << c.date << " " << c.clock;
        EXPECT_EQ(broker.OffsetAt(t), (c.ny + 7) * 3600) << c.date << " " << c.clock;
        EXPECT_EQ(london.OffsetAt(t), c.london * 3600) << c.date << " " << c.clock;
    }
    EXPECT_EQ(ny.Abbreviation(At("2019-07-01", "12:00")), "EDT");
    EXPECT_EQ(ny.Abbreviation(At("2019-01-01", "12:00")), "EST");
}

// Local times back to moments, also those the clocks skip or pass twice; a
// clock over many times gives what the zone gives.
TEST(ZoneTest, TurnsLocalTimesBack) {
    const CZone ny = *CZone::Parse("America/New_York");
    // Friday's close, 17:00 in New York, in winter and in summer.
    EXPECT_EQ(ny.ToUtc(At("2019-01-04", "17:00")), At("2019-01-04", "22:00"));
    EXPECT_EQ(ny.ToUtc(At("2019-07-05", "17:00")), At("2019-07-05", "21:00"));
    // 02:30 on 2019-03-10 does not exist: taken with the offset before.
    EXPECT_EQ(ny.ToUtc(At("2019-03-10", "02:30")), At("2019-03-10", "07:30"));
    // 01:30 on 2019-11-03 comes twice: the earlier.
    EXPECT_EQ(ny.ToUtc(At("2019-11-03", "01:30")), At("2019-11-03", "05:30"));

    CZoneClock clock(*CZone::Parse("NY+7"));
    for (std::int64_t local = At("2019-03-01", "00:00"); local < At("2019-11-30", "00:00");
         local += 1800) {
        const std::int64_t utc = clock.ToUtc(local);
        ASSERT_EQ(utc, clock.Zone().ToUtc(local))
            << FormatBarTime(static_cast<std::int32_t>(local));
        ASSERT_EQ(clock.ToLocal(utc), clock.Zone().ToLocal(utc));
    }
}

}  // namespace
