/*
 * Keeps the chart's window of bars and turns it into pixel geometry. Adding, replacing or clearing
 * bars and changing indicators, stretch or area each end in RecalcLayout, which rebuilds the price
 * range from the shown bars, then the view range, the bar spacing, the price area's height and
 * each own pane's rectangle. BarX, BarAtX, PriceToY and PriceAtY read that layout as it stands, so
 * the client-point mappings call RecalcLayout first. m_nLastIndex counts every bar added, while
 * m_arrBar keeps only the newest m_nVisibleCount.
 */
#include "chart/Kbar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chart/ChartZoom.h"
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
    // "%f" gives six decimals, so 1.263456 reads "1.26345" and 99.929 reads "99.9290".
    return FormatString("%f", price).substr(0, 7);
}

std::string CKbar::PriceText(double price, double point) {
    // The negated test also sends a NaN point to the seven-character form.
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
    // at() throws on a bad k, where RemoveIndicate ignores one.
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
            // Chart coordinates plus the origin compare with the client point; a hit is within 9
            // pixels on both axes.
            Point p = BarPointToPoint(pt);
            p.x += m_ptOrigin.x;
            p.y += m_ptOrigin.y;
            if (std::abs(p.x - x) < 10 && std::abs(p.y - y) < 10) return k;
        }
    }
    return -1;
}

int CKbar::FirstVisibleIndex() const {
    // Last index 150 with 100 visible gives 51; last index 20 gives 0.
    return std::max(0, m_nLastIndex - m_nVisibleCount + 1);
}

int CKbar::PriceToY(double price) const {
    // The view minimum lands at m_nPriceHeight and the view maximum near 0, since the scale is the
    // area's height over the view range.
    return m_nPriceHeight - Trunc((price - m_fViewMin) * m_fScaleY);
}

void CKbar::SetPriceStretch(double stretch) {
    // NaN or infinity would pass through clamp, so it is dropped here.
    if (!std::isfinite(stretch)) return;
    m_fStretch = std::clamp(stretch, chart_zoom::kMinStretch, chart_zoom::kMaxStretch);
    RecalcLayout();
}

int CKbar::BodyWidth() const {
    // Spacing 7 gives 5 (5.6 cut); spacing 0.5 gives 1.
    return std::max(1, Trunc(m_fBarSpacing * 0.8));
}

double CKbar::PriceAtY(int y) const {
    // Inverse of PriceToY; with no scale every y reads the view minimum.
    return m_fScaleY != 0.0 ? (m_nPriceHeight - y) / m_fScaleY + m_fViewMin : m_fViewMin;
}

int CKbar::BarX(long long index) const {
    const double x = static_cast<double>(index - FirstVisibleIndex()) * m_fBarSpacing;
    return Trunc(x) + BodyWidth() / 2;
}

long long CKbar::BarAtX(int x) const {
    const long long first = FirstVisibleIndex();
    if (!(m_fBarSpacing > 0.0)) return first;
    // floor keeps x left of the chart on earlier bars, e.g. x -1 at spacing 7 gives first - 1.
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
    // The same empty values RecalcLayout sets when no bar is held.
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
        // The ask line stays on the chart while the current price is.
        if (m_bAskLine && m_askSpread && close >= m_fMinPrice && close <= m_fMaxPrice)
            m_fMaxPrice = std::max(m_fMaxPrice, close + m_askSpread());
    }
    m_fViewMin = m_fMinPrice;
    m_fViewMax = m_fMaxPrice;
    if (!m_arrBar.empty() && !(m_fMaxPrice > m_fMinPrice)) {
        // Bars all at 1.2 give half 0.0012, a view of 1.1988..1.2012; a price of 0 still gets
        // 1e-6.
        const double half = std::max(std::fabs(m_fMinPrice) * 0.001, 1e-6);
        m_fViewMin = m_fMinPrice - half;
        m_fViewMax = m_fMaxPrice + half;
    }
    if (m_fStretch != 1.0 && !m_arrBar.empty()) {
        const double mid = (m_fViewMin + m_fViewMax) / 2.0;
        // Stretch 2 turns a view of 1.0..1.2 into 1.05..1.15.
        const double half = (m_fViewMax - m_fViewMin) / 2.0 / m_fStretch;
        m_fViewMin = mid - half;
        m_fViewMax = mid + half;
    }

    // The price area and the panes share what the time axis leaves.
    const int height = AxisTop();
    int own = 0;
    for (const CIndicate& ind : m_arrIndicate) own += ind.m_bOwnPane;
    // Each own pane takes a fifth of what the axis leaves: height 380 with one pane gives a price
    // area of 304.
    const double h = (5 - own) * height / 5.0;
    m_nPriceHeight = Trunc(h);
    m_fScaleY = h / (m_fViewMax - m_fViewMin);
    if (!std::isfinite(m_fScaleY)) m_fScaleY = 0.0;

    int a = 0;
    for (CIndicate& ind : m_arrIndicate) {
        if (ind.m_bOwnPane != 1) continue;
        ++a;
        // Panes stack upward from the axis top, the first bottommost: with height 380 the first
        // spans chart y 304..380, offset by the origin.
        ind.m_rcPane = Rect{m_ptOrigin.x, m_ptOrigin.y + height - a * height / 5,
                            m_ptOrigin.x + m_nWidth, m_ptOrigin.y + height - (a - 1) * height / 5};
    }
}

void CKbar::SetChartArea(int clientWidth, int clientHeight, int x, int y, int w, int h) {
    // The origin moves only when x lies inside the client; width and height then fill to the
    // client's edge when 0 or too large (client 800, x 50, w 0 gives 750).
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
    // One bar is dropped per call, so the window stays at the visible count only while it is not
    // already over it.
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
    // Advances by every bar given, the dropped ones too, so indices stay the file's.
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
    // The layout is not recalculated here; the next add or draw does it.
    for (CIndicate& ind : m_arrIndicate) ind.SetMaxPoints(n);
}

void CKbar::ExtendRange(const BarRecord& bar) {
    if (bar.low < m_fMinPrice) m_fMinPrice = bar.low;
    if (bar.high > m_fMaxPrice) m_fMaxPrice = bar.high;
    // Only the held range widens; the view range and price height stay until the next
    // RecalcLayout.
    m_fScaleY = m_nHeight / (m_fMaxPrice - m_fMinPrice);
    if (!std::isfinite(m_fScaleY)) m_fScaleY = 0.0;
}
