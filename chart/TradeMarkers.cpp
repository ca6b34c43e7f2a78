#include "chart/TradeMarkers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/Kbar.h"
#include "platform/Format.h"
#include "platform/Translate.h"
#include "trade/Order.h"

namespace {

constexpr Color kBuyColor = RGB(0, 160, 255);
constexpr Color kSellColor = RGB(255, 150, 0);
constexpr Color kWinColor = RGB(0, 200, 0);
constexpr Color kLossColor = RGB(230, 40, 40);
constexpr Color kEvenColor = RGB(150, 150, 150);
constexpr Color kHoverText = RGB(255, 255, 255);
// An arrow's height and half its base, in pixels: the same at any zoom.
constexpr int kArrowHeight = 8;
constexpr int kArrowHalf = 5;
// How near the pointer must come to a trade's line.
constexpr double kLineReach = 3.0;
constexpr std::int64_t kNoEnd = std::numeric_limits<std::int64_t>::max();

bool IsOpening(TradeMarkKind kind) {
    return kind == TradeMarkKind::kOpen || kind == TradeMarkKind::kFill;
}

// The letter beside an arrow that is more than a plain open or close.
const char* LetterOf(TradeMarkKind kind) {
    switch (kind) {
        case TradeMarkKind::kFill:
            return "F";
        case TradeMarkKind::kStop:
            return "SL";
        case TradeMarkKind::kTarget:
            return "TP";
        case TradeMarkKind::kTrail:
            return "TS";
        case TradeMarkKind::kPartial:
            return "P";
        default:
            return "";
    }
}

double PipsOf(const OrderRecord& order, double price) {
    return order.nDirection * (price - order.fOpenPrice) / OrderPoint(order);
}

// Where the shown bars stand in time: the bar that holds a time, and a
// place beyond them for a time they do not hold.
class ShownSpan {
public:
    ShownSpan(const CKbar& chart, const std::vector<BarRecord>& bars) : m_bars(bars) {
        // A bar's usual length, for the places of times outside: the
        // shortest step between shown bars (a month is up to 31 days).
        std::int64_t gap = 0;
        for (std::size_t i = 1; i < bars.size(); ++i) {
            const std::int64_t step = std::int64_t{bars[i].time} - bars[i - 1].time;
            if (step > 0 && (gap == 0 || step < gap)) gap = step;
        }
        if (gap >= 28 * 86400) gap = 31 * 86400;
        m_nGap = gap > 0 ? gap : 60;
        m_nEnd = EndOf(chart);
    }

    std::int64_t Start() const { return m_bars.front().time; }
    std::int64_t End() const { return m_nEnd; }
    // The shown bar whose interval holds `time`, or none.
    std::optional<int> BarOf(std::int64_t time) const {
        if (time < Start() || time >= m_nEnd) return std::nullopt;
        const auto it = std::upper_bound(
            m_bars.begin(), m_bars.end(), time,
            [](std::int64_t t, const BarRecord& bar) { return t < std::int64_t{bar.time}; });
        return static_cast<int>(it - m_bars.begin()) - 1;
    }
    // The place of `time` among the shown bars, outside them counted in
    // bars of the usual length.
    double PlaceOf(std::int64_t time) const {
        if (const std::optional<int> bar = BarOf(time)) return *bar;
        if (time < Start()) return std::min(-0.5, static_cast<double>(time - Start()) / m_nGap);
        const double last = static_cast<double>(m_bars.size() - 1);
        return last + std::max(0.5, static_cast<double>(time - m_bars.back().time) / m_nGap);
    }

private:
    // Where the newest shown bar's interval ends: at the next bar the chart
    // holds, nowhere when it is the trading bar, else after a bar's length.
    std::int64_t EndOf(const CKbar& chart) const {
        const BarRecord& last = m_bars.back();
        // Bars built from the minutes stand for no period's interval.
        if (chart.ChartTypeInfo().FromMinutes()) return kNoEnd;
        const std::vector<BarRecord>& held = chart.Bars();
        const auto next =
            std::upper_bound(held.begin(), held.end(), last.time,
                             [](std::int32_t t, const BarRecord& bar) { return t < bar.time; });
        if (next != held.end()) return next->time;
        if (!chart.HasLastBar() || chart.GetLastBar().time <= last.time) return kNoEnd;
        return std::int64_t{last.time} + m_nGap;
    }

