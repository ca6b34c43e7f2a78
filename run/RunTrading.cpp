// What a training run trades and draws: orders at the current bar, their
// stops and targets reached by the minutes a move passes, and the
// indicators fitted to the chart.
#include <algorithm>
#include <vector>

#include "run/TrainingRun.h"

// --- orders ---

BarRecord CTrainingRun::TradeBar() const {
    BarRecord bar = m_chart.GetLastBar();
    // In true time a trade is made at the clock's minute, at its close (that
    // of the newest bar, whole or forming), whatever time the bar opened.
    if (IsHonest() && m_nClockMinute >= 0)
        bar.time = static_cast<std::int32_t>(MinuteTime(m_nClockMinute));
    return bar;
}

CTrainingRun::TradeOutcome CTrainingRun::Open(int direction, double lots) {
    if (!m_bListed) return {TradeStatus::kNoPair};
    // Before the run's first bar there is no price to trade at.
    if (!m_chart.HasLastBar()) return {TradeStatus::kNoBar};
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
    if (row < 0 || !m_bListed || !m_chart.HasLastBar()) return {TradeStatus::kNoOrder};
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
    if (m_chart.HasLastBar()) m_account.MarkToMarket(m_chart.GetLastBar());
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

bool CTrainingRun::ApplyStops(int firstMinute, int lastMinute) {
    const COrder& book = m_account.Book();
    struct Watched {
        int nIndex;  // in the open orders before any of these closes
        std::optional<StopHit> hit;
        int nMinute = 0;  // how many minutes in
    };
    std::vector<Watched> watched;
    for (int i = 0; i < book.GetOpenOrderCount(); ++i) {
        const OrderRecord order = book.GetOpenOrder(i);
        if (HasStops(order) && book.IsOfMarket(order)) watched.push_back({i, std::nullopt});
    }
    if (watched.empty()) return false;
    const int spread = book.GetSpread();
    std::size_t open = watched.size();
    int minute = 0;
    auto visit = [&](const BarRecord& record) {
        for (Watched& w : watched) {
            if (w.hit) continue;
            w.hit = StopHitIn(book.GetOpenOrder(w.nIndex), record, spread);
            if (w.hit) {
                w.nMinute = minute;
                --open;
            }
        }
        ++minute;
        return open > 0;
    };
    // Without the minutes the bar itself is the one record there is.
    if (ScanMinutes(m_pair.Folder(), Symbol(), firstMinute, lastMinute, visit) == 0 &&
        m_chart.HasLastBar())
        visit(m_chart.GetLastBar());
    if (open == watched.size()) return false;

    // Closed in the order they were reached; an order's row moves up by one
    // for each row above it that closed before.
    std::vector<Watched> hits;
    for (const Watched& w : watched)
        if (w.hit) hits.push_back(w);
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Watched& a, const Watched& b) { return a.nMinute < b.nMinute; });
    std::vector<int> closedRows;
    for (const Watched& w : hits) {
        const int row = w.nIndex - static_cast<int>(std::count_if(
                                       closedRows.begin(), closedRows.end(),
                                       [&](int closed) { return closed < w.nIndex; }));
        m_account.CloseAt(row, w.hit->nTime, w.hit->fPrice, w.hit->nReason);
        closedRows.push_back(w.nIndex);
    }
    m_account.RefreshStats();
    return true;
}

CJournal CTrainingRun::Journal() const {
    return CJournal(m_account.Book().HstOrders(), kInitialMoney, IsExact());
}

// --- indicators ---

int CTrainingRun::OwnPanes() const {
    int own = 0;
    for (const CIndicate& ind : m_chart.m_arrIndicate) own += ind.m_bOwnPane;
    return own;
}

bool CTrainingRun::PrepareIndicator(CIndicate& ind) const {
    ind.SetMaxPoints(m_chart.GetVisibleCount());
    ind.SetCalcIndex(m_cursor.GetIndex());
    if (m_pair.Empty()) return false;
    const std::optional<BarRecord> forming = FormingCursorBar();
    ind.Recompute(m_pair.Folder(), Symbol(), m_cursor.GetPeriod(),
                  static_cast<std::uint32_t>(m_cursor.GetIndex()), forming ? &*forming : nullptr);
    return true;
}

CTrainingRun::IndicatorStatus CTrainingRun::AddIndicator(const CIndicate& built) {
    if (built.m_bOwnPane == 1 && OwnPanes() >= kMaxOwnPanes) return IndicatorStatus::kPaneLimit;
    CIndicate ind = built;
    if (!PrepareIndicator(ind)) return IndicatorStatus::kNoPair;
    m_chart.AddIndicate(ind);
    return IndicatorStatus::kDone;
}

CTrainingRun::IndicatorStatus CTrainingRun::ChangeIndicator(int k, const CIndicate& built) {
    CIndicate ind = built;
    if (!PrepareIndicator(ind)) return IndicatorStatus::kNoPair;
    if (k < 0 || k >= m_chart.GetIndicateCount()) return IndicatorStatus::kGone;
    m_chart.SetIndicate(k, ind);
    return IndicatorStatus::kDone;
}

bool CTrainingRun::RemoveIndicator(int k) {
    if (k < 0 || k >= m_chart.GetIndicateCount()) return false;
    m_chart.RemoveIndicate(k);
    return true;
}
