// What a training run trades and draws: orders at the current bar, their
// stops and targets reached by the minutes a move passes, and the
// indicators fitted to the chart.
#include <algorithm>
#include <limits>
#include <vector>

#include "data/BarTime.h"
#include "data/Period.h"
#include "desk/RiskSize.h"
#include "platform/Format.h"
#include "platform/Translate.h"
#include "run/TrainingRun.h"
#include "trade/Excursion.h"
#include "trade/LotSize.h"

// --- orders ---

BarRecord CTrainingRun::TradeBar() const {
    // Starts from the chart's newest bar, so the close it carries is the price every order here
    // trades at; only its time, or in the plain replay the whole record, is replaced below.
    BarRecord bar = Chart().GetLastBar();
    // In true time a trade is made at the clock's minute, at its close (that
    // of the newest bar, whole or forming), whatever time the bar opened.
    if (IsHonest()) {
        if (Active().ClockMinute() >= 0)
            bar.time = static_cast<std::int32_t>(Active().MinuteTime(Active().ClockMinute()));
        return bar;
    }
    // The plain replay trades at the current bar, unless a period switch
    // showed one before where trading stands: then at the trading clock.
    BarRecord minute;
    // When trading is held ahead of the shown bar, the minute record at the trading clock takes
    // the bar's place, its close included; if that minute can't be read, the shown bar is kept.
    if (IsTradeHeld() && Pair().Read(minute, m_nTradeMinute, period::M1)) bar = minute;
    // Never before an order's own event, whatever the file holds.
    const std::int64_t newest = NewestOrderTime();
    // Example: the shown bar opened at 10:00 but an order closed at 10:07, so the trade is stamped
    // 10:07 and no event list ever goes back in time.
    if (bar.time < newest) bar.time = static_cast<std::int32_t>(newest);
    return bar;
}

bool CTrainingRun::IsTradeHeld() const {
    // Never held in true time, before the first step has set a trading minute, or with no bar
    // shown.
    if (IsHonest() || m_nTradeMinute < 0 || !Chart().HasLastBar()) return false;
    // Held when the shown bar ends before the trading minute (a switch to a longer period showing
    // an earlier bar), or when the bar's time is older than the newest order event.
    return ReplayClock() < m_nTradeMinute || Chart().GetLastBar().time < NewestOrderTime();
}

// Returns -1 when there are no orders at all, which leaves any bar time standing in TradeBar.
// Every open order is scanned; of the other three lists only the last entry is read.
std::int64_t CTrainingRun::NewestOrderTime() const {
    // Events are kept in the order they happened: the newest of each list
    // is its last (an open order's time is its open, or its fill).
    std::int64_t newest = -1;
    const COrder& book = m_account.Book();
    for (int i = 0; i < book.GetOpenOrderCount(); ++i)
        newest = std::max<std::int64_t>(newest, book.GetOpenOrder(i).nOpenTime);
    if (!book.HstOrders().empty())
        newest = std::max<std::int64_t>(newest, book.HstOrders().back().nCloseTime);
    if (!m_account.Pending().empty())
        newest = std::max<std::int64_t>(newest, m_account.Pending().back().nPlacedTime);
    if (!m_account.Removed().empty())
        newest = std::max<std::int64_t>(newest, m_account.Removed().back().nTime);
    return newest;
}

