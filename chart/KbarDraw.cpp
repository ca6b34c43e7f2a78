// The chart's layers: the whole image at its place, and each layer into it
// (grid, current price, orders, drawing objects, indicators, bars, captions).
#include <algorithm>
#include <cmath>

#include "chart/IndicatePainter.h"
#include "chart/Kbar.h"
#include "chart/LinePainter.h"
#include "chart/PriceGrid.h"
#include "chart/PriceLabels.h"
#include "data/PairPoint.h"
#include "platform/Numeric.h"

namespace {

int Trunc(double v) {
    return TruncToInt(v);
}

}  // namespace

void CKbar::Draw(Canvas& target) {
    auto image = target.CreateCompatible(m_nWidth, m_nHeight);
    DrawImage(*image);
    target.BitBlt(m_ptOrigin.x, m_ptOrigin.y, m_nWidth, m_nHeight, *image, 0, 0);
}

void CKbar::DrawImage(Canvas& image) {
    image.FillSolidRect(Rect{0, 0, m_nWidth, m_nHeight}, RGB(0, 0, 0));
    RecalcLayout();
    DrawPriceGrid(image);
    const CTimeAxis::Layout axis = CChartAxis::Compute(image, *this);
    CChartAxis::PaintMarks(image, *this, axis);
    DrawLastPrice(image);
    DrawOrders(image);
    DrawLines(image);
    DrawIndicates(image);
    DrawBars(image);
    m_tradeMarkers.Paint(image, *this);
    DrawCaptions(image);
    CChartAxis::PaintStrip(image, *this, axis);
    CChartAxis::PaintPointer(image, *this);
}

int CKbar::PriceDecimals() const {
    if (m_fPoint > 0.0) return ::PriceDecimals(m_fPoint);
    if (m_arrBar.empty()) return 5;
    const std::string text = PriceText(m_arrBar.back().close);
    const auto dot = text.find('.');
    return dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
}

CPaneCaptions::Geometry CKbar::CaptionGeometry() const {
    return CPaneCaptions::Geometry{m_nWidth, m_nPriceHeight, m_nRightMargin, m_ptOrigin,
                                   PriceDecimals()};
}

void CKbar::DrawPriceGrid(Canvas& dc) {
    const int w = m_nWidth, p = m_nPriceHeight, m = m_nRightMargin;
    dc.SetPen(kPenSolid, 2, RGB(128, 128, 0));
    dc.MoveTo(w - m, 0);
    dc.LineTo(w - m, p);

    // Without bars the range is no price at all: no grid, only how to start.
    if (m_arrBar.empty()) {
        CPriceLabels::PaintStartHint(dc, w - m, p, m_strEmptyNote);
        return;
    }
    dc.SetPen(kPenDot, 1, RGB(128, 128, 128));
    dc.SetTextColor(RGB(0, 255, 255));
    dc.SetBkOpaque(false);
    // Labels drawn later win: the current price's in the same column, the
    // orders' at the left edge and the read-out at the top left.
    std::vector<Rect> taken;
    const double close = m_arrBar.back().close;
    taken.push_back(
        CPriceLabels::TextRect(dc, w - m - 60, PriceToY(close) - 13, PriceLabel(close)));
    for (const auto& order : CPriceLabels::OrderLabels(dc, *this)) taken.push_back(order.rect);
    taken.push_back(CChartAxis::ReadoutRect(dc, *this));
    taken.push_back(CChartAxis::PriceBox(dc, *this));
    const int decimals = CPriceGrid::Decimals(m_fPoint, PriceDecimals());
    const double step = CPriceGrid::Step(CPriceGrid::Unit(m_fPoint, decimals), m_fScaleY);
    for (double price : CPriceGrid::Prices(m_fViewMin, m_fViewMax, step)) {
        const int y = PriceToY(price);
        if (y < 0 || y > p) continue;
        dc.MoveTo(0, y);
        dc.LineTo(w - m, y);
        const std::string text = CPriceGrid::Text(price, decimals);
        const Rect rect = CPriceLabels::TextRect(dc, w - m - 60, y - 13, text);
        if (rect.top < 0 || std::any_of(taken.begin(), taken.end(), [&](const Rect& t) {
                return CPriceLabels::Overlap(rect, t);
            }))
            continue;
        dc.TextOut(rect.left, rect.top, text);
    }
}

