#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/BarRecord.h"
#include "data/Endian.h"
#include "data/ForeignConversion.h"
#include "data/TextBars.h"
#include "platform/Format.h"
#include "support/TestSupport.h"

namespace {

std::vector<BarRecord> Decode(const CRecordBuffer& records) {
    std::vector<BarRecord> bars;
    for (std::size_t at = 0; at + BarRecord::kSize <= records.size(); at += BarRecord::kSize)
        bars.push_back(BarRecord::Decode(records.data() + at));
    return bars;
}

// The one-pass reading of plain lines gives exactly what the general reader
// (and strtod) gives, however the digits fall; a number out of a price's or
// a volume's range is refused by both alike.
TEST(TextBarsTest, NumbersReadAsTheGeneralReaderReadsThem) {
    const char* const numbers[] = {
        "1.10000",          "0.5",         ".5",      "1.",     "-1.25",          "00001.0000100",
        "123456.789012345", "99999999.9",  "1.2345678", "12345678.12345", "123456789012345",
        "1234567890123456", "1.234567890123456789", "1e-3",   "+1.5",   "147.123", "9999999.99",
        "0",                "1e308",       "inf",     "nan",    "9007199254740993",
    };
    for (const char* n : numbers) {
        SCOPED_TRACE(n);
        const double v = std::strtod(n, nullptr);
        // As the open and the low, and what follows a price in every
        // position of the line; then as the volume.
        for (bool volume : {false, true}) {
            const std::string line =
                volume ? std::string("2020.01.02,10:00,1,2,1,2,") + n
                       : std::string("2020.01.02,10:00,") + n + ",9e6," + n + ",2,7";
            const bool inRange = volume ? v >= 0 && v <= 9007199254740992.0 : v > 0 && v < 1e7;
            for (bool onePass : {true, false}) {
                CRecordBuffer out;
                CTextBars bars(&out);
                bars.SetOnePass(onePass);
                std::uint64_t lines = 0;
                const std::string text = "2020.01.02,09:59,1,1,1,1,1\n" + line + "\n";
                ASSERT_EQ(bars.Lines(text, &lines), inRange) << bars.What();
                if (!inRange) {
                    EXPECT_EQ(bars.BadLine(), 2u);
                    EXPECT_NE(bars.What().find(volume ? "成交量" : "价格"), std::string::npos);
                    continue;
                }
                const std::vector<BarRecord> got = Decode(out);
                ASSERT_EQ(got.size(), 2u);
                EXPECT_EQ(got[1].time, 1577959200);
                EXPECT_EQ(volume ? got[1].volume : got[1].open, v);
                if (!volume) {
                    EXPECT_EQ(got[1].low, v);
                    EXPECT_EQ(got[1].high, 9e6);
                    EXPECT_EQ(got[1].close, 2.0);
                    EXPECT_EQ(got[1].volume, 7.0);
                }
            }
        }
    }
}

// Lines the one-pass reading leaves to the general one, and lines it takes,
// side by side: the same bars, the same faults.
TEST(TextBarsTest, OddLinesGoTheGeneralWay) {
    using namespace std::string_literals;
    struct Case {
        std::string line;
        bool ok;
        double open;
    } cases[] = {
        {"2020.01.02,10:00,1.5,2,1,1.5,7", true, 1.5},
        {"\"2020.01.02\",\"10:00\",\"1.5\",\"2\",\"1\",\"1.5\",\"7\"", true, 1.5},
        {"2020.01.02, 10:00 , 1.5 ,2,1,1.5,7", true, 1.5},
        {"2020.1.2,10:00,1.5,2,1,1.5,7", true, 1.5},
        {"2020.01.02,10:00,1.5,2,1,1.5", true, 1.5},
        {"2020.01.02,10:00,1.5,2,1,1.5,", true, 1.5},
        {"2020.01.02,10:00,1.5,2,1,1.5,7,extra,columns", false, 0},
        {"2020.01.02,10:00,1.5,2,1,1.5,7,", false, 0},
        {"2020.01.02,10:00,1.5,2,1,1.5,7\0"s, false, 0},
        {"2020.01.02,10:00,1.5,2,1,1.5,\0"s, false, 0},
        {"2020.01.02,10:00,1.5,2,1\0,1.5,7"s, false, 0},
        {"2020.01.02,10:00,1.5,2,1,1.5,7" + std::string(5000, ' '), false, 0},
        {"2020.01.02,10:00,1.5,2,1,1.5,7\r", true, 1.5},
        {"2020.01.02,24:00,1.5,2,1,1.5,7", false, 0},
        {"2020.02.30,10:00,1.5,2,1,1.5,7", false, 0},
        {"2020.01.02,10:00,1.5x,2,1,1.5,7", false, 0},
        {"2020.01.02,10:00,1.5,2,1", false, 0},
        {"2020.01.02,10:00,1.5,2,1,1.5,seven", false, 0},
        {"2020.01.021,10:00,1.5,2,1,1.5,7", false, 0},
    };
    for (const Case& c : cases) {
        for (bool onePass : {true, false}) {
            SCOPED_TRACE(c.line + (onePass ? " (one pass)" : " (general)"));
            CRecordBuffer out;
            CTextBars bars(&out);
            bars.SetOnePass(onePass);
            std::uint64_t lines = 0;
            // The first line sets the layout the way a file's first line does.
            const std::string text = std::string("2020.01.02,09:59,1,1,1,1,1\n") + c.line + "\n";
            EXPECT_EQ(bars.Lines(text, &lines), c.ok) << bars.What();
            const std::vector<BarRecord> got = Decode(out);
            if (c.ok) {
                ASSERT_EQ(got.size(), 2u);
                EXPECT_EQ(got[1].time, 1577959200);
                EXPECT_EQ(got[1].open, c.open);
            } else {
                EXPECT_EQ(bars.BadLine(), 2u);
                EXPECT_FALSE(bars.What().empty());
            }
        }
    }
    // With semicolons a comma is a decimal point: a close of "1.5,3" is no
    // number, not a close and a volume (found by fuzzing).
    CRecordBuffer out;
    CTextBars bars(&out);
    std::uint64_t lines = 0;
    EXPECT_FALSE(bars.Lines("2020.01.02;09:59;1;1;1;1;1\n2020.01.02;10:00;1.5;2;1;1.5,3\n", &lines));
    EXPECT_EQ(bars.BadLine(), 2u);
}

struct Converted {
    std::vector<BarRecord> bars;
    std::string failure;
    std::uint64_t done = 0;
    int blocks = 0;
    std::uint64_t skipped = 0;
};

Converted Convert(const std::string& path, std::uint64_t stretch) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const std::uint64_t size = std::filesystem::file_size(path);
    CForeignConversion conversion(CForeignConversion::Kind::kText, fd, size, path, "EURUSD", {},
                                  stretch);
    Converted out;
    for (ConvertedBlock* b; (b = conversion.Next());) {
        ++out.blocks;
        const std::vector<BarRecord> bars = Decode(b->records);
        out.bars.insert(out.bars.end(), bars.begin(), bars.end());
        EXPECT_GE(b->sourceDone, out.done);
        out.done = b->sourceDone;
        out.failure = b->failure;
        const bool last = b->last || !b->failure.empty();
        conversion.Release(b);
        if (last) break;
    }
    out.skipped = conversion.Skipped();
    return out;
}

