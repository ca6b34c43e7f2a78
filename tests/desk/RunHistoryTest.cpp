#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <set>

#include "data/BarTime.h"
#include "data/NativeImport.h"
#include "desk/RunHistory.h"
#include "desk/TextFile.h"
#include "platform/Files.h"
#include "support/TestSupport.h"
#include "support/WindowTestAccess.h"
#include "trainer/WalkBars.h"
#include "window/TarvelloWindow.h"

namespace {

class RunHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteHst(m_dir / "EURUSD.hst", "EURUSD", WalkBars(240 * 40, 5));
        files::CreateFolder(m_dir / "history");
        ASSERT_EQ(
            BuildPeriodFiles(m_dir / "EURUSD.hst", m_dir.Path() + "/history/", nullptr).status,
            ImportResult::Status::kOk);
        m_wnd = std::make_unique<CTarvelloWindow>(m_port, m_dir.Path() + "/");
        m_wnd->OnInitDialog();
        m_wnd->LayoutControls(1024, 766);
    }
    std::string Folder() const { return m_dir.Path() + "/"; }

    TempDir m_dir;
    FakePort m_port;
    std::unique_ptr<CTarvelloWindow> m_wnd;
};

// Every ending and every retrain saves the run, the ten newest are kept
// newest first, and the list offers each with what it holds.
TEST_F(RunHistoryTest, NoEndingLosesARun) {
    m_wnd->Files().LoadLastRun();
    EXPECT_EQ(m_port.m_arrMessages.back(), "没有上次训练的记录!");
    std::vector<int> cursors;
    for (int i = 0; i < 12; ++i) {
        m_wnd->Replay().OnNextBar();
        if (i % 3 == 0) m_wnd->Desk().OnBuy();
        cursors.push_back(m_wnd->Run().Cursor().GetIndex());
        if (i % 2) {
            m_wnd->OnOK();
        } else {
            m_wnd->OnCancel();
        }
    }
    const std::vector<run_history::Entry> runs = run_history::List(Folder());
    ASSERT_EQ(runs.size(), 10u);
    EXPECT_FALSE(files::Exists(Folder() + "last-run.10.tvrun"));
    EXPECT_EQ(runs[0].strPath, m_wnd->Files().LastRunPath());
    for (int k = 0; k < 10; ++k) {
        EXPECT_TRUE(runs[k].bReadable);
        EXPECT_EQ(runs[k].strSymbol, "EURUSD");
        EXPECT_EQ(runs[k].nTime, 1104537600 + 240 * 60 * cursors[11 - k]) << k;
    }

    // Closing again without a change keeps the list as it is.
    m_wnd->OnCancel();
    EXPECT_EQ(run_history::List(Folder())[1].nTime, runs[1].nTime);

    // A retrain saves the run it wipes, with its trades.
    m_wnd->Replay().OnNextBar();
    m_wnd->Desk().OnBuy();
    WindowTestAccess::Run(*m_wnd).Account().SelectRow(0);
    m_wnd->Desk().OnCloseOrder();
    m_wnd->Desk().OnRetrain();
    const std::vector<run_history::Entry> after = run_history::List(Folder());
    EXPECT_EQ(after[0].nTrades, 1);
    EXPECT_EQ(after[0].nTime, 1104537600 + 240 * 60 * 12);
    EXPECT_EQ(after[1].nTime, runs[0].nTime);
    EXPECT_EQ(m_wnd->Run().Cursor().GetIndex(), -1);

    // The list shows pair, time, trades, profit and when; the chosen run comes back.
    m_port.m_onChooseRow = [](const std::vector<std::vector<std::string>>&) { return 3; };
    ASSERT_TRUE(m_wnd->Files().LoadLastRun());
    ASSERT_EQ(m_port.m_arrChooserRows.size(), 10u);
    const std::vector<std::string>& row = m_port.m_arrChooserRows[0];
    ASSERT_EQ(row.size(), run_history::Columns().size());
    EXPECT_EQ(row[0], "EURUSD");
    EXPECT_EQ(row[2], "1");
    EXPECT_EQ(m_wnd->Run().Cursor().GetIndex(), cursors[9]);
    // Cancelled: nothing changes.
    m_port.m_onChooseRow = [](const std::vector<std::vector<std::string>>&) {
        return std::optional<int>();
    };
    EXPECT_FALSE(m_wnd->Files().LoadLastRun());
    EXPECT_EQ(m_wnd->Run().Cursor().GetIndex(), cursors[9]);
}

// Enter in the lot box checks the lot and ends nothing, saves nothing.
TEST_F(RunHistoryTest, EnterInTheLotBoxOnlyConfirmsTheLot) {
    m_wnd->Replay().OnNextBar();
    m_wnd->LotsBox().SetEditText("0.3");
    m_wnd->Desk().OnLotsEntered();
    EXPECT_EQ(m_port.m_nEndResult, -1);
    EXPECT_EQ(m_wnd->LotsBox().GetCurSel(), 2);
    EXPECT_FALSE(files::Exists(m_wnd->Files().LastRunPath()));
    m_wnd->LotsBox().SetEditText("7.25");
    m_wnd->Desk().OnLotsEntered();
    EXPECT_EQ(m_port.m_arrMessages.size(), 1u);
    EXPECT_EQ(m_port.m_nEndResult, -1);
}

}  // namespace

