/*
 * Tests ImportHistorySource on foreign sources: text exports in several layouts, and histories of
 * 60-byte records. Each good source is compared with a reference made by writing the same bars as
 * a native history and running BuildPeriodFiles, comparing only the records after the header of
 * every period file. Bad sources must fail with a message naming the file and the offending line
 * or record, and must leave the history folder empty. CForeignConversion is also driven block by
 * block, and SymbolFromFileName is checked on how it reads a pair from a file name.
 */
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stop_token>

#include "data/Endian.h"
#include "data/ForeignConversion.h"
#include "data/HistoryFile.h"
#include "data/NativeImport.h"
#include "data/Period.h"
#include "data/SourceFormats.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "support/TestSupport.h"

namespace {

// Bars whose prices print exactly with five decimals, as exports write them.
std::vector<BarRecord> ExportedBars(std::size_t count) {
    std::vector<BarRecord> bars = MakeBars(count, 1.2);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        auto& b = bars[i];
        // The close becomes open - 0.0002, open, or open + 0.0002 as i % 3 is 0, 1 or 2. For i = 2
        // it is 0.0002 above the open.
        b.close = b.open + ((i % 3) * 0.0002) - 0.0002;  // the helper's close is not a price
        // Low sits 0.0001 under the body and high 0.0003 over it, so low <= open, close <= high
        // holds for every bar.
        b.low = std::min(b.open, b.close) - 0.0001;
        b.high = std::max(b.open, b.close) + 0.0003;
        // Each price is rounded through its %.5f text, so a row printed with five decimals parses
        // back to exactly the stored double.
        for (double* p : {&b.open, &b.low, &b.high, &b.close})
            *p = std::strtod(FormatString("%.5f", *p).c_str(), nullptr);
    }
    return bars;
}

struct Moment {
    int y, mo, d, h, mi;
};
// Breaks a time into UTC calendar fields with gmtime_r, adding 1900 to the year and one to the
// month as the rows print them.
Moment MomentOf(std::int32_t t) {
    const std::time_t tt = t;
    std::tm tm{};
    gmtime_r(&tt, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min};
}

// A text export layout. It holds the file name the import sees, an optional header line, the
// function printing one bar as a row, and the line ending shared by header and rows.
struct Layout {
    const char* name;
    const char* file;
    const char* header;  // "" for none
    std::function<std::string(const BarRecord&)> row;
    const char* eol = "\n";
};

// Five decimals match the rounding in ExportedBars, so printed prices read back unchanged.
std::string P(double v) {
    return FormatString("%.5f", v);
}
std::string PComma(double v) {
    // For layouts with decimal commas, the point of the fixed-point text is replaced by a comma.
    std::string s = P(v);
    s[s.find('.')] = ',';
    return s;
}