// Texts without a bar end with one empty block (the file may have changed
// since it was taken for a text).
TEST(TextBarsTest, TextsWithoutBarsEndAtOnce) {
    TempDir dir;
    for (const char* text : {"", "\n\n", "\n   ", "\xEF\xBB\xBF\r\n\t",
                             "Date,Time,Open,High,Low,Close", "Date;Time;Open;High;Low;Close\n\n"}) {
        SCOPED_TRACE(text);
        WriteFileBytes(dir / "EURUSD.csv", text);
        const Converted none = Convert(dir / "EURUSD.csv", 4);
        EXPECT_EQ(none.failure, "");
        EXPECT_EQ(none.blocks, 1);
        EXPECT_TRUE(none.bars.empty());
    }
}

// The text is cut into stretches parsed by several threads: wherever the cuts
// fall (inside a line, on a newline, between CR and LF, through a line
// longer than a stretch), the bars and their order are those of one pass,
// and a bad line is named by its number in the whole file.
TEST(TextBarsTest, StretchesGiveTheBarsOfOnePass) {
    TempDir dir;
    std::string text = "\xEF\xBB\xBF" "Date,Time,Open,High,Low,Close,Volume\r\n\r\n";
    for (int i = 0; i < 200; ++i) {
        const int minute = i % 60, hour = 10 + i / 60;
        text += FormatString("2020.01.02,%02d:%02d,1.%05d,1.5,1.0,1.2,%d", hour, minute, i, i);
        if (i % 37 == 0) text += std::string(300, ' ');  // longer than the small stretches
        text += i % 3 ? "\r\n" : "\n";
        if (i % 50 == 0) text += "\n";
    }
    text += "2020.01.02,20:00,1.1,1.5,1.0,1.2,9";  // no newline at the end
    WriteFileBytes(dir / "EURUSD.csv", text);

    const Converted whole = Convert(dir / "EURUSD.csv", 1u << 30);
    ASSERT_EQ(whole.failure, "");
    ASSERT_EQ(whole.bars.size(), 201u);
    EXPECT_EQ(whole.bars[7].open, 1.00007);
    EXPECT_EQ(whole.done, text.size());
    for (std::uint64_t stretch : {1u, 2u, 3u, 7u, 64u, 333u, 1000u, 4096u}) {
        SCOPED_TRACE(stretch);
        const Converted cut = Convert(dir / "EURUSD.csv", stretch);
        EXPECT_EQ(cut.failure, "");
        EXPECT_EQ(cut.done, text.size());
        EXPECT_GT(cut.blocks, 1);
        EXPECT_EQ(cut.bars, whole.bars);
    }

    // Bar 150 is bad, on line 156: two lines before the first bar, a blank
    // line after bars 0, 50 and 100, and one bar a line.
    const std::size_t at = text.find("2020.01.02,12:30");
    ASSERT_NE(at, std::string::npos);
    std::string bad = text;
    bad.replace(at, 10, "2020.13.02");
    WriteFileBytes(dir / "EURUSD.csv", bad);
    for (std::uint64_t stretch : {5u, 1000u, 1u << 30}) {
        SCOPED_TRACE(stretch);
        const Converted cut = Convert(dir / "EURUSD.csv", stretch);
        EXPECT_NE(cut.failure.find("第156行"), std::string::npos) << cut.failure;
    }
}

