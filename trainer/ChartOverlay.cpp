#include "trainer/ChartOverlay.h"

#include <algorithm>

#include "data/BarTime.h"
#include "data/DayStart.h"
#include "data/Period.h"
#include "platform/Numeric.h"
#include "trainer/ReadOut.h"

std::string CChartOverlay::AxisLabel(int period, std::int32_t utc, bool hideDate, int dayStart) {
    const std::int32_t time = ShownClock(utc);
    // Days and longer by their date; the custom periods (H12 and below) by
    // their time.
    if (period::Minutes(period) >= period::kMinutes[period::D1]) {
        if (hideDate) return std::string();
        if (dayStart < 0) return FormatBarDate(time);
        // A New-York-close Monday starts on Sunday evening: it is Monday's bar.
        const std::int64_t day = CTradingDays(DayStartOfId(dayStart)).DayOf(utc);
        return FormatBarDate(static_cast<std::int32_t>(day * 86400));
    }
    if (hideDate) return FormatBarClock(time);
    return FormatBarDate(time).substr(5) + " " + FormatBarClock(time);
}

void CChartOverlay::PaintTimeAxis(Canvas& dc, CKbar& chart, int period, bool hideDate,
                                  int dayStart) {
    const auto& bars = chart.ShownBars();
    const int s = chart.m_nBarSpacing;
    if (bars.empty() || s <= 0) return;
    if (AxisLabel(period, bars.back().time, hideDate, dayStart).empty()) return;
    const int ox = chart.m_ptOrigin.x, oy = chart.m_ptOrigin.y;
    const int bottom = oy + chart.m_nPriceHeight;
    const int body = TruncToInt(s * 0.8);
    dc.SetFont(FontDesc{});
    dc.SetBkOpaque(false);
    dc.SetTextColor(kAxisText);
    dc.SetPen(kPenSolid, 1, kAxisText);
    // One label every few bars, so that neighbours never touch.
    const int width =
        dc.GetTextExtent(AxisLabel(period, bars.back().time, hideDate, dayStart)).cx + 12;
    const int every = std::max(1, (width + s - 1) / s);
    const int right = ox + chart.m_nWidth - chart.m_nRightMargin - 62;  // clear of the price labels
    for (std::size_t i = 0; i < bars.size(); i += static_cast<std::size_t>(every)) {
        const int x = ox + static_cast<int>(i) * s + body / 2;
        if (x + width > right) break;
        dc.MoveTo(x, bottom - kAxisHeight);
        dc.LineTo(x, bottom - kAxisHeight + 4);
        dc.TextOut(x + 2, bottom - kAxisHeight + 1,
                   AxisLabel(period, bars[i].time, hideDate, dayStart));
    }
}

void CChartOverlay::PaintCrosshair(Canvas& dc, CKbar& chart, int period, int x, int y,
                                   bool hideDate) {
    const int ox = chart.m_ptOrigin.x, oy = chart.m_ptOrigin.y;
    const int w = chart.m_nWidth, h = chart.m_nHeight;
    if (x < ox || x >= ox + w || y < oy || y >= oy + h) return;
    const BarPoint at = chart.PointToBarPoint(x, y);
    const auto& bars = chart.ShownBars();
    const int held = at.nIndex - chart.FirstVisibleIndex();

    dc.SetPen(kPenDot, 1, kCrossPen);
    dc.MoveTo(x, oy);
    dc.LineTo(x, oy + h);
    dc.MoveTo(ox, y);
    dc.LineTo(ox + w, y);

    dc.SetFont(FontDesc{});
    dc.SetBkOpaque(true);
    dc.SetBkColor(kLabelBack);
    dc.SetTextColor(kLabelText);
    if (held >= 0 && held < static_cast<int>(bars.size()))
        dc.TextOut(ox + 4, oy + 4,
                   FormatBarReadout(period, bars[static_cast<std::size_t>(held)], hideDate,
                                    chart.PricePoint()));
    // The price at the pointer, where prices are: the price area.
    if (y < oy + chart.m_nPriceHeight && !bars.empty()) {
        const std::string price = chart.PriceLabel(at.fValue);
        const int tw = dc.GetTextExtent(price).cx;
        dc.TextOut(ox + w - chart.m_nRightMargin - tw - 2, y - 13, price);
    }
    dc.SetBkOpaque(false);
}

std::int64_t CChartOverlay::TimeAt(CKbar& chart, int x, int y) {
    const int ox = chart.m_ptOrigin.x, oy = chart.m_ptOrigin.y;
    if (x < ox || x >= ox + chart.m_nWidth || y < oy || y >= oy + chart.m_nHeight) return -1;
    const int held = chart.PointToBarPoint(x, y).nIndex - chart.FirstVisibleIndex();
    const auto& bars = chart.ShownBars();
    if (held < 0 || held >= static_cast<int>(bars.size())) return -1;
    return bars[static_cast<std::size_t>(held)].time;
}

void CChartOverlay::PaintTimeLine(Canvas& dc, CKbar& chart, int period, std::int64_t time,
                                  bool hideDate) {
    const auto& bars = chart.ShownBars();
    const auto after = std::upper_bound(
        bars.begin(), bars.end(), time,
        [](std::int64_t t, const BarRecord& bar) { return t < std::int64_t{bar.time}; });
    if (time < 0 || after == bars.begin()) return;
    const int held = static_cast<int>(after - bars.begin()) - 1;
    const int s = chart.m_nBarSpacing;
    const int ox = chart.m_ptOrigin.x, oy = chart.m_ptOrigin.y;
    const int x = ox + held * s + TruncToInt(s * 0.8) / 2;
    dc.SetPen(kPenDot, 1, kCrossPen);
    dc.MoveTo(x, oy);
    dc.LineTo(x, oy + chart.m_nHeight);
    dc.SetFont(FontDesc{});
    dc.SetBkOpaque(true);
    dc.SetBkColor(kLabelBack);
    dc.SetTextColor(kLabelText);
    dc.TextOut(ox + 4, oy + 4,
               FormatBarReadout(period, bars[static_cast<std::size_t>(held)], hideDate,
                                chart.PricePoint()));
    dc.SetBkOpaque(false);
}