void CKbar::DrawLastPrice(Canvas& dc) {
    if (m_arrBar.empty()) return;
    const double close = m_arrBar.back().close;
    const int y = PriceToY(close);
    dc.SetPen(kPenSolid, 1, RGB(128, 0, 128));
    dc.MoveTo(0, y);
    dc.LineTo(m_nWidth, y);
    dc.SetTextColor(RGB(255, 255, 0));
    dc.SetBkOpaque(false);
    dc.TextOut(m_nWidth - m_nRightMargin - 60, y - 13, PriceLabel(close));
    // The ask: where a Buy fills and a Sell is valued.
    const double spread = m_bAskLine && m_askSpread ? m_askSpread() : 0.0;
    if (!(spread > 0.0)) return;
    const int ask = PriceToY(close + spread);
    dc.SetPen(kPenDot, 1, RGB(255, 96, 96));
    dc.MoveTo(0, ask);
    dc.LineTo(m_nWidth, ask);
    dc.SetTextColor(RGB(255, 96, 96));
    // At the top of the range its label goes under the line.
    dc.TextOut(m_nWidth - m_nRightMargin - 130, ask < 14 ? ask + 2 : ask - 13,
               "Ask " + PriceLabel(close + spread));
}

void CKbar::DrawOrders(Canvas& dc) {
    const std::vector<CPriceLabels::OrderLabel> labels = CPriceLabels::OrderLabels(dc, *this);
    if (labels.empty()) return;
    dc.SetPen(kPenDashDot, 1, RGB(255, 0, 0));
    for (const auto& label : labels) {
        const int y = PriceToY(label.price);
        dc.MoveTo(0, y);
        dc.LineTo(m_nWidth, y);
    }
    // Over all the lines and on black: a stacked label may lie on another
    // order's line.
    dc.SetTextColor(RGB(255, 0, 255));
    dc.SetBkColor(RGB(0, 0, 0));
    dc.SetBkOpaque(true);
    for (const auto& label : labels) dc.TextOut(label.rect.left, label.rect.top, label.text);
    dc.SetBkOpaque(false);
}

void CKbar::DrawCaptions(Canvas& dc) {
    RecalcLayout();  // the panes' rectangles
    CPaneCaptions::Paint(dc, m_arrIndicate, CaptionGeometry());
}

void CKbar::DrawLines(Canvas& dc) {
    // One layout serves every object's points.
    RecalcLayout();
    CLinePainter::Geometry geometry{m_nWidth, m_nPriceHeight, m_nRightMargin,
                                    nullptr,  m_positionLots, m_fPoint};
    geometry.toPoint = [&](const BarPoint& pt) {
        // Anchors may lie far outside the held bars: x is clamped far off
        // the chart rather than overflowing.
        const double x =
            static_cast<double>(pt.nIndex - FirstVisibleIndex()) * m_fBarSpacing + BodyWidth() / 2;
        return Point{Trunc(std::clamp(x, -1e8, 1e8)), PriceToY(pt.fValue)};
    };
    CLinePainter::Draw(dc, m_arrDrawing, geometry);
}

void CKbar::DrawIndicates(Canvas& dc) {
    // The layout cannot change while drawing: one RecalcLayout serves every point.
    RecalcLayout();
    CIndicatePainter::Geometry geometry{m_nWidth, m_fBarSpacing, m_ptOrigin, nullptr};
    geometry.toPoint = [&](const BarPoint& pt) {
        return Point{BarX(pt.nIndex), PriceToY(pt.fValue)};
    };
    geometry.firstIndex = FirstVisibleIndex();
    if (ChartTypeInfo().FromMinutes()) {
        // Bars built from the minutes have no slot per bar of the period:
        // lines over the price would stand at other bars than their own.
        std::vector<CIndicate> panes;
        for (const CIndicate& ind : m_arrIndicate)
            if (ind.m_bOwnPane == 1) panes.push_back(ind);
        CIndicatePainter::Draw(dc, panes, geometry);
        return;
    }
    CIndicatePainter::Draw(dc, m_arrIndicate, geometry);
}
