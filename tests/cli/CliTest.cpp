/*
 * Runs the command-line tool, mostly in-process through RunCli with string streams and in a few
 * tests as a built program through popen, and checks each subcommand's exit code, its standard
 * output and error, and the files it leaves. The sample tests generate one-minute histories and
 * check that they repeat, their shape and the 2038 limit. The import tests feed those files,
 * hand-built text, 60-byte-record and FIFO inputs into a history folder and count the bars that
 * result. The session tests pipe a script into the session command and compare what it prints.
 * Each test works inside its own TempDir.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <regex>
#include <sstream>

#include "cli/CliCommands.h"
#include "data/HistoryFile.h"
#include "data/HistoryHeader.h"
#include "data/HistoryLocation.h"
#include "data/Period.h"
#include "data/SampleHistory.h"
#include "platform/Files.h"
#include "platform/Version.h"
#include "support/TestSupport.h"

namespace {

// What one in-process run of the tool returned: its exit code and everything it wrote to standard
// output and standard error.
struct Run {
    int code;
    std::string out, err;
};

// Runs the tool on an empty standard input, so a command that reads a script sees end of input at
// once; the arguments are the ones that would follow the program name.
Run Cli(std::vector<std::string> args) {
    std::istringstream in;
    std::ostringstream out, err;
    int code = RunCli(args, in, out, err);
    return {code, out.str(), err.str()};
}

// Decodes the records that follow the history header. A trailing piece shorter than a record is
// dropped because the loop needs off + kSize to fit: a header plus two and a half records gives
// two bars.
std::vector<BarRecord> Bars(const std::string& bytes) {
    std::vector<BarRecord> bars;
    for (std::size_t off = HistoryHeader::kSize; off + BarRecord::kSize <= bytes.size();
         off += BarRecord::kSize)
        bars.push_back(
            BarRecord::Decode(reinterpret_cast<const unsigned char*>(bytes.data()) + off));
    return bars;
}

// The same seed must give byte-identical files and another seed different bytes; the size must be
// exactly a header plus 20000 records.
TEST(CliSample, SeededAndShapedLikeAPair) {
    TempDir dir;
    ASSERT_EQ(Cli({"sample", dir / "a.hst", "--bars", "20000", "--seed", "7"}).code, 0);
    ASSERT_EQ(Cli({"sample", dir / "b.hst", "--bars", "20000", "--seed", "7"}).code, 0);
    ASSERT_EQ(Cli({"sample", dir / "c.hst", "--bars", "20000", "--seed", "8"}).code, 0);
    const std::string a = ReadFileBytes(dir / "a.hst");
    EXPECT_EQ(a, ReadFileBytes(dir / "b.hst"));
    EXPECT_NE(a, ReadFileBytes(dir / "c.hst"));
    ASSERT_EQ(a.size(), HistoryHeader::kSize + 20000 * BarRecord::kSize);

    // The header is read by copying its leading bytes into a HistoryHeader; the default sample is
    // EURUSD at period 1, one minute.
    HistoryHeader h;
    std::copy(a.begin(), a.begin() + HistoryHeader::kSize, h.bytes.begin());
    EXPECT_EQ(h.GetSymbol(), "EURUSD");
    EXPECT_EQ(h.GetPeriod(), 1);

    auto bars = Bars(a);
    int weekendGaps = 0;
    double sumRange = 0, maxOpenGap = 0;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const auto& b = bars[i];
        ASSERT_LE(b.low, std::min(b.open, b.close)) << i;
        ASSERT_GE(b.high, std::max(b.open, b.close)) << i;
        ASSERT_GT(b.low, 0.0);
        // No bar between Friday 22:00 and Sunday 22:00 UTC (1970-01-01 was a Thursday).
        int inWeek = (b.time % (7 * 86400));
        ASSERT_FALSE(inWeek >= 86400 + 22 * 3600 && inWeek < 3 * 86400 + 22 * 3600) << i;
        sumRange += b.high - b.low;
        if (i > 0) {
            // Times must rise by at least a minute, and only a step longer than a day is counted
            // as a weekend gap.
            int step = b.time - bars[i - 1].time;
            ASSERT_GE(step, 60);
            if (step > 86400) ++weekendGaps;
            // The open may sit at most two hundred-thousandths from the previous close, so the
            // walk has no jumps between bars.
            maxOpenGap = std::max(maxOpenGap, std::fabs(b.open - bars[i - 1].close));
        }
    }
    EXPECT_GE(weekendGaps, 1);       // 20000 minutes span two weekends
    EXPECT_LE(maxOpenGap, 0.00002);  // opens at or a tick away from the previous close
    // Multiplying by 1e4 turns price into pips: a mean range of 0.00005 is 0.5 pips, inside the
    // accepted 0.3 to 10.
    const double meanRangePips = sumRange / bars.size() * 1e4;
    EXPECT_GT(meanRangePips, 0.3);
    EXPECT_LT(meanRangePips, 10.0);
    EXPECT_NEAR(bars[0].open, 1.1, 1e-9);

    // With --price 150 the first open is 150 itself, whatever the symbol's usual level.
    ASSERT_EQ(
        Cli({"sample", dir / "j.hst", "--symbol", "USDJPY", "--price", "150", "--bars", "10"}).code,
        0);
    auto jpy = Bars(ReadFileBytes(dir / "j.hst"));
    EXPECT_NEAR(jpy[0].open, 150.0, 1e-9);
}

// Each symbol, lower case included, must start inside its band. The last two rows only require a
// broad band.
TEST(CliSample, EachSymbolItsOwnWalkAtItsOwnLevel) {
    TempDir dir;
    struct Case {
        const char* symbol;
        double low, high;  // where its first open lies
    } cases[] = {{"EURUSD", 1.0999, 1.1001}, {"GBPUSD", 1.2699, 1.2701}, {"USDJPY", 149.99, 150.01},
                 {"usdchf", 0.8999, 0.9001}, {"ABCJPY", 80.0, 120.0},    {"FOOBAR", 0.5, 2.0}};
    std::vector<std::vector<BarRecord>> walks;
    for (const auto& c : cases) {
        const std::string path = dir / (std::string(c.symbol) + ".hst");
        const auto r = Cli({"sample", path, "--symbol", c.symbol, "--bars", "3000"});
        ASSERT_EQ(r.code, 0) << r.err;
        const auto bars = Bars(ReadFileBytes(path));
        ASSERT_EQ(bars.size(), 3000u);
        EXPECT_GE(bars[0].open, c.low) << c.symbol;
        EXPECT_LE(bars[0].open, c.high) << c.symbol;
        // It says what it wrote: where, which pair, how many bars over which
        // time, and the seed and price that make it again.
        const std::regex said(std::regex_replace(path, std::regex("[.]"), "[.]") + ": " + c.symbol +
                              ", 3000 one-minute bars from 2020-01-01 22:00 to "
                              "2020-01-05 23:59 UTC, seed [0-9]+, starting price [0-9.]+\n");
        EXPECT_TRUE(std::regex_match(r.out, said)) << r.out;
        std::smatch m;
        // The printed seed and price are captured so that passing them back must rebuild the very
        // same file.
        ASSERT_TRUE(
            std::regex_search(r.out, m, std::regex("seed ([0-9]+), starting price ([0-9.]+)")));
        const auto again = Cli({"sample", dir / "again.hst", "--symbol", c.symbol, "--bars", "3000",
                                "--seed", m[1].str(), "--price", m[2].str()});
        ASSERT_EQ(again.code, 0) << again.err;
        EXPECT_EQ(ReadFileBytes(dir / "again.hst"), ReadFileBytes(path)) << c.symbol;
        walks.push_back(bars);
    }
    // No two pairs move alike: their minute returns are uncorrelated (one
    // seed for all would make them move as one).
    auto returns = [](const std::vector<BarRecord>& bars) {
        std::vector<double> r;
        for (std::size_t i = 1; i < bars.size(); ++i)
            r.push_back(std::log(bars[i].close / bars[i - 1].close));
        return r;
    };
    // Every pair of walks is compared once; the absolute Pearson correlation of their returns must
    // stay under 0.2.
    for (std::size_t a = 0; a < walks.size(); ++a)
        for (std::size_t b = a + 1; b < walks.size(); ++b) {
            const auto x = returns(walks[a]), y = returns(walks[b]);
            double mx = 0, my = 0;
            // Each mean is built by adding x[i]/n term by term.
            for (std::size_t i = 0; i < x.size(); ++i) mx += x[i] / x.size(), my += y[i] / y.size();
            double sxy = 0, sxx = 0, syy = 0;
            for (std::size_t i = 0; i < x.size(); ++i) {
                sxy += (x[i] - mx) * (y[i] - my);
                sxx += (x[i] - mx) * (x[i] - mx);
                syy += (y[i] - my) * (y[i] - my);
            }
            // Correlation is the covariance sum over the square root of both variance sums; the
            // 1/n factors cancel.
            EXPECT_LT(std::fabs(sxy / std::sqrt(sxx * syy)), 0.2)
                << cases[a].symbol << " and " << cases[b].symbol;
        }
}

// More bars than fit before the signed 32-bit time limit are refused, the message names 2038 and
// the count from SampleMaxBars for default options, and no file is created.
TEST(CliSample, RefusesBarsPast2038) {
    TempDir dir;
    const auto r = Cli({"sample", dir / "big.hst", "--bars", "7000000"});
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("2038"), std::string::npos) << r.err;
    SampleOptions o;
    const std::string most = std::to_string(SampleMaxBars(o));
    EXPECT_NE(r.err.find("at most " + most + " bars"), std::string::npos) << r.err;
    EXPECT_FALSE(files::Exists(dir / "big.hst"));

    // The last bar's time as the file holds it, and the limit around 2038.
    o.bars = 20000;
    ASSERT_TRUE(WriteSampleHistory(dir / "s.hst", o, nullptr));
    // SampleLastBarTime must agree with the time really written in the last record.
    EXPECT_EQ(Bars(ReadFileBytes(dir / "s.hst")).back().time, SampleLastBarTime(o));
    // The maximum count's last bar lands within one minute below the int32 limit, and a single bar
    // more passes it.
    o.bars = SampleMaxBars(o);
    EXPECT_LE(SampleLastBarTime(o), std::numeric_limits<std::int32_t>::max());
    EXPECT_GT(SampleLastBarTime(o), std::numeric_limits<std::int32_t>::max() - 60);
    ++o.bars;
    EXPECT_GT(SampleLastBarTime(o), std::numeric_limits<std::int32_t>::max());
    // Even the largest 64-bit count must come out above the limit rather than wrapping back into
    // range, and writing it must fail with a message naming 2038.
    o.bars = std::numeric_limits<std::uint64_t>::max();
    EXPECT_GT(SampleLastBarTime(o), std::numeric_limits<std::int32_t>::max());
    std::string error;
    EXPECT_FALSE(WriteSampleHistory(dir / "max.hst", o, &error));
    EXPECT_NE(error.find("2038"), std::string::npos);
}

TEST(CliSession, NextStopsAtTheEndAndSaysItOnce) {
    TempDir dir;
    // The history folder "h" is created by the import.
    ASSERT_EQ(Cli({"sample", dir / "s.hst", "--bars", "720"}).code, 0);  // three H4 bars
    ASSERT_EQ(Cli({"import", dir / "s.hst", "--history", dir / "h"}).code, 0);
    std::istringstream in("next 1000\nprint cursor\nnext 2\n");
    std::ostringstream out, err;
    ASSERT_EQ(RunCli({"session", "--history", dir / "h"}, in, out, err), 0);
    // The end message is printed once for next 1000 as a whole, not once per step, and again for
    // the later next 2, which cannot move either.
    EXPECT_EQ(out.str(),
              "message: 已经到结尾!\n"
              "cursor 2 H4\n"
              "message: 已经到结尾!\n");

    // Without a pair the message comes once too.
    std::istringstream none("next 1000\n");
    std::ostringstream said;
    // A folder with no imported pair gives the message asking to choose or load a pair, once as
    // well.
    ASSERT_EQ(RunCli({"session", "--history", dir / "empty"}, none, said, err), 0);
    EXPECT_EQ(said.str(), "message: 请选择货币或者载入货币历史数据！\n");
}

// The window's popup menus and keys are data a script can read: the ones
// the window shows.
TEST(CliSession, PrintsTheMenusAndTheKeys) {
    TempDir dir;
    std::istringstream in("print menu 140\nprint menu 99\nprint keys\n");
    std::ostringstream out, err;
    ASSERT_EQ(RunCli({"session", "--history", dir / "h"}, in, out, err), 0);
    const std::string text = out.str();
    // Everything before the first "error" is menu 140: one line of id and label for each item, in
    // order.
    EXPECT_EQ(text.substr(0, text.find("error")),
              "32809 删除当前线条\n32807 当前线条属性\n32819 删除所有线条\n");
    EXPECT_NE(text.find("error: no menu 99\n"), std::string::npos);
    // Each key line is the key's name followed by the action it triggers.
    for (const char* key : {"空格键 next-bar\n", "B buy\n", "← step-back\n",
                            "Backspace step-back\n", "J journal\n", "Delete delete-lines\n"})
        EXPECT_NE(text.find(key), std::string::npos) << key;
}

TEST(CliSample, BadArguments) {
    TempDir dir;
    // Each list must be refused with a nonzero code and a message: no path, a count that is not a
    // number, a negative price, a 13-letter symbol, an unknown option, a missing folder and an
    // unknown command.
    for (auto args : std::vector<std::vector<std::string>>{
             {"sample"},
             {"sample", dir / "x.hst", "--bars", "many"},
             {"sample", dir / "x.hst", "--price", "-1"},
             {"sample", dir / "x.hst", "--symbol", "ABCDEFGHIJKLM"},
             {"sample", dir / "x.hst", "--colour", "red"},
             {"sample", dir / "no/such/folder/x.hst"},
             {"frobnicate"}}) {
        auto r = Cli(args);
        EXPECT_NE(r.code, 0) << args.size();
        EXPECT_FALSE(r.err.empty());
    }
}

TEST(CliImport, PrintsTheSymbolOrAClearError) {
    TempDir dir;
    // 3000 minutes from Wednesday 22:00 give 48 full hours to Friday 22:00 plus the two Sunday
    // hours, hence 50 H1 bars.
    ASSERT_EQ(Cli({"sample", dir / "s.hst", "--symbol", "GBPUSD", "--bars", "3000"}).code, 0);
    auto r = Cli({"import", dir / "s.hst", "--history", dir / "h"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "GBPUSD\n");
    EXPECT_EQ(GetBarCount(dir.Path() + "/h/", "GBPUSD", period::H1), 50u);
    // The imported M1 file is stored byte for byte as given.
    EXPECT_EQ(ReadFileBytes(dir / "s.hst"), ReadFileBytes(dir / "h/GBPUSD/GBPUSDM1.hst"));

    r = Cli({"import", dir / "missing.hst", "--history", dir / "h"});
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("missing.hst"), std::string::npos);
    EXPECT_TRUE(r.out.empty());

    // A symbol of ".." is refused, and the error quotes it.
    WriteHst(dir / "bad.hst", "..", MakeBars(5));
    r = Cli({"import", dir / "bad.hst", "--history", dir / "h"});
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("\"..\""), std::string::npos) << r.err;
}

// A file added to a pair's history, a conflict refused until a side is
// chosen, and the whole history replaced on request.
TEST(CliImport, AddsToAHistoryAndAsksForASideInAConflict) {
    TempDir dir;
    // a holds minutes 0 to 1999 and b holds 1000 to 2999, overlapping by 1000. c holds 1500
    // onward, with minute 1500 changed after a and b were written, so its prices differ from the
    // stored ones.
    auto bars = MakeBars(3000);
    WriteHst(dir / "a.hst", "GBPUSD", std::vector<BarRecord>(bars.begin(), bars.begin() + 2000));
    WriteHst(dir / "b.hst", "GBPUSD", std::vector<BarRecord>(bars.begin() + 1000, bars.end()));
    bars[1500].close = bars[1500].open;
    WriteHst(dir / "c.hst", "GBPUSD", std::vector<BarRecord>(bars.begin() + 1500, bars.end()));
    const std::string h = dir.Path() + "/h/";
    ASSERT_EQ(Cli({"import", dir / "a.hst", "--history", h}).code, 0);
    auto r = Cli({"import", dir / "b.hst", "--history", h});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "GBPUSD\n");
    // The message reports 1000 new minutes, 1000 already present and 3000 in all.
    EXPECT_NE(r.err.find("新增1000根一分钟K线，1000根原已有；现有3000根"), std::string::npos)
        << r.err;

    // The cases run in order against one history: without an option it exits 1 and keeps the 3000
    // bars, a bad value exits 2, take keeps the count and reports one differing minute, and
    // replace, run last, leaves only c's 1500 bars.
    struct Case {
        std::vector<std::string> options;
        int code;
        unsigned bars;  // in the history afterwards
        const char* err;
    } cases[] = {
        {{}, 1, 3000, "--on-conflict keep|take"},
        {{"--on-conflict", "sometimes"}, 2, 3000, "keep or take"},
        {{"--on-conflict", "take"}, 0, 3000, "有1个分钟与已有数据价格不同，采用了新文件的数据"},
        {{"--replace"}, 0, 1500, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"import", dir / "c.hst", "--history", h};
        args.insert(args.end(), c.options.begin(), c.options.end());
        r = Cli(args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_EQ(GetBarCount(h, "GBPUSD", period::M1), c.bars);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
}

TEST(CliImport, TakesTextAnd60ByteHistoriesAndRefusesTheRest) {
    TempDir dir;
    std::string csv;
    // Forty text lines, minutes 00:10 to 00:49, so 40 M1 bars.
    for (int i = 10; i < 50; ++i)
        csv += "2020.01.02,00:" + std::to_string(i) + ",1.0999,1.1001,1.0998,1.1000,17\n";
    WriteFileBytes(dir / "prices.csv", csv);
    WriteFileBytes(dir / "bad.csv", csv + "2020.01.02,00:61,1.0999,1.1001,1.0998,1.1000,17\n");
    // A 148-byte header then four 60-byte records: the little-endian 401 in the first two bytes,
    // the symbol at offset 68, and in each record an 8-byte time followed by open, high, low and
    // close as doubles; the remaining 20 bytes stay zero.
    std::string v401(148 + 60 * 4, '\0');
    v401[0] = static_cast<char>(401 & 0xFF);
    v401[1] = static_cast<char>(401 >> 8);
    std::memcpy(&v401[68], "USDCHF", 6);
    for (int i = 0; i < 4; ++i) {
        std::int64_t t = 1104537600 + i * 60;
        double p[4] = {1.1, 1.2, 1.0, 1.15};  // open, high, low, close
        std::memcpy(&v401[148 + 60 * i], &t, 8);
        std::memcpy(&v401[148 + 60 * i + 8], p, 32);
    }
    WriteFileBytes(dir / "v401.hst", v401);

    auto r = Cli({"import", dir / "prices.csv", "--history", dir / "h", "--symbol", "EURUSD"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "EURUSD\n");
    EXPECT_EQ(GetBarCount(dir.Path() + "/h/", "EURUSD", period::M1), 40u);
    r = Cli({"import", dir / "v401.hst", "--history", dir / "h"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "USDCHF\n");
    EXPECT_EQ(GetBarCount(dir.Path() + "/h/", "USDCHF", period::M1), 4u);

    // A FIFO named like a history file is refused as not a regular file instead of being read.
    ASSERT_EQ(::mkfifo((dir / "pipe.hst").c_str(), 0600), 0);
    struct Case {
        const char* file;
        const char* inError;
    } cases[] = {{"bad.csv", "第41行"}, {"pipe.hst", "不是普通文件"}};
    for (const auto& c : cases) {
        auto r = Cli({"import", dir / c.file, "--history", dir / "h2"});
        EXPECT_EQ(r.code, 1) << c.file;
        EXPECT_NE(r.err.find(c.inError), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
        // A refused import leaves no history folder behind.
        EXPECT_FALSE(files::Exists(dir / "h2")) << c.file;
    }
}

TEST(CliHistory, PairsAndTheFolderTheTrainerUses) {
    TempDir dir;
    // gbpusd and GBPUSD differ only in case, so two pairs are listed, each under the name of its
    // first import.
    WriteHst(dir / "a.hst", "EURUSD.m", MakeBars(100));
    WriteHst(dir / "b.hst", "gbpusd", MakeBars(100));
    WriteHst(dir / "c.hst", "GBPUSD", MakeBars(100));
    for (const char* f : {"a.hst", "b.hst", "c.hst"})
        ASSERT_EQ(Cli({"import", dir / f, "--history", dir / "h"}).code, 0);
    auto r = Cli({"pairs", "--history", dir / "h"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "EURUSD.m\ngbpusd\n");  // the second file went into the first's folder

    r = Cli({"history"});
    EXPECT_EQ(r.code, 0);
    // With no option the command prints the default folder beside the program; given --history it
    // is refused.
    EXPECT_EQ(r.out, DefaultHistoryFolder(GetProgramFolder()) + "\n");
    EXPECT_NE(Cli({"history", "--history", dir / "h"}).code, 0);
}

// Help and the version print and exit 0 wherever they stand; an option in a
// file's place is refused and writes no file of that name.
TEST(CliArguments, HelpVersionAndNoOptionTakenForAFile) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string out;  // the start of what is printed on standard output
    };
    const std::string version = "tarvello-cli " + ProgramVersionText() + "\n";
    const Case cases[] = {
        {{"--help"}, 0, "usage:\n"},
        {{"sample", "--help"}, 0, "usage:\n"},
        {{"import", "-h"}, 0, "usage:\n"},
        {{"--version"}, 0, version},
        {{"session", "--version"}, 0, version},
        {{"sample", "--bars", "10", "x.hst"}, 2, ""},
        {{"import", "--tz", "auto", "x.csv"}, 2, ""},
        {{"sample", "-"}, 2, ""},
    };
    for (const auto& c : cases) {
        const auto run = Cli(c.args);
        // Indexing with 1 % size picks the second argument, or the only one for a one-element
        // list, so it never reads past the end.
        EXPECT_EQ(run.code, c.code) << c.args[0] << " " << c.args[1 % c.args.size()];
        EXPECT_EQ(run.out.rfind(c.out, 0), 0u) << run.out;
        if (c.code == 2) EXPECT_NE(run.err.find("comes first"), std::string::npos) << run.err;
        // Neither the last argument nor the second, an option such as "-" or "--bars" standing in
        // a file's place, may become a file.
        EXPECT_FALSE(files::Exists(c.args.back())) << c.args.back();
        EXPECT_FALSE(files::Exists(c.args[1 % c.args.size()])) << c.args[1 % c.args.size()];
    }
#ifdef TARVELLO_PROGRAM_PATH
    // The trainer answers without a display.
    for (const auto& [arg, start] :
         {std::pair<std::string, std::string>{"--help", "usage: tarvello"},
          std::pair<std::string, std::string>{"--version", "tarvello " + ProgramVersionText()}}) {
        // Unsetting both display variables makes the trainer answer help and version with no
        // display available.
        const std::string command =
            std::string("env -u DISPLAY -u WAYLAND_DISPLAY '") + TARVELLO_PROGRAM_PATH + "' " + arg;
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_TRUE(pipe);
        std::string said;
        char buffer[512];
        // The program's whole output is read until end of file before its exit status is taken.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            said.append(buffer, n);
        const int status = ::pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << arg;
        EXPECT_EQ(said.rfind(start, 0), 0u) << said;
    }
#endif
}

// The built tool in the language asked for: a refused import's message.
TEST(CliLanguage, MessagesInTheLanguageAsked) {
    TempDir dir;
    const std::string cut = dir / "cut.hst";
    // Ten zero bytes: shorter than the 148-byte header, so the import must refuse it.
    WriteFileBytes(cut, std::string(10, '\0'));
    const struct {
        const char* lang;
        std::string message;
    } cases[] = {
        {"en", "Cannot load " + cut +
                   ": the file header is incomplete (the file has only 10 bytes; the header "
                   "needs 148). Nothing was written."},
        {"zh", "无法载入" + cut +
                   "：文件头不完整（文件只有10字节，文件头需要148字节）。未写入任何数据。"},
    };
    // What the command printed (`input` on its standard input), and its exit status.
    auto run = [](const std::string& lang, const std::string& rest, const std::string& input = "") {
        // Input goes through printf, so the script's literal \n become newlines; 2>&1 merges
        // standard error into what is captured.
        const std::string command = (input.empty() ? "" : "printf '" + input + "' | ") + "'" +
                                    TARVELLO_CLI_PATH + "' --lang " + lang + " " + rest + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        std::string said;
        char buffer[4096];
        for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            said.append(buffer, n);
        // A failed popen counts as status -1, which the caller sees as exit code -1.
        const int status = pipe ? ::pclose(pipe) : -1;
        return std::pair{said, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    };
    const std::string history = dir / "h";
    for (const auto& c : cases) {
        const auto [said, code] = run(c.lang, "import '" + cut + "' --history '" + history + "'");
        EXPECT_EQ(code, 1) << c.lang;
        EXPECT_NE(said.find("tarvello-cli import: " + c.message + "\n"), std::string::npos)
            << c.lang << ": " << said;
    }

    // A session's prints are what other tools read: the same in every language.
    const std::string sample = dir / "EURUSD.hst";
    ASSERT_EQ(run("en", "sample '" + sample + "' --bars 2000").second, 0);
    ASSERT_EQ(run("en", "import '" + sample + "' --history '" + history + "'").second, 0);
    const std::string script = "next\\nprint readout\\nprint stats\\n";
    const auto zh = run("zh", "session --history '" + history + "'", script);
    const auto en = run("en", "session --history '" + history + "'", script);
    // The Chinese run shows the open label, yet its prints equal the English run's byte for byte.
    EXPECT_NE(zh.first.find("  开 "), std::string::npos) << zh.first;
    EXPECT_EQ(en.first, zh.first);
}

}  // namespace
