#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "data/BarTime.h"
#include "data/ClockBars.h"
#include "data/ClockSet.h"
#include "data/HistoryFile.h"
#include "data/ImportGeneration.h"
#include "data/NativeImport.h"
#include "data/Period.h"
#include "platform/Files.h"
#include "run/TrainingRun.h"
#include "support/TestSupport.h"
#include "window/HistoryScan.h"

namespace {

using Status = ImportResult::Status;

std::vector<std::string> EntriesOf(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : files::ListFolder(folder)) names.push_back(e.name);
    return names;
}

// The true-time files of a pair's folder, by name.
std::map<std::string, std::string> ClockFiles(const std::string& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : files::ListFolder(folder))
        if (IsClockBarFileName(e.name)) out[e.name] = ReadFileBytes(folder + "/" + e.name);
    return out;
}

// The eight files of a day start's set as a reader finds them, summed up
// as their sizes and a hash of their bytes; "" when the pair has no such set.
std::string SetBytes(const std::string& history, int dayStart) {
    if (!HasClockBars(history, "GBPUSD", dayStart)) return "";
    std::string sizes, bytes;
    for (int k = period::M5; k < period::kCount; ++k) {
        const std::string file =
            ReadFileBytes(PeriodFilePath(history, "GBPUSD", period::Clock(k, dayStart)));
        sizes += std::to_string(file.size()) + " ";
        bytes += file;
    }
    return sizes + std::to_string(std::hash<std::string>{}(bytes));
}

// Two imports of GBPUSD with the same times and the same number of minutes
// (so M1 files of one size) but other prices: an old one near 1.1 and a new
// one near 1.5. Their true-time sets for 00:00 and 22:00 are built in
// folders of their own for reference.
class ClockSetTest : public ::testing::Test {
protected:
    void Prepare(std::size_t minutes) {
        files::CreateFolder(m_dir / "history");
        m_minutes["old"] = MakeBars(minutes, 1.1);
        m_minutes["new"] = MakeBars(minutes, 1.5);
        for (const char* gen : {"old", "new"}) {
            const std::string source = m_dir / (std::string(gen) + ".hst");
            WriteHst(source, "GBPUSD", m_minutes[gen]);
            for (int ds : {0, 22 * 60}) {
                const std::string ref =
                    m_dir / ("ref-" + std::string(gen) + "-" + std::to_string(ds)) + "/";
                ASSERT_EQ(BuildPeriodFiles(source, ref, nullptr, {}, ds).status, Status::kOk);
                m_sets[gen][ds] = SetBytes(ref, ds);
                ASSERT_FALSE(m_sets[gen][ds].empty());
                m_m1[gen] = ReadFileBytes(PeriodFilePath(ref, "GBPUSD", period::M1));
            }
        }
    }
    // The old import in the history folder, with its sets of both day starts.
    void ImportOld() {
        ASSERT_EQ(BuildPeriodFiles(m_dir / "old.hst", History(), nullptr).status, Status::kOk);
        ASSERT_EQ(BuildClockBars(History(), "GBPUSD", 22 * 60, nullptr).status, Status::kOk);
        ASSERT_EQ(SetBytes(History(), 0), m_sets["old"][0]);
        ASSERT_EQ(SetBytes(History(), 22 * 60), m_sets["old"][22 * 60]);
    }
    // The new import, made by a window whose day start is 22:00, in place of
    // the old history.
    ImportResult ImportNew() {
        return BuildPeriodFiles(m_dir / "new.hst", History(), nullptr, {}, 22 * 60, CZone(),
                                ImportChoices{.replace = true});
    }
    std::string History() const { return m_dir.Path() + "/history/"; }
    std::string Folder() const { return History() + "GBPUSD"; }

    TempDir m_dir;
    std::map<std::string, std::vector<BarRecord>> m_minutes;
    std::map<std::string, std::map<int, std::string>> m_sets;
    std::map<std::string, std::string> m_m1;
};