    const std::vector<BarRecord>& m_bars;
    std::int64_t m_nGap = 60;
    std::int64_t m_nEnd = kNoEnd;
};

struct Segment {
    double x0, y0, x1, y1;
};

// The part of a segment inside [0, w] x [0, h] (Liang-Barsky); none when it
// misses the rectangle.
std::optional<Segment> Clip(Segment s, double w, double h) {
    double t0 = 0.0, t1 = 1.0;
    const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {s.x0, w - s.x0, s.y0, h - s.y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return std::nullopt;
    }
    return Segment{s.x0 + t0 * dx, s.y0 + t0 * dy, s.x0 + t1 * dx, s.y0 + t1 * dy};
}

std::optional<Segment> LinkOnChart(const CKbar& chart, const TradeLink& link) {
    const double x0 = chart.BarX(chart.FirstVisibleIndex());
    const double s = chart.BarSpacing();
    const Segment whole{x0 + link.fFromBar * s,
                        static_cast<double>(chart.PriceToY(link.fFromPrice)), x0 + link.fToBar * s,
                        static_cast<double>(chart.PriceToY(link.fToPrice))};
    return Clip(whole, chart.m_nWidth, chart.m_nPriceHeight);
}

Point MarkOnChart(const CKbar& chart, const TradeMark& mark) {
    return Point{chart.BarX(chart.FirstVisibleIndex() + static_cast<long long>(mark.nBar)),
                 chart.PriceToY(mark.fPrice)};
}

double DistanceTo(const Segment& s, double x, double y) {
    const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const double len = dx * dx + dy * dy;
    const double t =
        len > 0.0 ? std::clamp(((x - s.x0) * dx + (y - s.y0) * dy) / len, 0.0, 1.0) : 0.0;
    return std::hypot(x - (s.x0 + t * dx), y - (s.y0 + t * dy));
}

// An arrow with its tip on the price: a Buy's below it pointing up, a
// Sell's above it pointing down; filled for an opening, outlined for a close.
void PaintArrow(Canvas& dc, const Point& tip, const TradeMark& mark) {
    const Color color = mark.nDirection > 0 ? kBuyColor : kSellColor;
    const int d = mark.nDirection > 0 ? 1 : -1;
    dc.SetPen(kPenSolid, 1, color);
    if (IsOpening(mark.kind)) {
        for (int r = 1; r <= kArrowHeight; ++r) {
            const int half = r * kArrowHalf / kArrowHeight;
            dc.MoveTo(tip.x - half, tip.y + d * r);
            dc.LineTo(tip.x + half + 1, tip.y + d * r);
        }
    } else {
        const int base = tip.y + d * kArrowHeight;
        dc.MoveTo(tip.x, tip.y + d);
        dc.LineTo(tip.x - kArrowHalf, base);
        dc.LineTo(tip.x + kArrowHalf, base);
        dc.LineTo(tip.x, tip.y + d);
    }
    const std::string letter = LetterOf(mark.kind);
    if (letter.empty()) return;
    const Size size = dc.GetTextExtent(letter);
    const int top = d > 0 ? tip.y + kArrowHeight + 1 : tip.y - kArrowHeight - 1 - size.cy;
    dc.SetTextColor(color);
    dc.SetBkOpaque(false);
    dc.TextOut(tip.x - size.cx / 2, top, letter);
}

}  // namespace

