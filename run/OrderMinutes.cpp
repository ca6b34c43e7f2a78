// The orders as the replay passes their pairs' one-minute records, in time
// order across the pairs: entry orders expire or fill, stops and targets
// close, trailing stops follow.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "desk/PendingRules.h"
#include "desk/StopRules.h"
#include "run/TrainingRun.h"
#include "trainer/MinuteMerge.h"

std::vector<std::string> CTrainingRun::PairsOfOrders() const {
    std::vector<std::string> pairs;
    auto add = [&](const std::string& symbol) {
        if (std::find(pairs.begin(), pairs.end(), symbol) == pairs.end()) pairs.push_back(symbol);
    };
    const COrder& book = m_account.Book();
    for (int i = 0; i < book.GetOpenOrderCount(); ++i) add(book.GetOpenOrder(i).Symbol());
    for (const PendingOrder& order : m_account.Pending()) add(order.strSymbol);
    return pairs;
}

bool CTrainingRun::Watches(const MinuteRange& range, const OrderRecord& order) const {
    return range.bMarket ? m_account.Book().IsOfMarket(order) : order.Symbol() == range.strSymbol;
}

bool CTrainingRun::HasWork(const MinuteRange& range) const {
    for (const PendingOrder& order : m_account.Pending())
        if (order.strSymbol == range.strSymbol) return true;
    // Every open order follows the minutes for its excursions.
    for (const OrderRecord& order : m_account.Book().OpenOrders())
        if (Watches(range, order)) return true;
    return WatchesMargin(range);
}

void CTrainingRun::TrackMinute(const MinuteRange& range, const BarRecord& minute) {
    COrder& book = m_account.Book();
    const std::vector<OrderRecord>& open = book.OpenOrders();
    double spread = -1.0;
    for (int i = 0; i < static_cast<int>(open.size()); ++i) {
        const OrderRecord& order = open[static_cast<std::size_t>(i)];
        // An order opened or filled on this minute saw only a part of it.
        if (order.nOpenTime >= minute.time || !Watches(range, order)) continue;
        double low = minute.low, high = minute.high;
        if (order.nDirection < 0) {
            if (spread < 0.0) spread = book.SpreadAt(range.strSymbol, minute.time, range.fPoint);
            low = AddPoints(low, spread, range.fPoint);
            high = AddPoints(high, spread, range.fPoint);
        }
        book.ExtendOpenExcursion(i, low, high);
        m_moveWorst.Meet(order.nTicket, order.nDirection, order.nDirection > 0 ? low : high);
    }
}

CTrainingRun::Played CTrainingRun::PlayMinute(const MinuteRange& range, const BarRecord& minute) {
    COrder& book = m_account.Book();
    const double spread = book.SpreadAt(range.strSymbol, minute.time, range.fPoint);
    Played played;
    // Entry orders first, in the order they were placed.
    const int openBefore = book.GetOpenOrderCount();
    const std::vector<PendingOrder>& pending = m_account.Pending();
    for (int k = 0; k < static_cast<int>(pending.size());) {
        const PendingOrder& order = pending[static_cast<std::size_t>(k)];
        if (order.strSymbol != range.strSymbol) {
            ++k;
        } else if (PendingExpiredAt(order, minute)) {
            m_account.Remove(k, RemovedPending::kExpired, minute.time);
            played.bEntries = true;
        } else if (const std::optional<double> price = PendingFillIn(order, minute, spread)) {
            FillPending(k, Slipped(order, *price), minute.time);
            played.bEntries = true;
        } else {
            ++k;
        }
    }
    // Stops and targets. An order filled on this minute meets its stop here
    // if the minute reaches it, its target only from the next minute on.
    int fresh = book.GetOpenOrderCount() - openBefore;
    for (int i = 0; i < book.GetOpenOrderCount();) {
        OrderRecord order = book.GetOpenOrder(i);
        const bool isFresh = i >= book.GetOpenOrderCount() - fresh;
        if (isFresh) order.fReserved2 = 0.0;
        const std::optional<StopHit> hit = Watches(range, order) && HasStops(order)
                                               ? StopHitIn(order, minute, spread)
                                               : std::nullopt;
        if (!hit) {
            ++i;
            continue;
        }
        const double price =
            hit->nReason == OrderRecord::kByStopLoss ? Slipped(order, hit->fPrice) : hit->fPrice;
        m_account.CloseAt(i, hit->nTime, price, hit->nReason);
        played.bClosed = true;
        if (isFresh) --fresh;
    }
    // Trailing stops follow the minute; they never move back.
    for (int i = 0; i < book.GetOpenOrderCount(); ++i) {
        const OrderRecord order = book.GetOpenOrder(i);
        if (!Watches(range, order) || order.nTrailPoints <= 0) continue;
        const double stop = TrailedStop(order, minute, order.nTrailPoints, spread);
        if (stop != order.StopLoss()) book.SetOrderStops(i, stop, order.TakeProfit());
    }
    // The margin, on the worst prices of the minute; then a challenge's
    // limits on them.
    if (StopOutIn(range, minute, spread)) played.bClosed = true;
    if (BreachIn(range, minute, spread)) played.bClosed = true;
    return played;
}