CTrainingRun::TradeOutcome CTrainingRun::Open(int direction, double lots) {
    // The same opening order as Place: back to the newest step, then the pair, the challenge and a
    // bar to trade at, each refusing with its own status.
    BackToNewest();
    if (!m_bListed) return {TradeStatus::kNoPair};
    if (TradeOutcome stop = ChallengeStop(); stop.status != TradeStatus::kDone) return stop;
    // Before the run's first bar there is no price to trade at, nor in true
    // time for a pair whose history begins after the clock.
    if (!Chart().HasLastBar() || (IsHonest() && Active().ClockMinute() < 0))
        return {TradeStatus::kNoBar};
    const BarRecord bar = TradeBar();
    const std::int64_t quoted = QuoteTime(bar);
    COrder& book = m_account.Book();
    OrderRecord order;
    order.nOpenTime = bar.time;
    order.nDirection = direction;
    order.fOrderSize = lots;
    order.SetSymbol(Symbol());
    order.fPoint = PricePoint();
    order.fOpenPrice = order.fCurPrice =
        book.FillPrice(direction, bar.close, order.fPoint, Symbol(), quoted);
    const double sl = m_desk.m_fNextStopLoss, tp = m_desk.m_fNextTakeProfit;
    if (sl > 0.0 || tp > 0.0) {
        // Levels are checked against the price the order is valued at, not the fill, so a buy's
        // stop is judged on the side it will later be valued on.
        const StopFault fault = StopFaultOf(
            direction, book.ValuePrice(direction, bar.close, order.fPoint, Symbol(), quoted), sl,
            tp);
        if (fault != StopFault::kNone) return {TradeStatus::kBadLevels, fault};
        // With a risk percent and a stop set, the lots given are replaced by the sized lots;
        // without them SizeOrder leaves them as they are.
        if (TradeOutcome sized = SizeOrder(direction, 0.0, &order.fOrderSize);
            sized.status != TradeStatus::kDone)
            return sized;
        // The pending levels travel in the reserved fields until the order is booked.
        order.fReserved1 = sl;
        order.fReserved2 = tp;
    }
    if (TradeOutcome booked = BookOrder(&order); booked.status != TradeStatus::kDone) return booked;
    // The risk is taken from the order as BookOrder left it; if booking fails the next levels are
    // not cleared and stay for another try.
    if (sl > 0.0 || tp > 0.0) {
        order.fRisk = book.RiskAt(order, sl);
        // The levels were for this order only.
        SetNextStops(0.0, 0.0);
    }
    m_account.Open(order);
    // A challenge counts the trading day from the trade bar's time.
    if (m_challenge.IsActive()) m_challenge.Traded(DayOf(bar.time));
    return {};
}

CTrainingRun::TradeOutcome CTrainingRun::Close(int row) {
    BackToNewest();
    // A negative row, an unlisted pair or no bar all report that there is no order.
    if (row < 0 || !m_bListed || !Chart().HasLastBar()) return {TradeStatus::kNoOrder};
    // The rows and the statistics are refreshed also when the row named no order.
    if (!m_account.Close(row, TradeBar())) return {TradeStatus::kNoOrder};
    // Judged at the trade bar's time again, which after the close is no earlier than the close
    // itself.
    JudgeChallenge(TradeBar().time);
    return {};
}

CTrainingRun::TradeOutcome CTrainingRun::ClosePart(int row, double lots) {
    BackToNewest();
    const COrder& book = m_account.Book();
    if (row < 0 || row >= book.GetOpenOrderCount() || !m_bListed || !Chart().HasLastBar())
        return {TradeStatus::kNoOrder};
    const double held = book.GetOpenOrder(row).fOrderSize;
    // A part close must leave something open: holding 0.5 lots, asking for 0.5 is refused, while
    // 0.3 passes if it is a valid lot size. Written as not-less-than, so a NaN is refused as well.
    if (!IsLotSize(lots, IsExact()) || !(lots < held)) {
        const std::string format =
            IsExact() ? Tr("CTrainingRun",
                           "部分平仓的手数应是0.01到90之间最多两位小数的手数，并小于订单的手数(%s)")
                      : Tr("CTrainingRun",
                           "部分平仓的手数应是0.1到90之间最多一位小数的手数，并小于订单的手数(%s)");
        return {TradeStatus::kBadLots, StopFault::kNone,
                FormatString(format.c_str(), LotText(held, IsExact()).c_str())};
    }
    m_account.ClosePart(row, lots, TradeBar());
    JudgeChallenge(TradeBar().time);
    return {};
}

// --- risk sizing ---

std::optional<double> CTrainingRun::SizedLots(int direction, double price) const {
    // Returns nothing when no risk percent or no stop is set, so the caller keeps its lots; the
    // negated tests also refuse NaN.
    const double sl = m_desk.m_fNextStopLoss;
    if (!(m_desk.m_fRiskPercent > 0.0) || !(sl > 0.0)) return std::nullopt;
    // No bar gives zero lots, which SizeOrder refuses as below the minimum.
    if (!Chart().HasLastBar()) return 0.0;
    const BarRecord bar = TradeBar();
    const double close = bar.close;
    const COrder& book = m_account.Book();
    // With no direction given, the stop's side decides it: close 1.1000 and stop 1.0950 make a
    // buy.
    if (direction == 0) direction = sl < close ? 1 : -1;
    OrderRecord one;
    one.nDirection = direction;
    one.fOrderSize = 1.0;
    one.SetSymbol(Symbol());
    one.fPoint = PricePoint();
    one.nOpenTime = bar.time;
    // A pending order is sized at its own price, a market order at the fill price it would get
    // now.
    one.fOpenPrice = price > 0.0
                         ? price
                         : book.FillPrice(direction, close, one.fPoint, Symbol(), QuoteTime(bar));
    // The loss of one lot down to the stop scales the lots so that this loss is the chosen percent
    // of the account's total money.
    return RiskSizedLots(m_account.Stats().fTotalMoney, m_desk.m_fRiskPercent,
                         book.RiskAt(one, sl));
}

