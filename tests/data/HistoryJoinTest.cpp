// Files added to a pair that has a history, and sources that repeat minutes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "data/ClockSet.h"
#include "data/HistoryFile.h"
#include "data/NativeImport.h"
#include "data/Period.h"
#include "data/SourceFormats.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "support/TestSupport.h"

namespace {

using Status = ImportResult::Status;
using OnConflict = ImportChoices::OnConflict;

constexpr std::int32_t k20191027 = 1572134400;  // 2019-10-27 00:00 UTC

// Minutes from `start`, one a minute, at prices a text writes exactly.
std::vector<BarRecord> Minutes(std::size_t count, std::int32_t start = k20191027) {
    // Formatting to five decimals and parsing back gives the double a text source would read, so a
    // record history and a text of the same minutes import to identical bars.
    auto exact = [](double v) { return std::strtod(FormatString("%.5f", v).c_str(), nullptr); };
    std::vector<BarRecord> bars(count);
    for (std::size_t i = 0; i < count; ++i) {
        BarRecord& b = bars[i];
        const int k = static_cast<int>(i);
        // Minute k lies k*60 seconds after start; with the default start, k = 1140 is 19:00 UTC on
        // the same day.
        b.time = start + k * 60;
        // Since 37 and 101 share no factor, k*37 % 101 steps through all 101 offsets before
        // repeating; k = 3 gives 111 % 101 = 10, an open of 1.1010.
        b.open = exact(1.1 + (k * 37 % 101) * 0.0001);
        // k % 3 - 1 moves the close by -0.0002, 0 or +0.0002, so k = 0 closes two points below its
        // open.
        b.close = exact(b.open + (k % 3 - 1) * 0.0002);
        // Low sits 1 to 5 points under the lower of open and close, and high 1 to 7 points over
        // the higher, so every made minute keeps low <= open, close <= high.
        b.low = exact(std::min(b.open, b.close) - 0.0001 * (1 + k % 5));
        b.high = exact(std::max(b.open, b.close) + 0.0001 * (1 + k % 7));
    }
    return bars;
}

// A line as HistData writes it: "YYYYMMDD HHMMSS;open;high;low;close;volume".
std::string HistDataLine(const BarRecord& b) {
    const std::time_t t = b.time;
    std::tm tm{};
    // gmtime_r gives UTC fields, and the seconds are written as 00 because every time made here is
    // a whole minute.
    gmtime_r(&t, &tm);
    // tm_year counts from 1900 and tm_mon from 0; the volume is always written as 0.
    return FormatString("%04d%02d%02d %02d%02d00;%.5f;%.5f;%.5f;%.5f;0\n", tm.tm_year + 1900,
                        tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, b.open, b.high, b.low,
                        b.close);
}

// Writes `bars` as a HistData text (`text`) or a history of 44-byte records.
std::string Source(const TempDir& dir, const std::string& name, const std::vector<BarRecord>& bars,
                   bool text) {
    const std::string path = dir / (name + (text ? ".csv" : ".hst"));
    if (text) {
        std::string lines;
        for (const BarRecord& b : bars) lines += HistDataLine(b);
        WriteFileBytes(path, lines);
    } else {
        WriteHst(path, "EURUSD", bars);
    }
    return path;
}

// Every import here names the pair EURUSD and passes CZone() and no callback, so tests differ only
// by source, folder and choices.
ImportResult Import(const std::string& source, const std::string& history,
                    ImportChoices choices = {}) {
    return ImportHistorySource(source, history, nullptr, {}, "EURUSD", 0, CZone(), choices);
}

// Every file of a pair by name, a true-time file's name without its stamp
// (which tells M1 files apart, not contents).
std::map<std::string, std::string> PairFiles(const std::string& history) {
    // An ordered map makes two folders compare equal whatever order ListFolder returns their
    // entries in.
    std::map<std::string, std::string> files;
    for (const auto& e : files::ListFolder(history + "EURUSD")) {
        std::string name = e.name;
        // Trimming the stamp lets a true-time file from one import match its counterpart from
        // another, while its bytes are still read under the full name.
        if (ParseClockBarFileName(name)) name = name.substr(0, name.rfind(".clock")) + ".clock";
        files[name] = ReadFileBytes(history + "EURUSD/" + e.name);
    }
    return files;
}

std::vector<BarRecord> M1Bars(const std::string& history) {
    const std::string bytes = ReadFileBytes(PeriodFilePath(history, "EURUSD", period::M1));
    std::vector<BarRecord> bars;
    // Records start after the header; a trailing piece shorter than BarRecord::kSize fails the
    // loop condition and is not decoded.
    for (std::size_t at = HistoryHeader::kSize; at + BarRecord::kSize <= bytes.size();
         at += BarRecord::kSize)
        bars.push_back(
            BarRecord::Decode(reinterpret_cast<const unsigned char*>(bytes.data()) + at));
    return bars;
}

// Parts of a history imported one after the other (in either order, and
// overlapping where they share minutes) give the files of one import of it.
TEST(HistoryJoinTest, PartsImportedInTurnGiveTheFilesOfTheWhole) {
    const std::vector<BarRecord> whole = Minutes(50000);
    // Four runs: records or text, each with the earlier or the later part imported first.
    for (bool text : {false, true}) {
        for (bool backward : {false, true}) {
            SCOPED_TRACE(std::string(text ? "text" : "history") +
                         (backward ? ", later first" : ""));
            TempDir dir;
            // once gets the whole source in one import and parts gets the two pieces, so their
            // files can be compared.
            const std::string once = dir / "once/", parts = dir / "parts/";
            ASSERT_EQ(Import(Source(dir, "whole", whole, text), once).status, Status::kOk);
            // The second part starts 100 minutes before the first ends.
            const std::vector<BarRecord> first(whole.begin(), whole.begin() + 20100);
            // first holds minutes 0 to 20099 and second 20000 to 49999, so minutes 20000 to 20099
            // are in both.
            const std::vector<BarRecord> second(whole.begin() + 20000, whole.end());
            const std::string a = Source(dir, "a", backward ? second : first, text);
            const std::string b = Source(dir, "b", backward ? first : second, text);
            ASSERT_EQ(Import(a, parts).status, Status::kOk);
            const ImportResult joined = Import(b, parts);
            ASSERT_EQ(joined.status, Status::kOk) << joined.message;
            EXPECT_TRUE(joined.join.joined);
            EXPECT_EQ(joined.join.alreadyThere, 100u);
            // Forward, second adds 30000 - 100 = 29900 minutes; backward, first adds 20100 - 100 =
            // 20000.
            EXPECT_EQ(joined.join.added, (backward ? first : second).size() - 100);
            EXPECT_EQ(joined.join.conflicts, 0u);
            const auto got = PairFiles(parts), expected = PairFiles(once);
            // The count catches extra files in parts, which the loop below would miss because it
            // only looks up names found in once.
            EXPECT_EQ(got.size(), 17u);
            for (const auto& [name, bytes] : expected) {
                ASSERT_TRUE(got.count(name)) << name;
                EXPECT_TRUE(got.at(name) == bytes) << name;
            }
        }
    }
}

// A minute both have at other prices: nothing is written until a side is
// chosen; keep and take give that side's minute, replace the file alone.
TEST(HistoryJoinTest, ConflictsWaitForAChoice) {
    TempDir dir;
    const std::string history = dir / "history/";
    // old holds minutes 0 to 2999 and later 2500 to 4499, so they share the 500 minutes 2500 to
    // 2999.
    const std::vector<BarRecord> whole = Minutes(4500);
    const std::vector<BarRecord> old(whole.begin(), whole.begin() + 3000);
    ASSERT_EQ(Import(Source(dir, "old", old, false), history).status, Status::kOk);
    const auto before = PairFiles(history);
    std::vector<BarRecord> later(whole.begin() + 2500, whole.end());
    // later[10] is whole minute 2510, inside the shared stretch; moving a close to the high and an
    // open to the low keeps both minutes valid but priced differently, giving exactly two
    // conflicts.
    later[10].close = later[10].high;  // 2019-10-28 17:50
    later[20].open = later[20].low;
    const std::string file = Source(dir, "new", later, false);

    // Default choices leave the conflict open, so this import stops with kConflict.
    const ImportResult asked = Import(file, history);
    EXPECT_EQ(asked.status, Status::kConflict);
    EXPECT_EQ(asked.join.conflicts, 2u);
    for (const char* piece : {"有2个分钟价格不同", "2019-10-28 17:50(UTC)", "未写入任何数据"})
        EXPECT_NE(asked.message.find(piece), std::string::npos) << asked.message;
    // A stopped import leaves the pair's files exactly as the first import wrote them.
    EXPECT_EQ(PairFiles(history), before);
    // No temporary .part- file may remain after the import stops.
    for (const auto& e : files::ListFolder(history + "EURUSD"))
        EXPECT_EQ(e.name.find(".part-"), std::string::npos) << e.name;

    struct Case {
        ImportChoices choices;
        // A reference into old or later, both of which outlive cases.
        const BarRecord& minute;  // the one the history then holds at 17:50
        std::size_t count;
    } cases[] = {
        {{false, OnConflict::kKeep}, old[2510], 4500},
        {{false, OnConflict::kTake}, later[10], 4500},
        {{true, OnConflict::kAsk}, later[10], 2000},
    };
    for (const Case& c : cases) {
        TempDir again;
        const std::string h = again / "history/";
        ASSERT_EQ(Import(Source(again, "old", old, false), h).status, Status::kOk);
        const ImportResult r = Import(file, h, c.choices);
        ASSERT_EQ(r.status, Status::kOk) << r.message;
        const std::vector<BarRecord> bars = M1Bars(h);
        // Keep or take join 3000 old minutes and 1500 new ones for 4500; replace leaves only
        // later's 2000.
        ASSERT_EQ(bars.size(), c.count);
        // size - 1990 lands on the 17:50 minute in both layouts: 4500 - 1990 = 2510 and 2000 -
        // 1990 = 10.
        EXPECT_EQ(bars[bars.size() - 1990], c.minute);
        EXPECT_EQ(r.join.joined, !c.choices.replace);
        if (!c.choices.replace) {
            EXPECT_EQ(r.join.added, 1500u);
            // Of the 500 shared minutes, the 2 conflicts are not counted as already there, leaving
            // 498; the 1500 added are minutes 3000 to 4499.
            EXPECT_EQ(r.join.alreadyThere, 498u);
            EXPECT_NE(r.message.find("有2个分钟与已有数据价格不同"), std::string::npos)
                << r.message;
        }
    }
}

// HistData's 2019 files write the hour 2019-10-27 19:00 to 19:59 twice: the
// second copy is left out and counted, in a new pair as in one with a
// history, from a text as from a history of records.
TEST(HistoryJoinTest, AnHourWrittenTwiceIsLeftOut) {
    const std::vector<BarRecord> day = Minutes(1440);
    // repeated runs minutes 0 to 1199, through 19:59, then restarts at 1140, so the hour from
    // 19:00 appears twice with identical prices.
    std::vector<BarRecord> repeated(day.begin(), day.begin() + 20 * 60);
    repeated.insert(repeated.end(), day.begin() + 19 * 60, day.end());
    for (bool text : {false, true}) {
        for (bool joined : {false, true}) {
            SCOPED_TRACE(std::string(text ? "text" : "history") + (joined ? ", joined" : ""));
            TempDir dir;
            const std::string once = dir / "once/", twice = dir / "twice/";
            if (joined) {
                // 600 minutes ending one minute before k20191027, so the day follows the history
                // with no shared minute.
                const std::vector<BarRecord> before = Minutes(600, k20191027 - 600 * 60);
                ASSERT_EQ(Import(Source(dir, "before", before, text), once).status, Status::kOk);
                // Both folders get the same earlier history, so only the day's import differs
                // between them.
                ASSERT_EQ(Import(Source(dir, "before", before, text), twice).status, Status::kOk);
            }
            ASSERT_EQ(Import(Source(dir, "day", day, text), once).status, Status::kOk);
            const ImportResult r = Import(Source(dir, "day", repeated, text), twice);
            ASSERT_EQ(r.status, Status::kOk) << r.message;
            EXPECT_EQ(r.skippedRepeats, 60u);
            // The wording differs for text lines and for records, so the expected piece is chosen
            // by kind.
            EXPECT_NE(r.message.find(text ? "有60行重复" : "有60条记录重复"), std::string::npos)
                << r.message;
            // Leaving the copy out must give exactly what the clean day gives.
            EXPECT_EQ(PairFiles(twice), PairFiles(once));
        }
    }
}

// Bad minutes are named by their line (the header counted) and time.
TEST(HistoryJoinTest, BadMinutesAreNamedByLineAndTime) {
    const std::vector<BarRecord> day = Minutes(300);
    auto text = [&](std::size_t from, std::size_t to) {
        std::string lines;
        for (std::size_t i = from; i < to; ++i) lines += HistDataLine(day[i]);
        return lines;
    };
    BarRecord otherPrices = day[150];
    // day[150] has 150 % 3 = 0, a close 0.0002 under its open, so setting close to open changes
    // its prices while keeping it within low and high.
    otherPrices.close = otherPrices.open;
    BarRecord openBelow = day[200];
    openBelow.open = openBelow.low / 2;
    // The header counts as the first line, so minute i written in order sits on line i + 2.
    const std::string header = "Date;Open;High;Low;Close;Volume\n";
    struct Case {
        const char* what;
        std::string text;
        const char* expected;
    } cases[] = {
        {"an hour again with one minute changed",
         header + text(0, 200) + text(140, 150) + HistDataLine(otherPrices) + text(151, 300),
         "第212行（2019-10-27 02:30）不能读作一分钟数据（与第152行是同一分钟，价格却不同）"},
        {"back to a minute the file did not have",
         header + text(0, 100) + text(101, 200) + text(100, 101) + text(200, 300),
         "第201行（2019-10-27 01:40）不能读作一分钟数据（时间早于上一根K线的2019-10-27 03:19"},
        {"an open below the low", header + text(0, 200) + HistDataLine(openBelow) + text(201, 300),
         "第202行（2019-10-27 03:20）不能读作一分钟数据（开盘价"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteFileBytes(dir / "EURUSD.csv", c.text);
        const ImportResult r = Import(dir / "EURUSD.csv", dir / "history/");
        EXPECT_EQ(r.status, Status::kBadSource);
        EXPECT_NE(r.message.find(c.expected), std::string::npos) << r.message;
        // A bad source creates no pair folder at all, not even a partial one.
        EXPECT_FALSE(files::Exists(dir / "history/EURUSD"));
    }
}

}  // namespace
