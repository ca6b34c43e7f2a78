#include <gtest/gtest.h>

#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>

#include "cli/Session.h"
#include "data/BarTime.h"
#include "data/ClockBars.h"
#include "data/NativeImport.h"
#include "data/Period.h"
#include "desk/RunCheck.h"
#include "desk/SavedRun.h"
#include "indicators/IndicateDefaults.h"
#include "platform/Files.h"
#include "run/TrainingRun.h"
#include "support/TestSupport.h"
#include "trainer/BarRange.h"

namespace {

std::int64_t At(const char* date, const char* clock) {
    std::int64_t t = 0;
    EXPECT_TRUE(ParseBarTime(date, clock, &t));
    return t;
}

// Minutes as a real export has them: none from Friday 22:00 to Sunday 22:00,
// none on a holiday, and single minutes missing here and there.
std::vector<BarRecord> GappedMinutes(std::int64_t from, int days, std::int64_t holiday,
                                     unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<BarRecord> bars;
    double price = 1.2;
    for (std::int64_t t = from; t < from + days * 86400LL; t += 60) {
        const int weekday = static_cast<int>((t / 86400 + 4) % 7);  // 0 Sunday
        const int minute = static_cast<int>(t % 86400 / 60);
        if ((weekday == 5 && minute >= 22 * 60) || weekday == 6 ||
            (weekday == 0 && minute < 22 * 60))
            continue;
        if (t >= holiday && t < holiday + 86400) continue;
        if (rng() % 300 == 0) continue;
        BarRecord b;
        b.time = static_cast<std::int32_t>(t);
        b.open = price;
        price += (static_cast<int>(rng() % 21) - 10) * 0.00001;
        b.close = price;
        b.high = std::max(b.open, b.close) + (rng() % 5) * 0.00001;
        b.low = std::min(b.open, b.close) - (rng() % 5) * 0.00001;
        b.volume = 1 + rng() % 50;
        bars.push_back(b);
    }
    return bars;
}

// Two pairs whose histories overlap in part: EURUSD from 1 June 2020 for
// seven weeks, GBPUSD from 15 June for eight weeks, with their own gaps.
class TrueTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        files::CreateFolder(m_dir / "history");
        Import("EURUSD",
               GappedMinutes(At("2020-06-01", "00:00"), 49, At("2020-06-10", "00:00"), 1));
        Import("GBPUSD",
               GappedMinutes(At("2020-06-15", "00:00"), 56, At("2020-06-24", "00:00"), 2));
        m_run.SetHistoryFolder(History());
    }
    void Import(const std::string& symbol, const std::vector<BarRecord>& bars) {
        WriteHst(m_dir / (symbol + ".hst"), symbol, bars);
        ASSERT_EQ(BuildPeriodFiles(m_dir / (symbol + ".hst"), History(), nullptr).status,
                  ImportResult::Status::kOk);
        m_minutes[symbol] = bars;
    }
    std::string History() const { return m_dir.Path() + "/history/"; }

    // Every bar on the chart is the aggregation of the pair's minutes inside
    // its interval up to the clock, the newest holds the pair's last minute
    // at or before the clock, and no bar reaches past the clock.
    void ExpectTrueTimeChart(const std::string& where) {
        ExpectTrueTimeChartOf(m_run, where, m_run.ActiveChart());
    }
    void ExpectTrueTimeChartOf(const CTrainingRun& run, const std::string& where, int k) {
        SCOPED_TRACE(where);
        const CChartView& view = run.View(k);
        const std::map<std::int64_t, BarRecord> expected = TrueTimeBarsOf(
            m_minutes[view.Symbol()], run.ClockTime(), view.Cursor().GetPeriod(), run.DayStart());
        const std::int64_t newest = expected.empty() ? -1 : expected.rbegin()->first;
        const auto& bars = view.Chart().Bars();
        if (newest < 0) {
            EXPECT_TRUE(bars.empty());
            return;
        }
        ASSERT_FALSE(bars.empty());
        EXPECT_EQ(bars.back().time, newest);
        for (const BarRecord& bar : bars) {
            const auto it = expected.find(bar.time);
            ASSERT_NE(it, expected.end()) << "no minutes for the bar at " << bar.time;
            EXPECT_EQ(bar.open, it->second.open) << bar.time;
            EXPECT_EQ(bar.high, it->second.high) << bar.time;
            EXPECT_EQ(bar.low, it->second.low) << bar.time;
            EXPECT_EQ(bar.close, it->second.close) << bar.time;
        }
    }

    TempDir m_dir;
    std::map<std::string, std::vector<BarRecord>> m_minutes;
    CTrainingRun m_run;
};

