#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "data/NativeImport.h"
#include "data/Period.h"
#include "platform/Files.h"
#include "run/TrainingRun.h"
#include "support/TestSupport.h"

namespace {

constexpr std::int64_t kMonday = 1591574400;  // 2020-06-08 00:00 UTC

// Three weeks of minutes, none from Friday 22:00 to Sunday 22:00 and none on
// the pair's holiday, a few single ones missing; a walk of up to 8 points a
// minute, so that levels some tens of points away are met within hours.
std::vector<BarRecord> Minutes(double price, int holiday, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<BarRecord> bars;
    for (std::int64_t t = kMonday; t < kMonday + 21 * 86400LL; t += 60) {
        const int day = static_cast<int>((t - kMonday) / 86400);
        const int minute = static_cast<int>(t % 86400 / 60);
        const int weekday = day % 7;  // 0 Monday
        if ((weekday == 4 && minute >= 22 * 60) || weekday == 5 ||
            (weekday == 6 && minute < 22 * 60) || day == holiday || rng() % 200 == 0)
            continue;
        BarRecord b;
        b.time = static_cast<std::int32_t>(t);
        b.open = price;
        price += (static_cast<int>(rng() % 17) - 8) * 0.0001;
        b.close = price;
        b.high = std::max(b.open, b.close) + (rng() % 4) * 0.0001;
        b.low = std::min(b.open, b.close) - (rng() % 4) * 0.0001;
        b.volume = 1;
        bars.push_back(b);
    }
    return bars;
}

// What the orders came to: the whole account and the journal's lines.
struct Outcome {
    AccountState account;
    std::vector<std::string> journal;
};

class MinuteBlocksTest : public ::testing::Test {
protected:
    void SetUp() override {
        files::CreateFolder(m_dir / "history");
        Import("EURUSD", Minutes(1.1200, 9, 1));
        Import("GBPUSD", Minutes(1.2500, 2, 2));
    }
    void Import(const std::string& symbol, const std::vector<BarRecord>& bars) {
        WriteHst(m_dir / (symbol + ".hst"), symbol, bars);
        ASSERT_EQ(BuildPeriodFiles(m_dir / (symbol + ".hst"), History(), nullptr).status,
                  ImportResult::Status::kOk);
    }
    std::string History() const { return m_dir.Path() + "/history/"; }

    // On each chart's pair: a Buy Limit and a Sell Stop with levels, a Buy
    // Stop that expires in a day, a Buy with a stop and a trailing stop and
    // a Sell with a target; then jumps of a day and of a few days to the
    // end, with new entry orders after each.
    static Outcome Play(const std::string& history, int charts, int block) {
        CTrainingRun run(history);
        run.SetMinuteBlock(block);
        run.SetSpread(2);
        run.SetPair("EURUSD", true);
        run.StartReplay(false);
        run.ChangePeriod(period::H1);
        for (int i = 0; i < 3; ++i) run.Step();
        if (charts > 1) {
            run.SetLayout(charts);
            run.SetActiveChart(1);
            run.ChangePair("GBPUSD", true);
        }
        auto place = [&run, charts](bool withMarket) {
            for (int k = 0; k < charts; ++k) {
                run.SetActiveChart(k);
                const double p = run.Chart().GetLastBar().close, pt = run.PricePoint();
                run.SetNextStops(p - 80 * pt, p + 30 * pt);
                EXPECT_EQ(run.Place(PendingType::kBuyLimit, 1.0, p - 30 * pt, -1).status,
                          CTrainingRun::TradeStatus::kDone);
                run.SetNextStops(p + 30 * pt, p - 60 * pt);
                EXPECT_EQ(run.Place(PendingType::kSellStop, 0.5, p - 20 * pt, -1).status,
                          CTrainingRun::TradeStatus::kDone);
                const std::int64_t day = run.Chart().GetLastBar().time + 86400;
                EXPECT_EQ(run.Place(PendingType::kBuyStop, 0.2, p + 400 * pt, day).status,
                          CTrainingRun::TradeStatus::kDone);
                if (!withMarket) continue;
                run.SetNextStops(p - 50 * pt, 0.0);
                ASSERT_EQ(run.Open(1, 0.3).status, CTrainingRun::TradeStatus::kDone);
                const int row = run.Account().Book().GetOpenOrderCount() - 1;
                EXPECT_EQ(run.SetTrail(row, 25).status, CTrainingRun::TradeStatus::kDone);
                run.SetNextStops(0.0, p - 40 * pt);
                EXPECT_EQ(run.Open(-1, 0.4).status, CTrainingRun::TradeStatus::kDone);
            }
            run.SetActiveChart(0);
        };
        place(true);
        for (int days : {1, 3, 1, 4, 2, 6, 30}) {
            const CTrainingRun::JumpStatus status =
                run.Jump(run.Chart().GetLastBar().time + days * 86400LL).status;
            if (status != CTrainingRun::JumpStatus::kJumped) break;
            place(days % 2 == 1);
        }
        Outcome out{run.Account().Take(), {}};
        const CJournal journal = run.Journal();
        for (const CJournal::Entry& e : journal.Entries())
            out.journal.push_back(std::to_string(e.nNumber) + " " + e.order.Symbol() + " " +
                                  std::to_string(e.nPoints) + " " + std::to_string(e.nDuration));
        return out;
    }

    TempDir m_dir;
};

// Jumps with open orders, stops, targets, a trailing stop and entry orders
// on one chart and on two charts of two pairs with their own gaps: read a
// few minutes at a time, the same fills, closes, expiries, curve and journal
// as read in one block.
TEST_F(MinuteBlocksTest, AJumpReadInBlocksPlaysAsInOne) {
    for (int charts : {1, 2}) {
        SCOPED_TRACE(std::to_string(charts) + " charts");
        const Outcome whole = Play(History(), charts, std::numeric_limits<int>::max());
        // What the history is to exercise.
        int byStop = 0, byTarget = 0, trailed = 0;
        std::vector<std::string> symbols;
        for (const OrderRecord& o : whole.account.arrHstOrders) {
            byStop += o.nCloseReason == OrderRecord::kByStopLoss;
            byTarget += o.nCloseReason == OrderRecord::kByTakeProfit;
            // The trailing Buy is the order of 0.3 lots: closed at a stop
            // above the one it was opened with, 52 points under its open
            // (50 under the bid, and the spread).
            trailed += o.fOrderSize == 0.3 && o.nCloseReason == OrderRecord::kByStopLoss &&
                       o.fClosePrice > o.fOpenPrice - 51.5 * 0.0001;
            if (std::find(symbols.begin(), symbols.end(), o.Symbol()) == symbols.end())
                symbols.push_back(o.Symbol());
        }
        int expired = 0;
        for (const RemovedPending& r : whole.account.arrRemoved)
            expired += r.nReason == RemovedPending::kExpired;
        EXPECT_GT(byStop, 2);
        EXPECT_GT(byTarget, 2);
        EXPECT_GT(trailed, 0);
        EXPECT_GT(expired, 0);
        EXPECT_EQ(static_cast<int>(symbols.size()), charts);
        EXPECT_EQ(whole.journal.size(), whole.account.arrHstOrders.size());

        for (int block : {1, 7, 4096}) {
            SCOPED_TRACE("blocks of " + std::to_string(block));
            const Outcome inBlocks = Play(History(), charts, block);
            EXPECT_TRUE(inBlocks.account == whole.account);
            EXPECT_EQ(inBlocks.journal, whole.journal);
        }
    }
}

}  // namespace
