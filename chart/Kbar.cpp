#include "chart/Kbar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chart/ChartZoom.h"
#include "chart/IndicatePainter.h"
#include "chart/LinePainter.h"
#include "chart/PriceGrid.h"
#include "chart/PriceLabels.h"
#include "data/PairPoint.h"
#include "platform/Format.h"
#include "platform/Numeric.h"

namespace {

int Trunc(double v) {
    return TruncToInt(v);
}

}  // namespace

CKbar::CKbar() = default;

CKbar::~CKbar() {
    m_arrDrawing.clear();
    m_arrIndicate.clear();
    m_arrBar.clear();
}

std::string CKbar::PriceText(double price) {
    return FormatString("%f", price).substr(0, 7);
}

std::string CKbar::PriceText(double price, double point) {
    if (!(point > 0.0)) return PriceText(price);
    // Cut, not rounded, as the seven characters are: the pair's usual
    // prices read as they always did.
    std::string text = FormatString("%f", price);
    const std::size_t dot = text.find('.');
    const int decimals = ::PriceDecimals(point);
    if (dot != std::string::npos)
        text.resize(decimals > 0 ? std::min(text.size(), dot + 1 + decimals) : dot);
    return text;
}

void CKbar::SetIndicate(int k, const CIndicate& indicate) {
    m_arrIndicate.at(k).Assign(indicate);
    RecalcLayout();
}

void CKbar::RemoveIndicate(int k) {
    if (k < 0 || k >= GetIndicateCount()) return;
    m_arrIndicate.erase(m_arrIndicate.begin() + k);
    RecalcLayout();
}

void CKbar::RemoveAllIndicates() {
    m_arrIndicate.clear();
    RecalcLayout();
}

void CKbar::AddIndicate(const CIndicate& indicate) {
    m_arrIndicate.push_back(indicate);
    RecalcLayout();
}

int CKbar::HitTestIndicate(int x, int y) {
    for (int k = 0; k < GetIndicateCount(); ++k) {
        const CIndicate ind = m_arrIndicate[k];
        if (ind.m_bOwnPane == 1) {
            if (ind.HitTest(x, y)) return k;
            continue;
        }
        // Not drawn over bars of their own (see DrawIndicates).
        if (ChartTypeInfo().FromMinutes()) continue;
        if (ind.m_arrLine[0].empty()) return -1;
        for (const BarPoint& pt : ind.m_arrLine[0]) {
            Point p = BarPointToPoint(pt);
            p.x += m_ptOrigin.x;
            p.y += m_ptOrigin.y;
            if (std::abs(p.x - x) < 10 && std::abs(p.y - y) < 10) return k;
        }
    }
    return -1;
}

int CKbar::FirstVisibleIndex() const {
    return std::max(0, m_nLastIndex - m_nVisibleCount + 1);
}

int CKbar::PriceToY(double price) const {
    return m_nPriceHeight - Trunc((price - m_fViewMin) * m_fScaleY);
}

void CKbar::SetPriceStretch(double stretch) {
    if (!std::isfinite(stretch)) return;
    m_fStretch = std::clamp(stretch, chart_zoom::kMinStretch, chart_zoom::kMaxStretch);
    RecalcLayout();
}

int CKbar::BodyWidth() const {
    return std::max(1, Trunc(m_fBarSpacing * 0.8));
}

double CKbar::PriceAtY(int y) const {
    return m_fScaleY != 0.0 ? (m_nPriceHeight - y) / m_fScaleY + m_fViewMin : m_fViewMin;
}

int CKbar::BarX(long long index) const {
    const double x = static_cast<double>(index - FirstVisibleIndex()) * m_fBarSpacing;
    return Trunc(x) + BodyWidth() / 2;
}

long long CKbar::BarAtX(int x) const {
    const long long first = FirstVisibleIndex();
    if (!(m_fBarSpacing > 0.0)) return first;
    return first + static_cast<long long>(std::floor(x / m_fBarSpacing));
}

BarPoint CKbar::PointToBarPoint(int x, int y) {
    RecalcLayout();
    BarPoint pt;
    pt.nIndex = static_cast<int>(BarAtX(x - m_ptOrigin.x));
    pt.fValue = m_fScaleY != 0.0 ? (m_nPriceHeight - (y - m_ptOrigin.y)) / m_fScaleY + m_fViewMin
                                 : m_fViewMin;
    return pt;
}

Point CKbar::BarPointToPoint(const BarPoint& point) {
    RecalcLayout();
    return Point{BarX(point.nIndex), PriceToY(point.fValue)};
}

void CKbar::ResetChart() {
    ClearBars();
    // -1 keeps the chart's index in step with the cursor after a retrain.
    m_nLastIndex = -1;
}

void CKbar::ClearBars() {
    m_arrBar.clear();
    m_arrShown.clear();
    m_bShownStale = true;
    m_fMaxPrice = 0.0;
    m_fMinPrice = 9999.0;
    m_fViewMin = m_fMinPrice;
    m_fViewMax = m_fMaxPrice;
}

