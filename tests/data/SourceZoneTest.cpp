/*
 * Tests how the import treats sources written in a time zone other than UTC. DetectSourceZone must
 * name the zone from a file's weekends, and ImportHistorySource, given that zone, must write
 * period files with UTC times. Text exports, native histories and 60-byte histories are each
 * compared with what the same minutes give in UTC. A time that falls before 1970 once converted
 * must be refused with nothing written.
 */
#include <gtest/gtest.h>

#include "data/HistoryFile.h"
#include "data/HistoryLocation.h"
#include "data/Period.h"
#include "data/SourceFormats.h"
#include "data/SourceZone.h"
#include "platform/Files.h"
#include "support/TestSupport.h"
#include "support/ZoneFixtures.h"

namespace {

CZone Zone(const std::string& name) {
    // Parses a zone name the tests know to be valid, with no handling of a failed parse.
    return CZone::Parse(name).value();
}

std::vector<std::int32_t> TimesOf(const std::string& m1) {
    // Decodes the time of each whole M1 record after the header; a trailing partial record is not
    // read.
    std::vector<std::int32_t> times;
    for (std::size_t at = HistoryHeader::kSize; at + BarRecord::kSize <= m1.size();
         at += BarRecord::kSize)
        times.push_back(
            BarRecord::Decode(reinterpret_cast<const unsigned char*>(m1.data()) + at).time);
    return times;
}

// The same minutes exported in each zone import to the same UTC files, and
// the zone is told from the file's weekends.
TEST(SourceZone, TextInAnyZoneImportsToTheSameMinutesAndIsDetected) {
    TempDir dir;
    const std::vector<BarRecord> minutes = ZoneFixtureMinutes();
    std::vector<std::int32_t> utcTimes;
    for (const BarRecord& b : minutes) utcTimes.push_back(b.time);
    std::string reference;
    // Four spellings of a zone: UTC, a named zone, a broker zone and a fixed offset. Each gets its
    // own folder, and detection must return the very name used to write the text.
    const struct {
        const char* zone;
        const char* folder;
    } cases[] = {{"UTC", "utc"}, {"America/New_York", "ny"}, {"NY+7", "broker"}, {"-05:00", "est"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        const std::string folder = dir / c.folder;
        ASSERT_TRUE(files::CreateFolder(folder));
        const std::string path = folder + "/EURUSD.csv";
        WriteFileBytes(path, ZoneFixtureText(minutes, Zone(c.zone)));

        const ZoneDetection found = DetectSourceZone(path);
        ASSERT_TRUE(found.zone);
        EXPECT_EQ(found.zone->Name(), c.zone);
        // The weekend and match counts come from the fixture's minutes and are the same in every
        // zone.
        EXPECT_EQ(found.weekends, 4);
        EXPECT_EQ(found.matched, 8);

        const ImportResult r =
            ImportHistorySource(path, folder + "/history/", nullptr, {}, "", 0, Zone(c.zone));
        ASSERT_EQ(r.status, ImportResult::Status::kOk) << r.message;
        const std::string m1 =
            ReadFileBytes(PeriodFilePath(folder + "/history/", "EURUSD", period::M1));
        // After conversion the M1 times equal the fixture's UTC times, and the whole file must
        // match the first case's byte for byte.
        EXPECT_EQ(TimesOf(m1), utcTimes);
        if (reference.empty()) reference = m1;
        EXPECT_TRUE(m1 == reference);
    }
}

// A broker's history (native or of 60-byte records) written in its own
// time converts to the files a UTC history gives.
TEST(SourceZone, BrokerHistoriesConvertToTheFilesOfTheirUtcTwin) {
    TempDir dir;
    const std::vector<BarRecord> minutes = ZoneFixtureMinutes();
    // The broker copy holds the same minutes with their times moved into NY+7.
    const std::vector<BarRecord> broker = InZone(minutes, Zone("NY+7"));
    const struct {
        const char* name;
        void (*write)(const std::string&, const std::string&, const std::vector<BarRecord>&);
    } layouts[] = {
        {"44-byte", [](const std::string& p, const std::string& s,
                       const std::vector<BarRecord>& b) { WriteHst(p, s, b); }},
        {"60-byte", WriteHst401},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const std::string utcHistory = dir / (std::string(layout.name) + "-utc/");
        const std::string brokerHistory = dir / (std::string(layout.name) + "-broker/");
        layout.write(dir / "utc.hst", "GBPUSD", minutes);
        layout.write(dir / "broker.hst", "GBPUSD", broker);

        const ZoneDetection found = DetectSourceZone(dir / "broker.hst");
        ASSERT_TRUE(found.zone);
        EXPECT_EQ(found.zone->Name(), "NY+7");

        // The UTC file imports with no zone given; the broker file, imported with NY+7, must then
        // give identical bytes in every period file.
        ASSERT_EQ(ImportHistorySource(dir / "utc.hst", utcHistory, nullptr).status,
                  ImportResult::Status::kOk);
        const ImportResult r = ImportHistorySource(dir / "broker.hst", brokerHistory, nullptr, {},
                                                   "", 0, Zone("NY+7"));
        ASSERT_EQ(r.status, ImportResult::Status::kOk) << r.message;
        for (int k = 0; k < period::kCount; ++k)
            EXPECT_TRUE(ReadFileBytes(PeriodFilePath(utcHistory, "GBPUSD", k)) ==
                        ReadFileBytes(PeriodFilePath(brokerHistory, "GBPUSD", k)))
                << period::kNames[k];
    }
}

// A time that leaves what a history holds once it is put in UTC is refused
// by its time in the file, and nothing is written.
TEST(SourceZone, ATimeBefore1970InUtcIsRefused) {
    TempDir dir;
    std::vector<BarRecord> bars = ZoneFixtureMinutes();
    bars.resize(3);
    // Times 3600, 3660 and 3720 fall in the first hour after 1970 begins; read as NY+7 they land
    // before 1970 in UTC. The message gives the first one as the file shows it, at 01:00.
    for (std::size_t i = 0; i < bars.size(); ++i) bars[i].time = 3600 + 60 * static_cast<int>(i);
    WriteHst(dir / "native.hst", "EURUSD", bars);
    WriteHst401(dir / "wide.hst", "EURUSD", bars);
    WriteFileBytes(dir / "EURUSD.csv", ZoneFixtureText(bars, CZone()));
    for (const char* file : {"native.hst", "wide.hst", "EURUSD.csv"}) {
        SCOPED_TRACE(file);
        const ImportResult r =
            ImportHistorySource(dir / file, dir / "history/", nullptr, {}, "", 0, Zone("NY+7"));
        EXPECT_EQ(r.status, ImportResult::Status::kBadSource);
        EXPECT_NE(r.message.find("1970-01-01 01:00"), std::string::npos) << r.message;
        // A refused source must not create the pair's folder.
        EXPECT_FALSE(files::Exists(dir / "history/EURUSD"));
    }
}

}  // namespace
