#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "data/ClockBars.h"
#include "data/HistoryFile.h"
#include "data/NativeImport.h"
#include "data/Period.h"
#include "platform/Files.h"
#include "support/TestSupport.h"
#include "window/TarvelloWindow.h"

namespace {

// Windows in the honest replay on a folder of GBPUSD minutes near 1.1 (and
// a second import of the same times near 1.5).
class TrueTimeFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        files::CreateFolder(m_dir / "history");
        m_old = MakeBars(3000, 1.1);
        m_new = MakeBars(3000, 1.5);
        WriteHst(m_dir / "old.hst", "GBPUSD", m_old);
        WriteHst(m_dir / "new.hst", "GBPUSD", m_new);
        ASSERT_EQ(BuildPeriodFiles(m_dir / "old.hst", History(), nullptr).status,
                  ImportResult::Status::kOk);
        WriteFileBytes(m_dir / "tarvello.ini", "[Trainer]\nHonestReplay=1\nDayStart=00:00\n");
    }
    std::string History() const { return m_dir.Path() + "/history/"; }
    std::unique_ptr<CTarvelloWindow> Start() {
        auto wnd = std::make_unique<CTarvelloWindow>(m_port, m_dir.Path() + "/");
        wnd->OnInitDialog();
        wnd->LayoutControls(939, 766);
        return wnd;
    }
    // The chart shows the true-time bars of `minutes` up to the clock, and
    // the open orders are valued at the clock's minute.
    void ExpectChartOf(const CTarvelloWindow& wnd, const std::vector<BarRecord>& minutes) {
        const CTrainingRun& run = wnd.Run();
        const BarRecord* last = nullptr;
        const std::map<std::int64_t, BarRecord> expected = TrueTimeBarsOf(
            minutes, run.ClockTime(), run.Cursor().GetPeriod(), run.DayStart(), &last);
        ASSERT_NE(last, nullptr);
        const auto& bars = run.Chart().Bars();
        ASSERT_FALSE(bars.empty());
        for (const BarRecord& bar : bars) {
            const auto it = expected.find(bar.time);
            ASSERT_NE(it, expected.end()) << bar.time;
            EXPECT_EQ(bar.open, it->second.open) << bar.time;
            EXPECT_EQ(bar.close, it->second.close) << bar.time;
        }
        std::vector<OrderRecord> open;
        run.Account().Book().GetOpenOrders(open);
        for (const OrderRecord& o : open) EXPECT_EQ(o.fCurPrice, last->close);
    }

    TempDir m_dir;
    FakePort m_port;
    std::vector<BarRecord> m_old, m_new;
};

// A re-import from a window with another day start, killed after installing
// the new files and before removing the old import's set of 00:00: the next
// start shows, trades and values at the new prices only.
TEST_F(TrueTimeFilesTest, AStartAfterAKilledRe_importUsesTheNewMinutesOnly) {
    const std::string folder = History() + "GBPUSD";
    std::map<std::string, std::string> before;
    for (const auto& e : files::ListFolder(folder))
        if (IsClockBarFileName(e.name)) before[e.name] = ReadFileBytes(folder + "/" + e.name);
    ASSERT_EQ(before.size(), 8u);
    ASSERT_EQ(BuildPeriodFiles(m_dir / "new.hst", History(), nullptr, {}, 22 * 60, CZone(),
                               ImportChoices{.replace = true})
                  .status,
              ImportResult::Status::kOk);
    for (const auto& [name, bytes] : before)
        if (!files::Exists(folder + "/" + name)) WriteFileBytes(folder + "/" + name, bytes);

    auto wnd = Start();
    ASSERT_TRUE(wnd->Run().IsHonest());
    wnd->Replay().OnPeriod(period::H1);
    for (int i = 0; i < 3; ++i) wnd->Replay().OnNextBar();
    wnd->Desk().OnBuy();
    wnd->Replay().OnNextBar();
    EXPECT_TRUE(m_port.m_arrMessages.empty()) << m_port.m_arrMessages.front();
    ExpectChartOf(*wnd, m_new);
    std::vector<OrderRecord> open;
    wnd->Run().Account().Book().GetOpenOrders(open);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_GT(open[0].fOpenPrice, 1.4);  // bought at a new price
    EXPECT_LT(std::abs(open[0].fprofit), 100.0);
}

