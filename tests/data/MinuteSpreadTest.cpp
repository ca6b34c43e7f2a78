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

// A history of 60-byte records with spreads in points of its five digits,
// imported in UTC and from a broker's time: each minute's spread by its
// time in the files, a gap taking the spread of the minute before, nothing
// before the first minute or after the last.
TEST(MinuteSpreadTest, HistoryOf60ByteRecordsKeepsItsSpreads) {
    TempDir dir;
    const std::vector<BarRecord> bars = Minutes(kJan, 10, {5, 6, 7});  // minutes 0-4, 8-12
    const std::vector<std::int32_t> points = {12, 12, 12, 15, 15, 15, 20, 20, 20, 7};
    const CZone broker = CZone::Parse("NY+7").value();
    for (const bool inZone : {false, true}) {
        SCOPED_TRACE(inZone);
        const std::string history = dir / (inZone ? "broker/" : "utc/");
        WriteHst401(dir / "EURUSD.hst", "EURUSD", inZone ? InZone(bars, broker) : bars, points, 5);
        Import(dir / "EURUSD.hst", history, {}, inZone ? broker : CZone());
        const CMinuteSpread spreads(history, "EURUSD");
        ASSERT_FALSE(spreads.Empty());
        const struct {
            int minute;
            std::optional<double> want;
        } minutes[] = {{-1, std::nullopt}, {0, 0.00012},       {2, 0.00012},       {3, 0.00015},
                       {6, 0.00015},       {8, 0.00015},       {9, 0.0002},        {11, 0.0002},
                       {12, 0.00007},      {13, std::nullopt}, {600, std::nullopt}};
        for (const auto& m : minutes) {
            SCOPED_TRACE(m.minute);
            EXPECT_EQ(spreads.At(Minute(m.minute)), m.want);
        }
    }
}

struct TextLayout {
    const char* name;
    const char* file;
    const char* header;
    // A line of the bar and its spread in points of the fifth decimal.
    std::function<std::string(const BarRecord&, int)> row;
};

std::string P(double v) {
    return FormatString("%.5f", v);
}

const std::vector<TextLayout>& TextLayouts() {
    static const std::vector<TextLayout> layouts = {
        {"MetaTrader's export", "EURUSD_M1.csv",
         "<DATE>\t<TIME>\t<OPEN>\t<HIGH>\t<LOW>\t<CLOSE>\t<TICKVOL>\t<VOL>\t<SPREAD>",
         [](const BarRecord& b, int spread) {
             return Clock(b.time, "%Y.%m.%d\t%H:%M:00\t") + P(b.open) + "\t" + P(b.high) + "\t" +
                    P(b.low) + "\t" + P(b.close) + FormatString("\t%.0f\t0\t%d", b.volume, spread);
         }},
        {"bid and ask bars", "EURUSD_bidask.csv",
         "Date,Time,BidOpen,BidHigh,BidLow,BidClose,AskOpen,AskHigh,AskLow,AskClose,Volume",
         [](const BarRecord& b, int spread) {
             const double s = spread / 1e5;
             return Clock(b.time, "%Y-%m-%d,%H:%M,") + P(b.open) + "," + P(b.high) + "," +
                    P(b.low) + "," + P(b.close) + "," + P(b.open + s) + "," + P(b.high + s) + "," +
                    P(b.low + s) + "," + P(b.close + s) + FormatString(",%.0f", b.volume);
         }},
    };
    return layouts;
}

