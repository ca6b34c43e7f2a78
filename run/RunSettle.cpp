// What follows every move of the clock or the cursor: the orders valued,
// the minutes passed played against them, the nights charged, the equity
// point kept and a challenge judged.
#include <algorithm>

#include "run/TrainingRun.h"

bool CTrainingRun::SettleFromTradeMinute(int firstMinute, int lastMinute) {
    // The minutes after the trading clock: those a period switch showed
    // ahead of it are played too, those it went back over are not again.
    if (m_nTradeMinute >= 0) firstMinute = m_nTradeMinute + 1;
    if (lastMinute < firstMinute) {
        // Behind the trading clock: the orders stay valued there.
        if (IsTradeHeld()) m_account.MarkToMarket(TradeBar());
        m_account.RefreshFloat();
        return false;
    }
    m_nTradeMinute = WithinMinutes(lastMinute);
    return Settle(firstMinute, lastMinute, -1);
}

bool CTrainingRun::Settle(int firstMinute, int lastMinute, std::int64_t from) {
    bool closed = false;
    m_moveWorst.Clear();
    if (m_views.size() > 1) {
        MarkPairs();
        closed = ApplyStopsSince(from);
    } else {
        closed = ApplyStops(firstMinute, lastMinute);
    }
    // The nights the move passed, for the positions still held.
    const std::int64_t now = m_views.size() > 1 ? m_clock.Time() : Active().MinuteTime(lastMinute);
    if (now >= 0) m_account.Book().ChargeSwaps(now);
    if (!closed) m_account.RefreshFloat();
    m_account.ClearMarginCall();
    if (now >= 0) RecordEquity(now);
    const int openBefore = m_account.Book().GetOpenOrderCount();
    JudgeChallenge(now);
    return closed || m_account.Book().GetOpenOrderCount() < openBefore;
}

void CTrainingRun::RecordEquity(std::int64_t time) {
    const COrder& book = m_account.Book();
    EquityPoint point;
    point.nTime = static_cast<std::int32_t>(time);
    point.fBalance = book.Deposit() + book.GetHstProfit();
    point.fEquity = point.fBalance + book.GetFloatProfit();
    double low = point.fBalance;
    for (const OrderRecord& order : book.OpenOrders()) {
        const std::optional<double> price = m_moveWorst.Of(order.nTicket);
        const double worst =
            price ? book.ValueAt(order, *price, time) + order.fSwap : order.fprofit;
        low += std::min(worst, order.fprofit);
    }
    point.fLow = std::min(low, point.fEquity);
    m_account.AddEquity(point);
}
