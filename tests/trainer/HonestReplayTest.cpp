#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>

#include "data/ClockBars.h"
#include "data/HistoryFile.h"
#include "data/NativeImport.h"
#include "data/Period.h"
#include "indicators/IndicateDefaults.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "support/TestSupport.h"
#include "trainer/BarRange.h"
#include "trainer/ReplayClock.h"
#include "trainer/WalkBars.h"
#include "window/TarvelloWindow.h"

namespace {

// Everything the trainee can see or trade on, as one text.
std::string Shown(CTarvelloWindow& wnd) {
    std::ostringstream out;
    out << "cursor " << wnd.Run().Cursor().GetIndex() << " " << wnd.Run().Cursor().GetPeriod()
        << " clock " << wnd.Replay().GetReplayClock() << "\n";
    for (const BarRecord& b : wnd.Run().Chart().Bars())
        out << b.time << " "
            << FormatString("%.10f %.10f %.10f %.10f", b.open, b.low, b.high, b.close) << "\n";
    for (int k = 0; k < wnd.Run().Chart().GetIndicateCount(); ++k)
        for (const auto& line : wnd.Run().Chart().GetIndicate(k).m_arrLine)
            for (const BarPoint& p : line) out << k << ":" << p.nIndex << "=" << p.fValue << " ";
    out << "\n";
    std::vector<OrderRecord> open;
    wnd.Run().Account().Book().GetOpenOrders(open);
    for (const OrderRecord& o : open) out << "order " << o.fCurPrice << " " << o.fprofit << "\n";
    for (int id = CTarvelloWindow::IDC_TOTAL_MONEY; id <= CTarvelloWindow::IDC_LOSS_ORDERS; ++id)
        out << wnd.Desk().GetStatText(id) << " ";
    out << "\n" << wnd.Replay().GetReadoutText() << "\n";
    for (const auto& row : wnd.Run().Account().List().Rows()) out << row << "\n";
    return out.str();
}

class HonestReplayTest : public ::testing::Test {
protected:
    static constexpr std::size_t kRecords = 43200 * 2 + 7000;  // two months and a part

    std::string History() const { return m_dir.Path() + "/history/"; }
    void Import(const std::vector<BarRecord>& bars) {
        const std::string src = m_dir / "GBPUSD.hst";
        WriteHst(src, "GBPUSD", bars);
        files::CreateFolder(m_dir / "history");
        ASSERT_EQ(BuildPeriodFiles(src, History(), nullptr, {}, 0, CZone(),
                                   ImportChoices{.replace = true})
                      .status,
                  ImportResult::Status::kOk);
    }
    std::unique_ptr<CTarvelloWindow> Start() {
        auto wnd = std::make_unique<CTarvelloWindow>(m_port, m_dir.Path() + "/");
        wnd->OnInitDialog();
        wnd->LayoutControls(939, 766);
        return wnd;
    }
    void AddIndicators(CTarvelloWindow& wnd) {
        for (int type = 0; type < 7; ++type) {
            IndicateDefaults d = DefaultsOf(type);
            ASSERT_TRUE(wnd.Charts().AddIndicator(BuildIndicate(
                type, d.parTexts, d.option, d.applyTo, d.colors, d.styles, d.widths)));
        }
    }
    // The chart holds only what the clock allows: every bar is the true-time
    // bar of the minutes of its interval up to the clock, the newest is the
    // one that holds the clock, and open orders are valued at its minute.
    void ExpectHonestChart(CTarvelloWindow& wnd, const std::string& where,
                           const std::string& symbol = "GBPUSD") {
        SCOPED_TRACE(where);
        const CTrainingRun& run = wnd.Run();
        const int per = run.Cursor().GetPeriod();
        const int clock = wnd.Replay().GetReplayClock();
        const auto& bars = run.Chart().Bars();
        if (clock < 0) {
            EXPECT_TRUE(bars.empty());
            return;
        }
        const std::vector<BarRecord> minutes =
            ReadBarRange(History(), symbol, period::M1, 0, clock + 1);
        ASSERT_EQ(static_cast<int>(minutes.size()), clock + 1);
        EXPECT_LE(minutes.back().time, run.ClockTime());
        std::map<std::int64_t, BarRecord> expected;
        for (const BarRecord& m : minutes) {
            const std::int64_t start = ClockBarStart(m.time, per, run.DayStart());
            auto [it, fresh] = expected.try_emplace(start, m);
            BarRecord& b = it->second;
            if (fresh) {
                b.time = static_cast<std::int32_t>(start);
                // The one-minute bars are the records themselves.
                if (per != period::M1) b.volume = 0.0;
            } else {
                b.low = std::min(b.low, m.low);
                b.high = std::max(b.high, m.high);
                b.close = m.close;
            }
        }
        ASSERT_FALSE(bars.empty());
        EXPECT_EQ(bars.back().time, ClockBarStart(minutes.back().time, per, run.DayStart()));
        for (const BarRecord& bar : bars) {
            auto it = expected.find(bar.time);
            ASSERT_NE(it, expected.end()) << "a bar after the clock: " << bar.time;
            EXPECT_EQ(bar, it->second) << bar.time;
        }
        std::vector<OrderRecord> open;
        run.Account().Book().GetOpenOrders(open);
        for (const OrderRecord& o : open)
            if (o.Symbol() == symbol) {
                EXPECT_EQ(o.fCurPrice, minutes.back().close);
            }
    }

