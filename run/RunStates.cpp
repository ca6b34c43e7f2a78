// A training run as one state: taken before each step for step back, and
// whole for a saved run; and such a state put back.
#include <algorithm>

#include "data/PairPoint.h"
#include "data/Period.h"
#include "run/TrainingRun.h"

namespace {

void TakeObjects(const CKbar& chart, std::vector<CRunState::Indicator>* indicators,
                 std::vector<CRunState::Drawing>* lines) {
    for (const CIndicate& ind : chart.m_arrIndicate)
        indicators->push_back(CRunState::Indicator::Of(ind));
    for (const CLine& line : chart.m_arrDrawing) lines->push_back(CRunState::Drawing::Of(line));
}

}  // namespace

double CTrainingRun::PricePointOf(const std::string& symbol, double fallbackLevel) const {
    for (const auto& view : m_views)
        if (view->Symbol() == symbol && view->PricePoint() > 0.0) return view->PricePoint();
    return HistoryPoint(m_strFolder, symbol, fallbackLevel);
}

AccountState CTrainingRun::WithPoints(const AccountState& state) const {
    AccountState s = state;
    const auto give = [this](auto& order, const std::string& symbol, double price) {
        order.fPoint = PricePointOf(symbol, price);
    };
    for (OrderRecord& order : s.arrOpenOrders) give(order, order.Symbol(), order.fOpenPrice);
    // The lists that only grow are built anew with the points.
    GrowingList<OrderRecord> closed;
    for (OrderRecord order : state.arrHstOrders) {
        give(order, order.Symbol(), order.fOpenPrice);
        closed.push_back(order);
    }
    s.arrHstOrders = std::move(closed);
    for (PendingOrder& order : s.arrPending) give(order, order.strSymbol, order.fPrice);
    GrowingList<RemovedPending> removed;
    for (RemovedPending gone : state.arrRemoved) {
        give(gone.order, gone.order.strSymbol, gone.order.fPrice);
        removed.push_back(gone);
    }
    s.arrRemoved = std::move(removed);
    return s;
}

CRunState CTrainingRun::TakeState(RunScope scope) const {
    CRunState s;
    const CChartView& active = Active();
    s.nIndex = active.Cursor().GetIndex();
    s.nPeriod = active.Cursor().GetPeriod();
    s.bHasLastBar = active.Chart().HasLastBar();
    s.lastBar = active.Chart().GetLastBar();
    s.bHonest = IsHonest();
    if (scope == RunScope::kStep) {
        s.nClock = ReplayClock();
        // Also in the plain replay, so that a step taken there can be put
        // back in true time.
        s.nClockTime = IsHonest() ? m_clock.Time() : active.MinuteTime(s.nClock);
        s.nTradeMinute = m_nTradeMinute;
        s.account = m_account.Take();
        s.challenge = m_challenge.State();
        return s;
    }
    s.account = m_account.Take();
    // The first chart is the file's chart; the file keeps the clock as that
    // pair's minute, and in the honest replay the counted bar that holds it.
    const CChartView& first = View(0);
    s.nPeriod = first.Cursor().GetPeriod();
    s.nIndex = first.Cursor().GetIndex();
    s.nClock = IsHonest() ? first.ClockMinute() : -1;
    if (IsHonest() && first.ClockMinute() >= 0)
        s.nIndex = CReplayClock::BarOf(first.ClockMinute(), first.Cursor().GetPeriod());
    s.nClockTime = m_clock.Time();
    s.nTradeMinute = IsHonest() ? -1 : m_nTradeMinute;
    s.strSymbol = first.Symbol();
    s.nZoomLevel = first.ZoomLevel();
    s.nVisibleBars = first.VisibleBars();
    s.nScroll = first.Scroll();
    s.fStretch = first.Chart().PriceStretch();
    s.nChartType = first.Chart().GetChartType();
    s.nBoxPoints = first.Chart().BoxPoints();
    s.bHonest = HonestSwitch();
    s.nSpread = Spread();
    s.fCommission = Commission();
    s.bExact = m_account.Book().ExactSwitch();
    s.bBlind = IsBlind();
    s.bMarkers = TradeMarkersShown();
    const CMoney& money = Money();
    s.terms = money.Terms();
    s.contracts = money.Contracts();
    s.rates = money.FixedRates();
    s.swaps = money.Swaps();
    s.nSlipPoints = m_account.Book().SlipPoints();
    s.nSlipSeed = m_account.Book().SlipSeed();
    TakeObjects(first.Chart(), &s.arrIndicators, &s.arrLines);
    for (int k = 1; k < ChartCount(); ++k) {
        const CChartView& view = View(k);
        CRunState::Chart c;
        c.strSymbol = view.Symbol();
        c.nPeriod = view.Cursor().GetPeriod();
        c.nZoomLevel = view.ZoomLevel();
        c.nVisibleBars = view.VisibleBars();
        c.nScroll = view.Scroll();
        c.fStretch = view.Chart().PriceStretch();
        c.nChartType = view.Chart().GetChartType();
        c.nBoxPoints = view.Chart().BoxPoints();
        TakeObjects(view.Chart(), &c.arrIndicators, &c.arrLines);
        s.arrMoreCharts.push_back(std::move(c));
    }
    s.nActiveChart = m_nActive;
    s.fNextStopLoss = m_desk.m_fNextStopLoss;
    s.fNextTakeProfit = m_desk.m_fNextTakeProfit;
    s.notes = m_notes;
    s.challenge = m_challenge.State();
    s.strRunId = m_strRunId;
    s.bRandomStart = m_bRandomStart;
    s.drill = m_drill.State();
    return s;
}

