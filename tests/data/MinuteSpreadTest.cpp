#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "data/Endian.h"
#include "data/ForeignConversion.h"
#include "data/HistoryFile.h"
#include "data/MinuteSpread.h"
#include "data/NativeImport.h"
#include "data/Period.h"
#include "data/SourceFormats.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "support/TestSupport.h"
#include "support/ZoneFixtures.h"
#include "window/HistoryScan.h"

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
constexpr std::int32_t kJan = 1577836800;  // 2020-01-01 00:00 UTC
constexpr std::int32_t kFeb = 1580515200;
constexpr std::int32_t kMar = 1583020800;

std::int32_t Minute(int m) {
    return kJan + m * 60;
}

// The runs as "minute:spread" from kJan, "-" for none.
std::string Text(const std::vector<SpreadRun>& runs) {
    std::string text;
    for (const SpreadRun& r : runs) {
        if (!text.empty()) text += ' ';
        text += std::to_string((r.time - kJan) / 60) + ":" +
                (std::isnan(r.spread) ? std::string("-") : FormatString("%g", r.spread));
    }
    return text;
}

// `count` minutes from `start`, one a minute but for those in `gaps`
// (minutes after `start` left out), priced on whole points of 0.00001.
std::vector<BarRecord> Minutes(std::int32_t start, int count, std::vector<int> gaps = {},
                               double base = 1.2) {
    std::vector<BarRecord> bars;
    const std::vector<BarRecord> made = MakeBars(static_cast<std::size_t>(count + 40), base);
    for (int i = 0; static_cast<int>(bars.size()) < count; ++i) {
        if (std::find(gaps.begin(), gaps.end(), i) != gaps.end()) continue;
        BarRecord b = made[bars.size()];
        b.time = start + i * 60;
        b.close = b.open + static_cast<double>(bars.size() % 3) * 0.0002 - 0.0002;
        b.low = std::min(b.open, b.close) - 0.0001;
        b.high = std::max(b.open, b.close) + 0.0003;
        for (double* p : {&b.open, &b.low, &b.high, &b.close})
            *p = std::strtod(FormatString("%.5f", *p).c_str(), nullptr);
        bars.push_back(b);
    }
    return bars;
}

std::string Clock(std::int32_t t, const char* format) {
    const std::time_t tt = t;
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char text[32];
    std::strftime(text, sizeof text, format, &tm);
    return text;
}

// An import that must go through.
void Import(const std::string& source, const std::string& history,
            const ImportChoices& choices = {}, const CZone& zone = CZone()) {
    const ImportResult r = ImportHistorySource(source, history, nullptr, {}, "", 0, zone, choices);
    ASSERT_EQ(r.status, ImportResult::Status::kOk) << r.message;
}

// Where an import puts a stretch, the stretch's runs take over; what lies
// outside it stays; an import without spreads leaves its stretch unknown;
// doing the same import again changes nothing.
TEST(MinuteSpreadTest, AnImportTakesItsStretchAndKeepsTheRest) {
    auto m = Minute;
    const std::vector<SpreadRun> held = {{m(0), 2}, {m(10), 3}, {m(20), kNone}};
    const struct {
        const char* name;
        std::vector<SpreadRun> kept;
        int begin, end;
        std::vector<SpreadRun> fresh;
        const char* want;
    } cases[] = {
        {"the first import", {}, 0, 5, {{m(0), 1}, {m(3), 2}}, "0:1 3:2 5:-"},
        {"a later one", held, 30, 40, {{m(30), 5}}, "0:2 10:3 20:- 30:5 40:-"},
        {"an earlier one", held, -20, -10, {{m(-20), 5}}, "-20:5 -10:- 0:2 10:3 20:-"},
        {"over the end", held, 15, 25, {{m(15), 4}}, "0:2 10:3 15:4 25:-"},
        {"over the start", held, -5, 5, {{m(-5), 4}}, "-5:4 5:2 10:3 20:-"},
        {"inside, without spreads", held, 5, 12, {}, "0:2 5:- 12:3 20:-"},
        {"all of it, without spreads", held, 0, 20, {}, ""},
        {"all of it, with part unknown", held, 0, 20, {{m(0), kNone}, {m(7), 6}}, "7:6 20:-"},
        {"the same spread as around it", held, 10, 15, {{m(10), 3}}, "0:2 10:3 20:-"},
        {"right after, the same spread", held, 20, 30, {{m(20), 3}}, "0:2 10:3 30:-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto once = SpliceSpreadRuns(c.kept, m(c.begin), m(c.end), c.fresh);
        EXPECT_EQ(Text(once), c.want);
        EXPECT_EQ(Text(SpliceSpreadRuns(once, m(c.begin), m(c.end), c.fresh)), c.want);
    }
}

// A spread file reads back as written; one that is cut short, of another
// kind or out of order reads as no spreads.
TEST(MinuteSpreadTest, TheFileReadsBackOrNotAtAll) {
    TempDir dir;
    ASSERT_TRUE(files::CreateFolder(dir / "EURUSD"));
    const std::string path = MinuteSpreadPath(dir.Path() + "/", "EURUSD");
    EXPECT_EQ(path, dir / "EURUSD/EURUSD.spread");
    EXPECT_TRUE(CMinuteSpread(dir.Path() + "/", "EURUSD").Empty());
    const std::vector<SpreadRun> runs = {
        {Minute(0), 0.00012}, {Minute(5), kNone}, {Minute(9), 0.0002}};
    const std::string bytes = EncodeSpreadRuns(runs);
    WriteFileBytes(path, bytes);
    EXPECT_EQ(Text(ReadSpreadRuns(path)), Text(runs));
    std::string unordered = bytes;
    le::Store<std::int32_t>(reinterpret_cast<unsigned char*>(&unordered[12 + 24]), Minute(2));
    std::string otherKind = bytes;
    otherKind[0] = 'X';
    for (const std::string& bad : {bytes.substr(0, bytes.size() - 1), otherKind, unordered,
                                   bytes.substr(0, 12) + bytes.substr(24)}) {
        WriteFileBytes(path, bad);
        EXPECT_TRUE(CMinuteSpread(dir.Path() + "/", "EURUSD").Empty());
    }
}

}  // namespace
