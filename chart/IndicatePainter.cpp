/*
 * Paints indicators into the chart image. Kinds without their own pane are drawn over the price
 * bars as lines or dots, placed through Geometry's toPoint. Kinds with their own pane are drawn
 * inside their pane rectangle, scaled by ScaleOf. Draw looks up each indicator's kind and skips
 * unknown ones. ScaleOf takes the value range from the kind's pane setting, either fixed or fitted
 * over lines and levels, then widens a flat range. PenOf remembers the last line setting selected,
 * so plots that share a pen do not select it again.
 */
#include "chart/IndicatePainter.h"

#include <algorithm>
#include <cmath>

#include "indicators/IndicateKinds.h"
#include "platform/Format.h"
#include "platform/Numeric.h"

namespace {

// Selects line setting k of an indicator as the pen; nothing for a setting
// it lacks. Plots that follow one another in the same line setting share
// its pen.
struct PenOf {
    // Held by reference: a PenOf must not outlive its indicator.
    const CIndicate& ind;
    int selected = -1;
    void Select(Canvas& dc, std::size_t k) const {
        // A setting missing from any of the three arrays leaves the current pen in place.
        if (k >= ind.m_arrColor.size() || k >= ind.m_arrStyle.size() || k >= ind.m_arrWidth.size())
            return;
        // Style and width are kept in 0..5.
        const int style = std::clamp(ind.m_arrStyle[k], 0, 5);
        const int width = std::clamp(ind.m_arrWidth[k], 0, 5);
        dc.SetPen(style, width, ind.m_arrColor[k]);
    }
    void SelectForPlot(Canvas& dc, int k) {
        if (k != selected) Select(dc, static_cast<std::size_t>(k));
        selected = k;
    }
};

constexpr Color kLevelGrey = RGB(128, 128, 128);

// How many points a plot draws at most: as many as line nCount holds, or its own.
std::size_t CountOf(const CIndicate& ind, const IndicatePlot& plot) {
    const int slot = plot.nCount >= 0 ? plot.nCount : plot.slot;
    return ind.m_arrLine[slot].size();
}

// One plot of a kind drawn over the price bars.
void DrawOverPrice(Canvas& dc, const CIndicate& ind, const IndicatePlot& plot,
                   const CIndicatePainter::Geometry& g, PenOf& pen) {
    const std::vector<BarPoint>& line = ind.m_arrLine[plot.slot];
    if (plot.style == IndicatePlotStyle::kPriceLine) {
        pen.SelectForPlot(dc, plot.pen);
        const std::size_t count = std::min(CountOf(ind, plot), line.size());
        for (std::size_t j = 0; j < count; ++j) {
            const Point p = g.toPoint(line[j]);
            if (j == 0)
                dc.MoveTo(p.x, p.y);
            else
                dc.LineTo(p.x, p.y);
        }
    } else if (plot.style == IndicatePlotStyle::kPriceDots) {
        // As large as the line is wide; none for a line of style "none".
        const std::size_t k = static_cast<std::size_t>(plot.pen);
        if (k >= ind.m_arrColor.size() || (k < ind.m_arrStyle.size() && ind.m_arrStyle[k] == 5))
            return;
        for (const BarPoint& pt : line) {
            // The square's side is 2 plus the width clamped to 0..5, so 2 to 7 pixels. For
            // example, width 3 gives a 5-pixel square starting 2 pixels left of and above the
            // point.
            const int size =
                2 + std::clamp(k < ind.m_arrWidth.size() ? ind.m_arrWidth[k] : 1, 0, 5);
            const Point p = g.toPoint(pt);
            const int left = p.x - size / 2, top = p.y - size / 2;
            dc.FillSolidRect(Rect{left, top, left + size, top + size}, ind.m_arrColor[k]);
        }
    }
}

}  // namespace

int CIndicatePainter::PaneScale::Y(double v) const {
    // Higher values go up. For example, with pane bottom 200, lo 0 and scale 2, a value of 30
    // lands at y 140.
    return pane.bottom - TruncToInt((v - lo) * scale);
}

CIndicatePainter::PaneScale CIndicatePainter::ScaleOf(const CIndicate& ind, Point origin) {
    PaneScale ps;
    // Moves the pane from m_rcPane's coordinates into those with `origin` at (0, 0).
    ps.pane = Rect{ind.m_rcPane.left - origin.x, ind.m_rcPane.top - origin.y,
                   ind.m_rcPane.right - origin.x, ind.m_rcPane.bottom - origin.y};
    double hi = -1000.0, lo = 1000.0;
    auto widen = [&](const std::vector<BarPoint>& line, std::size_t count) {
        for (std::size_t j = 0; j < std::min(count, line.size()); ++j) {
            if (line[j].fValue > hi) hi = line[j].fValue;
            if (line[j].fValue < lo) lo = line[j].fValue;
        }
    };
    const IndicateKind* kind = FindIndicateKind(ind.m_nType);
    // An unknown kind falls back to a default-constructed pane.
    static const IndicatePane kNoPane;
    const IndicatePane& pane = kind ? kind->pane : kNoPane;
    if (pane.place == IndicatePlace::kOwnFixed) {
        lo = pane.fLo;
        hi = pane.fHi;
    } else if (pane.place == IndicatePlace::kOwnFitted) {
        // The range starts inverted around fFitStart, so the first value sets it. For example,
        // with fFitStart 1000 and values 20..80 it fits to 20..80. A negative fFitStart instead
        // keeps at least -|fFitStart|..|fFitStart| in view.
        hi = -pane.fFitStart, lo = pane.fFitStart;
        for (int slot : pane.fitSlots) {
            // nFitCount caps each fitted line the way nCount caps a plot.
            const std::size_t count = pane.nFitCount >= 0 ? ind.m_arrLine[pane.nFitCount].size()
                                                          : ind.m_arrLine[slot].size();
            widen(ind.m_arrLine[slot], count);
        }
        // Levels are kept inside the fitted range.
        if (pane.bFitLevels)
            for (double level : kind->LevelsOf(ind))
                hi = std::max(hi, level), lo = std::min(lo, level);
    }
    // All values equal (RSI on flat prices), or apart only by rounding
    // (MACD's averages of flat prices): the range is widened around them as
    // a flat price range is, so that they run through the middle.
    if (hi >= lo && hi - lo <= 1e-12 * std::max({1.0, std::fabs(hi), std::fabs(lo)})) {
        const double mid = (hi + lo) / 2;
        // For example, values all at 50 give 49.95..50.05, and values all at 0 give ±1e-6.
        const double half = std::max(std::fabs(mid) * 0.001, 1e-6);
        lo = mid - half;
        hi = mid + half;
        ps.flat = true;
    }
    ps.lo = lo;
    ps.hi = hi;
    ps.scale = ps.pane.Height() / (hi - lo);
    // A non-finite scale becomes 0, which places every value on the pane's bottom.
    if (!std::isfinite(ps.scale)) ps.scale = 0.0;
    return ps;
}

