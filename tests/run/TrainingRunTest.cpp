#include <gtest/gtest.h>

#include <random>

#include "data/NativeImport.h"
#include "data/Period.h"
#include "desk/SavedRun.h"
#include "desk/StepHistory.h"
#include "indicators/IndicateDefaults.h"
#include "platform/Files.h"
#include "run/TrainingRun.h"
#include "support/TestSupport.h"
#include "trainer/WalkBars.h"

namespace {

constexpr int kStart = 1104537600;

// A run without any window: a pair imported, then driven through its
// operations alone.
class TrainingRunTest : public ::testing::Test {
protected:
    void Import(const std::vector<BarRecord>& bars) {
        WriteHst(m_dir / "e.hst", "EURUSD", bars);
        files::CreateFolder(m_dir / "history");
        ASSERT_EQ(BuildPeriodFiles(m_dir / "e.hst", History(), nullptr).status,
                  ImportResult::Status::kOk);
        m_run.SetHistoryFolder(History());
        m_run.SetPair("EURUSD", true);
    }
    std::string History() const { return m_dir.Path() + "/history/"; }

    TempDir m_dir;
    CTrainingRun m_run;
};

// Minutes of one price each, M1 to trade at every minute.
std::vector<BarRecord> Flat(const std::vector<double>& closes) {
    std::vector<BarRecord> bars;
    for (double c : closes) {
        BarRecord b;
        b.time = kStart + 60 * static_cast<int>(bars.size());
        b.open = b.low = b.high = b.close = c;
        b.volume = 1;
        bars.push_back(b);
    }
    return bars;
}

TEST_F(TrainingRunTest, StepsTradesAndSaysWhatCameOfIt) {
    Import(Flat({1.2000, 1.2010, 1.2030, 1.2020}));
    CTrainingRun empty;
    EXPECT_EQ(empty.Step().status, CTrainingRun::StepStatus::kNoPair);
    // Nothing replayed: no price to trade at.
    EXPECT_EQ(m_run.Open(1, 1.0).status, CTrainingRun::TradeStatus::kNoBar);

    m_run.ChangePeriod(period::M1);  // bar 0 shown
    EXPECT_EQ(m_run.Cursor().GetIndex(), 0);
    EXPECT_EQ(m_run.Open(1, 1.0).status, CTrainingRun::TradeStatus::kDone);
    EXPECT_EQ(m_run.Account().List().GetCurSel(), 0);
    EXPECT_EQ(m_run.Step().status, CTrainingRun::StepStatus::kStepped);
    // Valued at the new bar: 10 points, 1 lot.
    EXPECT_DOUBLE_EQ(m_run.Account().Stats().fFloatProfit, 100.0);
    EXPECT_EQ(m_run.Close(0).status, CTrainingRun::TradeStatus::kDone);
    const AccountStats& stats = m_run.Account().Stats();
    EXPECT_DOUBLE_EQ(stats.fTotalMoney, 10100.0);
    EXPECT_EQ(stats.nWinOrders, 1);
    EXPECT_EQ(m_run.Account().Curve().m_arrBalance, (std::vector<double>{10000.0, 10100.0}));
    EXPECT_EQ(m_run.Close(0).status, CTrainingRun::TradeStatus::kNoOrder);

    // A level on the wrong side of the price is refused with its fault.
    m_run.SetNextStops(1.2050, 0.0);
    const CTrainingRun::TradeOutcome refused = m_run.Open(1, 1.0);
    EXPECT_EQ(refused.status, CTrainingRun::TradeStatus::kBadLevels);
    EXPECT_EQ(refused.fault, StopFault::kBuyStop);
    EXPECT_EQ(m_run.Account().Book().GetOpenOrderCount(), 0);

    EXPECT_EQ(m_run.Step().status, CTrainingRun::StepStatus::kStepped);
    EXPECT_EQ(m_run.Step().status, CTrainingRun::StepStatus::kStepped);
    EXPECT_EQ(m_run.Step().status, CTrainingRun::StepStatus::kAtEnd);
    EXPECT_EQ(m_run.Cursor().GetIndex(), 3);
}

// A stop met by a minute inside an H1 step closes the order at its level,
// at that minute, before the bar's close would have.
TEST_F(TrainingRunTest, StopsAreMetInsideTheBar) {
    std::vector<double> closes(120, 1.3000);
    closes[60 + 17] = 1.2980;  // one minute of H1 bar 1 dips to the stop
    Import(Flat(closes));
    m_run.ChangePeriod(period::H1);
    m_run.SetNextStops(1.2990, 0.0);
    ASSERT_EQ(m_run.Open(1, 1.0).status, CTrainingRun::TradeStatus::kDone);
    EXPECT_EQ(m_run.Desk().m_fNextStopLoss, 0.0);  // used up
    const CTrainingRun::StepOutcome step = m_run.Step();
    EXPECT_TRUE(step.bStopsClosed);
    const COrder& book = m_run.Account().Book();
    ASSERT_EQ(book.GetHstOrderCount(), 1);
    EXPECT_EQ(book.GetHstOrder(0).nCloseReason, OrderRecord::kByStopLoss);
    EXPECT_EQ(book.GetHstOrder(0).fClosePrice, 1.2990);
    EXPECT_EQ(book.GetHstOrder(0).nCloseTime, kStart + 60 * 77);
    EXPECT_DOUBLE_EQ(m_run.Account().Stats().fTotalProfit, -100.0);
    EXPECT_EQ(m_run.Account().Stats().nLossOrders, 1);
}

// Step back from a run of steps, trades and a retrain returns, state by
// state, to where the run started; the whole state survives its file.
TEST_F(TrainingRunTest, StepBackToTheStartAndASaveRoundTrip) {
    Import(WalkBars(240 * 10, 3));
    const CRunState start = m_run.TakeState(RunScope::kWhole);
    m_run.SetZoomLevel(1);
    m_run.ChangePeriod(period::M15);
    std::vector<std::string> states;
    for (int i = 0; i < 6; ++i) {
        states.push_back(EncodeRun(m_run.TakeState(RunScope::kWhole)));
        ASSERT_EQ(m_run.Step().status, CTrainingRun::StepStatus::kStepped);
        if (i == 1) m_run.Open(-1, 0.5);
        if (i == 3) m_run.Close(0);
        if (i == 4) m_run.Open(1, 2.0);
    }
    const IndicateDefaults rsi = DefaultsOf(kIndicateRSI);
    ASSERT_EQ(m_run.AddIndicator(BuildIndicate(kIndicateRSI, rsi.parTexts, rsi.option, rsi.applyTo,
                                               rsi.colors, rsi.styles, rsi.widths)),
              CTrainingRun::IndicatorStatus::kDone);
    // The file holds what the run holds: put back into another run, it
    // gives the same state again.
    const CRunState whole = m_run.TakeState(RunScope::kWhole);
    CRunState decoded;
    int version = 0;
    ASSERT_EQ(DecodeRun(EncodeRun(whole), &decoded, &version), RunFileError::kNone);
    CTrainingRun other;
    other.SetHistoryFolder(History());
    other.SetPair("EURUSD", true);
    other.ApplyState(decoded, RunScope::kWhole);
    EXPECT_EQ(EncodeRun(other.TakeState(RunScope::kWhole)), EncodeRun(whole));
    EXPECT_EQ(other.Chart().GetIndicateCount(), 1);

    m_run.Retrain();
    EXPECT_EQ(m_run.Cursor().GetIndex(), -1);
    EXPECT_EQ(m_run.Account().Book().GetOpenOrderCount(), 0);
    EXPECT_EQ(m_run.Chart().GetIndicateCount(), 0);
    // Back over the retrain and every step; indicators stay as they are.
    for (int i = 5; i >= 0; --i) {
        ASSERT_TRUE(m_run.StepBack()) << i;
        CRunState back = m_run.TakeState(RunScope::kWhole);
        CRunState then;
        ASSERT_EQ(DecodeRun(states[static_cast<std::size_t>(i)], &then, &version),
                  RunFileError::kNone);
        back.arrIndicators = then.arrIndicators;
        EXPECT_EQ(EncodeRun(back), states[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_FALSE(m_run.StepBack());
    EXPECT_EQ(m_run.Cursor().GetIndex(), start.nIndex + 1);  // the period switch's bar 0
    EXPECT_EQ(m_run.Account().Stats(), start.account.stats);
}

// A long random session: trades both ways, partial closes, stops and targets
// met inside the steps, entry orders placed, filled, expired and cancelled,
// and now and then a few steps taken back. Every step back gives back the
// whole account (book, curve, statistics, rows, entry orders) and the bar
// that step was taken from, as far back as the history keeps steps.
TEST_F(TrainingRunTest, StepBackRestoresEveryStateAsFarAsTheHistoryKeeps) {
    constexpr int kSteps = CStepHistory::kMostSteps + 100;
    Import(WalkBars(kSteps + 200, 11));
    m_run.ChangePeriod(period::M1);
    std::mt19937 rng(5);
    // What the lists hold agrees with the sums kept beside them: the curve
    // ends at the balance, a point for each closed order.
    const auto agrees = [](const AccountState& account) {
        return account.arrBalance.back() == account.fBalance &&
               account.arrBalance.size() == account.arrHstOrders.size() + 1;
    };
    struct Taken {
        int nIndex;
        AccountState account;
    };
    std::vector<Taken> states;
    const auto back = [&](const char* where) {
        ASSERT_TRUE(m_run.StepBack()) << where << " " << states.size();
        EXPECT_EQ(m_run.Cursor().GetIndex(), states.back().nIndex) << where << " " << states.size();
        const AccountState now = m_run.Account().Take();
        EXPECT_TRUE(now == states.back().account) << where << " " << states.size();
        EXPECT_TRUE(agrees(now)) << where << " " << states.size();
        states.pop_back();
    };
    const auto trade = [&] {
        const BarRecord bar = m_run.Chart().GetLastBar();
        const int open = m_run.Account().Book().GetOpenOrderCount();
        const int row = open > 0 ? static_cast<int>(rng() % open) : 0;
        const int direction = rng() % 2 ? 1 : -1;
        const double away = 0.0002 * (1 + rng() % 4);
        switch (rng() % 10) {
            case 0:
            case 1:
                if (rng() % 2)
                    m_run.SetNextStops(bar.close - direction * away, bar.close + direction * away);
                m_run.Open(direction, 0.1 * (1 + rng() % 4));
                break;
            case 2:
                m_run.Close(row);
                break;
            case 3:
                m_run.ClosePart(row, 0.1);
                break;
            case 4: {
                const auto type = static_cast<PendingType>(1 + rng() % 4);
                const bool below = type == PendingType::kBuyLimit || type == PendingType::kSellStop;
                m_run.Place(type, 0.2, bar.close + (below ? -away : away),
                            rng() % 2 ? -1 : bar.time + 60 * static_cast<int>(1 + rng() % 20));
                break;
            }
            case 5:
                if (!m_run.Account().Pending().empty())
                    m_run.Cancel(static_cast<int>(rng() % m_run.Account().Pending().size()));
                break;
            default:
                break;
        }
    };
    ASSERT_EQ(m_run.Step().status, CTrainingRun::StepStatus::kStepped);
    for (int i = 0; i < kSteps; ++i) {
        trade();
        const AccountState now = m_run.Account().Take();
        EXPECT_TRUE(agrees(now)) << i;
        states.push_back({m_run.Cursor().GetIndex(), now});
        ASSERT_EQ(m_run.Step().status, CTrainingRun::StepStatus::kStepped);
        if (rng() % 40 == 0)
            for (int k = static_cast<int>(rng() % 3); k >= 0 && !states.empty(); --k)
                back("within the run");
        if (::testing::Test::HasFailure()) return;
    }
    const AccountState end = m_run.Account().Take();
    EXPECT_GE(end.arrHstOrders.size(), 300u);
    EXPECT_FALSE(end.arrRemoved.empty());
    ASSERT_GT(states.size(), static_cast<std::size_t>(CStepHistory::kMostSteps));
    EXPECT_EQ(m_run.Steps().Count(), CStepHistory::kMostSteps);
    const std::size_t dropped = states.size() - CStepHistory::kMostSteps;
    while (states.size() > dropped) {
        back("back to the oldest kept");
        if (::testing::Test::HasFailure()) return;
    }
    // The oldest steps were let go: nothing more to take back.
    EXPECT_FALSE(m_run.StepBack());
    EXPECT_TRUE(m_run.Steps().Empty());
}

}  // namespace
