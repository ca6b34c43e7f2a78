// What a training run books on a broker account: the account's terms, the
// money an order needs to open (a rate to count it in, free margin), the
// margin level on the minutes with its call and stop-out, slippage and the
// spread of each minute.
#include <algorithm>
#include <cmath>

#include "data/MinuteSpread.h"
#include "data/Period.h"
#include "platform/Format.h"
#include "platform/Translate.h"
#include "run/TrainingRun.h"

void CTrainingRun::SetAccountTerms(const AccountTerms& terms) {
    m_account.Book().Money().SetTerms(terms);
    // The account's new terms are in the book's money before Retrain runs.
    Retrain();
}

// One spread reader per symbol is made the first time it is asked for, then kept in m_spreads
// until ForgetQuotes clears it. The result is empty when the reader has no spread for that time.
std::optional<double> CTrainingRun::MinuteSpread(const std::string& symbol,
                                                 std::int64_t time) const {
    auto it = m_spreads.find(symbol);
    if (it == m_spreads.end())
        it = m_spreads.emplace(symbol, std::make_unique<CMinuteSpread>(m_strFolder, symbol)).first;
    return it->second->At(time);
}

void CTrainingRun::ForgetQuotes() {
    m_spreads.clear();
    // The rates' pairs may have been imported anew.
    m_account.Book().Money().SetHistoryFolder("");
    m_account.Book().Money().SetHistoryFolder(m_strFolder);
}

void CTrainingRun::Attach(CChartView& view) {
    view.Chart().SetBook(&m_account.Book());
    // The lambda holds the view by reference, so the chart may use it only while that view lives.
    view.Chart().SetAskSource([this, &view] { return AskSpreadOf(view); });
    view.Chart().SetAskLine(m_bAskLine);
}

void CTrainingRun::SetAskLine(bool on) {
    m_bAskLine = on;
    for (auto& view : m_views) view->Chart().SetAskLine(on);
}

// Gives the spread in price units, not points: for example, 15 points at a point of 0.0001 give
// 0.0015. An honest run takes the clock's time. The active view takes the quote time of the trade
// bar, and any other view takes its last bar's time.
double CTrainingRun::AskSpreadOf(const CChartView& view) const {
    if (!view.Chart().HasLastBar()) return 0.0;
    const BarRecord bar = view.Chart().GetLastBar();
    const std::int64_t time = IsHonest()           ? m_clock.Time()
                              : &view == &Active() ? QuoteTime(TradeBar())
                                                   : bar.time;
    return m_account.Book().SpreadAt(view.Symbol(), time, view.PricePoint()) * view.PricePoint();
}

// Lists each fixed rate an open order needs as text such as "EURUSD 1.1", once each. The rate is
// looked up at the run's clock time, or at the order's open time while the clock is negative.
// Accounts that aren't broker accounts give an empty list.
std::vector<std::string> CTrainingRun::FixedRatesInUse() const {
    std::vector<std::string> used;
    const COrder& book = m_account.Book();
    if (!book.Money().IsBroker()) return used;
    for (int i = 0; i < book.GetOpenOrderCount(); ++i) {
        const OrderRecord order = book.GetOpenOrder(i);
        const std::string pair =
            book.Money().FixedPairOf(order.Symbol(), order.fCurPrice,
                                     m_clock.Time() >= 0 ? m_clock.Time() : order.nOpenTime);
        if (pair.empty()) continue;
        const std::string text =
            pair + " " + FormatString("%g", book.Money().FixedRates().at(pair));
        if (std::find(used.begin(), used.end(), text) == used.end()) used.push_back(text);
    }
    return used;
}

double CTrainingRun::SpreadNow() const {
    // Before the chart has a bar, the book's own spread is used.
    if (!Chart().HasLastBar()) return m_account.Book().GetSpread();
    return m_account.Book().SpreadAt(Symbol(), QuoteTime(TradeBar()), PricePoint());
}

