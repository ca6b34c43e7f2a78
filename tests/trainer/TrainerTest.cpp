/*
 * Tests the trainer window's replay through a fake port. It checks that steps and step backs
 * restore exact snapshots, autoplay timing, jumps by date or by distance in blind runs, and minute
 * time parsing. It also checks the readout and crosshair painting, wheel and drag scrolling, and
 * the script session commands. TrainerPort adds scripted answers for the date and distance dialogs
 * to FakePort and records every play timer interval. TrainerTest imports a synthetic GBPUSD minute
 * history into a temporary folder before it starts a window, and each window opens in classic
 * replay. Account() flattens everything a step back must give back into one string, so a single
 * comparison catches any difference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>

#include "cli/Session.h"
#include "data/BarTime.h"
#include "data/HistoryFile.h"
#include "data/NativeImport.h"
#include "data/Period.h"
#include "platform/Files.h"
#include "platform/RecordingCanvas.h"
#include "support/TestSupport.h"
#include "support/WindowTestAccess.h"
#include "trade/Account.h"
#include "trainer/AutoPlay.h"
#include "trainer/ChartOverlay.h"
#include "trainer/TrainerCommands.h"
#include "trainer/WalkBars.h"
#include "window/TarvelloWindow.h"

namespace {

// A port that also answers the jump dialog and records the play timer.
class TrainerPort : public FakePort {
public:
    // Keeps each initial text the date dialog opens with, so tests can see which bar time it
    // offered. It returns the scripted answer; after m_answer is reset, OnGotoDate leaves the
    // cursor where it was.
    std::optional<std::string> AskDateTime(const std::string& initial) override {
        m_arrInitial.push_back(initial);
        return m_answer;
    }
    // Keeps the period name the distance dialog was asked for and returns m_distance; after a
    // reset, the blind jump moves nothing.
    std::optional<Distance> AskDistance(const std::string& period) override {
        m_arrDistancePeriods.push_back(period);
        return m_distance;
    }
    // Every interval is kept, so tests read the latest one: 200 at the default speed, 0 once
    // playing stops.
    void SetPlayTimer(int intervalMs) override { m_arrTimer.push_back(intervalMs); }

    std::optional<std::string> m_answer;
    std::vector<std::string> m_arrInitial;
    std::optional<Distance> m_distance;
    std::vector<std::string> m_arrDistancePeriods;
    std::vector<int> m_arrTimer;
};

// Fixture for the window tests; each test writes its history with Import and only then calls
// Start.
class TrainerTest : public ::testing::Test {
protected:
    std::string History() const { return m_dir.Path() + "/history/"; }
    // Writes `records` minutes from WalkBars with seed 9, so 240 * n records give n H4 bars, and
    // the import into history/ must report kOk.
    void Import(std::size_t records) {
        const std::string src = m_dir / "GBPUSD.hst";
        WriteHst(src, "GBPUSD", WalkBars(records, 9));
        files::CreateFolder(m_dir / "history");
        ASSERT_EQ(BuildPeriodFiles(src, History(), nullptr).status, ImportResult::Status::kOk);
    }
    // The classic replay is chosen in the settings before the window is built, so every window
    // opens with honest replay off; tests that need it switch it on with SetHonestReplay.
    std::unique_ptr<CTarvelloWindow> Start() {
        ChooseClassicReplay(m_dir.Path());
        auto wnd = std::make_unique<CTarvelloWindow>(m_port, m_dir.Path() + "/");
        wnd->OnInitDialog();
        wnd->LayoutControls(939, 766);
        return wnd;
    }
    // What step back must give back exactly.
    static std::string Account(CTarvelloWindow& wnd) {
        // Fields are joined with '|' in a fixed order: cursor and clock, stat texts, raw stats,
        // list rows and selection, the balance curve, the order book counts, the last bar and
        // every chart bar time. Any field a step back fails to restore makes the strings differ.
        std::ostringstream out;
        out << wnd.Run().Cursor().GetIndex() << " " << wnd.Run().Cursor().GetPeriod() << " "
            << wnd.Replay().GetReplayClock() << "|";
        for (int id = CTarvelloWindow::IDC_TOTAL_MONEY; id <= CTarvelloWindow::IDC_LOSS_ORDERS;
             ++id)
            out << wnd.Desk().GetStatText(id) << " ";
        out << "|" << wnd.Run().Account().Stats().fTotalMoney << " "
            << wnd.Run().Account().Stats().fFloatProfit << " "
            << wnd.Run().Account().Stats().fTotalProfit << " "
            << wnd.Run().Account().Stats().fProfitRate << "|";
        for (const auto& row : wnd.Run().Account().List().Rows()) out << row << ";";
        out << "sel " << wnd.Run().Account().List().GetCurSel() << "|";
        for (double v : wnd.Run().Account().Curve().m_arrBalance) out << v << " ";
        out << wnd.Run().Account().Curve().m_fBalance << "|"
            << wnd.Run().Account().Book().GetHstOrderCount() << " "
            << wnd.Run().Account().Book().GetHstProfit() << " "
            << wnd.Run().Account().Book().GetWinCount() << " "
            << wnd.Run().Account().Book().GetLossCount() << " "
            << wnd.Run().Account().Book().GetFloatProfit() << "|" << wnd.Run().Chart().HasLastBar()
            << " " << wnd.Run().Chart().GetLastBar().close << "|";
        for (const BarRecord& b : wnd.Run().Chart().Bars()) out << b.time << ",";
        return out.str();
    }

    TempDir m_dir;
    TrainerPort m_port;
};

// The same 30 steps run in plain and then in honest mode; i % 3, i % 4 and i % 5 spread trades
// over the steps. For example, step 0 buys, step 1 sells, step 2 closes row 0 and step 3 buys
// again.
TEST_F(TrainerTest, StepsWithTradesThenAsManyBacksGiveTheStartExactly) {
    Import(240 * 80);
    for (bool honest : {false, true}) {
        SCOPED_TRACE(honest ? "honest" : "plain");
        auto wnd = Start();
        wnd->Replay().SetHonestReplay(honest, false);
        std::vector<std::string> states{Account(*wnd)};
        // Trades, closes, a period switch and a retrain between the steps.
        const int steps = 30;
        for (int i = 0; i < steps; ++i) {
            wnd->Replay().OnNextBar();
            if (i % 3 == 0) wnd->Desk().OnBuy();
            if (i % 4 == 1) wnd->Desk().OnSell();
            if (i % 5 == 2) {
                wnd->Desk().SelectOrderRow(0);
                wnd->Desk().OnCloseOrder();
            }
            // The H1 and H4 round trip falls within step 12's saved state, so the backs check that
            // a period switch between steps leaves nothing behind.
            if (i == 12 && honest) {
                wnd->Replay().OnPeriod(period::H1);
                wnd->Replay().OnPeriod(period::H4);
            }
            // The retrain sits between saved states 19 and 20, so the backs must undo across it as
            // well.
            if (i == 20) wnd->Desk().OnRetrain();
            states.push_back(Account(*wnd));
        }
        // Makes sure trades really happened, so the comparisons cover account changes and not just
        // the cursor.
        EXPECT_GT(wnd->Run().Account().Book().GetHstOrderCount() +
                      wnd->Run().Account().Book().GetOpenOrderCount(),
                  0);
        // Each back gives the state saved before the undone step: the one
        // after the step before it, with the trades made then.
        for (int i = steps; i > 0; --i) {
            // Back number i must give states[i - 1], the state saved after the step before the
            // undone one, with the trades made after that step.
            wnd->Replay().OnStepBack();
            ASSERT_EQ(Account(*wnd), states[i - 1]) << "back to step " << i - 1;
        }
        EXPECT_EQ(Account(*wnd), states[0]);
        // Once every saved state is used, a further back returns false and the Back command is
        // disabled.
        EXPECT_FALSE(wnd->Replay().OnStepBack());
        EXPECT_FALSE(wnd->GetCommandState(ID_TRAINER_BACK).enabled);
    }
}

// The snapshot is taken after five steps and a buy. The sixth step adds a sell and a close, and a
// seventh follows. The first back gives the state before step seven; the second gives the snapshot
// again, with the buy still open.
TEST_F(TrainerTest, BackRestoresTheStateSavedBeforeTheStep) {
    Import(240 * 40);
    auto wnd = Start();
    for (int i = 0; i < 5; ++i) wnd->Replay().OnNextBar();
    wnd->Desk().OnBuy();
    const std::string beforeStep = Account(*wnd);
    wnd->Replay().OnNextBar();
    wnd->Desk().OnSell();
    wnd->Desk().SelectOrderRow(0);
    wnd->Desk().OnCloseOrder();
    wnd->Replay().OnNextBar();
    EXPECT_NE(Account(*wnd), beforeStep);
    wnd->Replay().OnStepBack();
    wnd->Replay().OnStepBack();
    EXPECT_EQ(Account(*wnd), beforeStep);  // the buy before the step stays
    EXPECT_EQ(wnd->Run().Account().Book().GetOpenOrderCount(), 1);
    // A back after a plain period switch goes back to the period of the step.
    wnd->Replay().OnNextBar();
    wnd->Replay().OnPeriod(period::M15);
    wnd->Replay().OnStepBack();
    EXPECT_EQ(wnd->Run().Cursor().GetPeriod(), period::H4);
    EXPECT_EQ(Account(*wnd), beforeStep);
}

// Saved states (one a step) share the closed orders and the curve's points
// with the account and the state before while they are unchanged; a close
// after a state leaves that state as it was.
TEST(StepHistoryTest, UnchangedListsAreSharedBetweenSnapshots) {
    // Take() snapshots the account. First and second have nothing between them, so they must share
    // every element. Third follows another open and close, so its closed orders and curve are new.
    // Fourth follows only an open, so it still shares with third and with the live book.
    CAccount account;
    account.Reset();
    BarRecord bar{1104537600, 1.5, 1.4, 1.6, 1.5, 1};
    OrderRecord order;
    order.nDirection = 1;
    order.fOrderSize = 1;
    order.fOpenPrice = order.fCurPrice = 1.5;
    account.Open(order);
    account.Close(0, bar);
    const AccountState first = account.Take();
    const AccountState second = account.Take();
    account.Open(order);
    account.Close(0, bar);
    const AccountState third = account.Take();
    account.Open(order);  // opened, nothing closed
    const AccountState fourth = account.Take();
    EXPECT_TRUE(first.arrHstOrders.SharesAll(second.arrHstOrders));
    EXPECT_TRUE(first.arrBalance.SharesAll(second.arrBalance));
    EXPECT_FALSE(second.arrHstOrders.SharesAll(third.arrHstOrders));
    EXPECT_FALSE(second.arrBalance.SharesAll(third.arrBalance));
    EXPECT_TRUE(third.arrHstOrders.SharesAll(fourth.arrHstOrders));
    EXPECT_TRUE(third.arrBalance.SharesAll(fourth.arrBalance));
    EXPECT_TRUE(fourth.arrHstOrders.SharesAll(account.Book().HstOrders()));
    EXPECT_EQ(second.arrHstOrders.size(), 1u);
    // The curve holds two equal points: the initial money and the balance after a close that
    // booked no profit.
    EXPECT_EQ(second.arrBalance, (std::vector<double>{kInitialMoney, kInitialMoney}));
    EXPECT_EQ(third.arrHstOrders.size(), 2u);
    EXPECT_EQ(fourth.arrOpenOrders.size(), 1u);
}

// 240 * 12 minutes give 12 H4 bars, indices 0 to 11.
TEST_F(TrainerTest, AutoPlayStepsAtItsSpeedAndStopsAtTheEndWithOneMessage) {
    Import(240 * 12);
    auto wnd = Start();
    EXPECT_EQ(wnd->Trainer().m_play.GetSpeed(), CAutoPlay::kDefaultSpeed);
    wnd->Replay().OnPlay();
    ASSERT_TRUE(wnd->Trainer().m_play.IsPlaying());
    // At the default speed the play timer runs every 200 ms.
    EXPECT_EQ(m_port.m_arrTimer.back(), 200);
    for (int i = 0; i < 10; ++i) wnd->Replay().OnPlayFaster();
    EXPECT_EQ(wnd->Trainer().m_play.GetSpeed(), 50);
    // Ten presses reach the top speed of 50 with a 20 ms timer, and the Faster command turns off
    // there.
    EXPECT_EQ(m_port.m_arrTimer.back(), 20);
    EXPECT_FALSE(wnd->GetCommandState(ID_TRAINER_FASTER).enabled);
    // Trading goes on while playing.
    wnd->Replay().OnPlayTimer();
    wnd->Desk().OnBuy();
    EXPECT_EQ(wnd->Run().Account().Book().GetOpenOrderCount(), 1);
    // Thirty ticks overrun the last bar; play stops at index 11, the timer is set to 0, and the
    // end message appears only once.
    for (int i = 0; i < 30; ++i) wnd->Replay().OnPlayTimer();
    EXPECT_FALSE(wnd->Trainer().m_play.IsPlaying());
    EXPECT_EQ(m_port.m_arrTimer.back(), 0);
    EXPECT_EQ(wnd->Run().Cursor().GetIndex(), 11);
    EXPECT_EQ(m_port.m_arrMessages, std::vector<std::string>{"已经到结尾!"});
    // The speed is remembered; a new run plays at it.
    auto again = Start();
    EXPECT_EQ(again->Trainer().m_play.GetSpeed(), 50);
    for (int i = 0; i < 20; ++i) again->Replay().OnPlaySlower();
    EXPECT_EQ(again->Trainer().m_play.GetSpeed(), 1);
    // Without a pair nothing starts.
    again->CurrencyBox().SetCurSel(-1);
    m_port.m_arrMessages.clear();
    again->Replay().OnPlay();
    EXPECT_FALSE(again->Trainer().m_play.IsPlaying());
    EXPECT_EQ(m_port.m_arrMessages.back(), "请选择货币或者载入货币历史数据！");
}

// 240 * 30 minutes give 30 H4 bars. A jump lands on the first bar opening at or after the time,
// and the clock lands on that bar's last minute. For example, bar 5 gives clock 6 * 240 - 1 = 1439
// in both modes.
TEST_F(TrainerTest, JumpLandsOnTheFirstBarAtOrAfterTheTime) {
    Import(240 * 30);
    const std::int64_t start = 1104537600;
    for (bool honest : {false, true}) {
        SCOPED_TRACE(honest ? "honest" : "plain");
        auto wnd = Start();
        wnd->Replay().SetHonestReplay(honest, false);
        wnd->Replay().OnNextBar();
        struct Case {
            std::int64_t time;
            int bar;
        } cases[] = {
            {start + 240 * 60 * 5, 5},       // exactly the opening of bar 5
            {start + 240 * 60 * 7 + 60, 8},  // a minute into bar 7
            {start + 240 * 60 * 9 - 1, 9},   // a second before bar 9
        };
        for (const Case& c : cases) {
            EXPECT_TRUE(wnd->Replay().GotoTime(c.time));
            EXPECT_EQ(wnd->Run().Cursor().GetIndex(), c.bar);
            EXPECT_EQ(wnd->Replay().GetReplayClock(), (c.bar + 1) * 240 - 1);
            EXPECT_EQ(wnd->Run().Chart().Bars().back().time, start + c.bar * 240 * 60);
        }
        // Never backward.
        m_port.m_arrMessages.clear();
        // A time already replayed is refused with one message, and the cursor stays on bar 9.
        EXPECT_FALSE(wnd->Replay().GotoTime(start));
        EXPECT_EQ(wnd->Run().Cursor().GetIndex(), 9);
        EXPECT_EQ(m_port.m_arrMessages.size(), 1u);
        // Past the end: the last bar, and the end is said once.
        EXPECT_TRUE(wnd->Replay().GotoTime(start + 86400LL * 365));
        EXPECT_EQ(wnd->Run().Cursor().GetIndex(), 29);
        EXPECT_EQ(m_port.m_arrMessages.back(), "已经到结尾!");
        // One back undoes the whole jump.
        wnd->Replay().OnStepBack();
        EXPECT_EQ(wnd->Run().Cursor().GetIndex(), 9);
    }
}

// The dialog is offered the current bar's time: before any step the history's first bar, and still
// 00:00 after one step because the first step shows bar 0.
TEST_F(TrainerTest, JumpDialogStartsAtTheCurrentBarAndChecksTheText) {
    Import(240 * 30);
    auto wnd = Start();
    m_port.m_answer.reset();
    wnd->Replay().OnGotoDate();
    EXPECT_EQ(m_port.m_arrInitial.back(), "2005-01-01 00:00");  // the history's first bar
    wnd->Replay().OnNextBar();
    // 20:00 is five H4 bars after midnight, so the cursor lands on bar 5.
    m_port.m_answer = "2005-01-01 20:00";
    wnd->Replay().OnGotoDate();
    EXPECT_EQ(m_port.m_arrInitial.back(), "2005-01-01 00:00");
    EXPECT_EQ(wnd->Run().Cursor().GetIndex(), 5);
    // A missing time, 30 February, hour 24 and free text each give one message and leave bar 5.
    for (const char* bad : {"2005-01-01", "2005-02-30 10:00", "2005-01-01 24:00", "tomorrow"}) {
        m_port.m_answer = bad;
        m_port.m_arrMessages.clear();
        wnd->Replay().OnGotoDate();
        EXPECT_EQ(m_port.m_arrMessages.size(), 1u) << bad;
        EXPECT_EQ(wnd->Run().Cursor().GetIndex(), 5) << bad;
    }
    m_port.m_answer.reset();
    wnd->Replay().OnGotoDate();
    EXPECT_EQ(wnd->Run().Cursor().GetIndex(), 5);
}

// A blind run's G asks how far, never for a date: so many bars of the shown
// period, or trading days (a weekend and a day without trading are not
// counted), at the same time of day; past the history the last bar, which
// ends the run and shows its dates.
TEST_F(TrainerTest, BlindJumpGoesBarsOrTradingDaysForward) {
    // Weekdays from Monday 2005-01-03 to Friday 2005-01-14, without Thursday
    // 2005-01-06 (a holiday).
    std::vector<BarRecord> minutes;
    // Day 0 is Saturday 2005-01-01, so day % 7 of 0 and 1 drops weekends and day 5 drops Thursday
    // 01-06. The trading days left are 03 to 05, 07, 10 to 14.
    for (const BarRecord& b : WalkBars(14 * 1440, 9)) {
        const int day = static_cast<int>((b.time - 1104537600) / 86400);  // 0: Saturday 01-01
        if (day % 7 >= 2 && day != 5) minutes.push_back(b);
    }
    const std::string src = m_dir / "GBPUSD.hst";
    WriteHst(src, "GBPUSD", minutes);
    files::CreateFolder(m_dir / "history");
    ASSERT_EQ(BuildPeriodFiles(src, History(), nullptr).status, ImportResult::Status::kOk);
    const auto at = [](const std::string& text) {
        std::int64_t t = 0;
        EXPECT_TRUE(ParseBarTime(text.substr(0, 10), text.substr(11), &t)) << text;
        return t;
    };
    using Distance = CWindowPort::Distance;
    // The distance is counted from the H4 bar shown. For example, "a trading week" from Tuesday
    // 01-04 counts 05, 07, 10 and 11, because the holiday is skipped.
    const struct Case {
        const char* what;
        const char* from;  // the H4 bar the jump starts from
        Distance distance;
        const char* lands;  // the H4 bar it lands on
        bool ends = false;
    } cases[] = {
        {"a bar", "2005-01-04 08:00", {1, Distance::kBars}, "2005-01-04 12:00"},
        {"six bars", "2005-01-04 08:00", {6, Distance::kBars}, "2005-01-05 08:00"},
        {"a day", "2005-01-04 08:00", {1, Distance::kDays}, "2005-01-05 08:00"},
        {"over the holiday", "2005-01-05 16:00", {1, Distance::kDays}, "2005-01-07 16:00"},
        {"over the weekend", "2005-01-07 20:00", {1, Distance::kDays}, "2005-01-10 20:00"},
        {"a trading week", "2005-01-04 00:00", {4, Distance::kDays}, "2005-01-11 00:00"},
        {"days past the end", "2005-01-04 08:00", {30, Distance::kDays}, "2005-01-14 20:00", true},
        {"bars past the end",
         "2005-01-13 08:00",
         {1000, Distance::kBars},
         "2005-01-14 20:00",
         true},
    };
    // Each case starts a fresh window in each mode, reaches `from` by a plain date jump, and only
    // then turns blind.
    for (bool honest : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(honest ? "honest, " : "plain, ") + c.what);
            auto wnd = Start();
            wnd->Replay().SetHonestReplay(honest, false);
            ASSERT_TRUE(wnd->Replay().GotoTime(at(c.from)));
            ASSERT_EQ(FormatBarTime(wnd->Run().Chart().Bars().back().time), c.from);
            wnd->Replay().SetBlind(true);
            m_port.m_arrInitial.clear();
            m_port.m_arrDistancePeriods.clear();
            m_port.m_arrMessages.clear();
            m_port.m_distance = c.distance;
            wnd->Replay().OnGotoDate();
            EXPECT_TRUE(m_port.m_arrInitial.empty());  // no date asked or shown
            EXPECT_EQ(m_port.m_arrDistancePeriods, std::vector<std::string>{"H4"});
            EXPECT_EQ(FormatBarTime(wnd->Run().Chart().Bars().back().time), c.lands);
            // The run stays blind unless the jump reached the history's end, which ends it.
            EXPECT_EQ(wnd->Replay().IsBlind(), !c.ends);
            EXPECT_EQ(m_port.m_arrMessages, c.ends ? std::vector<std::string>{"已经到结尾!"}
                                                   : std::vector<std::string>{});
            // One back undoes the jump and keeps the run as blind as it is.
            EXPECT_TRUE(wnd->Replay().OnStepBack());
            EXPECT_EQ(FormatBarTime(wnd->Run().Chart().Bars().back().time), c.from);
            EXPECT_EQ(wnd->Replay().IsBlind(), !c.ends);
        }
    }
    // Cancelled: nothing moves; not blind: the date dialog as before.
    auto wnd = Start();
    ASSERT_TRUE(wnd->Replay().GotoTime(at("2005-01-04 08:00")));
    wnd->Replay().SetBlind(true);
    m_port.m_distance.reset();
    wnd->Replay().OnGotoDate();
    EXPECT_EQ(FormatBarTime(wnd->Run().Chart().Bars().back().time), "2005-01-04 08:00");
    wnd->Replay().SetBlind(false);
    m_port.m_arrDistancePeriods.clear();
    wnd->Replay().OnGotoDate();
    EXPECT_TRUE(m_port.m_arrDistancePeriods.empty());
    EXPECT_EQ(m_port.m_arrInitial.back(), "2005-01-04 08:00");
    // A script jumps the same way.
    EXPECT_EQ(RunScript(History(),
                        "symbol GBPUSD\ngoto 2005-01-07 20:00\nblind on\ngoto +1 days\n"
                        "print cursor\ngoto +2 bars\nprint cursor\ngoto +0 bars\ngoto +1 weeks\n"),
              "cursor 29 H4\ncursor 31 H4\n"
              "error: goto takes YYYY-MM-DD HH:MM or +N bars|days\n"
              "error: goto takes YYYY-MM-DD HH:MM or +N bars|days\n");
}

// 2038-01-19 03:14 is the last whole minute below 2^31, so the int32 cast in FormatBarTime still
// holds it.
TEST(TrainerTimeTest, FormatsAndParsesUtcMinutes) {
    struct Case {
        const char* date;
        const char* clock;
        std::int64_t time;
    } cases[] = {{"1970-01-01", "00:00", 0},
                 {"2005-01-01", "00:00", 1104537600},
                 {"2024-02-29", "23:59", 1709251140},
                 {"2038-01-19", "03:14", 2147483640}};
    for (const Case& c : cases) {
        std::int64_t t = -1;
        ASSERT_TRUE(ParseBarTime(c.date, c.clock, &t)) << c.date;
        EXPECT_EQ(t, c.time);
        EXPECT_EQ(FormatBarTime(static_cast<std::int32_t>(c.time)),
                  std::string(c.date) + " " + c.clock);
    }
    std::int64_t t = 0;
    // Rejected: 29 February of a non-leap year, month 13, minute 60, and month or hour without a
    // leading zero.
    for (auto [d, c] : {std::pair{"2023-02-29", "00:00"},
                        {"2024-13-01", "00:00"},
                        {"2024-01-01", "12:60"},
                        {"2024-1-01", "00:00"},
                        {"2024-01-01", "0:00"}})
        EXPECT_FALSE(ParseBarTime(d, c, &t)) << d << " " << c;
}

TEST_F(TrainerTest, ReadoutCrosshairAndTimeAxis) {
    Import(240 * 30);
    auto wnd = Start();
    // Before any step the readout is empty; two steps show bar 1, which opens at 04:00.
    EXPECT_EQ(wnd->Replay().GetReadoutText(), "");
    wnd->Replay().OnNextBar();
    wnd->Replay().OnNextBar();
    const BarRecord bar = wnd->Run().Chart().Bars().back();
    EXPECT_EQ(wnd->Replay().GetReadoutText(),
              "H4 2005-01-01 04:00 UTC  开 " + CKbar::PriceText(bar.open) + "  高 " +
                  CKbar::PriceText(bar.high) + "  低 " + CKbar::PriceText(bar.low) + "  收 " +
                  CKbar::PriceText(bar.close));
    // Honest and forming: the minute the clock stands at follows.
    wnd->Replay().SetHonestReplay(true, false);
    // Two H4 bars put the clock at 2 * 240 - 1 = 479 minutes, so the forming D1 bar's readout adds
    // 07:59.
    wnd->Replay().OnPeriod(period::D1);
    EXPECT_NE(wnd->Replay().GetReadoutText().find("D1 2005-01-01 00:00"), std::string::npos);
    EXPECT_NE(wnd->Replay().GetReadoutText().find("至 2005-01-01 07:59"), std::string::npos);
    wnd->Replay().OnPeriod(period::H4);

    // Switched off, the overlay paints nothing.
    RecordingCanvas off;
    wnd->Charts().PaintChart(off);
    const std::size_t plainCalls = off.Calls().size();
    wnd->Charts().OnCrosshair();
    EXPECT_TRUE(wnd->GetCommandState(ID_TRAINER_CROSSHAIR).checked);
    // The point 12, 150 lies over bar 0, so the label and the axis show 00:00, and the price under
    // the pointer is printed as text.
    wnd->Charts().OnMouseMove(12, 150);  // over bar 0
    RecordingCanvas on;
    wnd->Charts().PaintChart(on);
    EXPECT_GT(on.Calls().size(), plainCalls);
    // The chart paints them into its image, in its own coordinates.
    const auto texts = on.Calls();
    auto has = [&](const std::string& what) {
        for (const auto& t : texts)
            if (t.find(what) != std::string::npos) return true;
        return false;
    };
    auto ends = [&](const std::string& what) {
        for (const auto& t : texts)
            if (t.size() >= what.size() &&
                t.compare(t.size() - what.size(), what.size(), what) == 0)
                return true;
        return false;
    };
    EXPECT_TRUE(has("TextOut 4 3 H4 2005-01-01 00:00 UTC"));  // the bar under the pointer
    EXPECT_TRUE(ends(" 2005-01-01 00:00"));                   // its time on the time axis
    const BarPoint at = WindowTestAccess::Run(*wnd).Chart().PointToBarPoint(12, 150);
    EXPECT_TRUE(has(CKbar::PriceText(at.fValue)));
    // Outside the chart only the axis remains.
    wnd->Charts().OnMouseLeave();
    RecordingCanvas left;
    wnd->Charts().PaintChart(left);
    EXPECT_LT(left.Calls().size(), on.Calls().size());
}

TEST_F(TrainerTest, WheelOverTheChartScrollsAndWithCtrlZooms) {
    Import(240 * 30);
    auto wnd = Start();
    // Twenty-five H4 bars give over 300 M15 bars, so the scroll below is not clamped by the first
    // bar.
    for (int i = 0; i < 25; ++i) wnd->Replay().StepNextBar();
    wnd->Replay().OnPeriod(period::M15);
    const int cursor = wnd->Run().Cursor().GetIndex();
    // With Ctrl, a notch up zooms to 96 visible bars and two notches down reach 150. A wheel at 5,
    // 5 lies outside the chart and changes nothing.
    wnd->Charts().OnMouseWheel(120, 300, 200, true);
    EXPECT_EQ(wnd->Run().VisibleBars(), 96);
    wnd->Charts().OnMouseWheel(-120, 300, 200, true);
    wnd->Charts().OnMouseWheel(-120, 300, 200, true);
    EXPECT_EQ(wnd->Run().VisibleBars(), 150);
    wnd->Charts().OnMouseWheel(120, 5, 5, true);  // not over the chart
    EXPECT_EQ(wnd->Run().VisibleBars(), 150);
    // Three notches back, a tenth of the bars each; never past the first bar.
    wnd->Charts().OnMouseWheel(360, 300, 200);
    ASSERT_GT(cursor, 300);
    EXPECT_EQ(wnd->Run().Scroll(), 45);
    EXPECT_EQ(wnd->Run().Cursor().GetIndex(), cursor);
    // Ten notches forward would be -150, so the scroll is clamped to 0.
    wnd->Charts().OnMouseWheel(-1200, 300, 200);
    EXPECT_EQ(wnd->Run().Scroll(), 0);
}

// A drag on empty chart space scrolls by the bars the pointer passed; a drag
// on the price labels' column stretches the prices, a double click there fits
// them again; the back button of a scrolled chart brings its newest bar back.
TEST_F(TrainerTest, DragsScrollAndStretchAndTheBackButtonReturns) {
    Import(240 * 30);
    auto wnd = Start();
    for (int i = 0; i < 25; ++i) wnd->Replay().StepNextBar();
    wnd->Replay().OnPeriod(period::M15);
    const CKbar& chart = wnd->Run().Chart();
    const int ox = chart.m_ptOrigin.x, oy = chart.m_ptOrigin.y;
    const int x = ox + chart.m_nWidth / 2, y = oy + chart.m_nPriceHeight / 2;
    const double spacing = chart.BarSpacing();
    const int cursor = wnd->Run().Cursor().GetIndex();

    wnd->Charts().OnLButtonDown(x, y);
    // Ten bar spacings to the right scroll 10 bars. Thirty to the left from the press point would
    // be -20 and clamps to 0. The release at +4 leaves 4.
    wnd->Charts().OnMouseMove(x + static_cast<int>(10 * spacing), y);
    EXPECT_EQ(wnd->Run().Scroll(), 10);
    wnd->Charts().OnMouseMove(x - static_cast<int>(30 * spacing), y);
    EXPECT_EQ(wnd->Run().Scroll(), 0);  // never past the newest bar
    wnd->Charts().OnMouseMove(x + static_cast<int>(4 * spacing), y);
    wnd->Charts().OnLButtonUp(x + static_cast<int>(4 * spacing), y);
    EXPECT_EQ(wnd->Run().Scroll(), 4);
    EXPECT_EQ(wnd->Run().Cursor().GetIndex(), cursor);

    // Thirty pixels inside the right edge lies in the price label column, where a drag stretches
    // prices instead of scrolling.
    const int scaleX = ox + chart.m_nWidth - 30;
    wnd->Charts().OnLButtonDown(scaleX, y);
    wnd->Charts().OnMouseMove(scaleX, y - 150);
    wnd->Charts().OnLButtonUp(scaleX, y - 150);
    // A 150-pixel drag upward gives a stretch of e, and a double click in the column brings it
    // back to 1.
    EXPECT_NEAR(chart.PriceStretch(), std::exp(1.0), 1e-9);
    EXPECT_EQ(wnd->Run().Scroll(), 4);  // the scale's drag scrolls nothing
    wnd->Charts().OnLButtonDblClk(scaleX, y);
    EXPECT_EQ(chart.PriceStretch(), 1.0);

    RecordingCanvas screen;
    // With the chart area painted first, a click 70 pixels from the right and 5 from the bottom
    // brings the scroll back to 0.
    wnd->Charts().PaintChartArea(screen);
    wnd->Charts().OnLButtonDown(ox + chart.m_nWidth - 70, oy + chart.m_nHeight - 5);
    wnd->Charts().OnLButtonUp(ox + chart.m_nWidth - 70, oy + chart.m_nHeight - 5);
    EXPECT_EQ(wnd->Run().Scroll(), 0);
}

// Seventy H4 bars of history. "next 66" puts the clock at 66 * 240 - 1 = 15839, the minute before
// 01-12 00:00. MN then shows its one forming month as bar 0, and H4 shows bar 65, which holds the
// clock.
TEST_F(TrainerTest, SessionCommands) {
    Import(240 * 70);
    const std::string out = RunScript(History(),
                                      "print clock\n"
                                      "honest on\n"
                                      "next 66\n"
                                      "print clock\n"
                                      "period MN\n"
                                      "print cursor\n"
                                      "period H4\n"
                                      "print cursor\n"
                                      "back 2\n"
                                      "print cursor\n"
                                      "goto 2005-01-12 00:00\n"
                                      "print cursor\n"
                                      "print readout\n"
                                      "goto 2005-01-11 00:00\n"
                                      "play 2\n"
                                      "print cursor\n"
                                      "play 1000\n"
                                      "print cursor\n"
                                      "honest maybe\n"
                                      "goto 2005-01-10\n"
                                      "back x\n");
    // Each price is "1." followed by five digits, since the walk's values vary.
    const std::string price = "1\\.[0-9]{5}";
    // back 2 gives 63. The 01-12 jump gives 66, since 66 * 4 hours is 11 days. The earlier 01-11
    // is refused as already replayed. play 2 gives 68, and play 1000 stops at 69 with the end
    // message.
    const std::regex expected(
        "clock -1 -\n"
        "clock 15839 2005-01-11 23:59\n"
        "cursor 0 MN\n"
        "cursor 65 H4\n"
        "cursor 63 H4\n"
        "cursor 66 H4\n"
        "H4 2005-01-12 00:00 UTC  开 " +
        price + "  高 " + price + "  低 " + price + "  收 " + price +
        "\n"
        "message: 该时间已经回放过了!\n"
        "cursor 68 H4\n"
        "message: 已经到结尾!\n"
        "cursor 69 H4\n"
        "error: honest takes on or off\n"
        "error: goto takes YYYY-MM-DD HH:MM or \\+N bars\\|days\n"
        "error: back takes a count of 0 or more\n");
    EXPECT_TRUE(std::regex_match(out, expected)) << out;
}

}  // namespace
