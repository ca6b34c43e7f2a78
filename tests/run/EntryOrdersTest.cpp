#include <gtest/gtest.h>

#include <sstream>

#include "cli/Session.h"
#include "data/NativeImport.h"
#include "data/Period.h"
#include "desk/RunCheck.h"
#include "desk/SavedRun.h"
#include "platform/Files.h"
#include "run/TrainingRun.h"
#include "support/TestSupport.h"

namespace {

constexpr int kStart = 1104537600;  // 2005-01-01 00:00 UTC

// Three hours of EURUSD minutes at 1.2050, each one 2 points wide, with the
// minutes a case needs changed; replayed in H1 steps, so that everything
// happens inside a bar.
class EntryOrdersTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 180; ++i) m_minutes.push_back(At(i, 1.2050, 1.2051, 1.2049, 1.2050));
    }
    static BarRecord At(int minute, double open, double high, double low, double close) {
        BarRecord b;
        b.time = kStart + 60 * minute;
        b.open = open;
        b.high = high;
        b.low = low;
        b.close = close;
        b.volume = 1;
        return b;
    }
    void Set(int minute, double open, double high, double low, double close) {
        m_minutes[static_cast<std::size_t>(minute)] = At(minute, open, high, low, close);
    }
    void Import() {
        files::CreateFolder(m_dir / "history");
        WriteHst(m_dir / "e.hst", "EURUSD", m_minutes);
        ASSERT_EQ(BuildPeriodFiles(m_dir / "e.hst", History(), nullptr).status,
                  ImportResult::Status::kOk);
        m_run.SetHistoryFolder(History());
        m_run.SetPair("EURUSD", true);
        m_run.ChangePeriod(period::H1);  // bar 0 shown: the clock at minute 59
    }
    std::string History() const { return m_dir.Path() + "/history/"; }
    const OrderRecord& LastClosed() const { return m_run.Account().Book().HstOrders().back(); }

    TempDir m_dir;
    std::vector<BarRecord> m_minutes;
    CTrainingRun m_run;
};

// A limit filled inside the bar at its price, its target met later in the
// bar; a stop gapped through filled at the open, its stop met on the fill
// minute but its target only from the next one.
TEST_F(EntryOrdersTest, FillsStopsAndTargetsInsideTheBar) {
    Set(70, 1.2030, 1.2031, 1.1995, 1.2000);  // reaches the Buy Limit
    Set(90, 1.2080, 1.2085, 1.2079, 1.2082);  // reaches its target
    Set(75, 1.2040, 1.2075, 1.2039, 1.2070);  // the Buy Stop filled at its price
    Set(76, 1.2071, 1.2072, 1.2068, 1.2070);  // its target, a minute later
    Import();
    m_run.SetNextStops(1.1990, 1.2080);
    ASSERT_EQ(m_run.Place(PendingType::kBuyLimit, 1.0, 1.2000, -1).status,
              CTrainingRun::TradeStatus::kDone);
    m_run.SetNextStops(0.0, 1.2071);
    ASSERT_EQ(m_run.Place(PendingType::kBuyStop, 0.5, 1.2060, -1).status,
              CTrainingRun::TradeStatus::kDone);
    EXPECT_EQ(m_run.Account().Pending().size(), 2u);
    // Wrong sides are refused with what is wrong.
    const CTrainingRun::TradeOutcome wrong = m_run.Place(PendingType::kSellStop, 1.0, 1.2060, -1);
    EXPECT_EQ(wrong.status, CTrainingRun::TradeStatus::kBadPrice);
    EXPECT_FALSE(wrong.strFault.empty());
    EXPECT_EQ(m_run.Place(PendingType::kBuyLimit, 1.0, 1.2000, kStart).status,
              CTrainingRun::TradeStatus::kBadPrice);  // expired already

    ASSERT_TRUE(m_run.Step().bStopsClosed);
    EXPECT_TRUE(m_run.Account().Pending().empty());
    const GrowingList<OrderRecord>& closed = m_run.Account().Book().HstOrders();
    ASSERT_EQ(closed.size(), 2u);
    // The Buy Stop: filled at 75 at 1.2060, the target reached at 75 is not
    // counted, at 76 it is.
    EXPECT_EQ(closed[0].nOpenTime, kStart + 60 * 75);
    EXPECT_EQ(closed[0].fOpenPrice, 1.2060);
    EXPECT_EQ(closed[0].nCloseTime, kStart + 60 * 76);
    EXPECT_EQ(closed[0].nCloseReason, OrderRecord::kByTakeProfit);
    // The Buy Limit: filled at 70 at its price, closed at 90 at its target.
    EXPECT_EQ(closed[1].nOpenTime, kStart + 60 * 70);
    EXPECT_EQ(closed[1].fOpenPrice, 1.2000);
    EXPECT_EQ(closed[1].nCloseTime, kStart + 60 * 90);
    EXPECT_EQ(closed[1].fClosePrice, 1.2080);
    EXPECT_DOUBLE_EQ(closed[1].fprofit, 800.0);
    EXPECT_DOUBLE_EQ(m_run.Account().Stats().fTotalMoney, 10000.0 + 55.0 + 800.0);
    EXPECT_EQ(m_run.Account().Curve().m_arrBalance.size(), 3u);
}