// Copies of the range's entry orders and of its watched orders with levels
// or a trail. A minute moves none of them when none expires or fills, meets
// its stop or target, or has its trailing stop follow; it is then passed
// over, as playing it would change nothing.
struct CTrainingRun::MinuteWatch {
    const CTrainingRun* pRun = nullptr;
    const MinuteRange* pRange = nullptr;
    std::vector<PendingOrder> pending;
    std::vector<OrderRecord> open;
    // The margin level is watched: a broker account holding margin.
    bool bMargin = false;
    // The first expiry of the entry orders.
    std::int64_t nExpiry = std::numeric_limits<std::int64_t>::max();
    // The lowest low and the highest high of the minutes found to move
    // nothing. Every level is met by a low at or below it or by a high at or
    // above it, each on its own: a minute within them moves nothing either,
    // unless an entry order expires.
    // The same of the asks (the bid plus that minute's spread).
    double fQuietLow = std::numeric_limits<double>::infinity();
    double fQuietHigh = -std::numeric_limits<double>::infinity();
    double fQuietAskLow = std::numeric_limits<double>::infinity();
    double fQuietAskHigh = -std::numeric_limits<double>::infinity();

    bool Moves(const BarRecord& minute) {
        const double spread =
            pRun->m_account.Book().SpreadAt(pRange->strSymbol, minute.time, pRange->fPoint);
        const double askLow = AddPoints(minute.low, spread, pRange->fPoint);
        const double askHigh = AddPoints(minute.high, spread, pRange->fPoint);
        if (minute.low >= fQuietLow && minute.high <= fQuietHigh && askLow >= fQuietAskLow &&
            askHigh <= fQuietAskHigh && minute.time < nExpiry)
            return false;
        if (Reached(minute, spread)) return true;
        fQuietLow = std::min(fQuietLow, minute.low);
        fQuietHigh = std::max(fQuietHigh, minute.high);
        fQuietAskLow = std::min(fQuietAskLow, askLow);
        fQuietAskHigh = std::max(fQuietAskHigh, askHigh);
        return false;
    }
    bool Reached(const BarRecord& minute, double spread) const {
        for (const PendingOrder& order : pending)
            if (PendingExpiredAt(order, minute) || PendingFillIn(order, minute, spread))
                return true;
        for (const OrderRecord& order : open) {
            if (HasStops(order) && StopHitIn(order, minute, spread)) return true;
            if (order.nTrailPoints > 0 &&
                TrailedStop(order, minute, order.nTrailPoints, spread) != order.StopLoss())
                return true;
        }
        if (bMargin && pRun->MarginReached(*pRange, minute, spread)) return true;
        return pRun->ChallengeReached(*pRange, minute, spread);
    }
};