TEST_F(TrueTimeTest, RandomScriptsOverTwoGappedPairs) {
    for (int dayStart : {0, 22 * 60}) {
        ASSERT_EQ(BuildClockBars(History(), "EURUSD", dayStart, nullptr).status,
                  ImportResult::Status::kOk);
        ASSERT_EQ(BuildClockBars(History(), "GBPUSD", dayStart, nullptr).status,
                  ImportResult::Status::kOk);
        for (unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE("day start " + std::to_string(dayStart) + ", seed " +
                         std::to_string(seed));
            m_run.SetDayStart(dayStart);
            m_run.SetPair("EURUSD", true);
            m_run.SetHonest(true);
            m_run.Retrain();
            std::mt19937 rng(seed);
            for (int c = 0; c < 120; ++c) {
                const int pick = static_cast<int>(rng() % 10);
                if (pick < 4) {
                    for (int i = static_cast<int>(rng() % 6); i >= 0; --i) m_run.Step();
                } else if (pick < 6) {
                    m_run.ChangePeriod(static_cast<int>(rng() % period::kCount));
                } else if (pick < 8) {
                    const std::int64_t before = m_run.ClockTime();
                    const std::string other = m_run.Symbol() == "EURUSD" ? "GBPUSD" : "EURUSD";
                    const CTrainingRun::PairStatus status = m_run.ChangePair(other, true);
                    EXPECT_EQ(m_run.ClockTime(), before) << "a pair change moved the clock";
                    const auto& minutes = m_minutes[other];
                    const CTrainingRun::PairStatus expected =
                        before < minutes.front().time  ? CTrainingRun::PairStatus::kStartsLater
                        : before > minutes.back().time ? CTrainingRun::PairStatus::kEnded
                                                       : CTrainingRun::PairStatus::kShown;
                    if (before >= 0) {
                        EXPECT_EQ(status, expected) << before;
                    }
                } else if (pick == 8) {
                    m_run.Open(rng() % 2 ? 1 : -1, 0.1);
                } else {
                    m_run.StepBack();
                }
                ExpectTrueTimeChart("command " + std::to_string(c));
                if (::testing::Test::HasFailure()) return;
            }
        }
    }
}

// A run started at a date shows the bars before it as history and replays
// from there; a random start leaves 300 bars before it and a month after.
TEST_F(TrueTimeTest, StartsAtADateOrARandomDay) {
    m_run.SetPair("EURUSD", true);
    m_run.SetHonest(true);
    m_run.ChangePeriod(period::H1);
    const std::int64_t from = At("2020-06-03", "12:00");
    ASSERT_TRUE(m_run.StartAt(from));
    EXPECT_LT(m_run.ClockTime(), from);
    EXPECT_GE(m_run.ClockTime(), from - 300);  // its last minute, at most a few missing
    EXPECT_EQ(m_run.Chart().Bars().back().time, from - 3600);
    EXPECT_FALSE(m_run.StepBack());  // nothing before the start to go back to
    ExpectTrueTimeChart("started");
    m_run.Step();
    EXPECT_EQ(m_run.Chart().Bars().back().time, from);
    EXPECT_FALSE(m_run.StartAt(At("2020-05-01", "00:00")));
    EXPECT_EQ(m_run.Chart().Bars().back().time, from);  // refused: the run goes on

    // Without the honest replay the cursor is put on the last bar before it.
    m_run.SetHonest(false);
    ASSERT_TRUE(m_run.StartAt(from));
    EXPECT_LT(m_run.Chart().Bars().back().time, from);
    EXPECT_GT(m_run.Chart().Bars().back().time + 3600 * 2, from);

    m_run.SetHonest(true);
    m_run.ChangePeriod(period::M15);
    const auto& minutes = m_minutes["EURUSD"];
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        const std::int64_t start = m_run.RandomStart(seed);
        ASSERT_GE(start, 0) << seed;
        EXPECT_EQ(start, m_run.RandomStart(seed));
        EXPECT_GE(minutes.back().time - start, 30 * 86400);
        std::set<std::int64_t> before;
        for (const BarRecord& m : minutes)
            if (m.time < start) before.insert(ClockBarStart(m.time, period::M15, 0));
        EXPECT_GE(before.size(), 300u) << seed;
    }
    m_run.ChangePeriod(period::D1);  // 300 days before: none
    EXPECT_EQ(m_run.RandomStart(1), -1);
}

