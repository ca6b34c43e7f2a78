// The window's side of the drawing objects after the four lines: a text
// note's text, and the orders a position object describes.
#include <cmath>

#include "desk/RiskSize.h"
#include "trade/LotSize.h"
#include "window/TarvelloWindow.h"

bool CTarvelloWindow::AnswerNoteText(const std::string& text) {
    std::vector<CLine>& lines = m_run.Chart().m_arrDrawing;
    const int k = m_mouse.nTextNote;
    if (k < 0 || k >= static_cast<int>(lines.size()) || lines[k].GetLineType() != kLineText)
        return false;
    m_mouse.nTextNote = -1;
    if (text.empty()) {
        // Cancelled: no note.
        lines.erase(lines.begin() + k);
    } else {
        lines[static_cast<std::size_t>(k)].m_strText = text;
    }
    RedrawChart();
    return true;
}

double CTarvelloWindow::PositionLots(const CLine& position) const {
    double lots = 0.0;
    if (!GetLotSize(&lots)) lots = kMinLots;
    if (m_run.RiskPercent() <= 0.0 || position.m_arrAnchor.size() < 3) return lots;
    OrderRecord one;
    one.nDirection = position.IsLong() ? 1 : -1;
    one.fOrderSize = 1.0;
    one.SetSymbol(m_run.Symbol());
    one.fOpenPrice = position.m_arrAnchor[0].fValue;
    return RiskSizedLots(m_run.Account().Stats().fTotalMoney, m_run.RiskPercent(),
                         m_run.Account().Book().RiskAt(one, position.m_arrAnchor[1].fValue));
}

bool CTarvelloWindow::PlacePositionOrder(bool pending) {
    const std::vector<CLine>& lines = m_run.Chart().m_arrDrawing;
    const int k = m_mouse.nCurLine;
    if (k < 0 || k >= static_cast<int>(lines.size())) return false;
    const CLine position = lines[static_cast<std::size_t>(k)];
    if (position.GetLineType() != kLinePosition || position.m_arrAnchor.size() < 3 ||
        !m_run.Chart().HasLastBar())
        return false;
    // On whole points, as levels are typed.
    const auto points = [](double price) {
        return std::round(price / PointSize(price)) * PointSize(price);
    };
    const double entry = points(position.m_arrAnchor[0].fValue);
    const double stop = points(position.m_arrAnchor[1].fValue);
    const double target = points(position.m_arrAnchor[2].fValue);
    const int direction = position.IsLong() ? 1 : -1;
    const double before[] = {m_run.Desk().m_fNextStopLoss, m_run.Desk().m_fNextTakeProfit};
    SetNextStops(stop, target);
    bool done = false;
    if (!pending) {
        const int orders = m_run.Account().Book().GetOpenOrderCount();
        OpenOrder(direction);
        done = m_run.Account().Book().GetOpenOrderCount() > orders;
    } else {
        // A Buy below the ask waits as a limit, above it as a stop; a Sell
        // the other way round.
        const double bid = m_run.Chart().GetLastBar().close;
        const double ask = AddPoints(bid, m_run.Spread());
        PendingType type = PendingType::kBuyLimit;
        if (direction > 0) type = entry < ask ? PendingType::kBuyLimit : PendingType::kBuyStop;
        if (direction < 0) type = entry > bid ? PendingType::kSellLimit : PendingType::kSellStop;
        done = PlacePending(type, entry, -1);
    }
    // A refused order leaves the next order's levels as they were.
    if (!done) SetNextStops(before[0], before[1]);
    return done;
}