// After a re-import no set built from the old import is read, whatever a
// kill left behind, and the next start removes it; the day start the new
// import did not build is built again from the new minutes.
TEST_F(ClockSetTest, ARe_importLeavesOnlyTheSetsOfItsGeneration) {
    Prepare(3000);
    struct Case {
        const char* what;
        // What is in the folder after the re-import, given the true-time
        // files before it.
        void (*leave)(const std::string& folder, const std::map<std::string, std::string>& before);
    } cases[] = {
        {"the re-import finished", [](const std::string&, const auto&) {}},
        {"killed before the other day start's set was removed",
         [](const std::string& folder, const auto& before) {
             for (const auto& [name, bytes] : before)
                 if (!files::Exists(folder + "/" + name))
                     WriteFileBytes(folder + "/" + name, bytes);
         }},
        {"the set of an earlier version, named without its import",
         [](const std::string& folder, const auto& before) {
             for (const auto& [name, bytes] : before) {
                 const auto parsed = ParseClockBarFileName(name);
                 if (!parsed || parsed->dayStart != 0) continue;
                 const std::string period = name.substr(0, name.rfind(".clock"));
                 WriteFileBytes(folder + "/" + period + ".clock0000.hst", bytes);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_dir / "history");
        ImportOld();
        const std::map<std::string, std::string> before = ClockFiles(Folder());
        ASSERT_EQ(before.size(), 16u);
        ASSERT_EQ(ImportNew().status, Status::kOk);
        c.leave(Folder(), before);

        // Read as a window opens them, before any recovery: the new bars or none.
        EXPECT_EQ(SetBytes(History(), 22 * 60), m_sets["new"][22 * 60]);
        EXPECT_FALSE(HasClockBars(History(), "GBPUSD", 0));
        for (int k = period::M5; k < period::kCount; ++k) {
            BarRecord bar;
            EXPECT_FALSE(ReadBar(bar, 0, History(), "GBPUSD", period::Clock(k, 0)))
                << period::kNames[k];
        }
        // The next start's recovery leaves the nine files and the new set.
        EXPECT_EQ(ListPairs(History()), std::vector<std::string>{"GBPUSD"});
        EXPECT_EQ(EntriesOf(Folder()).size(), 17u);
        EXPECT_EQ(SetBytes(History(), 22 * 60), m_sets["new"][22 * 60]);
        ASSERT_EQ(BuildClockBars(History(), "GBPUSD", 0, nullptr).status, Status::kOk);
        EXPECT_EQ(SetBytes(History(), 0), m_sets["new"][0]);
    }
}

// A re-import killed at any moment: after recovery the pair holds the old
// or the new minutes, and every set it holds was built from those.
TEST_F(ClockSetTest, ARe_importKilledAtAnyMomentLeavesSetsOfOneGeneration) {
    Prepare(60000);
    int sawOld = 0, sawNew = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        std::filesystem::remove_all(m_dir / "history");
        ImportOld();
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ImportNew();
            ::_exit(0);
        }
        ::usleep(static_cast<useconds_t>(attempt * 500));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        RecoverSymbolFolder(Folder());
        const std::string m1 = ReadFileBytes(PeriodFilePath(History(), "GBPUSD", period::M1));
        ASSERT_TRUE(m1 == m_m1["old"] || m1 == m_m1["new"]) << "M1 of neither import";
        const char* gen = m1 == m_m1["old"] ? "old" : "new";
        (m1 == m_m1["old"] ? sawOld : sawNew)++;
        std::size_t sets = 0;
        for (int ds : {0, 22 * 60}) {
            const std::string bytes = SetBytes(History(), ds);
            if (bytes.empty()) continue;
            ++sets;
            EXPECT_EQ(bytes, m_sets[gen][ds]) << gen << " day start " << ds;
        }
        EXPECT_TRUE(HasClockBars(History(), "GBPUSD", 22 * 60));
        EXPECT_EQ(EntriesOf(Folder()).size(), 9 + 8 * sets);
    }
    EXPECT_GT(sawOld + sawNew, 0);
}

// Every bar on the chart is the aggregation of the minutes of its interval
// up to the clock.
void ExpectChartOfMinutes(const CTrainingRun& run, const std::vector<BarRecord>& minutes) {
    const std::map<std::int64_t, BarRecord> expected =
        TrueTimeBarsOf(minutes, run.ClockTime(), run.Cursor().GetPeriod(), run.DayStart());
    const auto& bars = run.Chart().Bars();
    ASSERT_FALSE(bars.empty());
    for (const BarRecord& bar : bars) {
        const auto it = expected.find(bar.time);
        ASSERT_NE(it, expected.end()) << bar.time;
        EXPECT_EQ(bar.close, it->second.close) << bar.time;
        EXPECT_EQ(bar.high, it->second.high) << bar.time;
        EXPECT_EQ(bar.low, it->second.low) << bar.time;
    }
}