    TempDir m_dir;
    FakePort m_port;
};

// One command of a random script: steps, period switches, trades, zoom, back.
void RunCommand(CTarvelloWindow& wnd, std::mt19937& rng) {
    const int pick = static_cast<int>(rng() % 12);
    if (pick < 4) {
        for (int i = static_cast<int>(rng() % 5); i >= 0; --i) wnd.Replay().OnNextBar();
    } else if (pick < 8) {
        wnd.Replay().OnPeriod(static_cast<int>(rng() % period::kCount));
    } else if (pick == 8) {
        wnd.Desk().OnBuy();
    } else if (pick == 9) {
        wnd.Desk().SelectOrderRow(0);
        wnd.Desk().OnCloseOrder();
    } else if (pick == 10) {
        if (rng() % 2) {
            wnd.Replay().OnZoomIn();
        } else {
            wnd.Replay().OnZoomOut();
        }
    } else {
        wnd.Replay().OnStepBack();
    }
}

TEST_F(HonestReplayTest, RandomScriptsNeverShowALaterMinute) {
    const std::vector<BarRecord> a = WalkBars(kRecords, 7);
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The script on the true history: its states and clocks.
        Import(a);
        std::vector<std::string> states;
        std::vector<int> clocks;
        {
            auto wnd = Start();
            wnd->Replay().SetHonestReplay(true, false);
            AddIndicators(*wnd);
            std::mt19937 rng(seed);
            for (int c = 0; c < 40; ++c) {
                RunCommand(*wnd, rng);
                ExpectHonestChart(*wnd, "command " + std::to_string(c));
                states.push_back(Shown(*wnd));
                clocks.push_back(wnd->Replay().GetReplayClock());
            }
        }
        // The same script on histories that differ only after a clock seen:
        // every state up to that clock is the same.
        for (int pick : {5, 20, 39}) {
            const int horizon = clocks[pick];
            std::vector<BarRecord> b = a;
            for (std::size_t i = static_cast<std::size_t>(horizon + 1); i < b.size(); ++i) {
                b[i].open += 0.05;
                b[i].low -= 0.07;
                b[i].high += 0.09;
                b[i].close += 0.03;
            }
            Import(b);
            auto wnd = Start();
            wnd->Replay().SetHonestReplay(true, false);
            AddIndicators(*wnd);
            std::mt19937 rng(seed);
            for (int c = 0; c < 40; ++c) {
                RunCommand(*wnd, rng);
                if (clocks[c] <= horizon) {
                    ASSERT_EQ(Shown(*wnd), states[c]) << "command " << c << ", horizon " << horizon;
                }
            }
        }
    }
}

