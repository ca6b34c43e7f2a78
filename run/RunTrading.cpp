// What a training run trades and draws: orders at the current bar, their
// stops and targets reached by the minutes a move passes, and the
// indicators fitted to the chart.
#include <algorithm>
#include <vector>

#include "data/Period.h"
#include "run/TrainingRun.h"

// --- orders ---

BarRecord CTrainingRun::TradeBar() const {
    BarRecord bar = Chart().GetLastBar();
    // In true time a trade is made at the clock's minute, at its close (that
    // of the newest bar, whole or forming), whatever time the bar opened.
    if (IsHonest() && Active().ClockMinute() >= 0)
        bar.time = static_cast<std::int32_t>(Active().MinuteTime(Active().ClockMinute()));
    return bar;
}

CTrainingRun::TradeOutcome CTrainingRun::Open(int direction, double lots) {
    if (!m_bListed) return {TradeStatus::kNoPair};
    // Before the run's first bar there is no price to trade at, nor in true
    // time for a pair whose history begins after the clock.
    if (!Chart().HasLastBar() || (IsHonest() && Active().ClockMinute() < 0))
        return {TradeStatus::kNoBar};
    const BarRecord bar = TradeBar();
    COrder& book = m_account.Book();
    OrderRecord order;
    order.nOpenTime = bar.time;
    order.nDirection = direction;
    order.fOrderSize = lots;
    order.SetSymbol(Symbol());
    order.fOpenPrice = order.fCurPrice = book.FillPrice(direction, bar.close);
    const double sl = m_desk.m_fNextStopLoss, tp = m_desk.m_fNextTakeProfit;
    if (sl > 0.0 || tp > 0.0) {
        const StopFault fault = StopFaultOf(direction, book.ValuePrice(direction, bar.close), sl, tp);
        if (fault != StopFault::kNone) return {TradeStatus::kBadLevels, fault};
        order.fReserved1 = sl;
        order.fReserved2 = tp;
        // The levels were for this order only.
        SetNextStops(0.0, 0.0);
    }
    m_account.Open(order);
    return {};
}

CTrainingRun::TradeOutcome CTrainingRun::Close(int row) {
    if (row < 0 || !m_bListed || !Chart().HasLastBar()) return {TradeStatus::kNoOrder};
    // The rows and the statistics are refreshed also when the row named no order.
    if (!m_account.Close(row, TradeBar())) return {TradeStatus::kNoOrder};
    return {};
}

void CTrainingRun::SetNextStops(double stopLoss, double takeProfit) {
    m_desk.m_fNextStopLoss = std::max(0.0, stopLoss);
    m_desk.m_fNextTakeProfit = std::max(0.0, takeProfit);
}

void CTrainingRun::SetExact(bool on) {
    if (on == IsExact()) return;
    m_account.Book().SetExact(on);
    const int selected = m_account.List().GetCurSel();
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
    const StopFault fault = StopFaultOf(order.nDirection, order.fCurPrice, stopLoss, takeProfit);
    if (fault != StopFault::kNone) return {TradeStatus::kBadLevels, fault};
    m_account.SetOrderStops(row, stopLoss, takeProfit);
    return {};
}

// --- stops and targets, and every pair at the clock ---

namespace {

// The first of one pair's minutes `first` to `last` that reaches each open
// order `watch` picks; without the minutes, `fallback` (when given) is the
// one record there is.
template <typename Watch>
void GatherStops(const COrder& book, const CPairHistory& pair, int first, int last,
                 const BarRecord* fallback, const Watch& watch, std::vector<StopReached>* out) {
    struct Watched {
        int nIndex;
        std::optional<StopHit> hit;
    };
    std::vector<Watched> watched;
    for (int i = 0; i < book.GetOpenOrderCount(); ++i) {
        const OrderRecord order = book.GetOpenOrder(i);
        if (HasStops(order) && watch(order)) watched.push_back({i, std::nullopt});
    }
    if (watched.empty()) return;
    const int spread = book.GetSpread();
    std::size_t open = watched.size();
    auto visit = [&](const BarRecord& record) {
        for (Watched& w : watched) {
            if (w.hit) continue;
            w.hit = StopHitIn(book.GetOpenOrder(w.nIndex), record, spread);
            if (w.hit) --open;
        }
        return open > 0;
    };
    if (ScanMinutes(pair.Folder(), pair.Symbol(), first, last, visit) == 0 && fallback)
        visit(*fallback);
    for (const Watched& w : watched)
        if (w.hit) out->push_back({w.nIndex, *w.hit});
}

// The pairs of the open orders, each once, in the order of the book.
std::vector<std::string> PairsOfOrders(const COrder& book) {
    std::vector<std::string> pairs;
    for (int i = 0; i < book.GetOpenOrderCount(); ++i) {
        const std::string symbol = book.GetOpenOrder(i).Symbol();
        if (std::find(pairs.begin(), pairs.end(), symbol) == pairs.end()) pairs.push_back(symbol);
    }
    return pairs;
}

}  // namespace

