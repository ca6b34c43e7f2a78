// A run on a broker account: the margin level watched on the minutes, the
// spread of each minute, slippage drawn with the run, orders refused for
// want of a rate or of margin.
#include <gtest/gtest.h>

#include "data/MinuteSpread.h"
#include "data/NativeImport.h"
#include "data/Period.h"
#include "desk/MoveEvents.h"
#include "platform/Files.h"
#include "run/TrainingRun.h"
#include "support/TestSupport.h"

namespace {

constexpr int kStart = 1104537600;  // 2005-01-01 00:00 UTC

std::int32_t Minute(int i) {
    return kStart + 60 * i;
}

// Three hours of EURUSD minutes at 1.2050, replayed in H1 steps on a USD
// account of 1,000 at 1:500 with its stop-out at 50 %.
class BrokerRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 180; ++i) Set(i, 1.2050, 1.2051, 1.2049, 1.2050);
        m_terms.bBroker = true;
        m_terms.strCurrency = "USD";
        m_terms.fDeposit = 1000.0;
        m_terms.nLeverage = 500;
        m_terms.fStopOut = 50.0;
    }
    void Set(int minute, double open, double high, double low, double close) {
        BarRecord b;
        b.time = Minute(minute);
        b.open = open;
        b.high = high;
        b.low = low;
        b.close = close;
        b.volume = 1;
        if (static_cast<int>(m_minutes.size()) <= minute) m_minutes.resize(minute + 1);
        m_minutes[static_cast<std::size_t>(minute)] = b;
    }
    void Import() {
        files::CreateFolder(m_dir / "history");
        WriteHst(m_dir / "e.hst", "EURUSD", m_minutes);
        ASSERT_EQ(BuildPeriodFiles(m_dir / "e.hst", History(), nullptr).status,
                  ImportResult::Status::kOk);
        m_run.SetHistoryFolder(History());
        m_run.SetAccountTerms(m_terms);
        m_run.SetPair("EURUSD", true);
        m_run.ChangePeriod(period::H1);  // bar 0 shown: the clock at minute 59
    }
    std::string History() const { return m_dir.Path() + "/history/"; }

    TempDir m_dir;
    std::vector<BarRecord> m_minutes;
    AccountTerms m_terms;
    CTrainingRun m_run;
};

// Three lots on 1,000: the fall to 1.2040 calls for margin at its minute,
// the fall to 1.2025 stops out the two-lot position (the larger loss) at
// that minute's low, after which the level is above 50 % again.
TEST_F(BrokerRunTest, MarginCallThenStopOutLargestLossFirst) {
    Set(70, 1.2050, 1.2050, 1.2040, 1.2045);
    Set(80, 1.2045, 1.2046, 1.2025, 1.2030);
    Import();
    ASSERT_EQ(m_run.Open(1, 1.0).status, CTrainingRun::TradeStatus::kDone);
    ASSERT_EQ(m_run.Open(1, 2.0).status, CTrainingRun::TradeStatus::kDone);
    MarginStats m = m_run.Margin();
    EXPECT_DOUBLE_EQ(m.fMargin, 241.0 + 482.0);  // lots x 100,000 x 1.205 / 500
    EXPECT_NEAR(*m.fLevel, 1000.0 / 723.0 * 100.0, 1e-9);

    const AccountMarks before = MarkAccount(m_run.Account());
    EXPECT_TRUE(m_run.Step().bStopsClosed);
    const std::vector<MoveEvent> events = EventsSince(m_run.Account(), before);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, MoveEvent::kMarginCall);
    EXPECT_EQ(events[0].nTime, Minute(70));
    EXPECT_NEAR(events[0].fPrice, 700.0 / 723.0 * 100.0, 1e-9);
    EXPECT_EQ(events[1].kind, MoveEvent::kStopOut);
    EXPECT_EQ(events[1].nTime, Minute(80));
    EXPECT_EQ(events[1].fLots, 2.0);

    const COrder& book = m_run.Account().Book();
    ASSERT_EQ(book.GetHstOrderCount(), 1);
    const OrderRecord out = book.GetHstOrder(0);
    EXPECT_EQ(out.nCloseReason, OrderRecord::kByStopOut);
    EXPECT_EQ(out.fClosePrice, 1.2025);
    EXPECT_DOUBLE_EQ(out.fprofit, -500.0);
    ASSERT_EQ(book.GetOpenOrderCount(), 1);
    EXPECT_EQ(book.GetOpenOrder(0).fOrderSize, 1.0);
    EXPECT_EQ(m_run.Account().MarginCalls(), 1);
    EXPECT_EQ(m_run.Journal().Entries()[0].order.nCloseReason, OrderRecord::kByStopOut);
    // Valued at the bar's close of 1.2050 the rest holds 500 on 241.
    m = m_run.Margin();
    EXPECT_DOUBLE_EQ(m.fBalance, 500.0);
    EXPECT_DOUBLE_EQ(m.fMargin, 241.0);

    // Step back undoes the stop-out and the call.
    ASSERT_TRUE(m_run.StepBack());
    EXPECT_EQ(m_run.Account().Book().GetOpenOrderCount(), 2);
    EXPECT_EQ(m_run.Account().MarginCalls(), 0);
}