// Text exports that carry a spread: MetaTrader's <SPREAD> column in points
// of the prices' last decimal, and bars of bid and ask, whose bid prices
// are the bars. A line that repeats the bar before with another spread is
// left out, wherever the text is cut into stretches (one starting at it
// included): the minute keeps its first spread, the next its own.
TEST(MinuteSpreadTest, TextExportsKeepTheirSpreads) {
    const std::vector<BarRecord> bars = Minutes(kJan, 40, {20, 21});
    std::vector<int> points(bars.size());
    for (std::size_t i = 0; i < bars.size(); ++i) points[i] = i < 13 ? 8 : i < 30 ? 9 : 12;
    CSpreadRunsBuilder want;
    for (std::size_t i = 0; i < bars.size(); ++i) want.Add(bars[i].time, points[i] / 1e5);
    for (const TextLayout& layout : TextLayouts()) {
        SCOPED_TRACE(layout.name);
        TempDir dir;
        const std::string header = std::string(layout.header) + "\n";
        std::string text = header;
        std::size_t repeat = 0;
        for (std::size_t i = 0; i < bars.size(); ++i) {
            text += layout.row(bars[i], points[i]) + "\n";
            if (i != 12) continue;
            repeat = text.size();
            text += layout.row(bars[i], points[i + 1]) + "\n";
        }
        WriteFileBytes(dir / layout.file, text);
        Import(dir / layout.file, dir / "history/");
        const CMinuteSpread spreads(dir / "history/", "EURUSD");
        for (std::size_t i = 0; i < bars.size(); ++i)
            EXPECT_EQ(spreads.At(bars[i].time), points[i] / 1e5) << i;
        EXPECT_EQ(spreads.At(Minute(21)), points[19] / 1e5);  // in the gap
        EXPECT_EQ(spreads.At(bars.back().time + 60), std::nullopt);

        // The bars are the bid's.
        WriteHst(dir / "ref.hst", "EURUSD", bars);
        ASSERT_EQ(BuildPeriodFiles(dir / "ref.hst", dir / "ref/", nullptr).status,
                  ImportResult::Status::kOk);
        EXPECT_TRUE(ReadFileBytes(PeriodFilePath(dir / "history/", "EURUSD", period::M1))
                        .substr(HistoryHeader::kSize) ==
                    ReadFileBytes(PeriodFilePath(dir / "ref/", "EURUSD", period::M1))
                        .substr(HistoryHeader::kSize));

        // Block by block, the second starting at the repeated line.
        const std::string path = dir / layout.file;
        for (std::uint64_t stretch : {std::uint64_t{1}, repeat - header.size(), std::uint64_t{97},
                                      std::uint64_t{1} << 20}) {
            SCOPED_TRACE(stretch);
            CForeignConversion conversion(CForeignConversion::Kind::kText,
                                          ::open(path.c_str(), O_RDONLY | O_CLOEXEC), text.size(),
                                          path, "EURUSD", {}, stretch);
            CSpreadRunsBuilder got;
            int decimals = -1;
            for (ConvertedBlock* b; (b = conversion.Next());) {
                ASSERT_EQ(b->failure, "");
                for (const SpreadRun& run : b->spreads) got.Add(run.time, run.spread);
                decimals = std::max(decimals, b->spreadDecimals);
                const bool last = b->last;
                conversion.Release(b);
                if (last) break;
            }
            if (decimals >= 0) got.ScalePoints(decimals);
            EXPECT_EQ(Text(got.Runs()), Text(want.Runs()));
        }
    }
}

// MetaTrader's points are those of the prices' decimals: three for a pair
// quoted to three; a line without a spread leaves its minute unknown.
TEST(MinuteSpreadTest, SpreadPointsFollowThePricesDecimals) {
    TempDir dir;
    std::string text =
        "<DATE>\t<TIME>\t<OPEN>\t<HIGH>\t<LOW>\t<CLOSE>\t<TICKVOL>\t<VOL>\t<SPREAD>\n";
    text += "2020.01.01\t00:00:00\t108.100\t108.125\t108.090\t108.110\t5\t0\t15\n";
    text += "2020.01.01\t00:01:00\t108.11\t108.125\t108.090\t108.1\t5\t0\t\n";
    text += "2020.01.01\t00:02:00\t108.110\t108.125\t108.090\t108.120\t5\t0\t4\n";
    WriteFileBytes(dir / "USDJPY_M1.csv", text);
    Import(dir / "USDJPY_M1.csv", dir / "history/");
    const CMinuteSpread spreads(dir / "history/", "USDJPY");
    EXPECT_EQ(spreads.At(Minute(0)), 0.015);
    EXPECT_EQ(spreads.At(Minute(1)), std::nullopt);
    EXPECT_EQ(spreads.At(Minute(2)), 0.004);
}