// The charts' bars and the account, as one text (indicators are computed
// again for a restored position, so they are left out).
std::string Shown(const CTrainingRun& run) {
    std::ostringstream out;
    out << run.ClockTime() << "\n";
    for (int k = 0; k < run.ChartCount(); ++k) {
        const CChartView& view = run.View(k);
        out << view.Symbol() << " " << view.Cursor().GetIndex() << "\n";
        for (const BarRecord& b : view.Chart().Bars())
            out << b.time << " " << b.open << " " << b.low << " " << b.high << " " << b.close
                << "\n";
    }
    std::vector<OrderRecord> open;
    run.Account().Book().GetOpenOrders(open);
    for (const OrderRecord& o : open)
        out << o.Symbol() << " " << o.fCurPrice << " " << o.fprofit << "\n";
    const AccountStats& s = run.Account().Stats();
    out << s.fTotalMoney << " " << s.fFloatProfit << " " << s.nWinOrders << " " << s.nLossOrders;
    return out.str();
}

// A daily chart beside an M5 or an H1 chart: its forming bar, replaced at
// every step, gives the same bars and indicator points whether the clock
// gets to a time in many small steps or in a few larger ones.
TEST_F(TrueTimeTest, AChartFollowsTheClockTheSameInSmallOrLargeSteps) {
    auto start = [&](CTrainingRun& run, int period) {
        run.SetHistoryFolder(History());
        run.SetPair("EURUSD", true);
        run.StartReplay(true);
        run.ChangePeriod(period);
        ASSERT_TRUE(run.StartAt(At("2020-06-08", "00:00")));
        run.SetLayout(2);
        run.SetActiveChart(1);
        run.ChangePeriod(period::D1);
        for (int type : {kIndicateMA, kIndicateMACD, kIndicateKDJ, kIndicateRSI}) {
            IndicateDefaults d = DefaultsOf(type);
            if (type == kIndicateMA) d.option = {1};  // an EMA: each point carries the one before
            run.AddIndicator(
                BuildIndicate(type, d.parTexts, d.option, d.applyTo, d.colors, d.styles, d.widths));
        }
        run.SetActiveChart(0);
    };
    CTrainingRun small, large;
    start(small, period::M5);
    start(large, period::H1);
    auto daily = [](const CTrainingRun& run) {
        std::ostringstream out;
        const CKbar& chart = run.View(1).Chart();
        for (const BarRecord& b : chart.Bars())
            out << b.time << " " << b.high << " " << b.close << "\n";
        for (const CIndicate& ind : chart.m_arrIndicate)
            for (const auto& line : ind.m_arrLine)
                for (const BarPoint& p : line) out << p.nIndex << "=" << p.fValue << " ";
        return out.str();
    };
    int compared = 0;
    for (int h = 0; h < 60; ++h) {
        ASSERT_EQ(large.Step().status, CTrainingRun::StepStatus::kStepped);
        while (small.ClockTime() < large.ClockTime())
            ASSERT_EQ(small.Step().status, CTrainingRun::StepStatus::kStepped);
        ASSERT_EQ(small.ClockTime(), large.ClockTime());
        EXPECT_EQ(daily(small), daily(large)) << "after hour " << h;
        ++compared;
    }
    EXPECT_EQ(compared, 60);
}

