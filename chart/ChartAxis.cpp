/*
 * Paints the chart's time-axis layers and its crosshair in chart coordinates, driven by the state
 * CKbar exposes through AxisState. Compute gathers the shown bars' times, their x positions and a
 * text measure into a CTimeAxis input and returns its layout. PaintMarks and PaintStrip both paint
 * from that layout, so one Compute can serve both. PaintPointer draws the crosshair lines, the
 * price box PriceBox places and a time box for the bar under the pointer or at the linked time. It
 * then draws the read-out, which Fit trims to the room left of the price labels.
 */
#include "chart/ChartAxis.h"

#include <algorithm>
#include <vector>

#include "chart/Kbar.h"
#include "chart/ReadOut.h"
#include "data/BarTime.h"
#include "data/Period.h"

namespace {

// Pixels of padding on each side of a time box's text.
constexpr int kBoxPad = 3;

// The read-out's parts that fit left of the price labels, from (left, top).
struct Fitted {
    std::vector<std::string> parts;
    Rect rect;
};

Fitted Fit(Canvas& dc, const CKbar& chart, const std::string& text) {
    Fitted f;
    const int left = CChartAxis::kReadoutLeft, top = CChartAxis::kReadoutTop;
    f.rect = Rect{left, top, left, top};
    // Parts may reach only this x; a part past it is dropped, not wrapped.
    const int right = chart.m_nWidth - chart.m_nRightMargin - 66;
    // Parts are two spaces apart: the time, then each price.
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t to = text.find("  ", from);
        if (to == std::string::npos) to = text.size();
        const std::string part = text.substr(from, to - from);
        const std::string shown = f.parts.empty() ? part : "  " + part;
        const Size extent = dc.GetTextExtent(shown);
        // The first part that does not fit ends the fit, so any later, shorter parts are dropped
        // too. For example, with left 4 and right 200, parts 120, 70 and 10 wide reach 124 and
        // then 194, and the third would reach 204, so only two are kept. Widths after the first
        // include the two leading spaces.
        if (f.rect.right + extent.cx > right) break;
        f.parts.push_back(shown);
        f.rect.right += extent.cx;
        f.rect.bottom = std::max(f.rect.bottom, top + extent.cy);
        // Skips the separator; at the last part `to` is text.size(), so `from` passes the end and
        // the loop stops. An empty text gives no parts and a zero-size rect at (left, top).
        from = to + 2;
    }
    return f;
}

int ShownAt(const CKbar& chart, long long index) {
    // Turns an absolute bar index into a position in ShownBars, or -1 when it falls outside, as
    // for a pointer past the last bar.
    const long long held = index - chart.FirstVisibleIndex();
    return held >= 0 && held < static_cast<long long>(chart.ShownBars().size())
               ? static_cast<int>(held)
               : -1;
}

// The shown bar that holds `time`: the newest opening at or before it.
int BarOfTime(const CKbar& chart, std::int64_t time) {
    const auto& bars = chart.ShownBars();
    // upper_bound needs ShownBars in ascending time order; it finds the first bar opening strictly
    // after `time`. For example, with bars at 100, 160 and 220 and a time of 200, `after` is index
    // 2 and the result is 1.
    const auto after = std::upper_bound(
        bars.begin(), bars.end(), time,
        [](std::int64_t t, const BarRecord& bar) { return t < std::int64_t{bar.time}; });
    // A negative time, or one before the first shown bar, yields -1.
    if (time < 0 || after == bars.begin()) return -1;
    return static_cast<int>(after - bars.begin()) - 1;
}

bool PointerIn(const CKbar& chart) {
    const ChartAxisState& s = chart.AxisState();
    // The pointer counts only inside the chart's half-open bounds and only while bCrosshair is
    // set.
    return s.bCrosshair && s.pointer.x >= 0 && s.pointer.x < chart.m_nWidth && s.pointer.y >= 0 &&
           s.pointer.y < chart.m_nHeight;
}