void CIndicatePainter::Draw(Canvas& dc, const std::vector<CIndicate>& indicates,
                            const Geometry& g) {
    const double s = g.barSpacing;
    for (const CIndicate& ind : indicates) {
        const IndicateKind* kind = FindIndicateKind(ind.m_nType);
        if (!kind) continue;
        const IndicateDisplay* display = kind->DisplayOf(ind);
        PenOf pen{ind};
        // Kinds drawn over the price bars get their plots only, with no frame or levels.
        if (!kind->OwnPane()) {
            if (display)
                for (const IndicatePlot& plot : display->plots)
                    DrawOverPrice(dc, ind, plot, g, pen);
            continue;
        }
        // Own-pane kinds are drawn only when m_bOwnPane is 1.
        if (ind.m_bOwnPane != 1) continue;
        const PaneScale ps = ScaleOf(ind, g.origin);
        const Rect& r = ps.pane;
        dc.Draw3dRect(r, RGB(255, 0, 0), RGB(0, 255, 0));
        auto yOf = [&](double v) { return ps.Y(v); };
        // The levels first, under the lines.
        const std::vector<double> levels = kind->LevelsOf(ind);
        // Levels with a pen setting are drawn in that pen and labelled; otherwise they are dotted
        // grey lines across g.width with no label.
        if (kind->levels.nPen >= 0) {
            dc.SetBkOpaque(false);
            const std::size_t k = static_cast<std::size_t>(kind->levels.nPen);
            for (double level : levels) {
                const int y = yOf(level);
                pen.Select(dc, k);
                dc.MoveTo(0, y);
                dc.LineTo(r.Width(), y);
                if (ind.m_arrColor.size() > k) dc.SetTextColor(ind.m_arrColor[k]);
                // The label sits kLevelLabelLeft pixels in from the pane's right and
                // kLevelLabelRise above its line; "%.0f" rounds, so 70.0 shows as "70".
                dc.TextOut(r.Width() - kLevelLabelLeft, y - kLevelLabelRise,
                           FormatString("%.0f", level));
            }
        } else if (!levels.empty()) {
            dc.SetPen(kPenDot, 1, kLevelGrey);
            for (double level : levels) {
                dc.MoveTo(0, yOf(level));
                dc.LineTo(g.width, yOf(level));
            }
        }
        if (!display) continue;
        // The zero line is the baseline the bars run to, even when 0 lies outside the pane's
        // range.
        const int y0 = yOf(0.0);
        for (const IndicatePlot& plot : display->plots) {
            const std::vector<BarPoint>& line = ind.m_arrLine[plot.slot];
            const std::size_t count = std::min(CountOf(ind, plot), line.size());
            pen.SelectForPlot(dc, plot.pen);
            switch (plot.style) {
                case IndicatePlotStyle::kPaneLine:
                    for (std::size_t j = 0; j < count; ++j) {
                        // x comes from the point's position j, so these styles take point j to
                        // belong to the j-th shown bar.
                        if (j == 0)
                            dc.MoveTo(PaneX(j, s), yOf(line[j].fValue));
                        else
                            dc.LineTo(PaneX(j, s), yOf(line[j].fValue));
                    }
                    break;
                case IndicatePlotStyle::kPaneBars:
                    for (std::size_t j = 0; j < count; ++j) {
                        dc.MoveTo(PaneX(j, s), yOf(line[j].fValue));
                        dc.LineTo(PaneX(j, s), y0);
                    }
                    break;
                case IndicatePlotStyle::kPaneByBar: {
                    // Placed by the points' bars, broken where a bar has none.
                    bool joined = false;
                    // Every point is visited here, not capped by CountOf.
                    for (std::size_t j = 0; j < line.size(); ++j) {
                        const BarPoint& p = line[j];
                        // Points before the first visible bar are skipped.
                        if (p.nIndex < g.firstIndex) continue;
                        const int x = PaneX(static_cast<std::size_t>(p.nIndex - g.firstIndex), s);
                        // Joins only consecutive bar indices. For example, with indices 10, 11 and
                        // 13, the line runs from 10 to 11, then moves to 13.
                        if (joined && p.nIndex == line[j - 1].nIndex + 1)
                            dc.LineTo(x, yOf(p.fValue));
                        else
                            dc.MoveTo(x, yOf(p.fValue));
                        joined = true;
                    }
                    break;
                }
                default:
                    break;
            }
        }
    }
}