TEST_F(HonestReplayTest, PeriodRoundTripsKeepTheClockAndEveryPrice) {
    Import(WalkBars(kRecords, 11));
    auto wnd = Start();
    wnd->Replay().SetHonestReplay(true, false);
    AddIndicators(*wnd);
    for (int i = 0; i < 65; ++i) wnd->Replay().OnNextBar();  // H4 bar 64
    wnd->Desk().OnBuy();
    const int clock = wnd->Replay().GetReplayClock();
    EXPECT_EQ(clock, 65 * 240 - 1);
    const int trips[][2] = {{period::H4, period::MN},
                            {period::H4, period::M15},
                            {period::MN, period::M1},
                            {period::W1, period::D1},
                            {period::M5, period::H4}};
    for (const auto& trip : trips) {
        wnd->Replay().OnPeriod(trip[0]);
        const std::string before = Shown(*wnd);
        wnd->Replay().OnPeriod(trip[1]);
        EXPECT_EQ(wnd->Replay().GetReplayClock(), clock);
        ExpectHonestChart(*wnd, "after the switch");
        wnd->Replay().OnPeriod(trip[0]);
        EXPECT_EQ(Shown(*wnd), before)
            << period::kNames[trip[0]] << " -> " << period::kNames[trip[1]];
    }
    // The monthly bar is the month so far, not the whole month.
    wnd->Replay().OnPeriod(period::MN);
    ASSERT_EQ(wnd->Run().Chart().Bars().size(), 1u);
    BarRecord month;
    ASSERT_TRUE(ReadBar(month, 0, History(), "GBPUSD", period::MN));
    EXPECT_NE(wnd->Run().Chart().Bars().back(), month);
    // Back at H4 the replay goes on from bar 65, not days earlier.
    wnd->Replay().OnPeriod(period::H4);
    wnd->Replay().OnNextBar();
    EXPECT_EQ(wnd->Run().Cursor().GetIndex(), 65);
}

TEST_F(HonestReplayTest, StepOnAFormingBarCompletesItAndTheEndStaysTheEnd) {
    Import(WalkBars(kRecords, 3));
    auto wnd = Start();
    wnd->Replay().SetHonestReplay(true, false);
    for (int i = 0; i < 10; ++i) wnd->Replay().OnNextBar();  // H4 bar 9, clock 2399
    wnd->Replay().OnPeriod(period::D1);
    EXPECT_EQ(wnd->Run().Cursor().GetIndex(), 1);
    wnd->Replay().OnNextBar();  // completes D1 bar 1
    EXPECT_EQ(wnd->Replay().GetReplayClock(), 2 * 1440 - 1);
    EXPECT_EQ(wnd->Run().Cursor().GetIndex(), 1);
    BarRecord day;
    ASSERT_TRUE(ReadBar(day, 1, History(), "GBPUSD", period::D1));
    EXPECT_EQ(wnd->Run().Chart().Bars().back(), day);
    wnd->Replay().OnNextBar();
    EXPECT_EQ(wnd->Run().Cursor().GetIndex(), 2);

    // Past the last complete month the forming month cannot complete.
    wnd->Replay().OnPeriod(period::M1);
    m_port.m_arrMessages.clear();
    const int last = static_cast<int>(kRecords) - 1;
    wnd->Replay().GotoTime(1104537600 + static_cast<std::int64_t>(last) * 60);
    EXPECT_EQ(wnd->Replay().GetReplayClock(), last);
    wnd->Replay().OnPeriod(period::MN);
    EXPECT_EQ(wnd->Run().Cursor().GetIndex(), 2);  // the third month, still filling
    ExpectHonestChart(*wnd, "forming month past the file");
    wnd->Replay().OnNextBar();
    EXPECT_EQ(m_port.m_arrMessages.back(), "已经到结尾!");
    EXPECT_EQ(wnd->Replay().GetReplayClock(), last);
}