// A box of `text` on the time axis, centred on x, inside the chart.
void TimeBox(Canvas& dc, const CKbar& chart, int x, const std::string& text) {
    const Size extent = dc.GetTextExtent(text);
    const int w = extent.cx + 2 * kBoxPad;
    // Centred on x but pushed inside the chart. For example, with a chart 800 wide, w 60 and x
    // 790, left is 760 clamped to 740. The max(0, …) keeps the clamp range valid when the box is
    // wider than the chart, which puts it at 0.
    const int left = std::clamp(x - w / 2, 0, std::max(0, chart.m_nWidth - w));
    const int top = chart.AxisTop() + 1;
    dc.FillSolidRect(Rect{left, top, left + w, chart.m_nHeight}, CChartAxis::kLabelBack);
    dc.SetTextColor(CChartAxis::kLabelText);
    dc.SetBkOpaque(false);
    dc.TextOut(left + kBoxPad, top + 2, text);
}

}  // namespace

CTimeAxis::Layout CChartAxis::Compute(Canvas& dc, const CKbar& chart) {
    // Sets the font before measuring, so widthOf measures in the font PaintStrip draws with.
    dc.SetFont(FontDesc{});
    CTimeAxis::Input in;
    for (const BarRecord& bar : chart.ShownBars()) in.times.push_back(bar.time);
    const long long first = chart.FirstVisibleIndex();
    // Position i in in.times is absolute bar first + i. Both lambdas capture by reference, so they
    // are only valid while CTimeAxis::Compute runs.
    in.xOf = [&](std::size_t i) { return chart.BarX(first + static_cast<long long>(i)); };
    in.widthOf = [&](const std::string& text) { return dc.GetTextExtent(text).cx; };
    in.right = chart.m_nWidth - chart.m_nRightMargin;
    in.setting = chart.AxisState().time;
    return CTimeAxis::Compute(in);
}

void CChartAxis::PaintMarks(Canvas& dc, const CKbar& chart, const CTimeAxis::Layout& layout) {
    const int bottom = chart.AxisTop();
    for (const CTimeAxis::MarkAt& mark : layout.marks) {
        dc.SetPen(kPenSolid, 1, mark.kind == CTimeAxis::Mark::kMonth ? kMonthLine : kWeekLine);
        dc.MoveTo(mark.x, 0);
        dc.LineTo(mark.x, bottom);
    }
}

void CChartAxis::PaintStrip(Canvas& dc, const CKbar& chart, const CTimeAxis::Layout& layout) {
    const int top = chart.AxisTop();
    // With no room below the axis top, no strip is painted.
    if (top >= chart.m_nHeight) return;
    dc.FillSolidRect(Rect{0, top, chart.m_nWidth, chart.m_nHeight}, RGB(0, 0, 0));
    dc.SetPen(kPenSolid, 1, kAxisLine);
    dc.MoveTo(0, top);
    dc.LineTo(chart.m_nWidth - chart.m_nRightMargin, top);
    for (const CTimeAxis::MarkAt& mark : layout.marks) {
        dc.SetPen(kPenSolid, 1, kStrongTick);
        dc.MoveTo(mark.x, top + 1);
        // Month ticks are 9 pixels deep and week ticks 7.
        dc.LineTo(mark.x, top + (mark.kind == CTimeAxis::Mark::kMonth ? 9 : 7));
    }
    dc.SetFont(FontDesc{});
    dc.SetBkOpaque(false);
    for (const CTimeAxis::Label& label : layout.labels) {
        dc.SetPen(kPenSolid, 1, label.bStrong ? kStrongTick : kTick);
        dc.MoveTo(label.x, top + 1);
        dc.LineTo(label.x, top + 5);
        dc.SetTextColor(label.bStrong ? kStrongTick : kText);
        dc.TextOut(label.x + CTimeAxis::kTextGap, top + 3, label.text);
    }
}

Rect CChartAxis::PriceBox(Canvas& dc, const CKbar& chart) {
    // Returns an empty Rect when there is no crosshair in the chart or no shown bar; callers test
    // right > left.
    if (!PointerIn(chart) || chart.ShownBars().empty()) return Rect{};
    const int y = chart.AxisState().pointer.y;
    // A pointer below the price area gets no price box.
    if (y >= chart.m_nPriceHeight) return Rect{};
    dc.SetFont(FontDesc{});
    const Size extent = dc.GetTextExtent(chart.PriceLabel(chart.PriceAtY(y)));
    const int right = chart.m_nWidth - chart.m_nRightMargin - 2;
    // Right-aligned 2 pixels inside the margin, with 2 pixels of padding on each side of the text,
    // and raised 13 pixels above the pointer.
    return Rect{right - extent.cx - 2, y - 13, right + 2, y - 13 + extent.cy};
}

