// A funded-account challenge's rules judged as the replay moves: on every
// minute an open position passes (its worst price there), and after every
// move and trade on the equity as it stands.
#include <algorithm>

#include "data/DayStart.h"
#include "platform/Translate.h"
#include "run/TrainingRun.h"

std::int64_t CTrainingRun::DayOf(std::int64_t time) const {
    return CTradingDays(DayStartOfId(m_nDayStart)).DayOf(time);
}

void CTrainingRun::StartChallenge(const ChallengeRules& rules) {
    const MarginStats money = m_account.Margin();
    // Before the first bar it starts with it.
    const std::int64_t now = Chart().HasLastBar() ? TradeBar().time : -1;
    m_challenge.Start(rules, money.fBalance, money.fEquity, now, now >= 0 ? DayOf(now) : -1);
    // Clearing the day's end makes the next RollChallengeDay compute the day rather than compare.
    // It also makes ChallengeReached report every minute until then, so the first minute is always
    // played.
    m_nChallengeDayEnd = -1;
}

// Returns true only when entering a new day fails the challenge. The balance here is the deposit
// plus the closed trades' profit, and the equity adds each open order's profit and swap as it
// stands.
bool CTrainingRun::RollChallengeDay(std::int64_t time) {
    if (!m_challenge.IsActive()) return false;
    // The day's end is kept, so that most minutes cost a comparison.
    if (m_nChallengeDayEnd >= 0 && time < m_nChallengeDayEnd) return false;
    const CTradingDays days(DayStartOfId(m_nDayStart));
    const std::int64_t day = days.DayOf(time);
    const COrder& book = m_account.Book();
    const double balance = book.Deposit() + book.GetHstProfit();
    double floating = 0.0;
    for (const OrderRecord& order : book.OpenOrders()) floating += order.fprofit + order.fSwap;
    const bool failed = m_challenge.EnterDay(day, balance, balance + floating, time);
    // The next roll falls due at the start of the day after the one the challenge now holds.
    m_nChallengeDayEnd = days.DayBegin(m_challenge.State().nDay + 1);
    if (failed) CloseForBreach(nullptr, nullptr, 0.0, time);
    return failed;
}

// A side-effect-free test used to pick the minutes worth playing. A minute is always reached when
// the day's end is unknown or passed, since the day must roll there. Otherwise the open orders are
// valued at the minute's worst prices.
bool CTrainingRun::ChallengeReached(const MinuteRange& range, const BarRecord& minute,
                                    double spread) const {
    if (!m_challenge.IsActive()) return false;
    if (m_nChallengeDayEnd < 0 || minute.time >= m_nChallengeDayEnd) return true;
    const COrder& book = m_account.Book();
    double equity = book.Deposit() + book.GetHstProfit();
    for (const OrderRecord& order : book.OpenOrders())
        equity += WorstValue(range, order, minute, spread);
    return m_challenge.Breaks(equity);
}

// Reports a close only when there were orders before: a failure with nothing open closes nothing.
bool CTrainingRun::BreachIn(const MinuteRange& range, const BarRecord& minute, double spread) {
    const int openBefore = m_account.Book().GetOpenOrderCount();
    if (RollChallengeDay(minute.time)) return openBefore > 0;
    if (!m_challenge.IsActive()) return false;
    const COrder& book = m_account.Book();
    double equity = book.Deposit() + book.GetHstProfit();
    for (const OrderRecord& order : book.OpenOrders())
        equity += WorstValue(range, order, minute, spread);
    if (!m_challenge.Breaks(equity)) return false;
    m_challenge.Fail(minute.time);
    CloseForBreach(&range, &minute, spread, minute.time);
    return openBefore > 0;
}

// Always closes order 0, because each close shifts the rest down, until none is left. With a
// minute, each order closes at that minute's worst price; without one, it closes at its current
// price. Entry orders are then cancelled.
void CTrainingRun::CloseForBreach(const MinuteRange* range, const BarRecord* minute, double spread,
                                  std::int64_t time) {
    const std::int32_t at = static_cast<std::int32_t>(time);
    while (m_account.Book().GetOpenOrderCount() > 0) {
        const OrderRecord order = m_account.Book().GetOpenOrder(0);
        const double price =
            range && minute ? WorstPrice(*range, order, *minute, spread) : order.fCurPrice;
        m_account.CloseAt(0, at, price, OrderRecord::kByBreach);
    }
    while (!m_account.Pending().empty()) m_account.Remove(0, RemovedPending::kCancelled, at);
    m_account.RefreshStats();
    m_account.RefreshRows();
}

CTrainingRun::TradeOutcome CTrainingRun::ChallengeStop() const {
    if (!m_challenge.StopsTrading()) return {};
    return {TradeStatus::kStopped, StopFault::kNone,
            Tr("CTrainingRun", "挑战已失败，交易已停止。选择“作为练习继续”后可以继续交易。")};
}

// Runs after a move or trade. A negative time means no bar yet, so nothing is judged. The pass is
// checked only when the equity breaks no limit.
void CTrainingRun::JudgeChallenge(std::int64_t time) {
    if (!m_challenge.IsActive() || time < 0) return;
    if (RollChallengeDay(time)) return;
    const MarginStats money = m_account.Margin();
    m_challenge.SeeEquity(money.fEquity);
    if (m_challenge.Breaks(money.fEquity)) {
        m_challenge.Fail(time);
        CloseForBreach(nullptr, nullptr, 0.0, time);
        return;
    }
    m_challenge.CheckPass(money.fBalance, money.fEquity, time);
}