// Two and four charts of both pairs on one clock, driven by random scripts:
// after every command each chart shows its pair's true-time bars up to the
// clock, no more, its indicators as a rebuild computes them, and every open
// order is valued at its own pair's minute at the clock; step back then
// restores every chart and the account, step by step.
TEST_F(TrueTimeTest, SeveralChartsOnOneClock) {
    const IndicateDefaults ma = DefaultsOf(kIndicateMA), macd = DefaultsOf(kIndicateMACD),
                           kdj = DefaultsOf(kIndicateKDJ);
    auto build = [](int type, const IndicateDefaults& d) {
        return BuildIndicate(type, d.parTexts, d.option, d.applyTo, d.colors, d.styles, d.widths);
    };
    for (int layout : {2, 4}) {
        for (unsigned seed : {1u, 2u}) {
            SCOPED_TRACE("layout " + std::to_string(layout) + ", seed " + std::to_string(seed));
            CTrainingRun run;
            run.SetHistoryFolder(History());
            run.SetPair("EURUSD", true);
            run.StartReplay(false);
            run.ChangePeriod(period::M15);
            run.SetLayout(layout);
            ASSERT_EQ(run.ChartCount(), layout);
            ASSERT_TRUE(run.IsHonest());
            for (int k = 0; k < layout; ++k) {
                run.SetActiveChart(k);
                if (k % 2 == 1) run.ChangePair("GBPUSD", true);
                run.ChangePeriod(
                    std::vector<int>{period::M5, period::H1, period::M30, period::D1}[k]);
                run.AddIndicator(build(kIndicateMA, ma));
                run.AddIndicator(build(kIndicateMACD, macd));
                run.AddIndicator(build(kIndicateKDJ, kdj));
            }
            std::mt19937 rng(seed);
            std::vector<std::string> states;
            auto check = [&](const std::string& where) {
                for (int k = 0; k < run.ChartCount(); ++k)
                    ExpectTrueTimeChartOf(run, where + ", chart " + std::to_string(k), k);
                std::vector<OrderRecord> open;
                run.Account().Book().GetOpenOrders(open);
                for (const OrderRecord& o : open) {
                    const BarRecord* last = nullptr;
                    for (const BarRecord& m : m_minutes[o.Symbol()])
                        if (m.time <= run.ClockTime()) last = &m;
                    ASSERT_NE(last, nullptr) << where << " " << o.Symbol() << " opened "
                                             << o.nOpenTime << " clock " << run.ClockTime();
                    EXPECT_EQ(o.fCurPrice, last->close) << where << " " << o.Symbol();
                }
            };
            for (int c = 0; c < 60; ++c) {
                const int pick = static_cast<int>(rng() % 11);
                if (pick < 5) {
                    for (int i = static_cast<int>(rng() % 4); i >= 0; --i) {
                        states.push_back(Shown(run));
                        if (run.Step().status != CTrainingRun::StepStatus::kStepped)
                            states.pop_back();
                    }
                } else if (pick < 7) {
                    run.SetActiveChart(static_cast<int>(rng() % layout));
                } else if (pick == 7) {
                    // An order with a stop and a target near the price.
                    if (run.Chart().HasLastBar()) {
                        const double price = run.Chart().GetLastBar().close;
                        run.SetNextStops(price - 0.0005, price + 0.0005);
                        run.Open(1, 0.1);
                    }
                } else if (pick == 8) {
                    run.Close(0);
                } else if (pick == 10) {
                    // A jump of a few hours to a day and more.
                    states.push_back(Shown(run));
                    const auto jumped =
                        run.Jump(run.ClockTime() + 3600 * static_cast<int>(1 + rng() % 30)).status;
                    if (jumped != CTrainingRun::JumpStatus::kJumped &&
                        jumped != CTrainingRun::JumpStatus::kJumpedToEnd)
                        states.pop_back();
                } else if (!states.empty()) {
                    const std::string before = states.back();
                    states.pop_back();
                    ASSERT_TRUE(run.StepBack());
                    EXPECT_EQ(Shown(run), before) << "command " << c;
                }
                check("command " + std::to_string(c));
                if (::testing::Test::HasFailure()) return;
            }
            // Back to the start, each step restoring what was shown before it.
            while (!states.empty()) {
                const std::string before = states.back();
                states.pop_back();
                ASSERT_TRUE(run.StepBack());
                // The periods looked at stay; trades after the step are undone.
                EXPECT_EQ(Shown(run), before);
            }
        }
    }
}