void CKbar::RecalcLayout() {
    // Whole pixels per bar while there is room for them; past that the
    // slots share pixels.
    const double spacing = m_nVisibleCount > 0 ? m_nWidth / (m_nVisibleCount * 1.2) : 0.0;
    m_nBarSpacing = Trunc(spacing);
    m_fBarSpacing = m_nBarSpacing >= 1 ? m_nBarSpacing : std::max(spacing, 0.0);

    if (m_arrBar.empty()) {
        m_fMaxPrice = 0.0;
        m_fMinPrice = 9999.0;
    } else {
        // The true range of what is drawn, whatever the price level; bars
        // built from the minutes leave the current price in it as well.
        const std::vector<BarRecord>& shown = ShownBars();
        const double close = m_arrBar.back().close;
        m_fMinPrice = shown.empty() ? close : shown.front().low;
        m_fMaxPrice = shown.empty() ? close : shown.front().high;
        for (const BarRecord& bar : shown) {
            if (bar.low < m_fMinPrice) m_fMinPrice = bar.low;
            if (bar.high > m_fMaxPrice) m_fMaxPrice = bar.high;
        }
        if (ChartTypeInfo().FromMinutes()) {
            m_fMinPrice = std::min(m_fMinPrice, close);
            m_fMaxPrice = std::max(m_fMaxPrice, close);
        }
    }
    m_fViewMin = m_fMinPrice;
    m_fViewMax = m_fMaxPrice;
    if (!m_arrBar.empty() && !(m_fMaxPrice > m_fMinPrice)) {
        const double half = std::max(std::fabs(m_fMinPrice) * 0.001, 1e-6);
        m_fViewMin = m_fMinPrice - half;
        m_fViewMax = m_fMaxPrice + half;
    }
    if (m_fStretch != 1.0 && !m_arrBar.empty()) {
        const double mid = (m_fViewMin + m_fViewMax) / 2.0;
        const double half = (m_fViewMax - m_fViewMin) / 2.0 / m_fStretch;
        m_fViewMin = mid - half;
        m_fViewMax = mid + half;
    }

    // The price area and the panes share what the time axis leaves.
    const int height = AxisTop();
    int own = 0;
    for (const CIndicate& ind : m_arrIndicate) own += ind.m_bOwnPane;
    const double h = (5 - own) * height / 5.0;
    m_nPriceHeight = Trunc(h);
    m_fScaleY = h / (m_fViewMax - m_fViewMin);
    if (!std::isfinite(m_fScaleY)) m_fScaleY = 0.0;

    int a = 0;
    for (CIndicate& ind : m_arrIndicate) {
        if (ind.m_bOwnPane != 1) continue;
        ++a;
        ind.m_rcPane = Rect{m_ptOrigin.x, m_ptOrigin.y + height - a * height / 5,
                            m_ptOrigin.x + m_nWidth, m_ptOrigin.y + height - (a - 1) * height / 5};
    }
}

void CKbar::SetChartArea(int clientWidth, int clientHeight, int x, int y, int w, int h) {
    if (x <= clientWidth) m_ptOrigin.x = x < 0 ? 0 : x;
    if (y <= clientHeight) m_ptOrigin.y = y < 0 ? 0 : y;
    const int cx = std::min(std::max(x, 0), clientWidth);
    const int cy = std::min(std::max(y, 0), clientHeight);
    m_nWidth = (w <= 0 || w > clientWidth - cx) ? clientWidth - cx : w;
    m_nHeight = (h <= 0 || h > clientHeight - cy) ? clientHeight - cy : h;
    RecalcLayout();
}

void CKbar::AddBar(const BarRecord& bar) {
    m_arrBar.push_back(bar);
    if (static_cast<int>(m_arrBar.size()) > m_nVisibleCount) m_arrBar.erase(m_arrBar.begin());
    m_bShownStale = true;
    m_nBarCount = static_cast<int>(m_arrBar.size());
    m_lastBar = bar;
    m_bHasLastBar = true;
    ++m_nLastIndex;
    m_nNewestBarIndex = m_nLastIndex;
    RecalcLayout();
}

void CKbar::AddBars(const std::vector<BarRecord>& bars) {
    if (bars.empty()) return;
    m_arrBar.insert(m_arrBar.end(), bars.begin(), bars.end());
    const auto most = static_cast<std::size_t>(std::max(m_nVisibleCount, 0));
    if (m_arrBar.size() > most)
        m_arrBar.erase(m_arrBar.begin(), m_arrBar.end() - static_cast<std::ptrdiff_t>(most));
    m_bShownStale = true;
    m_nBarCount = static_cast<int>(m_arrBar.size());
    m_lastBar = bars.back();
    m_bHasLastBar = true;
    m_nLastIndex += static_cast<int>(bars.size());
    m_nNewestBarIndex = m_nLastIndex;
    RecalcLayout();
}

void CKbar::ReplaceLastBar(const BarRecord& bar) {
    if (m_arrBar.empty()) return;
    m_arrBar.back() = bar;
    m_bShownStale = true;
    m_lastBar = bar;
    m_bHasLastBar = true;
    RecalcLayout();
}

void CKbar::SetVisibleCount(int n) {
    m_nVisibleCount = n;
    for (CIndicate& ind : m_arrIndicate) ind.SetMaxPoints(n);
}

void CKbar::ExtendRange(const BarRecord& bar) {
    if (bar.low < m_fMinPrice) m_fMinPrice = bar.low;
    if (bar.high > m_fMaxPrice) m_fMaxPrice = bar.high;
    m_fScaleY = m_nHeight / (m_fMaxPrice - m_fMinPrice);
    if (!std::isfinite(m_fScaleY)) m_fScaleY = 0.0;
}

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
