/*
 * Tests the validation of history sources. Byte buffers and files go to CheckHistorySource and
 * CheckHistorySourceFile, and each SourceFault returned is compared by kind, by record and by the
 * text SourceFaultMessage builds from it. One table of rejected inputs serves two tests: first the
 * check alone, then BuildPeriodFiles. BuildPeriodFiles must refuse the same inputs without
 * touching an existing pair's folder. Good inputs, non-regular paths and the symbol rules of
 * IsUsableSymbol and PrintableSymbol are covered separately.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "data/HistoryFile.h"
#include "data/NativeImport.h"
#include "data/Period.h"
#include "data/SourceCheck.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

namespace {

// Returns the exact bytes WriteHst produces for these bars by writing them to a temporary folder
// and reading the file back.
std::string Bytes(const std::string& symbol, const std::vector<BarRecord>& bars) {
    TempDir dir;
    WriteHst(dir / "x.hst", symbol, bars);
    return ReadFileBytes(dir / "x.hst");
}

// A file in the 60-byte record layout: int64 time, four prices, int64
// volume, int32 spread, int64 real volume.
std::string Version401File(std::size_t records) {
    // The header starts from HistoryHeader's defaults, and only version, symbol and period are
    // set; the version is copied into the first four bytes in the host's byte order.
    HistoryHeader h;
    std::int32_t version = 401;
    std::memcpy(h.bytes.data(), &version, 4);
    h.SetSymbol("EURUSD");
    h.SetPeriod(1);
    std::string out(h.bytes.begin(), h.bytes.end());
    for (std::size_t i = 0; i < records; ++i) {
        // Each record is 8 + 4 * 8 + 8 + 4 + 8 = 60 bytes; the zeroed buffer leaves volume, spread
        // and real volume at zero.
        unsigned char r[60] = {};
        // Times step by 60 seconds, so every record starts a new minute.
        std::int64_t t = 1104537600 + static_cast<std::int64_t>(i) * 60;
        double p[4] = {1.1, 1.11, 1.09, 1.105};  // open, high, low, close
        std::memcpy(r, &t, 8);
        std::memcpy(r + 8, p, 32);
        out.append(reinterpret_cast<char*>(r), 60);
    }
    return out;
}

// One input the check must refuse: the fault kind it must give and a piece the message must
// contain. Searching for an empty piece finds it at position zero, so any message passes.
struct RejectCase {
    const char* name;
    std::string bytes;
    SourceFault::Kind kind;
    std::string inMessage;  // a piece the message must hold ("" = any)
};

std::vector<RejectCase> RejectCases() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<RejectCase> cases;
    std::string csv = "Date,Time,Open,High,Low,Close,Volume\n";
    // Forty lines of a text export, which read as a native history are expected to be refused as a
    // bad record rather than accepted.
    for (int i = 0; i < 40; ++i)
        csv += "2020.01.02,00:" + std::to_string(10 + i) + ",1.0999,1.1001,1.0998,1.1000,17\n";
    cases.push_back({"csv", csv, SourceFault::Kind::kBadRecord, "条记录"});
    // A fixed seed keeps the random bytes, and so the expected kBadSymbol, the same on every run.
    std::mt19937 rng(7);
    std::string random(5000, '\0');
    for (auto& c : random) c = static_cast<char>(rng());
    cases.push_back({"random bytes", random, SourceFault::Kind::kBadSymbol, ""});
    const std::string good = Bytes("GBPUSD", MakeBars(10));
    // Cutting at 100 bytes leaves the header short, while the 148-byte cut below is expected to
    // give kNoRecord, so the whole header fits in 148 bytes.
    cases.push_back({"header cut at 100 bytes", good.substr(0, 100), SourceFault::Kind::kHeaderCut,
                     "文件头不完整"});
    cases.push_back({"header and no record", good.substr(0, 148), SourceFault::Kind::kNoRecord,
                     "没有一条完整的记录"});
    // 148 + 43 stops one byte short of a 44-byte record, which still counts as no complete record.
    cases.push_back({"header and a partial record", good.substr(0, 148 + 43),
                     SourceFault::Kind::kNoRecord, "没有一条完整的记录"});
    // Builds ten bars, lets the lambda spoil bar k and returns the file bytes. Messages number
    // records from one, so spoiling bar 3 is expected to name the fourth record.
    auto withBar = [&](std::size_t k, auto change) {
        auto bars = MakeBars(10);
        change(bars[k]);
        return Bytes("GBPUSD", bars);
    };
    cases.push_back({"NaN open", withBar(3, [&](BarRecord& b) { b.open = nan; }),
                     SourceFault::Kind::kBadRecord, "第4条记录"});
    cases.push_back({"infinite high", withBar(0, [&](BarRecord& b) { b.high = inf; }),
                     SourceFault::Kind::kBadRecord, "第1条记录"});
    cases.push_back({"NaN high", withBar(9, [&](BarRecord& b) { b.high = nan; }),
                     SourceFault::Kind::kBadRecord, "第10条记录"});
    cases.push_back({"zero close", withBar(2, [&](BarRecord& b) { b.close = 0.0; }),
                     SourceFault::Kind::kBadRecord, "收盘价"});
    cases.push_back({"negative low", withBar(5, [&](BarRecord& b) { b.low = -b.low; }),
                     SourceFault::Kind::kBadRecord, "最低价"});
    // Swapping puts the low above the high while both stay positive and finite.
    cases.push_back({"low above high", withBar(6, [&](BarRecord& b) { std::swap(b.low, b.high); }),
                     SourceFault::Kind::kBadRecord, "最低价"});
    // Moving bar 5 back an hour puts it before bar 4; the expected text names record 6 together
    // with its own, now earlier, time.
    cases.push_back({"decreasing times", withBar(5, [&](BarRecord& b) { b.time -= 3600; }),
                     SourceFault::Kind::kBadRecord, "第6条记录（2004-12-31 23:05）"});
    // Bars are a minute apart, so bar 7 minus 120 seconds lands on bar 5's minute. The check
    // reports this as the same minute as record 6, not as a time going back. An exact copy of a
    // record passes, as AcceptsGoodSources shows.
    cases.push_back({"a minute again at other prices",
                     withBar(7, [&](BarRecord& b) { b.time -= 120; }),
                     SourceFault::Kind::kBadRecord,
                     "第8条记录（2005-01-01 00:05）不是一分钟数据：与第6条记录是同一分钟"});
    // Time zero is refused: a time must lie after the start of 1970, not on it.
    cases.push_back({"time zero", withBar(0, [&](BarRecord& b) { b.time = 0; }),
                     SourceFault::Kind::kBadRecord, "不在1970-01-01 00:00之后"});
    cases.push_back(
        {"a close above the high", withBar(4, [&](BarRecord& b) { b.close = b.high * 2; }),
         SourceFault::Kind::kBadRecord, "第5条记录（2005-01-01 00:04）不是一分钟数据：收盘价"});
    // Twenty 60-byte records make 1200 bytes, which is not a whole number of 44-byte records.
    cases.push_back({"version 401", Version401File(20), SourceFault::Kind::kVersion401, "401"});
    return cases;
}

TEST(SourceCheck, RejectsWhatIsNotAOneMinuteHistory) {
    for (const auto& c : RejectCases()) {
        SCOPED_TRACE(c.name);
        const auto* data = reinterpret_cast<const unsigned char*>(c.bytes.data());
        // Each case is checked in memory first and then as a file below; both paths must agree.
        SourceFault fault = CheckHistorySource(data, c.bytes.size());
        EXPECT_EQ(fault.kind, c.kind);
        const std::string message = SourceFaultMessage("in.hst", fault);
        // The message names the path passed in, here in.hst, whatever the fault.
        EXPECT_NE(message.find("in.hst"), std::string::npos) << message;
        EXPECT_NE(message.find(c.inMessage), std::string::npos) << message;

        // The file check and the import say the same.
        TempDir dir;
        // CheckHistorySourceFile reads the file itself and must give the same kind and the same
        // record index as the buffer check.
        WriteFileBytes(dir / "in.hst", c.bytes);
        EXPECT_EQ(CheckHistorySourceFile(dir / "in.hst").kind, c.kind);
        EXPECT_EQ(CheckHistorySourceFile(dir / "in.hst").record, fault.record);
    }
}

TEST(SourceCheck, AcceptsGoodSources) {
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a minute written twice, a partial record at the end",
         [] {
             auto bars = MakeBars(300);
             // The inserted copy of bar 6 repeats a minute with identical prices, which passes.
             // The 20 trailing bytes are less than one 44-byte record and are not taken as a
             // fault.
             bars.insert(bars.begin() + 7, bars[6]);
             return Bytes("EURUSD.m", bars) + std::string(20, 'x');
         }()},
        {"a 44-byte file that says 401",
         [] {
             // 15 * 44 = 660 = 11 * 60, so the length fits both record sizes. With version 401 in
             // the header but valid 44-byte records, the file must still be accepted.
             std::string b = Bytes("EURUSD", MakeBars(15));  // 15 * 44 is a multiple of 60
             std::int32_t version = 401;
             std::memcpy(b.data(), &version, 4);
             return b;
         }()},
        {"a UTF-8 symbol", Bytes("黄金", MakeBars(3))},
        {"the smallest and largest doubles",
         [] {
             auto bars = MakeBars(2);
             // The smallest positive and the largest finite doubles must pass, so prices are not
             // refused on size alone.
             bars[1].low = std::numeric_limits<double>::denorm_min();
             bars[1].high = std::numeric_limits<double>::max();
             return Bytes("XAUUSD", bars);
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SourceFault f = CheckHistorySource(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                           c.bytes.size());
        EXPECT_TRUE(f.Ok()) << SourceFaultMessage("x", f);
    }
    // Only a regular file is read.
    TempDir dir;
    // A FIFO and a folder both exist but are not regular files, so both give kNotRegular; a path
    // that does not exist gives kCannotOpen instead.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(CheckHistorySourceFile(dir / "pipe").kind, SourceFault::Kind::kNotRegular);
    EXPECT_EQ(CheckHistorySourceFile(dir.Path()).kind, SourceFault::Kind::kNotRegular);
    EXPECT_EQ(CheckHistorySourceFile(dir / "none").kind, SourceFault::Kind::kCannotOpen);
}

// A rejected source writes nothing: no folder, and an existing pair keeps
// its nine files byte for byte.
TEST(SourceCheck, ImportOfARejectedSourceWritesNothing) {
    TempDir dir;
    const std::string history = dir.Path() + "/history/";
    WriteHst(dir / "old.hst", "GBPUSD", MakeBars(3000));
    // A first good import creates the GBPUSD folder. Its nine period files are read back so that
    // each refused import below can be compared byte for byte.
    ASSERT_EQ(BuildPeriodFiles(dir / "old.hst", history, nullptr).status,
              ImportResult::Status::kOk);
    std::vector<std::string> old;
    for (int per = 0; per < period::kCount; ++per)
        old.push_back(ReadFileBytes(PeriodFilePath(history, "GBPUSD", per)));

    auto cases = RejectCases();
    // The same faults deep in a file that names the existing pair: found in
    // the conversion's pass, after temporaries were written.
    auto late = MakeBars(50000);
    // Index 40000 is record 40001. With 50000 bars the fault lies far into the file, past the
    // point where temporaries are already written.
    late[40000].low = std::numeric_limits<double>::quiet_NaN();
    cases.push_back({"a bad record late in the pair's file", Bytes("GBPUSD", late),
                     SourceFault::Kind::kBadRecord, "第40001条记录"});
    auto lateNew = MakeBars(20000);
    // The last of 20000 bars gets time 5, far below its predecessor. The fault is record 20000 in
    // a pair that has no folder yet.
    lateNew[19999].time = 5;
    cases.push_back({"a bad record late in a new pair's file", Bytes("USDCHF", lateNew),
                     SourceFault::Kind::kBadRecord, "第20000条记录"});
    auto badHeader = Bytes("GBPUSD", MakeBars(10));
    // Byte 70 is expected to fall inside the symbol field: the fault is kBadSymbol, and the
    // message shows the control byte escaped as \x07.
    badHeader[70] = '\x07';
    cases.push_back(
        {"a control byte in the symbol", badHeader, SourceFault::Kind::kBadSymbol, "\\x07"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(dir / "in.hst", c.bytes);
        ImportResult r = BuildPeriodFiles(dir / "in.hst", history, nullptr);
        // Either status counts as a refusal; a symbol fault and a record fault report different
        // ones.
        EXPECT_TRUE(r.status == ImportResult::Status::kBadSource ||
                    r.status == ImportResult::Status::kBadSymbol)
            << static_cast<int>(r.status);
        EXPECT_NE(r.message.find(c.inMessage), std::string::npos) << r.message;
        std::vector<std::string> entries;
        for (const auto& e : files::ListFolder(dir.Path() + "/history")) entries.push_back(e.name);
        // Only the existing pair's folder may be present, so a refused new pair such as USDCHF
        // leaves no folder behind.
        EXPECT_EQ(entries, std::vector<std::string>{"GBPUSD"});
        // The nine period files and the eight true-time ones, untouched.
        EXPECT_EQ(files::ListFolder(history + "GBPUSD").size(), 17u);
        for (int per = 0; per < period::kCount; ++per)
            EXPECT_EQ(ReadFileBytes(PeriodFilePath(history, "GBPUSD", per)), old[per])
                << period::kNames[per];
    }
}

TEST(SourceCheck, SymbolsAndTheirPrintableForm) {
    // These symbols are refused: empty, . or .., or containing a slash, a control byte, DEL or
    // bytes that are not valid UTF-8. Leading dots alone are allowed, as ..X shows.
    // PrintableSymbol escapes each offending byte as \x with two upper-case hex digits and leaves
    // UTF-8 text and spaces unchanged.
    struct Case {
        const char* symbol;
        bool usable;
        const char* shown;
    } cases[] = {
        {"GBPUSD", true, "GBPUSD"},
        {"EURUSD.m", true, "EURUSD.m"},
        {"..X", true, "..X"},
        {"US30 Cash", true, "US30 Cash"},
        {"黄金", true, "黄金"},
        {"", false, ""},
        {".", false, "."},
        {"..", false, ".."},
        {"EUR/USD", false, "EUR/USD"},
        {"EUR\x01", false, "EUR\\x01"},
        {"\x7f", false, "\\x7F"},
        {"AB\xC0\xAF", false, "AB\\xC0\\xAF"},
        {"\xE9", false, "\\xE9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsUsableSymbol(c.symbol), c.usable) << c.shown;
        EXPECT_EQ(PrintableSymbol(c.symbol), c.shown);
    }
}

}  // namespace