namespace {

// The runs in the slots, newest first, as their texts; "" for an empty slot
// before the last full one.
std::vector<std::string> Slots(const std::string& folder) {
    std::vector<std::string> kept;
    int last = -1;
    for (int k = 0; k < run_history::kKept; ++k)
        if (files::Exists(run_history::PathOf(folder, k))) last = k;
    for (int k = 0; k <= last; ++k) {
        std::string error;
        kept.push_back(text_file::ReadAll(run_history::PathOf(folder, k), &error).value_or(""));
    }
    return kept;
}

void PushOrDie(const std::string& folder, const std::string& bytes,
               const std::function<void()>& afterStep = {}) {
    std::string error;
    if (!run_history::Push(folder, bytes, &error, afterStep)) _exit(3);
}

}  // namespace

// Many instances closing at once: they take turns, each run lands in a slot
// of its own and no slot is left empty.
TEST(RunRotation, ConcurrentPushesKeepEveryRun) {
    for (const auto& [processes, pushes] : {std::pair{10, 1}, std::pair{24, 2}}) {
        TempDir dir;
        const std::string folder = dir.Path() + "/";
        std::vector<pid_t> children;
        for (int p = 0; p < processes; ++p) {
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                for (int i = 0; i < pushes; ++i)
                    PushOrDie(folder, "run " + std::to_string(p) + " " + std::to_string(i) + "\n");
                _exit(0);
            }
            children.push_back(pid);
        }
        for (const pid_t pid : children) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const std::vector<std::string> kept = Slots(folder);
        ASSERT_EQ(kept.size(), 10u) << processes;
        std::set<std::string> distinct(kept.begin(), kept.end());
        EXPECT_EQ(distinct.size(), 10u) << processes;
        EXPECT_EQ(distinct.count(""), 0u);
        // Ten runs saved: every one of them is kept.
        if (processes * pushes == 10) {
            for (int p = 0; p < processes; ++p)
                EXPECT_EQ(distinct.count("run " + std::to_string(p) + " 0\n"), 1u) << p;
        }
    }
}

// A kill after any step of a rotation loses no kept run and leaves no empty
// slot; the next push mends what the killed one left, with every run it had
// and the new one first.
TEST(RunRotation, KillAtEveryStepLosesNoKeptRun) {
    for (const int before : {3, 10}) {
        for (int stopAt = 1;; ++stopAt) {
            TempDir dir;
            const std::string folder = dir.Path() + "/";
            std::vector<std::string> older;  // newest first
            for (int i = 0; i < before; ++i) {
                const std::string run = "old " + std::to_string(i) + "\n";
                std::string error;
                ASSERT_TRUE(run_history::Push(folder, run, &error));
                older.insert(older.begin(), run);
            }
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                int steps = 0;
                PushOrDie(folder, "killed\n", [&] {
                    if (++steps == stopAt) _exit(9);
                });
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFEXITED(status));
            const bool finished = WEXITSTATUS(status) == 0;

            std::vector<std::string> kept = Slots(folder);
            for (const std::string& run : kept) EXPECT_NE(run, "") << stopAt;
            // Every run that a whole push keeps is still in a slot (the
            // oldest of ten drops as the rotation begins).
            const std::size_t keep = std::min<std::size_t>(older.size(), 9);
            for (std::size_t i = 0; i < keep; ++i)
                EXPECT_NE(std::find(kept.begin(), kept.end(), older[i]), kept.end())
                    << "step " << stopAt << " lost " << older[i];

            std::string error;
            ASSERT_TRUE(run_history::Push(folder, "next\n", &error));
            kept = Slots(folder);
            ASSERT_FALSE(kept.empty());
            EXPECT_EQ(kept[0], "next\n");
            std::vector<std::string> rest(kept.begin() + 1, kept.end());
            if (!rest.empty() && rest[0] == "killed\n") rest.erase(rest.begin());
            const std::size_t expect = std::min<std::size_t>(older.size(), rest.size());
            ASSERT_GE(rest.size(), std::min<std::size_t>(older.size(), 8)) << stopAt;
            for (std::size_t i = 0; i < expect; ++i) EXPECT_EQ(rest[i], older[i]) << stopAt;
            EXPECT_FALSE(files::Exists(run_history::IncomingPath(folder)));
            if (finished) break;
        }
    }
}

namespace {

// The list shows where a run stands in the display zone; with a blind run
// open, or for a run saved blind, without its date.
TEST(RunHistoryList, ShowsTheReplaysTimeAndHidesItsDateWhenBlind) {
    run_history::Entry e;
    e.bReadable = true;
    e.strSymbol = "EURUSD";
    e.nTime = 1104570000;  // 2005-01-01 09:00 UTC
    EXPECT_EQ(run_history::Cells(e)[1], "2005-01-01 09:00");
    EXPECT_EQ(run_history::Cells(e, true)[1], "****-**-** 09:00");
    run_history::Entry savedBlind = e;
    savedBlind.bBlind = true;
    EXPECT_EQ(run_history::Cells(savedBlind)[1], "****-**-** 09:00");
    SetDisplayZone(*CZone::Parse("+02:00"));
    EXPECT_EQ(run_history::Cells(e)[1], "2005-01-01 11:00");
    EXPECT_NE(run_history::Columns()[1].find("+02:00"), std::string::npos);
    SetDisplayZone(CZone::Utc());
}

}  // namespace