const char* TradeMarkName(TradeMarkKind kind) {
    switch (kind) {
        case TradeMarkKind::kOpen:
            return "open";
        case TradeMarkKind::kFill:
            return "fill";
        case TradeMarkKind::kClose:
            return "close";
        case TradeMarkKind::kStop:
            return "stop";
        case TradeMarkKind::kTarget:
            return "target";
        case TradeMarkKind::kTrail:
            return "trail";
        case TradeMarkKind::kPartial:
            return "partial";
    }
    return "";
}

TradeMarkKind OpenMarkOf(const OrderRecord& order) {
    return order.bFromFill ? TradeMarkKind::kFill : TradeMarkKind::kOpen;
}

TradeMarkKind CloseMarkOf(const OrderRecord& order) {
    switch (order.nCloseReason) {
        case OrderRecord::kByStopLoss:
            // A stop the order trailed.
            return order.nTrailPoints > 0 ? TradeMarkKind::kTrail : TradeMarkKind::kStop;
        case OrderRecord::kByTakeProfit:
            return TradeMarkKind::kTarget;
        case OrderRecord::kByPartial:
            return TradeMarkKind::kPartial;
        default:
            return TradeMarkKind::kClose;
    }
}

std::size_t CTradeMarkers::FirstClosingFrom(const GrowingList<OrderRecord>& closed,
                                            std::int32_t time) const {
    // The list only grows, or is put back to an earlier one (step back, a
    // load): what was seen is kept while the list still begins with it.
    const std::size_t seen = m_seen.size();
    const bool extends = seen <= closed.size() && m_arrLatestClose.size() == seen &&
                         (seen == 0 || closed[seen - 1] == m_seen.back());
    if (!extends) m_arrLatestClose.clear();
    for (std::size_t i = m_arrLatestClose.size(); i < closed.size(); ++i) {
        const std::int32_t before = i > 0 ? m_arrLatestClose.back() : closed[i].nCloseTime;
        m_arrLatestClose.push_back(std::max(before, closed[i].nCloseTime));
    }
    m_seen = closed;
    return static_cast<std::size_t>(
        std::lower_bound(m_arrLatestClose.begin(), m_arrLatestClose.end(), time) -
        m_arrLatestClose.begin());
}

TradeMarkSet CTradeMarkers::Collect(const CKbar& chart) const {
    TradeMarkSet set;
    const std::vector<BarRecord>& bars = chart.ShownBars();
    if (!m_bShown || bars.empty() || !chart.Book()) return set;
    const COrder& book = *chart.Book();
    const ShownSpan span(chart, bars);

    auto mark = [&](TradeMarkKind kind, const OrderRecord& o, std::int32_t time, double price,
                    double pips) {
        if (const std::optional<int> bar = span.BarOf(time))
            set.arrMarks.push_back(
                TradeMark{kind, o.nDirection, *bar, time, price, OrderPoint(o), pips});
    };
    const GrowingList<OrderRecord>& closed = book.HstOrders();
    const std::int32_t start = static_cast<std::int32_t>(span.Start());
    for (std::size_t i = FirstClosingFrom(closed, start); i < closed.size(); ++i) {
        const OrderRecord& o = closed[i];
        // Opened after the shown bars, or over before them.
        if (!chart.Shows(o) || o.nOpenTime >= span.End() ||
            std::max(o.nOpenTime, o.nCloseTime) < span.Start())
            continue;
        const double pips = PipsOf(o, o.fClosePrice);
        // A part closed on its own: the rest of the order carries the opening.
        if (o.nCloseReason != OrderRecord::kByPartial)
            mark(OpenMarkOf(o), o, o.nOpenTime, o.fOpenPrice, pips);
        mark(CloseMarkOf(o), o, o.nCloseTime, o.fClosePrice, pips);
        set.arrLinks.push_back(TradeLink{span.PlaceOf(o.nOpenTime), span.PlaceOf(o.nCloseTime),
                                         o.fOpenPrice, o.fClosePrice, o.fprofit, pips});
    }
    for (int k = 0; k < book.GetOpenOrderCount(); ++k) {
        const OrderRecord o = book.GetOpenOrder(k);
        if (chart.Shows(o))
            mark(OpenMarkOf(o), o, o.nOpenTime, o.fOpenPrice, PipsOf(o, o.fCurPrice));
    }
    // Oldest first; at one time as collected: an order's opening before its
    // close, the closes before the openings of the orders still open.
    std::stable_sort(set.arrMarks.begin(), set.arrMarks.end(),
                     [](const TradeMark& a, const TradeMark& b) { return a.nTime < b.nTime; });
    return set;
}