TEST_F(EntryOrdersTest, AGapThroughTheStopAndAStopOnTheFillMinute) {
    Set(70, 1.1990, 1.2015, 1.1985, 1.2000);  // gaps through the Sell Stop, reaches its stop
    Import();
    m_run.SetNextStops(1.2010, 1.1900);
    ASSERT_EQ(m_run.Place(PendingType::kSellStop, 1.0, 1.2000, -1).status,
              CTrainingRun::TradeStatus::kDone);
    m_run.Step();
    const OrderRecord& o = LastClosed();
    EXPECT_EQ(o.fOpenPrice, 1.1990);  // the open: a worse price
    EXPECT_EQ(o.nOpenTime, kStart + 60 * 70);
    EXPECT_EQ(o.nCloseTime, kStart + 60 * 70);
    EXPECT_EQ(o.nCloseReason, OrderRecord::kByStopLoss);
    EXPECT_EQ(o.fClosePrice, 1.2010);
}

// Expired on the minute that would have filled it, cancelled, neither
// counts; step back puts the entry orders back.
TEST_F(EntryOrdersTest, ExpiryCancelAndStepBack) {
    Set(70, 1.2030, 1.2031, 1.1995, 1.2000);
    Import();
    ASSERT_EQ(m_run.Place(PendingType::kBuyLimit, 1.0, 1.2000, kStart + 60 * 70).status,
              CTrainingRun::TradeStatus::kDone);
    ASSERT_EQ(m_run.Place(PendingType::kSellLimit, 1.0, 1.2100, -1).status,
              CTrainingRun::TradeStatus::kDone);
    const AccountStats before = m_run.Account().Stats();
    EXPECT_FALSE(m_run.Step().bStopsClosed);
    ASSERT_EQ(m_run.Account().Pending().size(), 1u);
    ASSERT_EQ(m_run.Account().Removed().size(), 1u);
    EXPECT_EQ(m_run.Account().Removed()[0].nReason, RemovedPending::kExpired);
    EXPECT_EQ(m_run.Account().Removed()[0].nTime, kStart + 60 * 70);
    EXPECT_TRUE(m_run.Cancel(0));
    EXPECT_FALSE(m_run.Cancel(0));
    EXPECT_EQ(m_run.Account().Removed().back().nReason, RemovedPending::kCancelled);
    EXPECT_EQ(m_run.Account().Stats(), before);
    EXPECT_EQ(m_run.Account().Book().GetOpenOrderCount(), 0);
    ASSERT_TRUE(m_run.StepBack());
    EXPECT_EQ(m_run.Account().Pending().size(), 2u);
    EXPECT_TRUE(m_run.Account().Removed().empty());
}

