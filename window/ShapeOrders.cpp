// The window's side of the drawing objects after the four lines: a text
// note's text (the charts' group), and the orders a position object
// describes (the desk's).

#include "chart/NoteText.h"
#include "desk/RiskSize.h"
#include "trade/LotSize.h"
#include "window/TarvelloWindow.h"

bool CChartControl::AnswerNoteText(const std::string& text) {
    CTrainingRun& run = m_run;
    std::vector<CLine>& lines = run.Chart().m_arrDrawing;
    const int k = m_core.m_mouse.nTextNote;
    if (k < 0 || k >= static_cast<int>(lines.size()) || lines[k].GetLineType() != kLineText)
        return false;
    m_core.m_mouse.nTextNote = -1;
    // Kept as a saved run keeps it.
    const std::string fitted = FitNoteText(text);
    if (fitted.empty()) {
        // Cancelled: no note.
        lines.erase(lines.begin() + k);
    } else {
        lines[static_cast<std::size_t>(k)].m_strText = fitted;
    }
    m_core.RedrawChart();
    return true;
}

double CDeskControl::PositionLots(const CLine& position) const {
    const CTrainingRun& run = m_run;
    double lots = 0.0;
    if (!GetLotSize(&lots)) lots = kMinLots;
    if (run.RiskPercent() <= 0.0 || position.m_arrAnchor.size() < 3) return lots;
    OrderRecord one;
    one.nDirection = position.IsLong() ? 1 : -1;
    one.fOrderSize = 1.0;
    one.SetSymbol(run.Symbol());
    one.fPoint = run.PricePoint();
    one.fOpenPrice = position.m_arrAnchor[0].fValue;
    return RiskSizedLots(run.Account().Stats().fTotalMoney, run.RiskPercent(),
                         run.Account().Book().RiskAt(one, position.m_arrAnchor[1].fValue));
}

bool CDeskControl::PlacePositionOrder(bool pending) {
    const CTrainingRun& run = m_run;
    const std::vector<CLine>& lines = run.Chart().m_arrDrawing;
    const int k = m_core.m_mouse.nCurLine;
    if (k < 0 || k >= static_cast<int>(lines.size())) return false;
    const CLine position = lines[static_cast<std::size_t>(k)];
    if (position.GetLineType() != kLinePosition || position.m_arrAnchor.size() < 3 ||
        !run.Chart().HasLastBar())
        return false;
    const double point = run.PricePoint();
    const double entry = RoundToPoints(position.m_arrAnchor[0].fValue, point);
    const double stop = RoundToPoints(position.m_arrAnchor[1].fValue, point);
    const double target = RoundToPoints(position.m_arrAnchor[2].fValue, point);
    const int direction = position.IsLong() ? 1 : -1;
    const double before[] = {run.Desk().m_fNextStopLoss, run.Desk().m_fNextTakeProfit};
    SetNextStops(stop, target);
    bool done = false;
    if (!pending) {
        const int orders = run.Account().Book().GetOpenOrderCount();
        if (direction > 0)
            OnBuy();
        else
            OnSell();
        done = run.Account().Book().GetOpenOrderCount() > orders;
    } else {
        // A Buy below the ask waits as a limit, above it as a stop; a Sell
        // the other way round.
        const double bid = run.Chart().GetLastBar().close;
        const double ask = AddPoints(bid, run.Spread(), point);
        PendingType type = PendingType::kBuyLimit;
        if (direction > 0) type = entry < ask ? PendingType::kBuyLimit : PendingType::kBuyStop;
        if (direction < 0) type = entry > bid ? PendingType::kSellLimit : PendingType::kSellStop;
        done = PlacePending(type, entry, -1);
    }
    // A refused order leaves the next order's levels as they were.
    if (!done) SetNextStops(before[0], before[1]);
    return done;
}