int CChartAxis::ReadoutBar(const CKbar& chart) {
    const ChartAxisState& s = chart.AxisState();
    int held = -1;
    // The chart's own crosshair wins over a linked time.
    if (PointerIn(chart))
        held = ShownAt(chart, chart.BarAtX(s.pointer.x));
    else if (s.linkedTime >= 0)
        held = BarOfTime(chart, s.linkedTime);
    // Beside the bars the newest stays read out.
    return held >= 0 ? held : static_cast<int>(chart.ShownBars().size()) - 1;
}

std::string CChartAxis::ReadoutText(const CKbar& chart) {
    const ChartAxisState& s = chart.AxisState();
    const int held = ReadoutBar(chart);
    // A chart the run has told nothing (no period) reads nothing out.
    if (s.time.period < 0) return s.title;
    // With no shown bar, the read-out is the title and the period name, or nothing without a
    // title.
    if (held < 0) return s.title.empty() ? s.title : s.title + " " + period::Name(s.time.period);
    const BarRecord& bar = chart.ShownBars()[static_cast<std::size_t>(held)];
    // Fit splits this text at two-space runs. A title joined by one space stays in the first part
    // with the time.
    const std::string text =
        FormatBarReadout(s.time.period, bar, s.time.hideDate, chart.PricePoint());
    return s.title.empty() ? text : s.title + " " + text;
}

Rect CChartAxis::ReadoutRect(Canvas& dc, const CKbar& chart) {
    dc.SetFont(FontDesc{});
    // Measures in the same font PaintPointer uses, so the rect matches the painted text.
    return Fit(dc, chart, ReadoutText(chart)).rect;
}

void CChartAxis::PaintPointer(Canvas& dc, const CKbar& chart) {
    const ChartAxisState& s = chart.AxisState();
    const auto& bars = chart.ShownBars();
    const int bottom = chart.AxisTop();
    dc.SetFont(FontDesc{});
    if (PointerIn(chart)) {
        const int x = s.pointer.x, y = s.pointer.y;
        dc.SetPen(kPenDot, 1, kCrossPen);
        dc.MoveTo(x, 0);
        dc.LineTo(x, bottom);
        // The horizontal line is drawn only above the axis strip.
        if (y < bottom) {
            dc.MoveTo(0, y);
            dc.LineTo(chart.m_nWidth, y);
        }
        // The price at the pointer, where prices are: the price area.
        const Rect box = PriceBox(dc, chart);
        if (box.right > box.left) {
            dc.FillSolidRect(box, kLabelBack);
            dc.SetTextColor(kLabelText);
            dc.SetBkOpaque(false);
            dc.TextOut(box.left + 2, box.top, chart.PriceLabel(chart.PriceAtY(y)));
        }
        const int held = ShownAt(chart, chart.BarAtX(x));
        if (held >= 0)
            TimeBox(dc, chart, x,
                    ShownBarTime(bars[static_cast<std::size_t>(held)].time, s.time.hideDate));
    } else if (!s.bCrosshair && s.linkedTime >= 0) {
        const int held = BarOfTime(chart, s.linkedTime);
        if (held >= 0) {
            const int x = chart.BarX(chart.FirstVisibleIndex() + held);
            dc.SetPen(kPenDot, 1, kCrossPen);
            dc.MoveTo(x, 0);
            dc.LineTo(x, bottom);
            TimeBox(dc, chart, x,
                    ShownBarTime(bars[static_cast<std::size_t>(held)].time, s.time.hideDate));
        }
    }

    const Fitted f = Fit(dc, chart, ReadoutText(chart));
    if (f.parts.empty()) return;
    // Over the bars a black rim keeps it readable and hides little of them.
    dc.SetBkOpaque(false);
    int x = f.rect.left;
    for (const std::string& part : f.parts) {
        dc.SetTextColor(RGB(0, 0, 0));
        // Four one-pixel offsets in black, then the text on top, give it an outline.
        for (const Point& d : {Point{-1, 0}, Point{1, 0}, Point{0, -1}, Point{0, 1}})
            dc.TextOut(x + d.x, f.rect.top + d.y, part);
        dc.SetTextColor(kReadoutText);
        dc.TextOut(x, f.rect.top, part);
        // Advances by the part's width, which includes its leading spaces.
        x += dc.GetTextExtent(part).cx;
    }
}