// A trailing stop follows the highs of a rising series and closes the
// order when the price falls back; break-even moves a stop to the open.
TEST_F(EntryOrdersTest, TrailingStopAndBreakEven) {
    for (int i = 60; i < 80; ++i) {
        const double p = 1.2050 + 0.0005 * (i - 59);
        Set(i, p, p + 0.0001, p - 0.0001, p);
    }
    Set(80, 1.2140, 1.2141, 1.2100, 1.2110);  // falls back through the trail
    Import();
    ASSERT_EQ(m_run.Open(1, 1.0).status, CTrainingRun::TradeStatus::kDone);
    ASSERT_EQ(m_run.Open(-1, 1.0).status, CTrainingRun::TradeStatus::kDone);
    // At its open price a stop there is no stop below the price.
    EXPECT_EQ(m_run.BreakEven(0).status, CTrainingRun::TradeStatus::kBadLevels);
    EXPECT_EQ(m_run.SetTrail(0, 20).status, CTrainingRun::TradeStatus::kDone);
    EXPECT_EQ(m_run.SetTrail(5, 20).status, CTrainingRun::TradeStatus::kNoOrder);
    m_run.Step();
    // The highest high 1.2151 less 20 points.
    ASSERT_EQ(m_run.Account().Book().GetHstOrderCount(), 1);
    const OrderRecord& o = LastClosed();
    EXPECT_EQ(o.nCloseReason, OrderRecord::kByStopLoss);
    EXPECT_NEAR(o.fClosePrice, 1.2131, 1e-9);
    EXPECT_EQ(o.nCloseTime, kStart + 60 * 80);
    // The distance it trailed is kept: the stop closed a trailing exit.
    EXPECT_EQ(o.nTrailPoints, 20);
    // The Sell is above water no more: its stop may not go to its open.
    EXPECT_EQ(m_run.BreakEven(0).status, CTrainingRun::TradeStatus::kBadLevels);
}

// Entry orders, what left unfilled and trailing stops survive the file, in
// version 5; a run without them is written as before.
TEST_F(EntryOrdersTest, SavedWithTheRun) {
    Import();
    EXPECT_EQ(WithoutReview(EncodeRun(m_run.TakeState(RunScope::kWhole))).substr(0, 14),
              "TARVELLO-RUN 3");
    m_run.SetNextStops(1.1950, 0.0);
    ASSERT_EQ(m_run.Place(PendingType::kBuyLimit, 0.3, 1.2000, kStart + 7200).status,
              CTrainingRun::TradeStatus::kDone);
    ASSERT_EQ(m_run.Place(PendingType::kSellStop, 0.5, 1.2000, -1).status,
              CTrainingRun::TradeStatus::kDone);
    m_run.Cancel(1);
    m_run.SetCommission(1.5);
    m_run.Open(1, 1.0);
    m_run.SetTrail(0, 15);
    const std::string file = EncodeRun(m_run.TakeState(RunScope::kWhole));
    EXPECT_EQ(WithoutReview(file).substr(0, 14), "TARVELLO-RUN 5");
    CRunState decoded;
    int version = 0;
    ASSERT_EQ(DecodeRun(file, &decoded, &version), RunFileError::kNone);
    EXPECT_FALSE(CheckRun(decoded, MeasureRunBounds(History(), {"EURUSD"}), version));
    CTrainingRun other;
    other.SetHistoryFolder(History());
    other.SetPair("EURUSD", true);
    other.ApplyState(decoded, RunScope::kWhole);
    EXPECT_EQ(other.Account().Pending(), m_run.Account().Pending());
    EXPECT_EQ(other.Account().Removed(), m_run.Account().Removed());
    EXPECT_EQ(other.Account().Book().GetOpenOrder(0).nTrailPoints, 15);
    EXPECT_EQ(other.Commission(), 1.5);
    EXPECT_EQ(EncodeRun(other.TakeState(RunScope::kWhole)), file);
}