const std::vector<Layout>& Layouts() {
    // Built once and shared by the tests. The layouts differ in separator, date order, split or
    // joined date and time, seconds and milliseconds, column order and CRLF line ends.
    static const std::vector<Layout> layouts = {
        {"date and time columns, comma, no header", "EURUSD1.csv", "",
         [](const BarRecord& b) {
             Moment m = MomentOf(b.time);
             return FormatString("%04d.%02d.%02d,%02d:%02d,", m.y, m.mo, m.d, m.h, m.mi) +
                    P(b.open) + "," + P(b.high) + "," + P(b.low) + "," + P(b.close) + "," +
                    FormatString("%.0f", b.volume);
         }},
        {"tab separated with a bracketed header", "EURUSD_M1_export.csv",
         "<DATE>\t<TIME>\t<OPEN>\t<HIGH>\t<LOW>\t<CLOSE>\t<TICKVOL>\t<VOL>\t<SPREAD>",
         [](const BarRecord& b) {
             Moment m = MomentOf(b.time);
             return FormatString("%04d.%02d.%02d\t%02d:%02d:00\t", m.y, m.mo, m.d, m.h, m.mi) +
                    P(b.open) + "\t" + P(b.high) + "\t" + P(b.low) + "\t" + P(b.close) + "\t" +
                    FormatString("%.0f\t0\t2", b.volume);
         }},
        {"one column YYYYMMDD HHMMSS, semicolon", "DAT_ASCII_EURUSD_M1_2005.csv", "",
         [](const BarRecord& b) {
             Moment m = MomentOf(b.time);
             return FormatString("%04d%02d%02d %02d%02d00;", m.y, m.mo, m.d, m.h, m.mi) +
                    P(b.open) + ";" + P(b.high) + ";" + P(b.low) + ";" + P(b.close) + ";" +
                    FormatString("%.0f", b.volume);
         }},
        {"ISO date and time in one column with a header, CRLF", "eurusd.txt",
         "Date,Open,High,Low,Close,Volume",
         [](const BarRecord& b) {
             Moment m = MomentOf(b.time);
             return FormatString("%04d-%02d-%02d %02d:%02d:00,", m.y, m.mo, m.d, m.h, m.mi) +
                    P(b.open) + "," + P(b.high) + "," + P(b.low) + "," + P(b.close) + "," +
                    FormatString("%.0f", b.volume);
         },
         "\r\n"},
        {"day first with milliseconds", "EURUSD_Candlestick_1_M_BID.csv",
         "Gmt time,Open,High,Low,Close,Volume",
         [](const BarRecord& b) {
             Moment m = MomentOf(b.time);
             return FormatString("%02d.%02d.%04d %02d:%02d:00.000,", m.d, m.mo, m.y, m.h, m.mi) +
                    P(b.open) + "," + P(b.high) + "," + P(b.low) + "," + P(b.close) + "," +
                    FormatString("%.0f", b.volume);
         }},
        {"semicolons with decimal commas, columns in another order", "EURUSD.csv",
         "Time;Date;Close;Open;Low;High",
         [](const BarRecord& b) {
             Moment m = MomentOf(b.time);
             // Time comes before date, close comes first and there is no volume column, so the
             // header names must place each column.
             return FormatString("%02d%02d;%04d/%02d/%02d;", m.h, m.mi, m.y, m.mo, m.d) +
                    PComma(b.close) + ";" + PComma(b.open) + ";" + PComma(b.low) + ";" +
                    PComma(b.high);
         }},
    };
    return layouts;
}

std::string Records(const std::string& file) {
    // Drops the header so that files are compared by records alone; a file shorter than a header
    // gives an empty string.
    std::string bytes = ReadFileBytes(file);
    return bytes.size() < HistoryHeader::kSize ? "" : bytes.substr(HistoryHeader::kSize);
}

// Volumes are dropped where a layout carries none.
std::vector<BarRecord> WithoutVolume(std::vector<BarRecord> bars) {
    // A layout with no volume column is expected to import zero volumes, so its reference must
    // carry zeros too.
    for (auto& b : bars) b.volume = 0;
    return bars;
}

TEST(SourceFormatsTest, EveryTextLayoutImportsToTheFilesOfTheSameBars) {
    const std::vector<BarRecord> bars = ExportedBars(1500);
    for (const Layout& layout : Layouts()) {
        SCOPED_TRACE(layout.name);
        TempDir dir;
        std::string text;
        // The header, when present, ends with the same line ending as the rows.
        if (*layout.header) text += std::string(layout.header) + layout.eol;
        for (const auto& b : bars) text += layout.row(b) + layout.eol;
        WriteFileBytes(dir / layout.file, text);

        // Only the layout in another order lacks a volume column, so only its reference bars lose
        // their volume.
        const bool hasVolume = layout.row(bars[0]).size() > 0 &&
                               std::string(layout.name).find("another order") == std::string::npos;
        WriteHst(dir / "ref.hst", "EURUSD", hasVolume ? bars : WithoutVolume(bars));
        ASSERT_EQ(BuildPeriodFiles(dir / "ref.hst", dir / "ref/", nullptr).status,
                  ImportResult::Status::kOk);

        // The pair is read from the file name, and every period's records must equal those of the
        // native reference.
        ImportResult r = ImportHistorySource(dir / layout.file, dir / "history/", nullptr);
        ASSERT_EQ(r.status, ImportResult::Status::kOk) << r.message;
        EXPECT_EQ(r.symbol, "EURUSD");
        for (int per = 0; per < period::kCount; ++per)
            EXPECT_EQ(Records(PeriodFilePath(dir / "history/", "EURUSD", per)),
                      Records(PeriodFilePath(dir / "ref/", "EURUSD", per)))
                << period::kNames[per];
        // The converted temporary does not stay behind.
        for (const auto& e : files::ListFolder(dir / "history"))
            EXPECT_EQ(e.name.rfind(".convert-", 0), std::string::npos) << e.name;
    }
}

