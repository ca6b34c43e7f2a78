#include "chart/IndicatePainter.h"

#include <algorithm>
#include <cmath>

#include "platform/Format.h"
#include "platform/Numeric.h"

namespace {

struct PenOf {
    const CIndicate& ind;
    void Select(Canvas& dc, std::size_t k) const {
        if (k >= ind.m_arrColor.size() || k >= ind.m_arrStyle.size() || k >= ind.m_arrWidth.size())
            return;
        const int style = std::clamp(ind.m_arrStyle[k], 0, 5);
        const int width = std::clamp(ind.m_arrWidth[k], 0, 5);
        dc.SetPen(style, width, ind.m_arrColor[k]);
    }
};

}  // namespace

int CIndicatePainter::PaneScale::Y(double v) const {
    return pane.bottom - TruncToInt((v - lo) * scale);
}

CIndicatePainter::PaneScale CIndicatePainter::ScaleOf(const CIndicate& ind, Point origin) {
    PaneScale ps;
    ps.pane = Rect{ind.m_rcPane.left - origin.x, ind.m_rcPane.top - origin.y,
                   ind.m_rcPane.right - origin.x, ind.m_rcPane.bottom - origin.y};
    double hi = -1000.0, lo = 1000.0;
    auto widen = [&](const std::vector<BarPoint>& line, std::size_t count) {
        for (std::size_t j = 0; j < std::min(count, line.size()); ++j) {
            if (line[j].fValue > hi) hi = line[j].fValue;
            if (line[j].fValue < lo) lo = line[j].fValue;
        }
    };
    if (ind.m_nType == kIndicateKDJ) {
        widen(ind.m_arrLine[1], ind.m_arrLine[1].size());
    } else if (ind.m_nType == kIndicateRSI) {
        widen(ind.m_arrLine[0], ind.m_arrLine[0].size());
    } else if (ind.m_nType == kIndicateMACD) {
        const std::size_t n = ind.m_arrLine[1].size();
        for (int k = 0; k < 3; ++k) widen(ind.m_arrLine[k], n);
    } else if (ind.m_nType == kIndicateSTOCH || ind.m_nType == kIndicateWPR) {
        // Bounded oscillators keep their whole range, so that the levels stay put.
        lo = ind.m_nType == kIndicateSTOCH ? 0.0 : -100.0;
        hi = lo + 100.0;
    } else if (ind.m_nType >= kIndicateATR) {
        hi = -HUGE_VAL, lo = HUGE_VAL;
        for (int k = 0; k < CIndicate::LineSettingCount(ind.m_nType); ++k)
            widen(ind.m_arrLine[k], ind.m_arrLine[k].size());
    }
    // All values equal (RSI on flat prices), or apart only by rounding
    // (MACD's averages of flat prices): the range is widened around them as
    // a flat price range is, so that they run through the middle.
    if (hi >= lo && hi - lo <= 1e-12 * std::max({1.0, std::fabs(hi), std::fabs(lo)})) {
        const double mid = (hi + lo) / 2;
        const double half = std::max(std::fabs(mid) * 0.001, 1e-6);
        lo = mid - half;
        hi = mid + half;
        ps.flat = true;
    }
    ps.lo = lo;
    ps.hi = hi;
    ps.scale = ps.pane.Height() / (hi - lo);
    if (!std::isfinite(ps.scale)) ps.scale = 0.0;
    return ps;
}