// While another process builds the sets of other day starts, a run in true
// time from 00:00 goes on reading its own: every step steps (or ends at the
// last minute) and shows the bars of the minutes; afterwards every set built
// is there, all of the one import.
TEST_F(ClockSetTest, BuildingOtherDayStartsLeavesTheSetARunReads) {
    Prepare(3000);
    ImportOld();
    CTrainingRun run;
    run.SetHistoryFolder(History());
    run.SetDayStart(0);
    run.SetPair("GBPUSD", true);
    run.SetHonest(true);
    run.ChangePeriod(period::M5);
    run.Retrain();
    const std::int64_t last = m_minutes["old"].back().time;
    const std::vector<int> others = {17 * 60, 9 * 60 + 5, 22 * 60 + 30, 22 * 60};
    std::atomic<bool> done{false};
    std::thread other([&] {
        for (int ds : others)
            EXPECT_EQ(BuildClockBars(History(), "GBPUSD", ds, nullptr).status, Status::kOk);
        done = true;
    });
    int steps = 0;
    for (bool finished = false; !finished;) {
        finished = done;  // one more step after the other side is through
        const CTrainingRun::StepOutcome out = run.Step();
        if (out.status == CTrainingRun::StepStatus::kAtEnd) {
            ASSERT_EQ(run.ClockTime(), last) << "ended early after " << steps << " steps";
            run.Retrain();
            continue;
        }
        ASSERT_EQ(out.status, CTrainingRun::StepStatus::kStepped);
        ++steps;
        ExpectChartOfMinutes(run, m_minutes["old"]);
        if (::testing::Test::HasFailure()) break;
    }
    other.join();
    for (int ds : others) EXPECT_TRUE(HasClockBars(History(), "GBPUSD", ds)) << ds;
    EXPECT_EQ(SetBytes(History(), 0), m_sets["old"][0]);
    EXPECT_EQ(EntriesOf(Folder()).size(), 9 + 8 * (others.size() + 1));
    // A re-import leaves the new set alone: the others were built from the old minutes.
    ASSERT_EQ(ImportNew().status, Status::kOk);
    EXPECT_EQ(EntriesOf(Folder()).size(), 17u);
}

TEST(ClockSetNames, TrueTimeFileNames) {
    struct Case {
        const char* name;
        bool clock;
        int dayStart;
        const char* stamp;
        const char* zone = "";
    } cases[] = {
        {"GBPUSDM5.clock2200.0123456789abcdef.hst", true, 22 * 60, "0123456789abcdef"},
        {"GBPUSDD1.clock1700@America~New_York.0123456789abcdef.hst", true, 17 * 60,
         "0123456789abcdef", "America/New_York"},
        {"GBPUSDW1.clock0000@NY+7.0123456789abcdef.hst", true, 0, "0123456789abcdef", "NY+7"},
        {"GBPUSDW1.clock0000@.0123456789abcdef.hst", false, 0, ""},
        {"GBPUSD.mMN.clock0905.ffffffffffffffff.hst", true, 9 * 60 + 5, "ffffffffffffffff"},
        {"GBPUSDH4.clock0000.hst", true, 0, ""},  // an earlier version's
        {"GBPUSDM5.clock2200.0123456789abcdef.hst.part-1-2-3", false, 0, ""},
        {"GBPUSDM5.clock2200.0123456789ABCDEF.hst", false, 0, ""},
        {"GBPUSDM5.clock2200.0123456789abcde.hst", false, 0, ""},
        {"GBPUSDM5.clock22x0.hst", false, 0, ""},
        {"GBPUSDM5.clock2400.hst", false, 0, ""},
        {"GBPUSDM5.hst", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsClockBarFileName(c.name), c.clock);
        const auto parsed = ParseClockBarFileName(c.name);
        ASSERT_EQ(parsed.has_value(), c.clock);
        if (!parsed) continue;
        EXPECT_EQ(parsed->dayStart, c.dayStart);
        EXPECT_EQ(parsed->stamp, c.stamp);
        EXPECT_EQ(parsed->zone, c.zone);
    }
}

}  // namespace