CTrainingRun::MinuteWatch CTrainingRun::WatchOf(const MinuteRange& range) const {
    MinuteWatch watch;
    watch.pRun = this;
    watch.pRange = &range;
    const COrder& book = m_account.Book();
    watch.bMargin = WatchesMargin(range);
    // A challenge's day ends: its next day starts from where the account
    // stands then.
    if (m_challenge.IsActive() && m_nChallengeDayEnd >= 0) watch.nExpiry = m_nChallengeDayEnd;
    for (const PendingOrder& order : m_account.Pending())
        if (order.strSymbol == range.strSymbol) {
            watch.pending.push_back(order);
            if (order.nExpiry >= 0) watch.nExpiry = std::min(watch.nExpiry, order.nExpiry);
        }
    for (int i = 0; i < book.GetOpenOrderCount(); ++i) {
        OrderRecord order = book.GetOpenOrder(i);
        if (Watches(range, order) && (HasStops(order) || order.nTrailPoints > 0))
            watch.open.push_back(std::move(order));
    }
    return watch;
}

CTrainingRun::Played CTrainingRun::PlayMinutes(const std::vector<MinuteRange>& ranges) {
    // The pairs with work, read a block at a time; the merge's sources are
    // numbered as they are added.
    CMinuteMerge merge(m_strFolder, m_nMinuteBlock);
    std::vector<const MinuteRange*> sources;
    for (const MinuteRange& range : ranges)
        if (HasWork(range) && merge.Add(range.strSymbol, range.nFirst, range.nLast, range.fallback))
            sources.push_back(&range);
    std::vector<MinuteWatch> watches;
    for (const MinuteRange* range : sources) watches.push_back(WatchOf(*range));
    Played played;
    int k = 0;
    // The earliest minute next, across the pairs (on a tie, the pairs'
    // order).
    while (const BarRecord* minute = merge.Next(&k)) {
        const MinuteRange& range = *sources[static_cast<std::size_t>(k)];
        if (!watches[static_cast<std::size_t>(k)].Moves(*minute)) {
            TrackMinute(range, *minute);
            continue;
        }
        const Played one = PlayMinute(range, *minute);
        // The orders still open after it (those closed on it took their
        // close price).
        TrackMinute(range, *minute);
        played.bClosed = played.bClosed || one.bClosed;
        played.bEntries = played.bEntries || one.bEntries;
        // A pair with nothing left to watch is not read further.
        if (!HasWork(range)) merge.Drop(k);
        for (std::size_t j = 0; j < sources.size(); ++j) watches[j] = WatchOf(*sources[j]);
    }
    if (played.bClosed) m_account.RefreshStats();
    return played;
}

bool CTrainingRun::ApplyStops(int firstMinute, int lastMinute) {
    MinuteRange range{Symbol(), firstMinute, lastMinute, std::nullopt, true, PricePoint()};
    if (Chart().HasLastBar()) range.fallback = Chart().GetLastBar();
    const Played played = PlayMinutes({range});
    // Orders filled on the way are valued at the bar, as the others were.
    if (played.bEntries && Chart().HasLastBar()) m_account.MarkToMarket(Chart().GetLastBar());
    return played.bClosed;
}

bool CTrainingRun::ApplyStopsSince(std::int64_t from) {
    std::vector<MinuteRange> ranges;
    for (const std::string& symbol : PairsOfOrders()) {
        const CPairHistory pair(m_strFolder, symbol);
        const int first = MinuteAt(pair, from) + 1;
        const int last = MinuteAt(pair, m_clock.Time());
        if (last >= first)
            ranges.push_back({symbol, first, last, std::nullopt, false, PricePointOf(symbol)});
    }
    const Played played = PlayMinutes(ranges);
    if (played.bEntries) MarkPairs();
    return played.bClosed;
}