TEST_F(HonestReplayTest, SwitchedOffThePeriodRuleRescalesTheCursor) {
    Import(WalkBars(kRecords, 5));
    ChooseClassicReplay(m_dir.Path());
    auto wnd = Start();
    for (int i = 0; i < 66; ++i) wnd->Replay().OnNextBar();  // H4 bar 65
    wnd->Replay().OnPeriod(period::W1);
    EXPECT_EQ(wnd->Run().Cursor().GetIndex(), 1);  // (65 + 1) x 240 / 10080
    wnd->Replay().OnPeriod(period::H4);
    EXPECT_EQ(wnd->Run().Cursor().GetIndex(), 42);  // 1 x 10080 / 240
    // On: the clock starts where trading stands, the end of the bar last
    // stepped, not at the earlier bar shown; off again: its bar.
    wnd->Replay().SetHonestReplay(true, false);
    EXPECT_EQ(wnd->Replay().GetReplayClock(), 66 * 240 - 1);
    wnd->Replay().OnPeriod(period::W1);
    wnd->Replay().SetHonestReplay(false, false);
    EXPECT_EQ(wnd->Run().Cursor().GetIndex(), 1);
    BarRecord week;
    ASSERT_TRUE(ReadBar(week, 1, History(), "GBPUSD", period::W1));
    EXPECT_EQ(wnd->Run().Chart().Bars().back(), week);  // the whole week again
}

// A pair imported for another day start gets the true-time files of the
// remembered one when the window opens with the honest replay on; those of
// the import's day start stay beside them.
TEST_F(HonestReplayTest, TheRememberedDayStartIsBuiltOnOpening) {
    Import(WalkBars(5000, 1));
    WriteFileBytes(m_dir / "tarvello.ini", "[Trainer]\nHonestReplay=1\nDayStart=22:00\n");
    auto wnd = Start();
    EXPECT_EQ(wnd->Run().DayStart(), 22 * 60);
    EXPECT_TRUE(HasClockBars(History(), "GBPUSD", 22 * 60));
    EXPECT_TRUE(HasClockBars(History(), "GBPUSD", 0));
    wnd->Replay().OnPeriod(period::D1);
    wnd->Replay().OnNextBar();
    ExpectHonestChart(*wnd, "D1 from 22:00");
    EXPECT_EQ(wnd->Run().Chart().Bars().back().time % 86400, 22 * 3600);
    EXPECT_TRUE(m_port.m_arrMessages.empty());
}

TEST_F(HonestReplayTest, TrueTimeUnlessTheSettingsChoseTheClassicReplay) {
    Import(WalkBars(1000, 1));
    // A settings file of an earlier version that never chose: true time.
    WriteFileBytes(m_dir / "tarvello.ini", "[Trainer]\nPlaySpeed=3\n");
    {
        auto wnd = Start();
        EXPECT_TRUE(wnd->Run().IsHonest());
        wnd->Replay().OnHonestReplay();
        EXPECT_FALSE(wnd->Run().IsHonest());
    }
    EXPECT_NE(ReadFileBytes(m_dir / "tarvello.ini").find("HonestReplay=0"), std::string::npos);
    {
        auto wnd = Start();
        EXPECT_FALSE(wnd->Run().IsHonest());
        wnd->Replay().OnHonestReplay();
    }
    auto wnd = Start();
    EXPECT_TRUE(wnd->Run().IsHonest());
    // Scripts switch without touching the file.
    wnd->Replay().SetHonestReplay(false, false);
    EXPECT_NE(ReadFileBytes(m_dir / "tarvello.ini").find("HonestReplay=1"), std::string::npos);
}

}  // namespace