void CTrainingRun::ApplyState(const CRunState& s, RunScope scope) {
    if (scope == RunScope::kStep) {
        const int shownPeriod = Cursor().GetPeriod();
        if (IsHonest()) {
            // The clock is the position; the periods the trainee looks at stay.
            m_clock.SetTime(s.nClockTime);
            ReloadAll();
        } else {
            const int from = FilePeriod(shownPeriod);
            // A step kept in true time is put back at the counted bar of its
            // minute.
            if (s.bHonest && s.nClock >= 0)
                SetCursor(CReplayClock::BarOf(s.nClock, shownPeriod), shownPeriod);
            else
                SetCursor(s.nIndex, s.nPeriod);
            Reload();
            if (Cursor().GetPeriod() != shownPeriod)
                Active().RescaleLines(from, Cursor().GetPeriod(), Clocked());
        }
        m_nTradeMinute = s.nTradeMinute;
    } else {
        m_steps.Clear();
        // The charts of the state, the first on the pair it names.
        const std::size_t charts =
            1 + std::min<std::size_t>(s.arrMoreCharts.size(), kMaxCharts - 1);
        while (m_views.size() > charts) m_views.pop_back();
        while (m_views.size() < charts) {
            m_views.push_back(std::make_unique<CChartView>(m_strFolder));
            Attach(*m_views.back());
        }
        m_nActive = std::clamp(s.nActiveChart, 0, static_cast<int>(charts) - 1);
        m_clock.SetHonest(s.bHonest);
        const bool severalCharts = charts > 1;
        std::int64_t time = -1;
        CPairHistory firstPair(m_strFolder, s.strSymbol);
        // The clock's own time where the file keeps it: after a change of
        // pair it may lie past the pair's last minute.
        if (severalCharts || (s.bHonest && s.nClockTime != -1)) {
            time = s.nClockTime;
        } else if (s.bHonest && s.nClock >= 0) {
            BarRecord minute;
            if (firstPair.Read(minute, s.nClock, period::M1)) time = minute.time;
        }
        m_clock.SetTime(time);
        for (std::size_t k = 0; k < charts; ++k) {
            CChartView& view = *m_views[k];
            const bool first = k == 0;
            const CRunState::Chart* more = first ? nullptr : &s.arrMoreCharts[k - 1];
            view.SetPair(CPairHistory(m_strFolder, first ? s.strSymbol : more->strSymbol),
                         Clocked());
            view.SetVisibleBars(first ? s.nVisibleBars : more->nVisibleBars);
            view.Chart().SetBoxPoints(first ? s.nBoxPoints : more->nBoxPoints);
            view.Chart().SetChartType(first ? s.nChartType : more->nChartType);
            const int per = first ? s.nPeriod : more->nPeriod;
            view.SetCursor(IsHonest() ? view.CursorOfClock(per, Clocked()) : s.nIndex, per);
            view.Chart().RemoveAllIndicates();
            view.Chart().m_arrDrawing.clear();
            view.Reload(Clocked(), static_cast<int>(k) == m_nActive ? Marking() : nullptr);
            for (const CRunState::Indicator& saved : first ? s.arrIndicators : more->arrIndicators)
                AddIndicatorTo(view, saved.Make());
            for (const CRunState::Drawing& saved : first ? s.arrLines : more->arrLines)
                view.Chart().m_arrDrawing.push_back(saved.Make());
            // Scrolled back as far as it was, within the bars there are.
            view.ScrollTo(first ? s.nScroll : more->nScroll, Clocked());
            view.Chart().SetPriceStretch(first ? s.fStretch : more->fStretch);
        }
        SetSpread(s.nSpread);
        SetCommission(s.fCommission);
        Money().SetTerms(s.terms);
        Money().SetContracts(s.contracts);
        Money().SetFixedRates(s.rates);
        Money().SetSwaps(s.swaps);
        SetSlippage(s.nSlipPoints, s.nSlipSeed);
        // Set, not switched: the account below comes valued as it was kept.
        m_account.Book().SetExact(s.bExact);
        m_account.Book().SetMarketSymbol(Symbol());
        m_desk.m_fNextStopLoss = s.fNextStopLoss;
        m_desk.m_fNextTakeProfit = s.fNextTakeProfit;
        // Within the pair's minutes, whatever the file said.
        m_nTradeMinute =
            IsHonest() ? -1
                       : std::min(s.nTradeMinute, static_cast<int>(Pair().Count(period::M1)) - 1);
        m_bToldHeld = false;
        m_bBlind = s.bBlind;
        SetTradeMarkers(s.bMarkers);
    }
    // The account as kept, after the rebuild has valued the present one. A
    // saved run does not keep the points: its orders get their pairs'.
    if (scope == RunScope::kWhole) {
        m_account.Apply(WithPoints(s.account));
        m_notes = s.notes;
        m_strRunId = s.strRunId;
        m_bRandomStart = s.bRandomStart;
        m_drill.SetState(s.drill);
    } else {
        m_account.Apply(s.account);
        // The notes stay, but for the trades the step took away.
        m_notes.DropFrom(s.account.nNextTicket);
    }
    // A step back undoes a breach or a pass with the trades.
    m_challenge.SetState(s.challenge);
    m_nChallengeDayEnd = -1;
    // With several charts the rebuilt ones hold their bars at the clock: the
    // step's current bar may be another chart's, active then.
    if (scope == RunScope::kWhole || m_views.size() == 1)
        Chart().RestoreLastBar(s.bHasLastBar, s.lastBar);
}