void WriteHst401(const std::string& path, const std::string& symbol,
                 const std::vector<BarRecord>& bars, std::int64_t timeShift = 0) {
    // Writes the 60-byte layout little-endian through le::Store. The header is zero apart from 401
    // at byte 0 and the symbol at kSymbolOffset. Each record holds time at 0, open, high, low and
    // close at 8, 16, 24 and 32, volume as int64 at 40, a fixed 12 at 48, and zero in bytes 52 to
    // 59.
    std::string out(HistoryHeader::kSize, '\0');
    le::Store<std::int32_t>(reinterpret_cast<unsigned char*>(&out[0]), 401);
    std::memcpy(&out[HistoryHeader::kSymbolOffset], symbol.data(), symbol.size());
    for (const auto& b : bars) {
        unsigned char r[60] = {};
        // timeShift is added to every time, which lets a caller push all times past 32 bits.
        le::Store<std::int64_t>(r, b.time + timeShift);
        le::Store<double>(r + 8, b.open);
        le::Store<double>(r + 16, b.high);
        le::Store<double>(r + 24, b.low);
        le::Store<double>(r + 32, b.close);
        le::Store<std::int64_t>(r + 40, static_cast<std::int64_t>(b.volume));
        le::Store<std::int32_t>(r + 48, 12);
        out.append(reinterpret_cast<char*>(r), sizeof r);
    }
    WriteFileBytes(path, out);
}

TEST(SourceFormatsTest, HistoryOf60ByteRecordsImportsLikeTheSame44ByteFile) {
    TempDir dir;
    const std::vector<BarRecord> bars = ExportedBars(700);
    // The same 700 bars in both layouts; the 60-byte file must import to the records the 44-byte
    // file gives.
    WriteHst401(dir / "v401.hst", "USDJPY", bars);
    WriteHst(dir / "ref.hst", "USDJPY", bars);
    ASSERT_EQ(BuildPeriodFiles(dir / "ref.hst", dir / "ref/", nullptr).status,
              ImportResult::Status::kOk);
    ImportResult r = ImportHistorySource(dir / "v401.hst", dir / "history/", nullptr);
    ASSERT_EQ(r.status, ImportResult::Status::kOk) << r.message;
    EXPECT_EQ(r.symbol, "USDJPY");
    for (int per = 0; per < period::kCount; ++per)
        EXPECT_EQ(Records(PeriodFilePath(dir / "history/", "USDJPY", per)),
                  Records(PeriodFilePath(dir / "ref/", "USDJPY", per)));
}