CTrainingRun::TradeOutcome CTrainingRun::SizeOrder(int direction, double price,
                                                   double* lots) const {
    const std::optional<double> sized = SizedLots(direction, price);
    if (!sized) return {};
    // Sized lots under the minimum refuse the order rather than round it up; the message shows the
    // percent through %g.
    if (*sized < kMinLots)
        return {
            TradeStatus::kBadLots, StopFault::kNone,
            FormatString(
                Tr("CTrainingRun", "按%s%%的风险，到止损的亏损连0.1手也超过了，订单没有下").c_str(),
                FormatString("%g", m_desk.m_fRiskPercent).c_str())};
    *lots = *sized;
    return {};
}

void CTrainingRun::SetNextStops(double stopLoss, double takeProfit) {
    // Negative levels are kept as zero, and zero means no level, so SetNextStops(0, 0) clears
    // both.
    m_desk.m_fNextStopLoss = std::max(0.0, stopLoss);
    m_desk.m_fNextTakeProfit = std::max(0.0, takeProfit);
}

void CTrainingRun::SetExact(bool on) {
    // Revalue runs only on a real switch of the exact setting.
    if (on == m_account.Book().ExactSwitch()) return;
    m_account.Book().SetExact(on);
    Revalue();
}

void CTrainingRun::Revalue() {
    // The selected row is kept across the row rebuild.
    const int selected = m_account.List().GetCurSel();
    // With several charts each pair is valued at its minute at the clock; one chart values at its
    // newest bar.
    if (m_views.size() > 1)
        MarkPairs();
    else if (Chart().HasLastBar())
        m_account.MarkToMarket(Chart().GetLastBar());
    m_account.RefreshFloat();
    m_account.RefreshRows();
    m_account.SelectRow(selected);
}

CTrainingRun::TradeOutcome CTrainingRun::SetOrderStops(int row, double stopLoss,
                                                       double takeProfit) {
    const COrder& book = m_account.Book();
    if (row < 0 || row >= book.GetOpenOrderCount()) return {TradeStatus::kNoOrder};
    const OrderRecord order = book.GetOpenOrder(row);
    // Judged against the order's current price, so the same levels may be accepted at one bar and
    // refused at another.
    const StopFault fault = StopFaultOf(order.nDirection, order.fCurPrice, stopLoss, takeProfit);
    if (fault != StopFault::kNone) return {TradeStatus::kBadLevels, fault};
    m_account.SetOrderStops(row, stopLoss, takeProfit);
    return {};
}

// --- entry orders, trailing stops, break-even ---

CTrainingRun::TradeOutcome CTrainingRun::Place(PendingType type, double lots, double price,
                                               std::int64_t expiry) {
    BackToNewest();
    if (!m_bListed) return {TradeStatus::kNoPair};
    if (TradeOutcome stop = ChallengeStop(); stop.status != TradeStatus::kDone) return stop;
    if (!Chart().HasLastBar() || (IsHonest() && Active().ClockMinute() < 0))
        return {TradeStatus::kNoBar};
    const BarRecord bar = TradeBar();
    const COrder& book = m_account.Book();
    // The entry price is checked against the trade bar's close and the spread at its quote time.
    if (std::string fault =
            PendingPriceFault(type, price, bar.close,
                              book.SpreadAt(Symbol(), QuoteTime(bar), PricePoint()), PricePoint());
        !fault.empty())
        return {TradeStatus::kBadPrice, StopFault::kNone, fault};
    // A negative expiry passes untouched; any other must lie after the trade bar's time.
    if (expiry >= 0 && expiry <= bar.time)
        return {TradeStatus::kBadPrice, StopFault::kNone,
                Tr("CTrainingRun", "挂单的有效期应在现在之后")};
    // A bar's time ends in 2038; an expiry past it could never be reached.
    constexpr std::int64_t kLastTime = std::numeric_limits<std::int32_t>::max();
    if (expiry > kLastTime)
        return {
            TradeStatus::kBadPrice, StopFault::kNone,
            FormatString(Tr("CTrainingRun", "挂单的有效期应不晚于%s（历史数据的最后时刻）").c_str(),
                         FormatBarTime(static_cast<std::int32_t>(kLastTime)).c_str())};
    PendingOrder order;
    order.type = type;
    order.strSymbol = Symbol();
    order.fPoint = PricePoint();
    order.fLots = lots;
    order.fPrice = price;
    order.nExpiry = expiry;
    order.nPlacedTime = bar.time;
    const double sl = m_desk.m_fNextStopLoss, tp = m_desk.m_fNextTakeProfit;
    // The same path as Open: levels checked, lots sized at the entry price, then the next levels
    // cleared.
    if (sl > 0.0 || tp > 0.0) {
        const int direction = order.Direction();
        if (const StopFault fault = PendingLevelsFault(order, sl, tp); fault != StopFault::kNone)
            return {TradeStatus::kBadLevels, fault,
                    PendingLevelsMessage(fault, price, sl, tp, order.fPoint)};
        if (TradeOutcome sized = SizeOrder(direction, price, &order.fLots);
            sized.status != TradeStatus::kDone)
            return sized;
        order.fStopLoss = sl;
        order.fTakeProfit = tp;
        SetNextStops(0.0, 0.0);
    }
    m_account.Place(order);
    return {};
}