// A true-time file that cannot be read is named when a step finds it and
// when its period is chosen, not taken for the end of the history; choosing
// the pair again builds the set anew.
TEST_F(TrueTimeFilesTest, AnUnusableTrueTimeFileIsNamed) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> spoil;
        const char* fault;
        bool rebuilt;  // by choosing the pair again
    } cases[] = {
        {"missing", [](const std::string&) {}, "文件不存在", true},
        {"cut in its header", [](const std::string& p) { WriteFileBytes(p, "HST"); },
         "文件只有3字节，文件头需要148字节", true},
        {"a folder",
         [](const std::string& p) {
             files::CreateFolder(p);
             WriteFileBytes(p + "/x", "x");
         },
         "它是一个文件夹", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto wnd = Start();
        wnd->Replay().OnPeriod(period::M15);
        for (int i = 0; i < 3; ++i) wnd->Replay().OnNextBar();
        const std::string m15 = PeriodFilePath(History(), "GBPUSD", period::Clock(period::M15, 0));
        std::filesystem::remove(m15);
        c.spoil(m15);
        const std::string named = "无法使用GBPUSD的M15诚实回放文件 " + m15 + "：" + c.fault +
                                  "。重新选择这个货币会重建它。";
        m_port.m_arrMessages.clear();
        wnd->Replay().OnNextBar();
        EXPECT_EQ(m_port.m_arrMessages, std::vector<std::string>{named});
        m_port.m_arrMessages.clear();
        wnd->Replay().OnPeriod(period::M15);
        EXPECT_EQ(m_port.m_arrMessages, std::vector<std::string>{named});

        m_port.m_arrMessages.clear();
        wnd->Replay().OnSelchangeCurrency(0);
        if (c.rebuilt) {
            EXPECT_TRUE(m_port.m_arrMessages.empty()) << m_port.m_arrMessages.front();
            wnd->Replay().OnNextBar();
            EXPECT_TRUE(m_port.m_arrMessages.empty()) << m_port.m_arrMessages.front();
            ExpectChartOf(*wnd, m_old);
        } else {
            ASSERT_FALSE(m_port.m_arrMessages.empty());
            EXPECT_NE(m_port.m_arrMessages.front().find(m15), std::string::npos)
                << m_port.m_arrMessages.front();
            std::filesystem::remove_all(m15);
        }
        m_port.m_arrMessages.clear();
    }
}

// A second window on the same folder changes the day start: the first one
// goes on in its own from 00:00, and both show the bars of their day start.
TEST_F(TrueTimeFilesTest, AnotherWindowsDayStartLeavesThisWindowsFiles) {
    auto first = Start();
    first->Replay().OnPeriod(period::D1);
    first->Replay().OnNextBar();
    first->Replay().OnPeriod(period::M30);
    auto second = Start();
    second->Replay().SetDayStart(22 * 60, false);
    second->Replay().OnPeriod(period::D1);
    second->Replay().OnNextBar();
    ExpectChartOf(*second, m_old);
    for (int i = 0; i < 10; ++i) first->Replay().OnNextBar();
    first->Replay().OnPeriod(period::D1);
    EXPECT_TRUE(m_port.m_arrMessages.empty()) << m_port.m_arrMessages.front();
    EXPECT_EQ(first->Run().DayStart(), 0);
    ExpectChartOf(*first, m_old);
    EXPECT_EQ(first->Run().Chart().Bars().front().time % 86400, 0);
    EXPECT_EQ(second->Run().Chart().Bars().back().time % 86400, 22 * 3600);
}

}  // namespace