// The 60-byte records are converted in blocks: wherever the blocks end, the
// records are those of the file, and a time past 2038 is named by its
// record.
TEST(SourceFormatsTest, BlocksOf60ByteRecordsGiveTheFilesRecords) {
    TempDir dir;
    const std::vector<BarRecord> bars = ExportedBars(50);
    // Run once with valid records and once with record 37's time set to 2^33, beyond what a 32-bit
    // time holds.
    for (bool late : {false, true}) {
        WriteHst401(dir / "v401.hst", "USDJPY", bars);
        if (late) {
            // Record 37's time beyond 32 bits.
            std::string bytes = ReadFileBytes(dir / "v401.hst");
            le::Store<std::int64_t>(
                reinterpret_cast<unsigned char*>(&bytes[HistoryHeader::kSize + 36 * 60]),
                std::int64_t{1} << 33);
            WriteFileBytes(dir / "v401.hst", bytes);
        }
        const std::string path = dir / "v401.hst";
        // The stretches sit around the record size: one byte, one record, one byte over, one byte
        // short of two records, ten records, and 2^30, larger than the whole file.
        for (std::uint64_t stretch : {1u, 60u, 61u, 119u, 600u, 1u << 30}) {
            SCOPED_TRACE(stretch);
            CForeignConversion conversion(CForeignConversion::Kind::kHistory401,
                                          ::open(path.c_str(), O_RDONLY | O_CLOEXEC),
                                          ReadFileBytes(path).size(), path, "", {}, stretch);
            std::vector<BarRecord> got;
            std::string failure;
            std::uint64_t done = 0;
            // Next hands out blocks until it returns null. Each block holds native BarRecord
            // encodings and is released once read. The loop stops after the last block or the
            // first one carrying a failure.
            for (ConvertedBlock* b; (b = conversion.Next());) {
                for (std::size_t at = 0; at < b->records.size(); at += BarRecord::kSize)
                    got.push_back(BarRecord::Decode(b->records.data() + at));
                failure = b->failure;
                // done keeps the count of source bytes consumed, as reported by the last block
                // read.
                done = b->sourceDone;
                const bool last = b->last || !failure.empty();
                conversion.Release(b);
                if (last) break;
            }
            EXPECT_EQ(conversion.Header().GetSymbol(), "USDJPY");
            if (late) {
                // The failure names the record by its place in the source file, whatever the block
                // size.
                EXPECT_NE(failure.find("第37条记录"), std::string::npos) << failure;
            } else {
                EXPECT_EQ(failure, "");
                EXPECT_EQ(got, bars);
                // On success every source byte is consumed: the header plus 50 * 60 record bytes.
                EXPECT_EQ(done, HistoryHeader::kSize + 50 * 60);
            }
        }
    }
}