StopFault CTrainingRun::PendingLevelsFault(const PendingOrder& order, double stopLoss,
                                           double takeProfit) const {
    // With neither level set there is nothing to judge.
    if (!(stopLoss > 0.0) && !(takeProfit > 0.0)) return StopFault::kNone;
    // The levels against the price the order is valued at once filled.
    const COrder& book = m_account.Book();
    const int direction = order.Direction();
    const double point = OrderPoint(order);
    // A buy entry's price is an ask, so the spread comes off it to give the bid; with a spread of
    // 20 and a point of 0.00001 a buy at 1.10000 is judged from 1.09980.
    const double bid =
        direction > 0 ? AddPoints(order.fPrice, -book.GetSpread(), point) : order.fPrice;
    return StopFaultOf(direction, book.ValuePrice(direction, bid, point), stopLoss, takeProfit);
}

CTrainingRun::TradeOutcome CTrainingRun::MovePending(int k, double price) {
    const std::vector<PendingOrder>& pending = m_account.Pending();
    if (k < 0 || k >= static_cast<int>(pending.size())) return {TradeStatus::kNoOrder};
    if (!Chart().HasLastBar()) return {TradeStatus::kNoBar};
    // A copy is checked; the account's entry is changed only once every check has passed.
    PendingOrder moved = pending[static_cast<std::size_t>(k)];
    moved.fPrice = price;
    // Against its own pair's market: the active chart's, or its last minute
    // at the clock.
    double bid = TradeBar().close;
    // An entry on another chart's pair is judged at that pair's minute at the clock; no such
    // minute refuses the move.
    if (moved.strSymbol != Symbol()) {
        const CPairHistory pair(m_strFolder, moved.strSymbol);
        BarRecord minute;
        const int at = MinuteAt(pair, m_clock.Time());
        if (at < 0 || !pair.Read(minute, at, period::M1)) return {TradeStatus::kNoBar};
        bid = minute.close;
    }
    if (std::string fault = PendingPriceFault(moved.type, price, bid, m_account.Book().GetSpread(),
                                              OrderPoint(moved));
        !fault.empty())
        return {TradeStatus::kBadPrice, StopFault::kNone, fault};
    // The order's existing levels must still fit the new entry price.
    if (const StopFault fault = PendingLevelsFault(moved, moved.fStopLoss, moved.fTakeProfit);
        fault != StopFault::kNone)
        return {TradeStatus::kBadLevels, fault,
                PendingLevelsMessage(fault, price, moved.fStopLoss, moved.fTakeProfit,
                                     OrderPoint(moved))};
    m_account.SetPendingPrice(k, price);
    return {};
}

bool CTrainingRun::Cancel(int k) {
    const std::vector<PendingOrder>& pending = m_account.Pending();
    if (k < 0 || k >= static_cast<int>(pending.size())) return false;
    // Cancelled at the clock: the shown pair may have no bar there (another
    // chart's pair, or a history that starts later).
    std::int64_t time = Chart().HasLastBar() ? std::int64_t{TradeBar().time} : m_clock.Time();
    // Never stamped before the order was placed, whatever clock the cancel sees.
    time = std::max<std::int64_t>(time, pending[static_cast<std::size_t>(k)].nPlacedTime);
    return m_account.Remove(k, RemovedPending::kCancelled, static_cast<std::int32_t>(time));
}

CTrainingRun::TradeOutcome CTrainingRun::SetTrail(int row, int points) {
    // Negative distances are refused; zero passes on to the account like any other.
    if (points < 0) return {TradeStatus::kBadLevels, StopFault::kNegative};
    if (!m_account.SetOrderTrail(row, points)) return {TradeStatus::kNoOrder};
    return {};
}