// In a plain replay, a bar's quote time is the later of its open and its newest replayed minute.
// For example, an H1 bar at 10:00 replayed up to its 10:37 minute quotes at 10:37.
std::int64_t CTrainingRun::QuoteTime(const BarRecord& bar) const {
    if (IsHonest()) return bar.time;
    // The plain replay's bar closes at its newest replayed minute.
    if (IsTradeHeld() || ReplayClock() < 0) return bar.time;
    return std::max<std::int64_t>(bar.time, Active().MinuteTime(ReplayClock()));
}

// Only a broker account checks money; others get an empty outcome. A "?" from MissingPair means
// the pair's currency is unknown, while any other non-empty result names the pair whose history is
// needed. On success the order's fMargin is written, so the caller must pass an order it may
// change.
CTrainingRun::TradeOutcome CTrainingRun::BookOrder(OrderRecord* order) const {
    const CMoney& money = m_account.Book().Money();
    if (!money.IsBroker()) return {};
    const std::string missing =
        money.MissingPair(order->Symbol(), order->fOpenPrice, order->nOpenTime);
    if (missing == "?")
        return {
            TradeStatus::kNoMoney, StopFault::kNone,
            FormatString(Tr("CTrainingRun", "不知道%s以什么货币计价，经纪商账户不能交易它").c_str(),
                         order->Symbol().c_str())};
    if (!missing.empty())
        return {
            TradeStatus::kNoMoney, StopFault::kNone,
            FormatString(
                Tr("CTrainingRun", "%s的盈亏无法换算成%s：请导入%s的历史数据，或给它设一个固定汇率")
                    .c_str(),
                order->Symbol().c_str(), money.Terms().strCurrency.c_str(), missing.c_str())};
    const std::optional<double> margin =
        money.Margin(order->Symbol(), order->fOrderSize, order->fOpenPrice, order->nOpenTime);
    const MarginStats now = m_account.Margin();
    if (!margin || *margin > now.fFree)
        return {TradeStatus::kNoMoney, StopFault::kNone,
                FormatString(
                    Tr("CTrainingRun", "可用保证金不足：这笔订单需要%.2f，可用的只有%.2f").c_str(),
                    margin.value_or(0.0), now.fFree)};
    order->fMargin = *margin;
    return {};
}

void CTrainingRun::FillPending(int k, double price, std::int32_t time) {
    const PendingOrder& order = m_account.Pending()[static_cast<std::size_t>(k)];
    // A bare order is built only so that BookOrder can check the money the fill needs.
    OrderRecord shape;
    shape.SetSymbol(order.strSymbol);
    shape.nDirection = order.Direction();
    shape.fOrderSize = order.fLots;
    shape.fOpenPrice = price;
    shape.nOpenTime = time;
    if (BookOrder(&shape).status != TradeStatus::kDone) {
        // Cancelled at its fill: the account could not hold it.
        m_account.Remove(k, RemovedPending::kNoMargin, time);
        return;
    }
    m_account.Fill(k, price, time, shape.fMargin);
    // A fill counts as trading on that day for the challenge.
    if (m_challenge.IsActive()) m_challenge.Traded(DayOf(time));
}

namespace {

// The sign of worse gives the direction: +1 moves the price up by the drawn points, and −1 moves
// it down. The draw is taken only when slippage is set, so a run without slippage uses up no
// draws.
double SlipBy(const COrder& book, CAccount& account, double price, int worse, double point) {
    if (book.SlipPoints() <= 0) return price;
    const int points = book.SlipOf(account.NextSlipDraw());
    return points == 0 ? price : AddPoints(price, worse * points, point);
}

}  // namespace

double CTrainingRun::Slipped(const PendingOrder& order, double price) {
    // Only a stop entry slips, and only where it fills at its price: a
    // minute that gaps through it fills at its open.
    if (order.type != PendingType::kBuyStop && order.type != PendingType::kSellStop) return price;
    if (price != order.fPrice) return price;
    return SlipBy(m_account.Book(), m_account, price, order.Direction(), OrderPoint(order));
}

