#include <gtest/gtest.h>

#include "data/NativeImport.h"
#include "desk/RunHistory.h"
#include "platform/Files.h"
#include "support/TestSupport.h"
#include "trainer/WalkBars.h"
#include "window/TarvelloWindow.h"

namespace {

class RunHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteHst(m_dir / "EURUSD.hst", "EURUSD", WalkBars(240 * 40, 5));
        files::CreateFolder(m_dir / "history");
        ASSERT_EQ(BuildPeriodFiles(m_dir / "EURUSD.hst", m_dir.Path() + "/history/", nullptr).status,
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
    m_wnd->LoadLastRun();
    EXPECT_EQ(m_port.m_arrMessages.back(), "没有上次训练的记录!");
    std::vector<int> cursors;
    for (int i = 0; i < 12; ++i) {
        m_wnd->OnNextBar();
        if (i % 3 == 0) m_wnd->OnBuy();
        cursors.push_back(m_wnd->m_run.Cursor().GetIndex());
        if (i % 2) {
            m_wnd->OnOK();
        } else {
            m_wnd->OnCancel();
        }
    }
    const std::vector<run_history::Entry> runs = run_history::List(Folder());
    ASSERT_EQ(runs.size(), 10u);
    EXPECT_FALSE(files::Exists(Folder() + "last-run.10.tvrun"));
    EXPECT_EQ(runs[0].strPath, m_wnd->LastRunPath());
    for (int k = 0; k < 10; ++k) {
        EXPECT_TRUE(runs[k].bReadable);
        EXPECT_EQ(runs[k].strSymbol, "EURUSD");
        EXPECT_EQ(runs[k].nTime, 1104537600 + 240 * 60 * cursors[11 - k]) << k;
    }

    // Closing again without a change keeps the list as it is.
    m_wnd->OnCancel();
    EXPECT_EQ(run_history::List(Folder())[1].nTime, runs[1].nTime);

    // A retrain saves the run it wipes, with its trades.
    m_wnd->OnNextBar();
    m_wnd->OnBuy();
    m_wnd->m_run.Account().SelectRow(0);
    m_wnd->OnCloseOrder();
    m_wnd->OnRetrain();
    const std::vector<run_history::Entry> after = run_history::List(Folder());
    EXPECT_EQ(after[0].nTrades, 1);
    EXPECT_EQ(after[0].nTime, 1104537600 + 240 * 60 * 12);
    EXPECT_EQ(after[1].nTime, runs[0].nTime);
    EXPECT_EQ(m_wnd->m_run.Cursor().GetIndex(), -1);

    // The list shows pair, time, trades, profit and when; the chosen run comes back.
    m_port.m_onChooseRow = [](const std::vector<std::vector<std::string>>&) { return 3; };
    ASSERT_TRUE(m_wnd->LoadLastRun());
    ASSERT_EQ(m_port.m_arrChooserRows.size(), 10u);
    const std::vector<std::string>& row = m_port.m_arrChooserRows[0];
    ASSERT_EQ(row.size(), run_history::Columns().size());
    EXPECT_EQ(row[0], "EURUSD");
    EXPECT_EQ(row[2], "1");
    EXPECT_EQ(m_wnd->m_run.Cursor().GetIndex(), cursors[9]);
    // Cancelled: nothing changes.
    m_port.m_onChooseRow = [](const std::vector<std::vector<std::string>>&) {
        return std::optional<int>();
    };
    EXPECT_FALSE(m_wnd->LoadLastRun());
    EXPECT_EQ(m_wnd->m_run.Cursor().GetIndex(), cursors[9]);
}

// Enter in the lot box checks the lot and ends nothing, saves nothing.
TEST_F(RunHistoryTest, EnterInTheLotBoxOnlyConfirmsTheLot) {
    m_wnd->OnNextBar();
    m_wnd->m_comboLots.SetEditText("0.3");
    m_wnd->OnLotsEntered();
    EXPECT_EQ(m_port.m_nEndResult, -1);
    EXPECT_EQ(m_wnd->m_comboLots.GetCurSel(), 2);
    EXPECT_FALSE(files::Exists(m_wnd->LastRunPath()));
    m_wnd->m_comboLots.SetEditText("7.25");
    m_wnd->OnLotsEntered();
    EXPECT_EQ(m_port.m_arrMessages.size(), 1u);
    EXPECT_EQ(m_port.m_nEndResult, -1);
}

}  // namespace