// An export that wrote a minute twice: the exact repeat is left out and
// counted, the same minute at other prices is refused naming both lines,
// wherever the stretches are cut.
TEST(TextBarsTest, RepeatedMinutesAreSkippedOrNamed) {
    auto row = [](int i, double close) {
        return FormatString("2020.01.02,%02d:%02d,1.1,1.5,1.0,%.5f,%d", 10 + i / 60, i % 60, close, i);
    };
    {
        CRecordBuffer out;
        CTextBars bars(&out);
        std::uint64_t lines = 0;
        const std::string text = row(0, 1.2) + "\n" + row(1, 1.2) + "\n" + row(1, 1.2) + "\n" + row(2, 1.2);
        ASSERT_TRUE(bars.Lines(text, &lines)) << bars.What();
        EXPECT_EQ(Decode(out).size(), 3u);
        EXPECT_EQ(bars.Skipped(), 1u);
        CRecordBuffer out2;
        CTextBars other(&out2);
        EXPECT_FALSE(other.Lines(row(0, 1.2) + "\n" + row(1, 1.2) + "\n" + row(1, 1.3), &lines));
        EXPECT_EQ(other.BadLine(), 3u);
        EXPECT_EQ(other.OtherLine(), 2u);
        EXPECT_NE(other.What().find("第2行"), std::string::npos) << other.What();
    }
    TempDir dir;
    std::string text = "Date,Time,Open,High,Low,Close,Volume\n", once;
    for (int i = 0; i < 150; ++i) {
        text += row(i, 1.2) + "\n" + row(i, 1.2) + "\n";  // every minute twice
        once += row(i, 1.2) + "\n";
    }
    WriteFileBytes(dir / "EURUSD.csv", once);
    const Converted reference = Convert(dir / "EURUSD.csv", 1u << 30);
    ASSERT_EQ(reference.bars.size(), 150u);
    WriteFileBytes(dir / "EURUSD.csv", text);
    for (std::uint64_t stretch : {1u, 7u, 64u, 1000u, 1u << 30}) {
        SCOPED_TRACE(stretch);
        const Converted got = Convert(dir / "EURUSD.csv", stretch);
        EXPECT_EQ(got.failure, "");
        EXPECT_EQ(got.bars, reference.bars);
        EXPECT_EQ(got.skipped, 150u);
    }
    // Bar 100's second line (line 202 after the header) at another close.
    const std::string twice = row(100, 1.2) + "\n" + row(100, 1.2) + "\n";
    const std::size_t at = text.find(twice);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, twice.size(), row(100, 1.2) + "\n" + row(100, 1.25) + "\n");
    WriteFileBytes(dir / "EURUSD.csv", text);
    for (std::uint64_t stretch : {1u, 7u, 64u, 1000u, 1u << 30}) {
        SCOPED_TRACE(stretch);
        const Converted got = Convert(dir / "EURUSD.csv", stretch);
        EXPECT_NE(got.failure.find("第203行"), std::string::npos) << got.failure;
        EXPECT_NE(got.failure.find("与第202行是同一分钟"), std::string::npos) << got.failure;
    }
}

