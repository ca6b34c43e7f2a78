/*
 * Keeps a running account balance with one stored point for the start and one for each closed
 * order, and paints those points as a line chart. ResetCurve sets the start and seeds the list
 * with it, AddClosedOrder adds each profit and appends the new total, and DrawCurve only reads the
 * list and draws it off-screen before copying it to the target canvas.
 */
#include "trade/BalanceCurve.h"

#include <cmath>

#include "platform/Format.h"
#include "platform/Numeric.h"
#include "platform/Translate.h"

namespace {

int Trunc(double v) {
    return TruncToInt(v);
}

}  // namespace

// The profit goes into the running total, so each point is the balance so far: a start of 10000
// with profits +50 and -20 gives 10000, 10050, 10030.
void CBalanceCurve::AddClosedOrder(const OrderRecord& order) {
    m_fBalance += order.fprofit;
    m_arrBalance.push_back(m_fBalance);
}

void CBalanceCurve::ResetCurve(double start) {
    m_fStart = start;
    m_fBalance = start;
    // The list always starts with the start value, so the chart has a point before any order
    // closes.
    m_arrBalance = {start};
}

void CBalanceCurve::DrawCurve(Canvas& dc, int w, int h) const {
    const int n = static_cast<int>(m_arrBalance.size());
    double max = 0.0, min = 9999999.0;
    for (double v : m_arrBalance) {
        if (v > max) max = v;
        if (v < min) min = v;
    }
    // Horizontal spacing per point: with w 800 and 4 points the points sit at x 0, 200, 400 and
    // 600.
    const double step = n > 0 ? static_cast<double>(w / n) : 0.0;
    // All values equal (at the start, after a retrain): no range to scale,
    // so the points lie on the bottom edge.
    const double scale = max > min ? h * 0.8 / (max - min) : 0.0;

    auto image = dc.CreateCompatible(w, h);
    Canvas& c = *image;
    c.SetPen(kPenSolid, 1, RGB(255, 255, 0));
    c.SetBrush(RGB(0, 60, 60));
    c.Rectangle(0, 0, w, h);

    const Color curve = RGB(255, 255, 0);
    c.SetPen(kPenSolid, 2, curve);
    c.SetBkOpaque(false);
    c.SetTextColor(RGB(0, 255, 255));
    c.MoveTo(0, Trunc(h * 0.1));
    for (int i = 0; i < n; ++i) {
        const double v = m_arrBalance[i];
        const int x = Trunc(i * step);
        // y counts up from the bottom edge: with h 500 the lowest balance lands at 500 and the
        // highest at 100.
        const int y = h - Trunc((v - min) * scale);
        c.LineTo(x, y);
        if (i == 0) c.TextOut(0, y - 20, FormatString("%.0f", v));
        // The last point of a curve with two or more points gets a dim level line across the width
        // and its value at the right, after which the curve pen and position are restored.
        if (i == n - 1 && n > 1) {
            c.SetPen(kPenSolid, 1, RGB(128, 128, 0));
            c.MoveTo(0, y);
            c.LineTo(w, y);
            c.TextOut(w - 100, y - 20, FormatString("%.0f", v));
            c.SetPen(kPenSolid, 2, curve);
            c.MoveTo(x, y);
        }
    }
    // The summary falls back to the start value when the list is empty.
    const double last = n > 0 ? m_arrBalance.back() : m_fStart;
    c.TextOut(0, 10,
              FormatString(Tr("CBalanceCurve", "资产:%.1f 盈亏:%.1f 盈利率:%.1f%%").c_str(), last,
                           last - m_fStart, last / m_fStart * 100.0));
    dc.BitBlt(0, 0, w, h, c, 0, 0);
}