// Months imported one after another, in any order and again, with and
// without spreads: each import's stretch has its own spreads (or none), the
// others keep theirs; an import that is not installed changes nothing.
TEST(MinuteSpreadTest, MonthsImportedOneAfterAnotherKeepTheirSpreads) {
    TempDir dir;
    const std::string history = dir / "history/";
    auto write401 = [&](const std::string& name, const std::vector<BarRecord>& bars, int points) {
        WriteHst401(dir / name, "EURUSD", bars, std::vector<std::int32_t>(bars.size(), points), 5);
        return dir / name;
    };
    auto at = [&](std::int32_t time) { return CMinuteSpread(history, "EURUSD").At(time); };
    const std::vector<BarRecord> jan = Minutes(kJan, 30), mar = Minutes(kMar, 30);
    // From the middle of January's minutes to February.
    std::vector<BarRecord> late(jan.begin() + 15, jan.end());
    for (const BarRecord& b : Minutes(kFeb, 10)) late.push_back(b);

    Import(write401("mar.hst", mar, 20), history);
    Import(write401("jan.hst", jan, 10), history);
    EXPECT_EQ(at(kJan), 0.0001);
    EXPECT_EQ(at(kJan + 29 * 60), 0.0001);
    EXPECT_EQ(at(kFeb), std::nullopt);
    EXPECT_EQ(at(kMar + 29 * 60), 0.0002);

    const std::string before = ReadFileBytes(MinuteSpreadPath(history, "EURUSD"));
    Import(dir / "jan.hst", history);
    EXPECT_EQ(ReadFileBytes(MinuteSpreadPath(history, "EURUSD")), before);

    Import(write401("late.hst", late, 30), history);
    EXPECT_EQ(at(kJan + 14 * 60), 0.0001);
    EXPECT_EQ(at(kJan + 15 * 60), 0.0003);
    EXPECT_EQ(at(kFeb + 9 * 60), 0.0003);
    EXPECT_EQ(at(kMar), 0.0002);

    // January again, from a source without spreads.
    WriteHst(dir / "jan44.hst", "EURUSD", jan);
    Import(dir / "jan44.hst", history);
    EXPECT_EQ(at(kJan), std::nullopt);
    EXPECT_EQ(at(kJan + 20 * 60), std::nullopt);
    EXPECT_EQ(at(kFeb), 0.0003);
    EXPECT_EQ(at(kMar), 0.0002);

    // Other prices at March's minutes, no choice made: nothing is installed.
    const std::string held = ReadFileBytes(MinuteSpreadPath(history, "EURUSD"));
    const std::string other = write401("other.hst", Minutes(kMar, 30, {}, 1.3), 50);
    EXPECT_EQ(ImportHistorySource(other, history, nullptr).status, ImportResult::Status::kConflict);
    EXPECT_EQ(ReadFileBytes(MinuteSpreadPath(history, "EURUSD")), held);

    // A source that replaces the history keeps no spread of it.
    ImportChoices replace;
    replace.replace = true;
    Import(other, history, replace);
    EXPECT_EQ(at(kFeb), std::nullopt);
    EXPECT_EQ(at(kMar), 0.0005);
}

// The spread file lies beside the nine period files without being taken
// for one of them: the pair is still listed.
TEST(MinuteSpreadTest, TheSpreadFileIsNoPeriodFile) {
    TempDir dir;
    const std::string history = dir / "history/";
    const std::vector<BarRecord> bars = Minutes(kJan, 30);
    WriteHst401(dir / "EURUSD.hst", "EURUSD", bars, std::vector<std::int32_t>(bars.size(), 9), 5);
    Import(dir / "EURUSD.hst", history);
    ASSERT_TRUE(files::Exists(MinuteSpreadPath(history, "EURUSD")));
    EXPECT_TRUE(IsSpreadFileName("EURUSD.spread"));
    EXPECT_FALSE(IsSpreadFileName("EURUSD1.hst"));
    EXPECT_EQ(ListPairs(history), std::vector<std::string>{"EURUSD"});
}

}  // namespace