// Four charts with their pairs, periods, indicators and objects survive
// their file; a file of one chart is written as before and loads as one
// chart into a run showing four.
TEST_F(TrueTimeTest, SavedRunsOfFourChartsAndOfOne) {
    CTrainingRun run;
    run.SetHistoryFolder(History());
    run.SetPair("EURUSD", true);
    run.StartReplay(false);
    const CRunState one = run.TakeState(RunScope::kWhole);
    const std::string oneFile = EncodeRun(one);
    EXPECT_EQ(WithoutReview(oneFile).substr(0, 14), "TARVELLO-RUN 3");

    ASSERT_TRUE(run.StartAt(At("2020-06-16", "09:00")));
    run.SetLayout(4);
    const IndicateDefaults rsi = DefaultsOf(kIndicateRSI);
    for (int k = 0; k < 4; ++k) {
        run.SetActiveChart(k);
        if (k == 2) run.ChangePair("GBPUSD", true);
        run.ChangePeriod(std::vector<int>{period::M5, period::H1, period::M5, period::D1}[k]);
        run.SetZoomLevel(k);
        run.SetChartType(16 + k % 3);
        if (k != 1)
            run.AddIndicator(BuildIndicate(kIndicateRSI, rsi.parTexts, rsi.option, rsi.applyTo,
                                           rsi.colors, rsi.styles, rsi.widths));
    }
    CLine line;
    line.SetLine(kLineHorizontal, {BarPoint{3, 1.25}}, period::D1, 0);
    run.View(3).Chart().m_arrDrawing.push_back(line);
    ASSERT_EQ(run.Step().status, CTrainingRun::StepStatus::kStepped);
    ASSERT_EQ(run.Open(-1, 0.3).status, CTrainingRun::TradeStatus::kDone);  // a GBPUSD sell
    run.SetActiveChart(2);

    const std::string file = EncodeRun(run.TakeState(RunScope::kWhole));
    EXPECT_EQ(WithoutReview(file).substr(0, 14), "TARVELLO-RUN 4");
    CRunState decoded;
    int version = 0;
    ASSERT_EQ(DecodeRun(file, &decoded, &version), RunFileError::kNone);
    EXPECT_FALSE(CheckRun(decoded, MeasureRunBounds(History(), {"EURUSD", "GBPUSD"}), version));
    CTrainingRun other;
    other.SetHistoryFolder(History());
    other.SetPair("EURUSD", true);
    other.ApplyState(decoded, RunScope::kWhole);
    ASSERT_EQ(other.ChartCount(), 4);
    EXPECT_EQ(other.ActiveChart(), 2);
    EXPECT_EQ(other.View(3).Chart().m_arrDrawing.size(), 1u);
    EXPECT_EQ(other.View(0).Chart().GetIndicateCount(), 1);
    EXPECT_EQ(other.View(1).Chart().GetIndicateCount(), 0);
    EXPECT_EQ(Shown(other), Shown(run));
    EXPECT_EQ(EncodeRun(other.TakeState(RunScope::kWhole)), file);
    for (int k = 0; k < 4; ++k) ExpectTrueTimeChartOf(other, "loaded", k);

    // The one-chart file: one chart again, saved as it was read.
    ASSERT_EQ(DecodeRun(oneFile, &decoded, &version), RunFileError::kNone);
    other.ApplyState(decoded, RunScope::kWhole);
    EXPECT_EQ(other.ChartCount(), 1);
    EXPECT_FALSE(other.IsHonest());
    EXPECT_EQ(EncodeRun(other.TakeState(RunScope::kWhole)), oneFile);
}