double CTrainingRun::Slipped(const OrderRecord& order, double price) {
    // A Buy's stop sells lower, a Sell's buys higher.
    return SlipBy(m_account.Book(), m_account, price, -order.nDirection, OrderPoint(order));
}

// The margin is watched only on a broker account with used margin above zero that holds at least
// one order this range watches.
bool CTrainingRun::WatchesMargin(const MinuteRange& range) const {
    const COrder& book = m_account.Book();
    if (!book.Money().IsBroker() || !(book.UsedMargin() > 0.0)) return false;
    for (int i = 0; i < book.GetOpenOrderCount(); ++i)
        if (Watches(range, book.GetOpenOrder(i))) return true;
    return false;
}

double CTrainingRun::WorstValue(const MinuteRange& range, const OrderRecord& order,
                                const BarRecord& minute, double spread) const {
    // An order the range doesn't watch keeps its booked profit, with no swap added.
    if (!Watches(range, order)) return order.fprofit;
    return m_account.Book().ValueAt(order, WorstPrice(range, order, minute, spread), minute.time) +
           order.fSwap;
}

double CTrainingRun::WorstPrice(const MinuteRange& range, const OrderRecord& order,
                                const BarRecord& minute, double spread) const {
    if (!Watches(range, order)) return order.fCurPrice;
    // A Buy is valued at the bid, a Sell at the ask.
    return order.nDirection > 0 ? minute.low : AddPoints(minute.high, spread, range.fPoint);
}

std::optional<double> CTrainingRun::WorstLevel(const MinuteRange& range, const BarRecord& minute,
                                               double spread) const {
    const COrder& book = m_account.Book();
    double floating = 0.0;
    for (int i = 0; i < book.GetOpenOrderCount(); ++i)
        floating += WorstValue(range, book.GetOpenOrder(i), minute, spread);
    // The floating profit covers every open order, watched or not.
    return m_account.LevelWith(floating);
}

// A side-effect-free test for MinuteWatch. It is true at or below the stop-out level, or below the
// call level when no call stands yet.
bool CTrainingRun::MarginReached(const MinuteRange& range, const BarRecord& minute,
                                 double spread) const {
    const std::optional<double> level = WorstLevel(range, minute, spread);
    if (!level) return false;
    const double stopOut = m_account.Book().Money().Terms().fStopOut;
    // A call is due below the call level unless one stands.
    return *level <= stopOut || (*level < kMarginCallLevel && !m_account.MarginCalled());
}

bool CTrainingRun::StopOutIn(const MinuteRange& range, const BarRecord& minute, double spread) {
    if (!WatchesMargin(range)) return false;
    const double stopOut = m_account.Book().Money().Terms().fStopOut;
    bool closed = false;
    // Each pass reports the level to CallMargin and then closes one order. The level is recomputed
    // after every close, so closing stops once it rises above the stop-out. For example, with a
    // stop-out of 50, a level of 42 closes the worst order; if the level is then 63, the loop
    // ends.
    for (;;) {
        const std::optional<double> level = WorstLevel(range, minute, spread);
        m_account.CallMargin(level, minute.time);
        if (!level || *level > stopOut) break;
        // The position with the largest loss goes first.
        const COrder& book = m_account.Book();
        int worst = -1;
        double worstValue = 0.0;
        for (int i = 0; i < book.GetOpenOrderCount(); ++i) {
            const double value = WorstValue(range, book.GetOpenOrder(i), minute, spread);
            // The strict comparison keeps the earlier order when two losses are equal.
            if (worst < 0 || value < worstValue) {
                worst = i;
                worstValue = value;
            }
        }
        if (worst < 0) break;
        const OrderRecord order = book.GetOpenOrder(worst);
        // An order the range doesn't watch closes at its current price and doesn't slip.
        const double price = Watches(range, order)
                                 ? Slipped(order, WorstPrice(range, order, minute, spread))
                                 : order.fCurPrice;
        m_account.CloseAt(worst, minute.time, price, OrderRecord::kByStopOut);
        closed = true;
    }
    return closed;
}
