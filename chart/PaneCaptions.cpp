#include "chart/PaneCaptions.h"

#include <algorithm>
#include <cmath>

#include "chart/IndicatePainter.h"
#include "chart/Kbar.h"
#include "chart/PriceLabels.h"
#include "indicators/IndicateKinds.h"
#include "platform/Format.h"

namespace {

// A number with `decimals` decimals; one beyond any price stays short.
std::string Number(double v, int decimals) {
    if (!(std::fabs(v) < 1e9)) return FormatString("%g", v);
    std::string text = FormatString("%.*f", decimals, v);
    // A tiny negative rounds to "-0.00": no sign on a zero.
    if (text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
    return text;
}

// "RSI(12)", "KDJ(9,3,3)", "BOLLIN(12,1.7)", "MA(12,EMA)": the parameters the
// kind names, then the tag of its choice; the bare name without either.
std::string Named(const IndicateKind& kind, const CIndicate& ind) {
    std::string list;
    std::size_t ints = 0, reals = 0;
    for (const IndicateParam& p : kind.params) {
        std::string text;
        if (p.bReal) {
            if (reals < ind.m_arrRealParam.size())
                text = FormatString("%g", ind.m_arrRealParam[reals]);
            ++reals;
        } else {
            if (ints < ind.m_arrParam.size()) text = std::to_string(ind.m_arrParam[ints]);
            ++ints;
        }
        if (p.bInCaption && !text.empty()) list += (list.empty() ? "" : ",") + text;
    }
    const int option = ind.m_arrOption.empty() ? 0 : ind.m_arrOption[0];
    if (!kind.bChoiceIsDisplay && option >= 0 && option < static_cast<int>(kind.choices.size()) &&
        *kind.choices[option].tag)
        list += (list.empty() ? "" : ",") + std::string(kind.choices[option].tag);
    return list.empty() ? kind.name : std::string(kind.name) + "(" + list + ")";
}

Color LineColor(const CIndicate& ind, std::size_t k) {
    return k < ind.m_arrColor.size() ? ind.m_arrColor[k] : CPaneCaptions::kNameColor;
}

// Lays the parts out from (x, y) while they end before `right`; the name
// comes first, so a row without it is empty.
CPaneCaptions::Row Layout(Canvas& dc, int x, int y, int right,
                          const std::vector<CPaneCaptions::Part>& parts) {
    CPaneCaptions::Row row;
    row.rect = Rect{x, y, x, y};
    for (const auto& part : parts) {
        const Size extent = dc.GetTextExtent(part.text);
        const int left = row.parts.empty() ? x : row.rect.right + CPaneCaptions::kGap;
        if (left + extent.cx > right) break;
        row.parts.push_back(part);
        row.rect.right = left + extent.cx;
        row.rect.bottom = std::max(row.rect.bottom, y + extent.cy);
    }
    return row;
}

// Over the price area a black rim keeps the text readable while hiding
// little of the bars; in a pane, where the lines of the oldest bars run
// thick under the caption, the text stands on black.
void PaintRow(Canvas& dc, const CPaneCaptions::Row& row, bool onBlack) {
    if (row.parts.empty()) return;
    dc.SetBkOpaque(false);
    if (onBlack) {
        const Rect& r = row.rect;
        dc.FillSolidRect(Rect{r.left - 2, r.top, r.right + 2, r.bottom}, RGB(0, 0, 0));
    }
    int x = row.rect.left;
    for (const auto& part : row.parts) {
        if (!onBlack) {
            dc.SetTextColor(RGB(0, 0, 0));
            for (const Point& d : {Point{-1, 0}, Point{1, 0}, Point{0, -1}, Point{0, 1}})
                dc.TextOut(x + d.x, row.rect.top + d.y, part.text);
        }
        dc.SetTextColor(part.color);
        dc.TextOut(x, row.rect.top, part.text);
        x += dc.GetTextExtent(part.text).cx + CPaneCaptions::kGap;
    }
}

// Round values at the pane's right edge, each with a short tick, where they
// fit inside the pane clear of the `taken` boxes; values `labelled` already
// are left out. Equal values get their one value: the range around them
// means nothing.
void PaintScale(Canvas& dc, const CIndicatePainter::PaneScale& ps, std::vector<Rect> taken,
                const std::vector<double>& labelled, int valueDecimals) {
    if (!ps.HasRange()) return;
    const Rect& r = ps.pane;
    const int th = std::max(1, dc.GetTextExtent("0").cy);
    std::vector<double> ticks{(ps.lo + ps.hi) / 2};
    int decimals = valueDecimals;
    if (!ps.flat) {
        // As many values as leave their labels apart.
        ticks = CPaneCaptions::ScaleTicks(ps.lo, ps.hi, std::max(2, r.Height() / (th + 2)));
        if (ticks.empty()) return;
        decimals =
            CPaneCaptions::DecimalsFor(ticks.size() > 1 ? ticks[1] - ticks[0] : ps.hi - ps.lo);
    }
    dc.SetBkOpaque(false);
    dc.SetTextColor(CPaneCaptions::kScaleColor);
    dc.SetPen(kPenSolid, 1, CPaneCaptions::kTickColor);
    for (double v : ticks) {
        if (std::find(labelled.begin(), labelled.end(), v) != labelled.end()) continue;
        const std::string text = Number(v, decimals);
        const int y = ps.Y(v);
        const Size extent = dc.GetTextExtent(text);
        const Rect rect{r.right - 7 - extent.cx, y - extent.cy / 2, r.right - 7,
                        y - extent.cy / 2 + extent.cy};
        if (rect.top <= r.top || rect.bottom >= r.bottom || rect.left < r.left) continue;
        if (std::any_of(taken.begin(), taken.end(),
                        [&](const Rect& t) { return CPriceLabels::Overlap(rect, t); }))
            continue;
        taken.push_back(rect);
        dc.MoveTo(r.right - 6, y);
        dc.LineTo(r.right - 1, y);
        dc.TextOut(rect.left, rect.top, text);
    }
}

}  // namespace

std::vector<CPaneCaptions::Part> CPaneCaptions::CaptionOf(const CIndicate& ind, int priceDecimals) {
    std::vector<Part> parts;
    const IndicateKind* kind = FindIndicateKind(ind.m_nType);
    if (!kind) return parts;
    parts.push_back({Named(*kind, ind), kNameColor});
    // The newest values of the lines the display draws.
    const IndicateDisplay* display = kind->DisplayOf(ind);
    if (!display) return parts;
    for (const IndicateValue& value : display->values) {
        const auto& line = ind.m_arrLine[value.slot];
        if (line.empty()) continue;
        const double v = line.back().fValue;
        const std::string text =
            value.decimals == kDecimalsPrice
                ? CKbar::PriceText(v)
                : Number(v, value.decimals == kDecimalsPair ? priceDecimals : value.decimals);
        parts.push_back({*value.title ? std::string(value.title) + " " + text : text,
                         LineColor(ind, value.color)});
    }
    return parts;
}

std::vector<CPaneCaptions::Row> CPaneCaptions::PriceRows(Canvas& dc,
                                                         const std::vector<CIndicate>& indicates,
                                                         const Geometry& g) {
    std::vector<Row> rows;
    // Left of the price labels, which start 60 pixels before the axis.
    const int right = g.width - g.rightMargin - 60 - kGap;
    const int left = kOrderLabelLeft + dc.GetTextExtent(CKbar::PriceText(0.0)).cx + 2 * kGap;
    int y = kPriceTop;
    for (const CIndicate& ind : indicates) {
        if (ind.m_bOwnPane == 1) continue;
        Row row = Layout(dc, left, y, right, CaptionOf(ind, g.priceDecimals));
        if (row.parts.empty() || row.rect.bottom > g.priceHeight / 2) break;
        y = row.rect.bottom + 1;
        rows.push_back(std::move(row));
    }
    return rows;
}

void CPaneCaptions::Paint(Canvas& dc, const std::vector<CIndicate>& indicates, const Geometry& g) {
    for (const Row& row : PriceRows(dc, indicates, g)) PaintRow(dc, row, false);
    // The labelled levels (the RSI's), which stand wherever their level
    // falls, in another pane too.
    std::vector<Rect> levels;
    for (const CIndicate& ind : indicates) {
        const IndicateKind* kind = FindIndicateKind(ind.m_nType);
        if (!kind || kind->levels.nPen < 0 || ind.m_bOwnPane != 1) continue;
        const CIndicatePainter::PaneScale ps = CIndicatePainter::ScaleOf(ind, g.origin);
        for (double level : kind->LevelsOf(ind))
            levels.push_back(CPriceLabels::TextRect(
                dc, ps.pane.Width() - CIndicatePainter::kLevelLabelLeft,
                ps.Y(level) - CIndicatePainter::kLevelLabelRise, FormatString("%.0f", level)));
    }
    for (const CIndicate& ind : indicates) {
        if (ind.m_bOwnPane != 1) continue;
        const IndicateKind* kind = FindIndicateKind(ind.m_nType);
        const CIndicatePainter::PaneScale ps = CIndicatePainter::ScaleOf(ind, g.origin);
        const Rect& r = ps.pane;
        Row row =
            Layout(dc, r.left + kLeft, r.top + 2, r.right - kLeft, CaptionOf(ind, g.priceDecimals));
        if (row.rect.bottom >= r.bottom) row = Row{};  // a pane too low for a line of text
        PaintRow(dc, row, true);
        std::vector<Rect> taken = levels;
        taken.push_back(row.rect);
        std::vector<double> labelled;
        if (kind && kind->levels.nPen >= 0) labelled = kind->LevelsOf(ind);
        const int decimals = kind ? kind->nScaleDecimals : 2;
        PaintScale(dc, ps, std::move(taken), labelled,
                   decimals == kDecimalsPair ? g.priceDecimals : decimals);
    }
}

std::vector<double> CPaneCaptions::ScaleTicks(double lo, double hi, int maxTicks) {
    std::vector<double> ticks;
    const int most = std::max(1, maxTicks);
    const double raw = (hi - lo) / most;
    if (!(raw > 0.0) || !std::isfinite(raw) || !std::isfinite(lo)) return ticks;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / magnitude;
    const double step = (norm <= 1.0   ? 1.0
                         : norm <= 2.0 ? 2.0
                         : norm <= 5.0 ? 5.0
                                       : 10.0) *
                        magnitude;
    const double first = std::ceil(lo / step), last = std::floor(hi / step);
    for (double k = first; k <= last && ticks.size() <= static_cast<std::size_t>(most); ++k)
        ticks.push_back(std::fabs(k) < 0.5 ? 0.0 : k * step);  // never "-0"
    return ticks;
}

int CPaneCaptions::DecimalsFor(double step) {
    if (!(step > 0.0) || step >= 1.0 || !std::isfinite(step)) return 0;
    return std::min(12, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
}