int CTrainingRun::MinuteAt(const CPairHistory& pair, std::int64_t time) const {
    if (time < 0) return -1;
    // A chart of the pair has found the clock already.
    if (time == m_clock.Time())
        for (const auto& view : m_views)
            if (view->Symbol() == pair.Symbol()) return view->ClockMinute();
    const int minutes = static_cast<int>(pair.Count(period::M1));
    return LastAtOrBelow(minutes, time, [&](int i) {
        BarRecord bar;
        return pair.Read(bar, i, period::M1) ? std::int64_t{bar.time} : std::int64_t{0};
    });
}

void CTrainingRun::CloseReached(std::vector<StopReached>& reached) {
    // Closed in the order they were reached; an order's row moves up by one
    // for each row above it that closed before.
    std::stable_sort(
        reached.begin(), reached.end(),
        [](const StopReached& a, const StopReached& b) { return a.hit.nTime < b.hit.nTime; });
    std::vector<int> closedRows;
    for (const StopReached& r : reached) {
        const int row = r.nIndex - static_cast<int>(std::count_if(
                                       closedRows.begin(), closedRows.end(),
                                       [&](int closed) { return closed < r.nIndex; }));
        m_account.CloseAt(row, r.hit.nTime, r.hit.fPrice, r.hit.nReason);
        closedRows.push_back(r.nIndex);
    }
    m_account.RefreshStats();
}

bool CTrainingRun::ApplyStops(int firstMinute, int lastMinute) {
    const COrder& book = m_account.Book();
    std::vector<StopReached> reached;
    const BarRecord last = Chart().GetLastBar();
    GatherStops(
        book, Pair(), firstMinute, lastMinute, Chart().HasLastBar() ? &last : nullptr,
        [&](const OrderRecord& order) { return book.IsOfMarket(order); }, &reached);
    if (reached.empty()) return false;
    CloseReached(reached);
    return true;
}

bool CTrainingRun::ApplyStopsSince(std::int64_t from) {
    const COrder& book = m_account.Book();
    std::vector<StopReached> reached;
    for (const std::string& symbol : PairsOfOrders(book)) {
        const CPairHistory pair(m_strFolder, symbol);
        const int first = MinuteAt(pair, from) + 1;
        const int last = MinuteAt(pair, m_clock.Time());
        if (last < first) continue;
        GatherStops(
            book, pair, first, last, nullptr,
            [&](const OrderRecord& order) { return order.Symbol() == symbol; }, &reached);
    }
    if (reached.empty()) return false;
    CloseReached(reached);
    return true;
}

void CTrainingRun::MarkPairs() {
    COrder& book = m_account.Book();
    for (const std::string& symbol : PairsOfOrders(book)) {
        const CPairHistory pair(m_strFolder, symbol);
        BarRecord minute;
        const int at = MinuteAt(pair, m_clock.Time());
        if (at < 0 || !pair.Read(minute, at, period::M1)) continue;
        book.SetMarketSymbol(symbol);
        book.MarkToMarket(minute);
    }
    book.SetMarketSymbol(Symbol());
}

CJournal CTrainingRun::Journal() const {
    return CJournal(m_account.Book().HstOrders(), kInitialMoney, IsExact());
}

// --- indicators ---

int CTrainingRun::OwnPanes() const {
    return Active().OwnPanes();
}

CTrainingRun::IndicatorStatus CTrainingRun::AddIndicatorTo(CChartView& view,
                                                           const CIndicate& built) {
    if (built.m_bOwnPane == 1 && view.OwnPanes() >= kMaxOwnPanes)
        return IndicatorStatus::kPaneLimit;
    CIndicate ind = built;
    if (!view.PrepareIndicator(ind, Clocked())) return IndicatorStatus::kNoPair;
    view.Chart().AddIndicate(ind);
    return IndicatorStatus::kDone;
}

CTrainingRun::IndicatorStatus CTrainingRun::AddIndicator(const CIndicate& built) {
    return AddIndicatorTo(Active(), built);
}

CTrainingRun::IndicatorStatus CTrainingRun::ChangeIndicator(int k, const CIndicate& built) {
    CIndicate ind = built;
    if (!Active().PrepareIndicator(ind, Clocked())) return IndicatorStatus::kNoPair;
    if (k < 0 || k >= Chart().GetIndicateCount()) return IndicatorStatus::kGone;
    Chart().SetIndicate(k, ind);
    return IndicatorStatus::kDone;
}

bool CTrainingRun::RemoveIndicator(int k) {
    if (k < 0 || k >= Chart().GetIndicateCount()) return false;
    Chart().RemoveIndicate(k);
    return true;
}