// A part closed on its own, the rest closed later by its stop; both count
// as trades, each pays its commission and has its R multiple, and the file
// keeps the partial close.
TEST_F(EntryOrdersTest, APartialCloseThenTheStopOnTheRestWithCommission) {
    Set(70, 1.2060, 1.2061, 1.2030, 1.2035);  // reaches the stop
    Import();
    m_run.SetCommission(2.0);
    m_run.SetNextStops(1.2040, 0.0);
    ASSERT_EQ(m_run.Open(1, 0.5).status, CTrainingRun::TradeStatus::kDone);
    EXPECT_EQ(m_run.ClosePart(0, 0.5).status, CTrainingRun::TradeStatus::kBadLots);
    EXPECT_EQ(m_run.ClosePart(0, 0.25).status, CTrainingRun::TradeStatus::kBadLots);
    ASSERT_EQ(m_run.ClosePart(0, 0.2).status, CTrainingRun::TradeStatus::kDone);
    const OrderRecord rest = m_run.Account().Book().GetOpenOrder(0);
    EXPECT_EQ(rest.fOrderSize, 0.3);
    EXPECT_EQ(rest.StopLoss(), 1.2040);
    EXPECT_EQ(LastClosed().nCloseReason, OrderRecord::kByPartial);
    EXPECT_EQ(LastClosed().fOrderSize, 0.2);
    EXPECT_NEAR(LastClosed().fCommission, 0.4, 1e-9);
    EXPECT_NEAR(LastClosed().fprofit, -0.4, 1e-9);
    // 10 points at 0.5 lots were at risk: 20 of it the part's.
    EXPECT_NEAR(LastClosed().fRisk, 20.0, 1e-9);
    EXPECT_NEAR(rest.fRisk, 30.0, 1e-9);
    EXPECT_EQ(WithoutReview(EncodeRun(m_run.TakeState(RunScope::kWhole))).substr(0, 14),
              "TARVELLO-RUN 5");
    ASSERT_TRUE(m_run.Step().bStopsClosed);
    EXPECT_EQ(LastClosed().nCloseReason, OrderRecord::kByStopLoss);
    EXPECT_NEAR(LastClosed().fprofit, -30.6, 1e-9);
    const AccountStats& stats = m_run.Account().Stats();
    EXPECT_NEAR(stats.fTotalMoney, 9969.0, 1e-9);
    EXPECT_EQ(stats.nWinOrders, 0);  // the part lost its commission
    EXPECT_EQ(stats.nLossOrders, 2);
    const GrowingList<double>& curve = m_run.Account().Curve().m_arrBalance;
    ASSERT_EQ(curve.size(), 3u);
    EXPECT_NEAR(curve[1], 9999.6, 1e-9);
    const CJournal journal = m_run.Journal();
    EXPECT_NEAR(*journal.Entries()[0].fR, -0.02, 1e-9);
    EXPECT_NEAR(*journal.Entries()[1].fR, -1.02, 1e-9);
    const std::string line = CJournal::Line(journal.Entries()[0]);
    EXPECT_EQ(line.substr(line.size() - 18), " partial 0.40 0.00");
    EXPECT_STREQ(CJournal::ReasonName(OrderRecord::kByPartial), "partial");
}