TEST(SourceFormatsTest, BadForeignFilesWriteNothingAndNameTheirFault) {
    const std::vector<BarRecord> bars = ExportedBars(5);
    // A valid seven-column row in the first layout, reused to build the bad files.
    const std::string good = Layouts()[0].row(bars[0]);
    struct Case {
        const char* what;
        const char* file;
        std::string text;
        const char* expected;  // in the message
    } cases[] = {
        {"a date that does not exist", "EURUSD.csv",
         good + "\n" + good + "\n2005.02.30,00:00,1.2,1.3,1.1,1.2,5\n", "第3行"},
        {"a price that is no number", "EURUSD.csv", good + "\n2005.01.01,00:01,1.2,x,1.1,1.2\n",
         "第2行"},
        {"too few columns", "EURUSD.csv", "2005.01.01,00:01,1.2,1.3\n", "只有4列"},
        {"a header without a close", "EURUSD.csv", "Date,Time,Open,High,Low\n" + good + "\n",
         "标题行"},
        {"a time past 2038", "EURUSD.csv", "2040.01.01,00:00,1.2,1.3,1.1,1.2,1\n", "第1行"},
        {"times that go back", "EURUSD.csv",
         "Date,Time,O,H,L,C\n2005.01.01,00:05,1.2,1.3,1.1,1.2\n\n2005.01.01,00:04,1.2,1.3,1.1,1.2\n",
         "第4行（2005-01-01 00:04）"},
        {"a low above the high", "EURUSD.csv", "2005.01.01,00:05,1.2,1.1,1.3,1.2,1\n",
         "第1行（2005-01-01 00:05）"},
        {"no pair in the file name", "2005.csv", good + "\n", "货币名称"},
        {"a header and no bars", "EURUSD.csv", "Date;Time;Open;High;Low;Close;Vol2\n\n", "没有一行"},
        {"a header alone", "EURUSD.csv", "Date,Time,Open,High,Low,Close\n", "没有一行"},
        {"an empty file", "EURUSD.csv", "", "没有一行"},
        {"a minute repeated at other prices", "EURUSD.csv",
         "2005.01.01,00:00,1.2,1.3,1.1,1.2,1\n2005.01.01,00:01,1.2,1.3,1.1,1.2,1\n"
         "2005.01.01,00:02,1.2,1.3,1.1,1.2,1\n2005.01.01,00:02,1.2,1.3,1.1,1.25,1\n",
         "第4行不能读作一分钟数据（与第3行是同一分钟"},
        {"a price of 1e308", "EURUSD.csv", good + "\n2005.01.01,00:01,1e308,1.3,1.1,1.2,1\n",
         "第2行不能读作一分钟数据（价格"},
        {"a volume of -5", "EURUSD.csv", good + "\n2005.01.01,00:01,1.2,1.3,1.1,1.2,-5\n",
         "第2行不能读作一分钟数据（成交量"},
        {"a volume of 1e308", "EURUSD.csv", good + "\n2005.01.01,00:01,1.2,1.3,1.1,1.2,1e308\n",
         "第2行不能读作一分钟数据（成交量"},
        {"more fields than the layout", "EURUSD.csv", good + "\n" + good + ",1,2,3\n",
         "第2行不能读作一分钟数据（有10列，多于第一行的7列"},
        {"a million columns", "EURUSD.csv", good + "\n" + good + std::string(2000000, ',') + "\n",
         "第2行不能读作一分钟数据（一行超过4096个字节"},
        {"a NUL byte in a line", "EURUSD.csv",
         good + "\n" + std::string("2005.01.01,00:01,1.2,1.3\0,1.1,1.2,1\n", 36), "第2行不能读作一分钟数据（含有NUL字节"},
        {"a NUL byte in a text not named so", "EURUSD.dat",
         good + "\n" + std::string("2005.01.01,00:01,1.2,1.3\0,1.1,1.2,1\n", 36), "第2行"},
        {"UTF-16 with a byte order mark", "EURUSD.csv",
         std::string("\xFF\xFE" "2\0" "0\0" "0\0" "5\0" ".\0", 12), "UTF-16"},
        {"UTF-16 without one", "EURUSD.txt",
         std::string("2\0" "0\0" "0\0" "5\0" ".\0" "0\0" "1\0" ".\0" "0\0" "1\0", 20), "UTF-16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteFileBytes(dir / c.file, c.text);
        ImportResult r = ImportHistorySource(dir / c.file, dir / "history/", nullptr);
        EXPECT_NE(r.status, ImportResult::Status::kOk);
        EXPECT_NE(r.message.find(c.expected), std::string::npos) << r.message;
        // Every message names the source file and never a temporary's name.
        EXPECT_NE(r.message.find(dir / c.file), std::string::npos) << r.message;
        EXPECT_EQ(r.message.find(".convert-"), std::string::npos) << r.message;
        // Any entry in the history folder fails the test, because nothing may be written.
        for (const auto& e : files::ListFolder(dir / "history")) ADD_FAILURE() << e.name;
    }
    // An import stopped before it starts writes nothing either.
    {
        TempDir dir;
        std::string text;
        for (const auto& b : ExportedBars(2000)) text += Layouts()[0].row(b) + "\n";
        WriteFileBytes(dir / "EURUSD.csv", text);
        std::stop_source stop;
        // The stop is requested before the call, so the import must end as kCancelled with nothing
        // written.
        stop.request_stop();
        ImportResult r = ImportHistorySource(dir / "EURUSD.csv", dir / "history/", nullptr,
                                             stop.get_token());
        EXPECT_EQ(r.status, ImportResult::Status::kCancelled);
        for (const auto& e : files::ListFolder(dir / "history")) ADD_FAILURE() << e.name;
    }
    // A bad 60-byte record is pointed at where it is in its own file.
    {
        TempDir dir;
        std::vector<BarRecord> swapped = bars;
        // Swapping low and high of bar 2 faults record 3, which the message names with its own
        // time.
        std::swap(swapped[2].low, swapped[2].high);
        WriteHst401(dir / "v401.hst", "USDJPY", swapped);
        ImportResult r = ImportHistorySource(dir / "v401.hst", dir / "history/", nullptr);
        EXPECT_EQ(r.status, ImportResult::Status::kBadSource);
        EXPECT_NE(r.message.find("第3条记录（2005-01-01 00:02）"), std::string::npos) << r.message;
    }
    // A 60-byte record whose time does not fit a 32-bit time.
    TempDir dir;
    // Shifting every time by 2^32 puts them all beyond a 32-bit time, and the message is expected
    // to mention 2038.
    WriteHst401(dir / "late.hst", "USDJPY", bars, std::int64_t{1} << 32);
    ImportResult r = ImportHistorySource(dir / "late.hst", dir / "history/", nullptr);
    EXPECT_EQ(r.status, ImportResult::Status::kBadSource);
    EXPECT_NE(r.message.find("2038"), std::string::npos) << r.message;
}

TEST(SourceFormatsTest, SymbolsFromFileNames) {
    // A trailing minute count such as 1 or 60 and an _M1 part are dropped, and the pair is
    // upper-cased. Other names come back as read, up to a dot or digits, with known false. A name
    // of digits alone gives an empty symbol.
    struct Case {
        const char* path;
        const char* symbol;
        bool known;
    } cases[] = {
        {"/x/EURUSD1.csv", "EURUSD", true}, {"/x/DAT_ASCII_EURUSD_M1_2020.csv", "EURUSD", true},
        {"gbpjpy_m1.txt", "GBPJPY", true},  {"/x/XAUUSD60.csv", "XAUUSD", true},
        {"/x/my.data.csv", "my", false},    {"/x/Bitcoin2020.csv", "Bitcoin", false},
        {"/x/2020.csv", "", false},
    };
    for (const Case& c : cases) {
        // known starts at the opposite of the expected value, so a call that never sets it fails
        // the check.
        bool known = !c.known;
        EXPECT_EQ(SymbolFromFileName(c.path, &known), c.symbol) << c.path;
        EXPECT_EQ(known, c.known) << c.path;
    }
    // A name given by the user wins over the file name.
    TempDir dir;
    WriteFileBytes(dir / "2020.csv", "2005.01.01,00:05,1.2,1.3,1.1,1.2,1\n");
    // The last argument supplies AUDCAD, so a file name without a pair still imports, and its
    // single row becomes one M1 bar.
    ImportResult r = ImportHistorySource(dir / "2020.csv", dir / "history/", nullptr, {}, "AUDCAD");
    ASSERT_EQ(r.status, ImportResult::Status::kOk) << r.message;
    EXPECT_EQ(GetBarCount(dir / "history/", "AUDCAD", period::M1), 1u);
}

// An export that wrote minutes twice imports once each and says how many
// lines it left out; lines ended by a CR alone import like any others.
TEST(SourceFormatsTest, RepeatsAreLeftOutAndCounted) {
    TempDir dir;
    const std::vector<BarRecord> bars = ExportedBars(300);
    std::string twice, cr;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const std::string row = Layouts()[0].row(bars[i]);
        // Rows 0, 3, ..., 297 are written twice, giving 100 repeats among 300 rows.
        twice += row + "\n" + (i % 3 == 0 ? row + "\n" : "");
        // The second text ends every row with a CR alone.
        cr += row + "\r";
    }
    WriteHst(dir / "ref.hst", "EURUSD", bars);
    ASSERT_EQ(BuildPeriodFiles(dir / "ref.hst", dir / "ref/", nullptr).status,
              ImportResult::Status::kOk);
    for (const auto& [text, skipped] : {std::pair{twice, 100u}, std::pair{cr, 0u}}) {
        WriteFileBytes(dir / "EURUSD.csv", text);
        ImportResult r = ImportHistorySource(dir / "EURUSD.csv", dir / "history/", nullptr);
        ASSERT_EQ(r.status, ImportResult::Status::kOk) << r.message;
        // Repeats are counted and named in the message, which stays empty when none were left out.
        // Both texts must still give the reference records.
        EXPECT_EQ(r.skippedRepeats, skipped);
        EXPECT_EQ(r.message.empty(), skipped == 0) << r.message;
        if (skipped) {
            EXPECT_NE(r.message.find("有100行"), std::string::npos) << r.message;
        }
        for (int per = 0; per < period::kCount; ++per)
            EXPECT_EQ(Records(PeriodFilePath(dir / "history/", "EURUSD", per)),
                      Records(PeriodFilePath(dir / "ref/", "EURUSD", per)));
    }
}

}  // namespace