// The spread the data gives each minute: a Buy at bar 0 fills at the ask
// of minute 59; a Buy Stop is reached at minute 75 by the ask of a wide
// spread where the bid alone would not reach it.
TEST_F(BrokerRunTest, FillsAtTheAskOfTheirMinute) {
    Set(74, 1.2050, 1.2061, 1.2049, 1.2055);  // ask 1.2066: not yet
    Set(75, 1.2055, 1.2061, 1.2049, 1.2055);  // ask 1.2071: the stop's 1.2070
    Import();
    std::vector<SpreadRun> runs;
    runs.push_back({Minute(0), 0.0002});
    runs.push_back({Minute(59), 0.0005});
    runs.push_back({Minute(75), 0.0010});
    runs.push_back({Minute(180), std::numeric_limits<double>::quiet_NaN()});
    WriteFileBytes(MinuteSpreadPath(History(), "EURUSD"), EncodeSpreadRuns(runs));
    m_run.FilesChanged();
    m_run.SetSpread(3);  // where the data has none

    EXPECT_DOUBLE_EQ(m_run.SpreadNow(), 5.0);
    ASSERT_EQ(m_run.Open(1, 0.1).status, CTrainingRun::TradeStatus::kDone);
    EXPECT_DOUBLE_EQ(m_run.Account().Book().GetOpenOrder(0).fOpenPrice, 1.2055);
    ASSERT_EQ(m_run.Place(PendingType::kBuyStop, 0.1, 1.2070, -1).status,
              CTrainingRun::TradeStatus::kDone);
    m_run.Step();
    const COrder& book = m_run.Account().Book();
    ASSERT_EQ(book.GetOpenOrderCount(), 2);
    EXPECT_EQ(book.GetOpenOrder(1).nOpenTime, Minute(75));
    EXPECT_DOUBLE_EQ(book.GetOpenOrder(1).fOpenPrice, 1.2070);
    EXPECT_DOUBLE_EQ(m_run.SpreadNow(), 10.0);
}

// Slippage is drawn from the run's seed, one draw a fill: the same step
// fills the same after a step back.
TEST_F(BrokerRunTest, SlippageIsDrawnWithTheRun) {
    Set(70, 1.2040, 1.2041, 1.2025, 1.2030);  // through the stop at 1.2035
    Import();
    m_run.SetSlippage(5, 42);
    m_run.SetNextStops(1.2035, 0.0);
    ASSERT_EQ(m_run.Open(1, 0.1).status, CTrainingRun::TradeStatus::kDone);
    const int slip = m_run.Account().Book().SlipOf(0);
    ASSERT_GE(slip, 0);
    ASSERT_LE(slip, 5);
    m_run.Step();
    const double price = m_run.Account().Book().GetHstOrder(0).fClosePrice;
    EXPECT_NEAR(price, 1.2035 - slip * 0.0001, 1e-12);
    EXPECT_EQ(m_run.Account().SlipDraws(), 1);
    ASSERT_TRUE(m_run.StepBack());
    EXPECT_EQ(m_run.Account().SlipDraws(), 0);
    m_run.Step();
    EXPECT_EQ(m_run.Account().Book().GetHstOrder(0).fClosePrice, price);
}

// Refused: an order the account cannot count (a JPY account with no pair
// for dollars into yen, until a rate is typed), one it cannot hold, and an
// entry order's fill beyond the free margin.
TEST_F(BrokerRunTest, RefusedForWantOfARateOrOfMargin) {
    m_terms.strCurrency = "JPY";
    m_terms.fDeposit = 1000000.0;
    m_terms.nLeverage = 100;
    Set(70, 1.2050, 1.2051, 1.2040, 1.2045);  // reaches the Buy Limit below
    Import();
    CTrainingRun::TradeOutcome refused = m_run.Open(1, 1.0);
    EXPECT_EQ(refused.status, CTrainingRun::TradeStatus::kNoMoney);
    EXPECT_NE(refused.strFault.find("USDJPY"), std::string::npos) << refused.strFault;
    m_run.Money().SetFixedRate("USDJPY", 110.0);
    ASSERT_EQ(m_run.Open(1, 1.0).status, CTrainingRun::TradeStatus::kDone);
    EXPECT_DOUBLE_EQ(m_run.Account().Book().GetOpenOrder(0).fMargin, 132550.0);  // 1.205 x 110
    // 7 lots more would need 927,850 of the 867,450 free.
    refused = m_run.Open(1, 7.0);
    EXPECT_EQ(refused.status, CTrainingRun::TradeStatus::kNoMoney);
    EXPECT_EQ(m_run.Account().Book().GetOpenOrderCount(), 1);
    // An entry order is placed, and cancelled at its fill.
    ASSERT_EQ(m_run.Place(PendingType::kBuyLimit, 7.0, 1.2045, -1).status,
              CTrainingRun::TradeStatus::kDone);
    const AccountMarks before = MarkAccount(m_run.Account());
    m_run.Step();
    ASSERT_EQ(m_run.Account().Removed().size(), 1u);
    EXPECT_EQ(m_run.Account().Removed()[0].nReason, RemovedPending::kNoMargin);
    const std::vector<MoveEvent> events = EventsSince(m_run.Account(), before);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, MoveEvent::kNoMargin);
}

}  // namespace