TEST_F(TrueTimeTest, SessionCommands) {
    const std::string out = RunScript(History(),
                                      "symbol EURUSD\n"
                                      "honest on\n"
                                      "period H4\n"
                                      "start 2020-06-03 12:00\n"
                                      "print clock\n"
                                      "symbol GBPUSD\n"
                                      "print clock\n"
                                      "print bars\n"
                                      "next\n"
                                      "print clock\n"
                                      "symbol EURUSD\n"
                                      "daystart 22:00\n"
                                      "period D1\n"
                                      "print readout\n"
                                      "daystart 17:00 America/New_York\n"
                                      "print readout\n"
                                      "display Europe/London\n"
                                      "print readout\n"
                                      "print clock\n"
                                      "display UTC\n"
                                      "daystart 22:00\n"
                                      "display Mars/Olympus\n"
                                      "blind on\n"
                                      "buy\n"
                                      "next\n"
                                      "close\n"
                                      "print readout\n"
                                      "print journal\n"
                                      "blind off\n"
                                      "print journal\n"
                                      "start 2020-05-01 00:00\n"
                                      "start random 5\n"
                                      "daystart 24:00\n"
                                      "blind maybe\n"
                                      "start 2020-06-31 00:00\n"
                                      "start random x\n");
    const std::string n = "[0-9]+", p = "1\\.[0-9]{5}";
    const std::regex expected(
        "clock " + n +
        " 2020-06-03 11:5[0-9]\n"
        // GBPUSD begins later: nothing to show, the clock's time kept.
        "clock -1 2020-06-03 11:5[0-9]\n"
        "clock 0 2020-06-15 00:0[0-9]\n"
        // Back to EURUSD at that time; its daily bars from 22:00.
        "D1 2020-06-14 22:00 UTC  开 " +
        p +
        ".*  至 2020-06-15 00:0[0-9]\n"
        // The New-York close: 17:00 in New York's summer is 21:00 UTC,
        // 22:00 in London; the clock still prints in UTC.
        "D1 2020-06-14 21:00 UTC  开 " +
        p +
        ".*\n"
        "D1 2020-06-14 22:00 BST  开 " +
        p +
        ".*  至 2020-06-15 01:0[0-9]\n"
        "clock " +
        n +
        " 2020-06-15 00:0[0-9]\n"
        "error: display takes a zone \\(UTC, \\+02:00, NY\\+7, Europe/London, \\.\\.\\.\\)\n"
        // Blind: the dates masked, the times of day kept.
        "D1 \\*{4}-\\*{2}-\\*{2} 22:00 UTC  开 " +
        p +
        ".*\n"
        "1 \\*{4}-\\*{2}-\\*{2}T00:0[0-9]:00Z \\*{4}-\\*{2}-\\*{2}T21:5[0-9]:00Z BUY .*\n"
        // Traded at the clock's minutes.
        "1 2020-06-15T00:0[0-9]:00Z 2020-06-15T21:5[0-9]:00Z BUY 0.1 EURUSD " +
        p + " " + p +
        " -?[0-9]+ -?[0-9]+\\.[0-9]{2} [0-9]+ Close 0\\.00 0\\.00\n"
        "message: EURUSD 在 2020-05-01 00:00 之前没有历史数据\n"
        "message: 历史数据太短[^\n]*\n"
        "error: daystart takes HH:MM \\[ZONE\\]\n"
        "error: blind takes on or off\n"
        "error: start takes YYYY-MM-DD HH:MM or random SEED\n"
        "error: start random takes a seed of 0 or more\n");
    EXPECT_TRUE(std::regex_match(out, expected)) << out;
}

}  // namespace