void CTradeMarkers::Paint(Canvas& dc, const CKbar& chart) const {
    const TradeMarkSet set = Collect(chart);
    for (const TradeLink& link : set.arrLinks) {
        const std::optional<Segment> s = LinkOnChart(chart, link);
        if (!s) continue;
        const Color color = link.fProfit > 0.0   ? kWinColor
                            : link.fProfit < 0.0 ? kLossColor
                                                 : kEvenColor;
        dc.SetPen(kPenDot, 1, color);
        dc.MoveTo(static_cast<int>(std::lround(s->x0)), static_cast<int>(std::lround(s->y0)));
        dc.LineTo(static_cast<int>(std::lround(s->x1)), static_cast<int>(std::lround(s->y1)));
    }
    for (const TradeMark& mark : set.arrMarks) PaintArrow(dc, MarkOnChart(chart, mark), mark);
    if (!m_bHover || !m_bShown) return;
    const Size size = dc.GetTextExtent(m_strHover);
    const int x = std::max(0, std::min(m_ptHover.x + 12, chart.m_nWidth - size.cx - 2));
    const int y = std::max(0, m_ptHover.y - size.cy - 6);
    dc.SetTextColor(kHoverText);
    dc.SetBkColor(RGB(0, 0, 0));
    dc.SetBkOpaque(true);
    dc.TextOut(x, y, m_strHover);
    dc.SetBkOpaque(false);
}

std::optional<double> CTradeMarkers::PipsAt(const CKbar& chart, int x, int y) const {
    const TradeMarkSet set = Collect(chart);
    // An arrow first: it stands on its line.
    for (auto it = set.arrMarks.rbegin(); it != set.arrMarks.rend(); ++it) {
        const Point tip = MarkOnChart(chart, *it);
        const int d = it->nDirection > 0 ? 1 : -1;
        const int near = tip.y - d * 2, far = tip.y + d * (kArrowHeight + 2);
        if (std::abs(x - tip.x) <= kArrowHalf + 1 && y >= std::min(near, far) &&
            y <= std::max(near, far))
            return it->fPips;
    }
    std::optional<double> pips;
    double best = kLineReach;
    for (const TradeLink& link : set.arrLinks) {
        const std::optional<Segment> s = LinkOnChart(chart, link);
        if (!s) continue;
        const double distance = DistanceTo(*s, x, y);
        if (distance <= best) {
            best = distance;
            pips = link.fPips;
        }
    }
    return pips;
}

bool CTradeMarkers::Hover(const CKbar& chart, std::optional<Point> at) {
    const std::optional<double> pips =
        at && m_bShown ? PipsAt(chart, at->x, at->y) : std::optional<double>();
    const bool hover = pips.has_value();
    const std::string text = hover ? PipsText(*pips) : std::string();
    const Point where = hover ? *at : Point{0, 0};
    const bool changed =
        hover != m_bHover || text != m_strHover || where.x != m_ptHover.x || where.y != m_ptHover.y;
    m_bHover = hover;
    m_strHover = text;
    m_ptHover = where;
    return changed;
}

std::string CTradeMarkers::PipsText(double pips) {
    // To a tenth, and no "-0.0" for a result that rounds to nothing.
    const double tenths = std::round(pips * 10.0) / 10.0 + 0.0;
    return FormatString(Tr("TradeMarkers", "%+.1f 点").c_str(), tenths);
}