// Old Mac texts end their lines in a CR alone: they are lines as well.
TEST(TextBarsTest, LinesEndedByACrAloneAreLines) {
    TempDir dir;
    std::string lf, cr;
    for (int i = 0; i < 120; ++i) {
        const std::string row = FormatString("2020.01.02,%02d:%02d,1.1,1.5,1.0,1.2,%d", 10 + i / 60, i % 60, i);
        lf += row + "\n";
        cr += row + (i % 50 == 7 ? "\r\r" : "\r");  // a blank line here and there
    }
    WriteFileBytes(dir / "EURUSD.csv", lf);
    const Converted reference = Convert(dir / "EURUSD.csv", 1u << 30);
    ASSERT_EQ(reference.bars.size(), 120u);
    WriteFileBytes(dir / "EURUSD.csv", cr);
    for (std::uint64_t stretch : {1u, 5u, 64u, 1000u, 1u << 30}) {
        SCOPED_TRACE(stretch);
        const Converted got = Convert(dir / "EURUSD.csv", stretch);
        EXPECT_EQ(got.failure, "");
        EXPECT_EQ(got.bars, reference.bars);
    }
}

// The peak memory of the process (reset by `Reset`), in KiB.
long PeakKib(bool reset) {
    if (reset) std::ofstream("/proc/self/clear_refs") << "5";
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// A line longer than a bar's is refused once the bound is passed: a file of
// one long line (or a long second line) 1 GiB in size is not read into
// memory to find its end.
TEST(TextBarsTest, ALongLineIsRefusedWithFlatMemory) {
    TempDir dir;
    for (const char* start : {"2020.01.02,10:00,", "2020.01.02,10:00,1,1,1,1\n2020.01.02,10:01,1"}) {
        SCOPED_TRACE(start);
        {
            // The rest of the gigabyte is a hole: digits would take as long to write.
            std::ofstream(dir / "EURUSD.csv") << start << std::string(8000, '1');
            std::filesystem::resize_file(dir / "EURUSD.csv", std::uint64_t{1} << 30);
        }
        const long before = PeakKib(true);
        const Converted got = Convert(dir / "EURUSD.csv", CForeignConversion::kStretch);
        const long peak = PeakKib(false);
        EXPECT_NE(got.failure.find("超过4096个字节"), std::string::npos) << got.failure;
        EXPECT_NE(got.failure.find(got.bars.empty() ? "第1行" : "第2行"), std::string::npos);
        if (before > 0) {
            EXPECT_LT(peak - before, 64 * 1024) << "KiB";
        }
    }
}

}  // namespace