// With a risk set, an order with a stop is sized by it, at market and as an
// entry order; without a stop the lot box's size stays; a size under 0.1 is
// refused and opens nothing.
TEST_F(EntryOrdersTest, RiskSizing) {
    Import();
    m_run.SetRiskPercent(1.0);  // 100 of the 10000
    EXPECT_FALSE(m_run.SizedLots());
    m_run.SetNextStops(1.2025, 0.0);  // 25 points below: 250 a lot
    EXPECT_DOUBLE_EQ(*m_run.SizedLots(), 0.4);
    ASSERT_EQ(m_run.Open(1, 3.0).status, CTrainingRun::TradeStatus::kDone);
    EXPECT_DOUBLE_EQ(m_run.Account().Book().GetOpenOrder(0).fOrderSize, 0.4);
    EXPECT_NEAR(m_run.Account().Book().GetOpenOrder(0).fRisk, 100.0, 1e-9);
    ASSERT_EQ(m_run.Open(-1, 3.0).status, CTrainingRun::TradeStatus::kDone);  // no stop
    EXPECT_DOUBLE_EQ(m_run.Account().Book().GetOpenOrder(1).fOrderSize, 3.0);
    // A Sell Limit at 1.2100 with its stop 50 points above: 0.2 lot.
    m_run.SetNextStops(1.2150, 0.0);
    EXPECT_DOUBLE_EQ(*m_run.SizedLots(-1, 1.2100), 0.2);
    ASSERT_EQ(m_run.Place(PendingType::kSellLimit, 1.0, 1.2100, -1).status,
              CTrainingRun::TradeStatus::kDone);
    EXPECT_DOUBLE_EQ(m_run.Account().Pending()[0].fLots, 0.2);
    // 1100 points away: 0.09 lot is under the smallest size.
    m_run.SetNextStops(1.0950, 0.0);
    EXPECT_DOUBLE_EQ(*m_run.SizedLots(), 0.0);
    const CTrainingRun::TradeOutcome refused = m_run.Open(1, 1.0);
    EXPECT_EQ(refused.status, CTrainingRun::TradeStatus::kBadLots);
    EXPECT_FALSE(refused.strFault.empty());
    EXPECT_EQ(m_run.Account().Book().GetOpenOrderCount(), 2);
    EXPECT_EQ(m_run.Desk().m_fNextStopLoss, 1.0950);  // kept for another try
}

TEST_F(EntryOrdersTest, SessionCommands) {
    Set(70, 1.2030, 1.2031, 1.1995, 1.2000);
    Import();
    std::istringstream in(
        "symbol EURUSD\n"
        "period H1\n"
        "lots 0.3\n"
        "pending buylimit 1.2 sl=1.19 tp=1.21 expiry=2005-01-01 02:30\n"
        "pending sellstop 1.2 expiry=2005-01-01 02:30\n"
        "pending buystop 1.2\n"
        "print pending\n"
        "cancel 1\n"
        "cancel 4\n"
        "next\n"
        "print pending\n"
        "print orders\n"
        "trail 0 25\n"
        "breakeven 0\n"
        "select 0\n"
        "close 0.1\n"
        "print orders\n"
        "pending market 1.2\n"
        "trail 0 x\n"
        "risk 2\n"
        "print risk\n"
        "sl 1.2\n"
        "print risk\n"
        "risk 0\n"
        "print risk\n"
        "risk 101\n");
    std::ostringstream out;
    RunSession(History(), in, out, ImageWriterFn{});
    EXPECT_EQ(out.str(),
              "message: Buy Stop 的价格应高于现在的买价\n"
              "pending 0 buylimit EURUSD 0.3 1.2 1.1899999999999999 1.21 2005-01-01 02:30\n"
              "pending 1 sellstop EURUSD 0.3 1.2 0 0 2005-01-01 02:30\n"
              "error: there is no entry order 4\n"
              "event: fill BUY 0.30 EURUSD 1.20000 2005-01-01 01:10\n"
              // Filled at minute 70 at its price; valued at the bar's close.
              "1104541800 \tBUY \t0.3 \tEURUSD \t1.20000 \t1.19000 \t1.21000 \t1.20500 \t150.0000\n"
              "selected -1\n"
              // Break-even: the stop at the open price; 0.1 of it closed.
              "1104541800 \tBUY \t0.2 \tEURUSD \t1.20000 \t1.20000 \t1.21000 \t1.20500 \t100.0000\n"
              "selected 0\n"
              "error: pending takes buylimit, selllimit, buystop or sellstop, a price, and "
              "optionally sl=PRICE tp=PRICE expiry=YYYY-MM-DD HH:MM\n"
              "error: trail takes a row and a number of points from 0 to 100000\n"
              "risk 2 lots -\n"
              // About 200 of the money, 50 points below the close: 500 a lot.
              "risk 2 lots 0.4\n"
              "risk 0 lots -\n"
              "error: risk takes a per cent of the money from 0 (off) to 100\n");
}

}  // namespace