CTrainingRun::TradeOutcome CTrainingRun::BreakEven(int row) {
    const COrder& book = m_account.Book();
    if (row < 0 || row >= book.GetOpenOrderCount()) return {TradeStatus::kNoOrder};
    const OrderRecord order = book.GetOpenOrder(row);
    // The stop moves to the open price and the target is kept; SetOrderStops refuses it whenever
    // that stop fails against the current price.
    return SetOrderStops(row, order.fOpenPrice, order.TakeProfit());
}

// --- every pair at the clock ---

int CTrainingRun::MinuteAt(const CPairHistory& pair, std::int64_t time) const {
    // A negative time has no minute.
    if (time < 0) return -1;
    // A chart of the pair has found the clock already.
    if (time == m_clock.Time())
        for (const auto& view : m_views)
            if (view->Symbol() == pair.Symbol()) return view->ClockMinute();
    const int minutes = static_cast<int>(pair.Count(period::M1));
    // Otherwise LastAtOrBelow searches the pair's minute times; a minute that can't be read counts
    // as time 0.
    return LastAtOrBelow(minutes, time, [&](int i) {
        BarRecord bar;
        return pair.Read(bar, i, period::M1) ? std::int64_t{bar.time} : std::int64_t{0};
    });
}

void CTrainingRun::MarkPairs() {
    COrder& book = m_account.Book();
    // Each pair with orders is valued at its own minute at the clock, with the book's market
    // symbol set to that pair for the call.
    for (const std::string& symbol : PairsOfOrders()) {
        const CPairHistory pair(m_strFolder, symbol);
        BarRecord minute;
        const int at = MinuteAt(pair, m_clock.Time());
        // A pair with no minute at the clock is skipped and keeps its last values.
        if (at < 0 || !pair.Read(minute, at, period::M1)) continue;
        book.SetMarketSymbol(symbol);
        book.MarkToMarket(minute);
    }
    // The market symbol goes back to the active chart's pair.
    book.SetMarketSymbol(Symbol());
}

CJournal CTrainingRun::Journal() const {
    const COrder& book = m_account.Book();
    // Built from a copy of the closed orders; each entry gets its excursion and the note and tags
    // kept for its ticket.
    return CJournal(book.HstOrders().ToVector(), book.Deposit(), IsExact(), Terms().bBroker,
                    [&](CJournal::Entry& e) {
                        e.excursion = ExcursionOf(e.order, book);
                        const TradeNote note = m_notes.Of(e.order.nTicket);
                        e.strNote = note.strNote;
                        e.arrTags = note.arrTags;
                    });
}

// --- indicators ---

int CTrainingRun::OwnPanes() const {
    return Active().OwnPanes();
}

CTrainingRun::IndicatorStatus CTrainingRun::AddIndicatorTo(CChartView& view,
                                                           const CIndicate& built) {
    // Only an indicator that asks for its own pane counts against the pane limit.
    if (built.m_bOwnPane == 1 && view.OwnPanes() >= kMaxOwnPanes)
        return IndicatorStatus::kPaneLimit;
    CIndicate ind = built;
    // Prepared on a copy, so a failed preparation leaves the chart untouched.
    if (!view.PrepareIndicator(ind, Clocked())) return IndicatorStatus::kNoPair;
    view.Chart().AddIndicate(ind);
    return IndicatorStatus::kDone;
}

CTrainingRun::IndicatorStatus CTrainingRun::AddIndicator(const CIndicate& built) {
    return AddIndicatorTo(Active(), built);
}

CTrainingRun::IndicatorStatus CTrainingRun::ChangeIndicator(int k, const CIndicate& built) {
    CIndicate ind = built;
    // Prepared before the index is checked, so a missing pair reports kNoPair even for a gone
    // index.
    if (!Active().PrepareIndicator(ind, Clocked())) return IndicatorStatus::kNoPair;
    if (k < 0 || k >= Chart().GetIndicateCount()) return IndicatorStatus::kGone;
    Chart().SetIndicate(k, ind);
    return IndicatorStatus::kDone;
}

bool CTrainingRun::RemoveIndicator(int k) {
    // An index out of range removes nothing and reports false.
    if (k < 0 || k >= Chart().GetIndicateCount()) return false;
    Chart().RemoveIndicate(k);
    return true;
}

// --- trade markers ---

void CTrainingRun::SetTradeMarkers(bool on) {
    // Set on every chart at once.
    for (int k = 0; k < ChartCount(); ++k) View(k).Chart().TradeMarkers().SetShown(on);
}
