/*
 * Tests the import that turns one M1 history file into a pair folder's nine period files: derived
 * bars are checked against a literal counting reference, along with progress text and the refusal
 * of bad symbols and sources. Three fixtures stack: PeriodConverterTest supplies a temporary
 * folder, a source writer and a period-file reader; ReimportTest first imports a 3000-bar baseline
 * and keeps its nine files; InterruptedInstallTest also builds a second generation elsewhere and
 * lays out by hand the states a killed install leaves. Failure, cancellation and kills run in
 * forked children, so file-size limits and SIGKILL never touch the test process, and
 * RecoverSymbolFolder must leave exactly one whole generation.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "data/ClockSet.h"
#include "data/HistoryFile.h"
#include "data/ImportGeneration.h"
#include "data/Period.h"
#include "data/ImportPass.h"
#include "data/NativeImport.h"
#include "data/SourceCheck.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

namespace {

// The conversion rule written out literally, accumulators starting at the
// fixed lows and highs, as a reference for prices below 9999.
std::string ReferenceDerivedFile(const std::string& source, int per) {
    // Groups are counted by record position, not by time: each run of n consecutive M1 records
    // becomes one bar, whatever gaps lie between their times.
    const int n = period::kMinutes[per];
    // The source header is kept as it is except for its period field, which is overwritten with
    // the period's minutes.
    std::string out = source.substr(0, HistoryHeader::kSize);
    int32_t minutes = n;
    std::memcpy(&out[HistoryHeader::kPeriodOffset], &minutes, 4);
    BarRecord acc;
    acc.low = 99999.0;
    // Floor division ignores a trailing partial record, so source bytes beyond the last whole
    // record never reach a derived bar.
    const std::size_t count = (source.size() - HistoryHeader::kSize) / BarRecord::kSize;
    for (std::size_t p = 0; p < count; ++p) {
        BarRecord r = BarRecord::Decode(
            reinterpret_cast<const unsigned char*>(source.data()) + HistoryHeader::kSize +
            p * BarRecord::kSize);
        // The first record of a group gives the bar its time and open; the last record, below,
        // gives its close.
        if (p % n == 0) {
            acc.time = r.time;
            acc.open = r.open;
        }
        if (r.low < acc.low) acc.low = r.low;
        if (r.high > acc.high) acc.high = r.high;
        // A bar is appended only when a group completes, so a trailing partial group is dropped;
        // with n=5 and 12 records, bars come from records 0-4 and 5-9, and records 10-11 are lost.
        // Volume is never accumulated.
        if ((p + 1) % n == 0) {
            acc.close = r.close;
            unsigned char raw[BarRecord::kSize];
            acc.Encode(raw);
            out.append(reinterpret_cast<char*>(raw), sizeof raw);
            // After each bar the accumulators restart from fixed bounds, so a group whose lows all
            // sit above 9999 would still report 9999 as its low.
            acc.low = 9999.0;
            acc.high = 0.0;
        }
    }
    return out;
}

// One import's result together with every progress line its callback received, in order.
struct Imported {
    ImportResult result;
    std::vector<std::string> progress;
};

// Each import here stands for the pair's whole history.
const ImportChoices kReplace{.replace = true};

// Runs without a stop request and always with kReplace, collecting progress lines into the
// returned value.
Imported Import(const std::string& source, const std::string& history) {
    Imported im;
    im.result = BuildPeriodFiles(
        source, history, [&](const std::string& t) { im.progress.push_back(t); }, {}, 0, CZone(),
        kReplace);
    return im;
}

// What an import leaves in a pair's folder: the nine period files and the
// eight true-time ones.
constexpr std::size_t kPairFiles = 17;

std::vector<std::string> EntriesOf(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : files::ListFolder(folder)) names.push_back(e.name);
    return names;
}

class PeriodConverterTest : public ::testing::Test {
protected:
    // The history folder is left for the import to create, so its absence after a refused import
    // shows nothing was written.
    std::string History() const { return m_dir.Path() + "/history/"; }
    // Every call overwrites the same source.hst; `tail` appends that many bytes after the last
    // whole record.
    std::string Source(const std::vector<BarRecord>& bars, std::size_t tail = 0,
                       const std::string& symbol = "GBPUSD") {
        std::string path = m_dir / "source.hst";
        WriteHst(path, symbol, bars, tail);
        return path;
    }
    std::string Period(int per, const std::string& symbol = "GBPUSD") const {
        return ReadFileBytes(PeriodFilePath(History(), symbol, per));
    }
    TempDir m_dir;
};

// 43217 records give MN 43200/43200 = 1 bar, W1 43200/10080 = 4 bars and D1 43200/1440 = 30 bars;
// the extra 17 form a partial group in every period.
TEST_F(PeriodConverterTest, MatchesTheCountingRuleForEveryPeriod) {
    // 43200 records: MN 1 bar, W1 4, D1 30; plus a partial group and a partial record.
    auto bars = MakeBars(43200 + 17);
    // A weekend between neighbours inside one H1 group does not start a new bar.
    for (std::size_t i = 30; i < bars.size(); ++i) bars[i].time += 2 * 86400;
    std::string src = Source(bars, 20);
    auto im = Import(src, History());
    ASSERT_EQ(im.result.status, ImportResult::Status::kOk) << im.result.message;
    EXPECT_EQ(im.result.symbol, "GBPUSD");

    const std::string source = ReadFileBytes(src);
    // M1 is a straight copy of the source, including the 20 bytes of partial record.
    EXPECT_EQ(Period(period::M1), source);  // byte-for-byte, partial record included
    // The reference rule works on whole records, so the partial tail is cut off before deriving
    // the expected files.
    const std::string whole = source.substr(0, source.size() - 20);
    for (int per = period::M5; per <= period::MN; ++per)
        EXPECT_EQ(Period(per), ReferenceDerivedFile(whole, per)) << period::kNames[per];

    EXPECT_EQ(GetBarCount(History(), "GBPUSD", period::MN), 1u);
    EXPECT_EQ(GetBarCount(History(), "GBPUSD", period::W1), 4u);
    EXPECT_EQ(GetBarCount(History(), "GBPUSD", period::D1), 30u);
    BarRecord h1;
    ASSERT_TRUE(ReadBar(h1, 0, History(), "GBPUSD", period::H1));
    EXPECT_EQ(h1.time, bars[0].time);
    EXPECT_EQ(h1.close, bars[59].close);
    EXPECT_EQ(h1.volume, 0.0);
    // Seventeen entries means every temporary of the import was renamed or removed.
    EXPECT_EQ(EntriesOf(History() + "GBPUSD").size(), kPairFiles);  // no temporaries left
}

// Four records are fewer than M5's five, so every derived file ends up holding its header alone,
// carrying that period's minutes and the source's symbol.
TEST_F(PeriodConverterTest, ShortSources) {
    // 4 records: every derived file is its header alone.
    auto im = Import(Source(MakeBars(4)), History());
    ASSERT_EQ(im.result.status, ImportResult::Status::kOk);
    for (int per = period::M5; per <= period::MN; ++per) {
        std::string f = Period(per);
        ASSERT_EQ(f.size(), HistoryHeader::kSize) << period::kNames[per];
        HistoryHeader h;
        std::memcpy(h.bytes.data(), f.data(), HistoryHeader::kSize);
        EXPECT_EQ(h.GetPeriod(), period::kMinutes[per]);
        EXPECT_EQ(h.GetSymbol(), "GBPUSD");
    }

    // 5 records: one M5 bar spanning all five.
    auto bars = MakeBars(5);
    // Five records fill exactly one M5 group, while M15 and above still get no bar.
    im = Import(Source(bars), History());
    ASSERT_EQ(im.result.status, ImportResult::Status::kOk);
    BarRecord m5;
    ASSERT_TRUE(ReadBar(m5, 0, History(), "GBPUSD", period::M5));
    double lo = bars[0].low, hi = bars[0].high;
    for (auto& b : bars) lo = std::min(lo, b.low), hi = std::max(hi, b.high);
    EXPECT_EQ(m5.open, bars[0].open);
    EXPECT_EQ(m5.close, bars[4].close);
    EXPECT_EQ(m5.low, lo);
    EXPECT_EQ(m5.high, hi);
    EXPECT_EQ(GetBarCount(History(), "GBPUSD", period::M15), 0u);
}

// The reference rule above would cap these lows, because its second group starts from a low of
// 9999 while every price here is near 35000.
TEST_F(PeriodConverterTest, PricesAboveTheOldAccumulatorLimitsAreNotCapped) {
    auto bars = MakeBars(10, 0.0);
    for (auto& b : bars) {  // an index priced around 35000
        b.open += 35000;
        b.low += 35000;
        b.high += 35000;
        b.close += 35000;
    }
    ASSERT_EQ(Import(Source(bars), History()).result.status, ImportResult::Status::kOk);
    // Bar 1 is checked as well as bar 0, because bar 1 is the one that follows an accumulator
    // reset.
    for (int i = 0; i < 2; ++i) {
        BarRecord m5;
        ASSERT_TRUE(ReadBar(m5, i, History(), "GBPUSD", period::M5));
        double lo = 1e300;
        for (int j = 0; j < 5; ++j) lo = std::min(lo, bars[i * 5 + j].low);
        EXPECT_EQ(m5.low, lo) << "bar " << i;
    }
}

// Sizes are truncated to Kbyte: 1024 records of 44 bytes after a 148-byte header make 45204 bytes,
// shown as 44; 4096 records make 180372 bytes, shown as 176, and the first line, at 1024 read
// records, shows 25%.
TEST_F(PeriodConverterTest, ProgressLineEvery1024Records) {
    EXPECT_TRUE(Import(Source(MakeBars(1023)), History()).progress.empty());
    auto im = Import(Source(MakeBars(1024)), History());
    EXPECT_EQ(im.progress, std::vector<std::string>{"FileSize=44Kbyte,ReadSize=44Kbyte,100%"});
    im = Import(Source(MakeBars(4096)), History());
    ASSERT_EQ(im.progress.size(), 4u);
    EXPECT_EQ(im.progress[0], "FileSize=176Kbyte,ReadSize=44Kbyte,25%");
    // 2048 of 4096 records read gives 88 Kbyte and 50%.
    EXPECT_EQ(ImportProgressText(2048, 148 + 44 * 4096), "FileSize=176Kbyte,ReadSize=88Kbyte,50%");
}

// Exact dot names, path separators, control bytes and DEL are all refused before anything is
// written.
TEST_F(PeriodConverterTest, RefusesSymbolsThatCannotNameAFolder) {
    const std::string symbols[] = {"", ".", "..", "EUR/USD", "EUR\\USD", "EUR\x01USD",
                                   "\x7f"};
    for (const auto& symbol : symbols) {
        std::string src = Source(MakeBars(10), 0, symbol);
        auto im = Import(src, History());
        EXPECT_EQ(im.result.status, ImportResult::Status::kBadSymbol) << symbol;
        EXPECT_NE(im.result.message.find(PrintableSymbol(symbol)), std::string::npos)
            << im.result.message;
        // The history folder must not even be created, so the symbol is checked before any write.
        EXPECT_FALSE(files::Exists(m_dir.Path() + "/history")) << "wrote something for "
                                                               << PrintableSymbol(symbol);
    }
    EXPECT_EQ(PrintableSymbol("EUR\x01"), "EUR\\x01");
    EXPECT_TRUE(IsUsableSymbol("GBPUSD"));
    // Only the exact names "." and ".." are refused; a name that merely starts with dots is
    // usable.
    EXPECT_TRUE(IsUsableSymbol("..X"));
}

// A missing source is reported with no symbol and an empty message, and leaves no history folder
// behind.
TEST_F(PeriodConverterTest, UnreadableSourceWritesNothing) {
    auto im = Import(m_dir / "missing.hst", History());
    EXPECT_EQ(im.result.status, ImportResult::Status::kCannotOpen);
    EXPECT_EQ(im.result.symbol, "");
    EXPECT_TRUE(im.result.message.empty());
    EXPECT_FALSE(files::Exists(m_dir.Path() + "/history"));
}

// A re-import that fails keeps the previous nine files byte for byte.
class ReimportTest : public PeriodConverterTest {
protected:
    // Every ReimportTest starts from a completed 3000-bar import whose nine period files are kept
    // as the expected bytes.
    void SetUp() override {
        ASSERT_EQ(Import(Source(MakeBars(3000, 1.5)), History()).result.status,
                  ImportResult::Status::kOk);
        for (int per = 0; per < period::kCount; ++per) m_old.push_back(Period(per));
    }
    void ExpectOldFilesIntact() {
        for (int per = 0; per < period::kCount; ++per)
            EXPECT_EQ(Period(per), m_old[per]) << period::kNames[per];
        // The entry count also proves the failed import left no temporaries behind.
        EXPECT_EQ(EntriesOf(History() + "GBPUSD").size(), kPairFiles);
    }
    // The entries other than true-time files; those left must have been
    // built from the M1 file now there (where a test writes period files by
    // hand, the import's own set is stale).
    std::size_t EntriesBesideTrueTimeSets() {
        const std::string folder = History() + "GBPUSD";
        const std::string stamp = ClockSetStamp(PeriodFilePath(History(), "GBPUSD", period::M1));
        std::size_t count = 0;
        for (const std::string& name : EntriesOf(folder)) {
            // Names that ParseClockBarFileName rejects are counted; names it accepts must carry
            // the stamp of the current M1 file.
            const auto parsed = ParseClockBarFileName(name);
            if (!parsed) {
                ++count;
            } else {
                EXPECT_EQ(parsed->stamp, stamp) << "a stale true-time file: " << name;
            }
        }
        return count;
    }
    std::vector<std::string> m_old;
};

// Progress lines come every 1024 records, so the stop is requested on the third line, at record
// 3072; a fourth line at 4096 would mean the token was not seen.
TEST_F(ReimportTest, InterruptedImport) {
    std::string src = Source(MakeBars(20000, 1.7));
    std::stop_source stop;
    int lines = 0;
    auto result = BuildPeriodFiles(
        src, History(),
        [&](const std::string&) {
            // The stop request is made from inside the progress callback, so cancellation is
            // observed mid-import rather than before it starts.
            if (++lines == 3) stop.request_stop();
        },
        stop.get_token(), 0, CZone(), kReplace);
    EXPECT_EQ(result.status, ImportResult::Status::kCancelled);
    EXPECT_EQ(lines, 3);  // stopped at the next record
    ExpectOldFilesIntact();
}

TEST_F(ReimportTest, WriteFailureIsReportedAndChangesNothing) {
    // A file-size limit makes writes fail part way, as a full disk does.
    std::string src = Source(MakeBars(20000, 1.7));
    // The file-size limit is set in a forked child so it never constrains the test process itself.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With SIGXFSZ ignored, an over-limit write fails with an error instead of killing the
        // child. The 200000-byte limit lies well below the roughly 880 KB M1 file.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{200000, 200000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        auto r = BuildPeriodFiles(src, History(), nullptr, {}, 0, CZone(), kReplace);
        // The child exits with 0 only when the import returned a failure status together with a
        // message; the parent reads that exit code.
        bool failed = r.status == ImportResult::Status::kCopyFailed ||
                      r.status == ImportResult::Status::kFailed;
        ::_exit(failed && !r.message.empty() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure was not reported";
    ExpectOldFilesIntact();
}

// Replacing the H4 file with a non-empty folder makes the rename onto its name fail. H4 is then
// skipped in the byte check, because the test itself removed its file.
TEST_F(ReimportTest, FailedInstallPutsEarlierFilesBack) {
    // H4's name is taken by a folder: the renames before it must be undone.
    std::string h4 = PeriodFilePath(History(), "GBPUSD", period::H4);
    std::string saved = ReadFileBytes(h4);
    ::unlink(h4.c_str());
    // The folder is given a file inside it so it cannot be removed as an empty directory.
    files::CreateFolder(h4);
    WriteFileBytes(h4 + "/x", "x");
    auto result =
        BuildPeriodFiles(Source(MakeBars(3000, 1.9)), History(), nullptr, {}, 0, CZone(), kReplace);
    EXPECT_EQ(result.status, ImportResult::Status::kFailed);
    EXPECT_NE(result.message.find("GBPUSDH4.hst"), std::string::npos) << result.message;
    for (int per = 0; per < period::kCount; ++per) {
        if (per == period::H4) continue;
        EXPECT_EQ(Period(per), m_old[per]) << period::kNames[per];
    }
    // Seventeen entries: the folder now stands in for the H4 file, and nothing else is left over.
    EXPECT_EQ(EntriesOf(History() + "GBPUSD").size(), kPairFiles);
}

TEST_F(ReimportTest, StaleTemporariesOfADeadProcessAreRemoved) {
    // A pid far above pid_max belongs to no process.
    std::string stale = PeriodFilePath(History(), "GBPUSD", period::M5) + ".part-99999999-0";
    // A temporary named after a process that does not exist is removed by the next import of the
    // pair.
    WriteFileBytes(stale, "left over");
    ASSERT_EQ(Import(Source(MakeBars(100)), History()).result.status, ImportResult::Status::kOk);
    EXPECT_FALSE(files::Exists(stale));
    EXPECT_EQ(EntriesOf(History() + "GBPUSD").size(), kPairFiles);
}

TEST_F(PeriodConverterTest, ANamedPipeOrAFolderAsSourceIsRefusedAtOnce) {
    // Opening a FIFO with no writer blocks, so this test finishes only if the source's kind is
    // checked without a blocking open.
    ASSERT_EQ(::mkfifo((m_dir / "pipe.hst").c_str(), 0600), 0);  // no writer: an open would block
    files::CreateFolder(m_dir / "folder.hst");
    for (const char* name : {"pipe.hst", "folder.hst"}) {
        auto im = Import(m_dir / name, History());
        EXPECT_EQ(im.result.status, ImportResult::Status::kBadSource) << name;
        EXPECT_NE(im.result.message.find("不是普通文件"), std::string::npos) << im.result.message;
        EXPECT_FALSE(files::Exists(m_dir.Path() + "/history")) << name;
    }
}

// Symbols that differ only in letter case share one folder, and the folder's existing name wins.
TEST_F(PeriodConverterTest, LetterCaseDoesNotMakeASecondPair) {
    ASSERT_EQ(Import(Source(MakeBars(100, 1.3)), History()).result.status,
              ImportResult::Status::kOk);
    auto im = Import(Source(MakeBars(200, 1.4), 0, "gbpusd"), History());
    ASSERT_EQ(im.result.status, ImportResult::Status::kOk) << im.result.message;
    EXPECT_EQ(im.result.symbol, "GBPUSD");  // the existing folder's name
    EXPECT_EQ(EntriesOf(m_dir.Path() + "/history"), std::vector<std::string>{"GBPUSD"});
    EXPECT_EQ(GetBarCount(History(), "GBPUSD", period::M1), 200u);
    EXPECT_EQ(EntriesOf(History() + "GBPUSD").size(), kPairFiles);
    // A name with a dot is a name of its own.
    im = Import(Source(MakeBars(50), 0, "GBPUSD.m"), History());
    // A name with a dot suffix gets its own folder, kept beside GBPUSD.
    ASSERT_EQ(im.result.status, ImportResult::Status::kOk);
    EXPECT_EQ(EntriesOf(m_dir.Path() + "/history"),
              (std::vector<std::string>{"GBPUSD", "GBPUSD.m"}));
    EXPECT_EQ(GetBarCount(History(), "GBPUSD.m", period::M1), 50u);
}

// An import killed at any moment leaves, after recovery, one complete
// generation: the old nine files or the new nine.
TEST_F(ReimportTest, KilledAtAnyMomentLeavesOneGeneration) {
    // The expected new generation is built by a separate, uninterrupted import into another
    // folder.
    const std::string other = m_dir.Path() + "/other/";
    std::string src = Source(MakeBars(150000, 1.8));
    // The 150000 records make the import long enough for kills to land at different stages.
    ASSERT_EQ(BuildPeriodFiles(src, other, nullptr).status, ImportResult::Status::kOk);
    std::vector<std::string> fresh;
    for (int per = 0; per < period::kCount; ++per)
        fresh.push_back(ReadFileBytes(PeriodFilePath(other, "GBPUSD", per)));

    int sawOld = 0, sawNew = 0;
    // Each attempt kills the child after attempt*400 µs, from 0 up to 9200 µs, spreading the kills
    // over the import.
    for (int attempt = 0; attempt < 24; ++attempt) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            BuildPeriodFiles(src, History(), nullptr, {}, 0, CZone(), kReplace);
            ::_exit(0);
        }
        ::usleep(static_cast<useconds_t>(attempt * 400));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // Recovery runs before any check, as it must after every kill.
        RecoverSymbolFolder(History() + "GBPUSD");
        // Exactly nine entries other than true-time files remain, so no temporary, link or marker
        // survives recovery.
        ASSERT_EQ(EntriesBesideTrueTimeSets(), std::size_t{period::kCount})
            << "attempt " << attempt;
        // One letter per period: O old, N new, ? neither.
        std::string gens;
        for (int per = 0; per < period::kCount; ++per) {
            const std::string now = Period(per);
            gens += now == m_old[per] ? 'O' : now == fresh[per] ? 'N' : '?';
        }
        if (gens == "OOOOOOOOO") {
            ++sawOld;
        } else {
            // Any mix of old and new files, or a file matching neither, fails the test.
            ASSERT_EQ(gens, "NNNNNNNNN") << "after attempt " << attempt;
            ++sawNew;
            // Back to the old generation for the next attempt.
            for (int per = 0; per < period::kCount; ++per)
                WriteFileBytes(PeriodFilePath(History(), "GBPUSD", per), m_old[per]);
        }
    }
    EXPECT_GT(sawOld + sawNew, 0);
}

// The states a kill can leave, built by hand, and what recovery makes of them.
class InterruptedInstallTest : public ReimportTest {
protected:
    // The second generation uses 600 bars at level 1.6, so its bytes differ from the baseline's.
    void SetUp() override {
        ReimportTest::SetUp();
        std::string src = Source(MakeBars(600, 1.6));
        ASSERT_EQ(BuildPeriodFiles(src, m_dir.Path() + "/new/", nullptr).status,
                  ImportResult::Status::kOk);
        for (int per = 0; per < period::kCount; ++per)
            m_new.push_back(ReadFileBytes(PeriodFilePath(m_dir.Path() + "/new/", "GBPUSD", per)));
    }
    std::string Target(int per) const { return PeriodFilePath(History(), "GBPUSD", per); }
    // Periods below `renamed` already hold the new file; the others still
    // have their temporary. `links`: old files linked as backups.
    void Leave(const std::string& id, int renamed, bool marker, int links) {
        // Old files for periods below `links` get hard links named with `.old`. Periods below
        // `renamed` get new contents at their own name, while the rest get a temporary.
        for (int per = 0; per < period::kCount; ++per) {
            if (per < links) {
                ASSERT_EQ(::link(Target(per).c_str(), (Target(per) + id + ".old").c_str()), 0);
            }
        }
        // Unlinking before writing leaves the old file reachable only through its `.old` link, as
        // a finished rename would.
        for (int per = 0; per < period::kCount; ++per) {
            if (per < renamed) {
                ::unlink(Target(per).c_str());  // the backup link keeps the old file
                WriteFileBytes(Target(per), m_new[per]);
            } else {
                WriteFileBytes(Target(per) + id, m_new[per]);
            }
        }
        // The marker is an empty `<symbol><id>.commit` file in the pair's folder.
        if (marker) WriteFileBytes(History() + "GBPUSD/GBPUSD" + id + ".commit", "");
    }
    // A generation counts only if all nine files match it and exactly nine entries remain beside
    // the true-time files.
    void ExpectGeneration(const std::vector<std::string>& gen, const std::string& what) {
        for (int per = 0; per < period::kCount; ++per)
            EXPECT_TRUE(Period(per) == gen[per]) << what << " " << period::kNames[per];
        EXPECT_EQ(EntriesBesideTrueTimeSets(), std::size_t{period::kCount}) << what;
    }
    std::vector<std::string> m_new;
};

// In every case with the marker, recovery finishes the install with the new files; without it,
// recovery goes back to the old ones.
TEST_F(InterruptedInstallTest, RecoveryFinishesOrUndoes) {
    // A process id far above any pid_max is a process that is gone.
    const std::string dead = ".part-99999999-12345-0";
    struct Case {
        const char* what;
        int renamed;
        bool marker;
        int links;
        bool expectNew;
    } cases[] = {
        {"killed while writing the temporaries", 0, false, 0, false},
        {"killed after the marker", 0, true, 0, true},
        {"killed while linking the old files", 0, true, 4, true},
        {"killed after one rename", 1, true, 9, true},
        {"killed half way through the renames", 5, true, 9, true},
        {"killed after the last rename", 9, true, 9, true},
        {"killed while removing the links", 9, true, 3, true},
        {"killed while undoing a failed rename", 4, false, 9, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from the old generation at every target name.
        for (int per = 0; per < period::kCount; ++per) WriteFileBytes(Target(per), m_old[per]);
        Leave(dead, c.renamed, c.marker, c.links);
        // The last case shows old files are restored from the `.old` links when no marker exists,
        // even after four renames.
        RecoverSymbolFolder(History() + "GBPUSD");
        ExpectGeneration(c.expectNew ? m_new : m_old, c.what);
    }
}

TEST_F(InterruptedInstallTest, EarlierVersionsAndLiveImports) {
    // An earlier version's names (no start time, no marker): its links were
    // made only once the new files were complete.
    Leave(".part-99999999-3", 4, false, 9);
    // The earlier form, with no start value and no marker, but with links for all nine files, is
    // finished with the new files.
    RecoverSymbolFolder(History() + "GBPUSD");
    ExpectGeneration(m_new, "earlier version");

    // A running process's temporaries stay; a reused process id (another
    // start time) does not make a dead import look alive.
    for (int per = 0; per < period::kCount; ++per) WriteFileBytes(Target(per), m_old[per]);
    // NewImportId gives this process's own id, so its temporaries count as a live import.
    const std::string live = NewImportId();
    // This uses this process's pid with a different start value, so recovery must treat it as
    // dead.
    const std::string reused = ".part-" + std::to_string(::getpid()) + "-1-0";
    for (int per = 0; per < period::kCount; ++per) {
        WriteFileBytes(Target(per) + live, "being written");
        WriteFileBytes(Target(per) + reused, "left by a dead process");
    }
    RecoverSymbolFolder(History() + "GBPUSD");
    // Recovery keeps the nine live temporaries beside the nine period files.
    EXPECT_EQ(EntriesBesideTrueTimeSets(), period::kCount + 9u);  // the live temporaries
    EXPECT_TRUE(files::Exists(Target(period::H4) + live));
    EXPECT_FALSE(files::Exists(Target(period::H4) + reused));
    // Once the live temporaries are gone, only the old generation should remain.
    for (int per = 0; per < period::kCount; ++per) ::unlink((Target(per) + live).c_str());
    ExpectGeneration(m_old, "live import");

    struct Name {
        const char* name;
        bool temporary;
    } names[] = {{"GBPUSDH4.hst.part-12-34-5", true},
                 {"GBPUSDH4.hst.part-12-5.old", true},
                 {"GBPUSD.part-12-34-5.commit", true},
                 {"GBPUSDH4.hst", false},
                 {".part-1-2-3", false},
                 {"GBPUSDH4.hst.part-x-1", false},
                 {"GBPUSDH4.hst.part-1", false},
                 {"a.part-1-2-3-4", false}};
    // A temporary needs a non-empty base and either `.part-pid-start-seq`, `.part-pid-seq.old` or
    // `.part-pid-start-seq.commit`; one number, four numbers or a non-numeric pid is rejected.
    for (const auto& n : names) EXPECT_EQ(IsImportTemporary(n.name), n.temporary) << n.name;
}

}  // namespace