void CIndicatePainter::Draw(Canvas& dc, const std::vector<CIndicate>& indicates,
                            const Geometry& g) {
    const int s = g.barSpacing;
    for (const CIndicate& ind : indicates) {
        const PenOf pen{ind};
        auto polylineOverPrice = [&](const std::vector<BarPoint>& line, std::size_t count) {
            for (std::size_t j = 0; j < std::min(count, line.size()); ++j) {
                const Point p = g.toPoint(line[j]);
                if (j == 0)
                    dc.MoveTo(p.x, p.y);
                else
                    dc.LineTo(p.x, p.y);
            }
        };
        switch (ind.m_nType) {
            case kIndicateMA:
            case kIndicateMAX:
            case kIndicateMIN:
                pen.Select(dc, 0);
                polylineOverPrice(ind.m_arrLine[0], ind.m_arrLine[0].size());
                continue;
            case kIndicateBOLLIN:
                pen.Select(dc, 0);
                for (int k = 0; k < 3; ++k)
                    polylineOverPrice(ind.m_arrLine[k], ind.m_arrLine[0].size());
                continue;
            case kIndicateSAR:
                // Dots over the price bars, as large as the line is wide.
                if (ind.m_arrColor.empty() || (!ind.m_arrStyle.empty() && ind.m_arrStyle[0] == 5))
                    continue;
                for (const BarPoint& pt : ind.m_arrLine[0]) {
                    const int size =
                        2 + std::clamp(ind.m_arrWidth.empty() ? 1 : ind.m_arrWidth[0], 0, 5);
                    const Point p = g.toPoint(pt);
                    const int left = p.x - size / 2, top = p.y - size / 2;
                    dc.FillSolidRect(Rect{left, top, left + size, top + size}, ind.m_arrColor[0]);
                }
                continue;
            default:
                break;
        }
        if (ind.m_bOwnPane != 1) continue;
        const PaneScale ps = ScaleOf(ind, g.origin);
        const Rect& r = ps.pane;
        dc.Draw3dRect(r, RGB(255, 0, 0), RGB(0, 255, 0));
        const std::size_t n = ind.m_arrLine[1].size();
        auto yOf = [&](double v) { return ps.Y(v); };
        auto polyline = [&](const std::vector<BarPoint>& line, std::size_t count) {
            for (std::size_t j = 0; j < std::min(count, line.size()); ++j) {
                if (j == 0)
                    dc.MoveTo(PaneX(j, s), yOf(line[j].fValue));
                else
                    dc.LineTo(PaneX(j, s), yOf(line[j].fValue));
            }
        };
        auto bars = [&](const std::vector<BarPoint>& line, std::size_t count, int y0) {
            for (std::size_t j = 0; j < std::min(count, line.size()); ++j) {
                dc.MoveTo(PaneX(j, s), yOf(line[j].fValue));
                dc.LineTo(PaneX(j, s), y0);
            }
        };
        // A later kind's line by its points' bars, broken where a bar has none.
        auto byBar = [&](const std::vector<BarPoint>& line) {
            bool joined = false;
            for (std::size_t j = 0; j < line.size(); ++j) {
                const BarPoint& p = line[j];
                if (p.nIndex < g.firstIndex) continue;
                const int x = PaneX(static_cast<std::size_t>(p.nIndex - g.firstIndex), s);
                if (joined && p.nIndex == line[j - 1].nIndex + 1)
                    dc.LineTo(x, yOf(p.fValue));
                else
                    dc.MoveTo(x, yOf(p.fValue));
                joined = true;
            }
        };
        if (ind.m_nType >= kIndicateATR) {
            if (ind.m_nType == kIndicateSTOCH) {
                dc.SetPen(kPenDot, 1, RGB(128, 128, 128));
                for (int level : kStochLevels) {
                    dc.MoveTo(0, yOf(level));
                    dc.LineTo(g.width, yOf(level));
                }
            }
            for (int k = 0; k < CIndicate::LineSettingCount(ind.m_nType); ++k) {
                pen.Select(dc, k);
                byBar(ind.m_arrLine[k]);
            }
        } else if (ind.m_nType == kIndicateKDJ) {
            for (int k = 0; k < 3; ++k) {
                pen.Select(dc, k);
                polyline(ind.m_arrLine[k], n);
            }
        } else if (ind.m_nType == kIndicateRSI) {
            dc.SetBkOpaque(false);
            for (std::size_t k = 1; k <= 3 && k < ind.m_arrParam.size(); ++k) {
                const double level = ind.m_arrParam[k];
                const int y = yOf(level);
                pen.Select(dc, 1);
                dc.MoveTo(0, y);
                dc.LineTo(r.Width(), y);
                if (ind.m_arrColor.size() > 1) dc.SetTextColor(ind.m_arrColor[1]);
                dc.TextOut(r.Width() - kLevelLabelLeft, y - kLevelLabelRise,
                           FormatString("%.0f", level));
            }
            pen.Select(dc, 0);
            polyline(ind.m_arrLine[0], ind.m_arrLine[0].size());
        } else if (ind.m_nType == kIndicateMACD) {
            const int y0 = yOf(0.0);
            dc.SetPen(kPenDot, 1, RGB(128, 128, 128));
            dc.MoveTo(0, y0);
            dc.LineTo(g.width, y0);
            const int mode = ind.m_arrOption.empty() ? 0 : ind.m_arrOption[0];
            if (mode == 0) {
                pen.Select(dc, 0);
                bars(ind.m_arrLine[0], n, y0);
                pen.Select(dc, 1);
                polyline(ind.m_arrLine[1], n);
            } else if (mode == 1) {
                pen.Select(dc, 0);
                polyline(ind.m_arrLine[0], n);
                pen.Select(dc, 1);
                polyline(ind.m_arrLine[1], n);
                pen.Select(dc, 2);
                bars(ind.m_arrLine[2], n, y0);
            }
        }
    }
}
