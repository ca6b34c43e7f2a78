/*
 * Draws the analytics plots onto a canvas with the shared plot_axis helpers. Draw picks one plot,
 * fetches its data from a CAnalytics (series, R values, groups or kept trades) and hands it to one
 * of four drawing functions. Each of those draws its panel first and works inside the returned
 * inner rectangle. With nothing to show it stops at DrawNoData; otherwise it takes a NiceScale
 * from its data's range, reserves the plot area with PlotArea, draws the value axis, then its
 * marks and labels. GroupLabel supplies the shown text of breakdown keys, both for measuring and
 * for drawing them.
 */
#include "desk/AnalyticsPlots.h"

#include <algorithm>
#include <cmath>

#include "data/BarTime.h"
#include "desk/PlotAxis.h"
#include "platform/Translate.h"

namespace analytics_plots {

using namespace plot_axis;

namespace {

constexpr Color kBalanceColor = RGB(30, 90, 200);
constexpr Color kEquityColor = RGB(235, 140, 20);
constexpr Color kDrawdownColor = RGB(230, 110, 110);

// A legend entry: a short line in `color`, then its name; the x after it.
int Legend(Canvas& canvas, int x, int y, Color color, const std::string& name) {
    // The swatch is 14 px wide and 3 px tall, centred on the label's middle. The returned x skips
    // the swatch and its 4 px gap, the text, and 12 px more, so successive calls lay entries out
    // left to right.
    canvas.FillSolidRect({x, y + kLabelHeight / 2 - 1, x + 14, y + kLabelHeight / 2 + 2}, color);
    canvas.SetTextColor(kText);
    canvas.SetBkOpaque(false);
    canvas.TextOut(x + 18, y, name);
    return x + 18 + TextWidth(canvas, name) + 12;
}

// The time labels of the balance plot: the date ("MM-DD"), or year and month
// over long runs.
std::string TimeLabel(std::int64_t time, std::int64_t span) {
    // The thresholds are in seconds. Over 300 days the label is the first seven characters; over 7
    // days it is five characters from offset 5; otherwise everything from offset 5, which keeps
    // the time of day.
    const std::string shown = FormatBarTime(ShownClock(static_cast<std::int32_t>(time)));
    if (span > 300LL * 86400) return shown.substr(0, 7);
    if (span > 7LL * 86400) return shown.substr(5, 5);
    return shown.substr(5);  // "MM-DD HH:MM": a short run's labels differ
}

}  // namespace

// Keys are matched exactly against the English weekday abbreviations and "buy"/"sell". Anything
// else, such as hours, pairs or tags, comes back unchanged. TrNoop keeps the source text in the
// array, and Tr translates it at lookup.
std::string GroupLabel(const std::string& key) {
    static const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const kNames[] = {
        TrNoop("AnalyticsPlots", "周一"), TrNoop("AnalyticsPlots", "周二"),
        TrNoop("AnalyticsPlots", "周三"), TrNoop("AnalyticsPlots", "周四"),
        TrNoop("AnalyticsPlots", "周五"), TrNoop("AnalyticsPlots", "周六"),
        TrNoop("AnalyticsPlots", "周日")};
    for (int i = 0; i < 7; ++i)
        if (key == kDays[i]) return Tr("AnalyticsPlots", kNames[i]);
    if (key == "buy") return Tr("AnalyticsPlots", "买入");
    if (key == "sell") return Tr("AnalyticsPlots", "卖出");
    return key;
}

void DrawBalance(Canvas& canvas, const Rect& rect,
                 const std::vector<CAnalytics::SeriesPoint>& balance,
                 const std::vector<CAnalytics::SeriesPoint>& equity,
                 const std::vector<CAnalytics::SeriesPoint>& drawdown, bool hideDates) {
    const Rect inner = DrawPanel(canvas, rect, Tr("AnalyticsPlots", "余额与净值"));
    // The no-data note appears only when both series have fewer than two points. Two balance
    // points with no equity still draw.
    if (balance.size() < 2 && equity.size() < 2) {
        DrawNoData(canvas, inner);
        return;
    }
    // Balance and equity share one value scale and one time range. The drawdown gets its own scale
    // in the strip.
    double low = 1e300, high = -1e300;
    std::int64_t first = INT64_MAX, last = INT64_MIN;
    for (const auto* series : {&balance, &equity})
        for (const auto& p : *series) {
            low = std::min(low, p.fValue);
            high = std::max(high, p.fValue);
            first = std::min(first, p.nTime);
            last = std::max(last, p.nTime);
        }
    // Starting at zero means a series that never falls leaves deepest at 0.
    double deepest = 0.0;
    for (const auto& p : drawdown) deepest = std::min(deepest, p.fValue);

    // The legend on top, the drawdown strip a quarter of the height below.
    const int legendTop = inner.top;
    const Rect body{inner.left, inner.top + kLabelHeight + 4, inner.right, inner.bottom};
    const Scale scale = NiceScale(low, high, std::max(2, body.Height() / 40));
    // Without any fall the strip's scale runs from -1 to 0, so NiceScale never gets an empty
    // range.
    const Scale ddScale = NiceScale(deepest < 0 ? deepest : -1.0, 0.0, 2);
    // The strip is at least 24 px or a quarter of the body's height. PlotArea leaves it plus a 6
    // px gap below the main area. ddArea copies the area's left and right so both share the x
    // mapping.
    const int strip = std::max(24, body.Height() / 4);
    Rect area = PlotArea(canvas, body, scale, strip + 6);
    const Rect ddArea{area.left, area.bottom + 6, area.right, area.bottom + 6 + strip};
    DrawValueAxis(canvas, area, scale);
    DrawValueAxis(canvas, ddArea, ddScale);

    // At least one second keeps a single timestamp from dividing by zero. xOf maps first to
    // area.left and last to area.right - 1; with first 0, last 100 and a width of 201, t = 50
    // lands 100 px in.
    const double span = static_cast<double>(std::max<std::int64_t>(1, last - first));
    auto xOf = [&](std::int64_t t) {
        return area.left + static_cast<int>(std::lround((t - first) / span * (area.Width() - 1)));
    };
    // The drawdown as a filled area: each pixel column down to the value in
    // force at that time.
    if (!drawdown.empty()) {
        size_t k = 0;
        // Each column's time is xOf inverted. Columns only move right, so k only moves forward and
        // the walk over the points is linear. Columns before the first point or at a value of zero
        // or above stay empty.
        for (int x = ddArea.left + 1; x < ddArea.right; ++x) {
            const auto t = first + static_cast<std::int64_t>((x - area.left) /
                                                             double(area.Width() - 1) * span);
            while (k + 1 < drawdown.size() && drawdown[k + 1].nTime <= t) ++k;
            if (drawdown[k].nTime > t || drawdown[k].fValue >= 0.0) continue;
            const int y0 = YOf(ddArea, ddScale, 0.0);
            const int y1 = YOf(ddArea, ddScale, drawdown[k].fValue);
            canvas.FillSolidRect({x, y0 + 1, x + 1, y1 + 1}, kDrawdownColor);
        }
        // The zero line is drawn after the fill so it sits on top of it.
        canvas.SetPen(kPenSolid, 1, kZero);
        canvas.MoveTo(ddArea.left, YOf(ddArea, ddScale, 0.0));
        canvas.LineTo(ddArea.right, YOf(ddArea, ddScale, 0.0));
    }
    // The first point moves the pen and the rest connect; an empty series draws nothing.
    auto line = [&](const std::vector<CAnalytics::SeriesPoint>& series, Color color, int width) {
        canvas.SetPen(kPenSolid, width, color);
        for (size_t i = 0; i < series.size(); ++i) {
            const int x = xOf(series[i].nTime), y = YOf(area, scale, series[i].fValue);
            if (i == 0)
                canvas.MoveTo(x, y);
            else
                canvas.LineTo(x, y);
        }
    };
    // Equity goes first and balance second and thicker, so the balance stays visible where they
    // overlap.
    line(equity, kEquityColor, 1);
    line(balance, kBalanceColor, 2);

    // Time labels under the strip: first, middle and last (no dates when blind).
    SetLabelFont(canvas);
    if (!hideDates) {
        const std::int64_t whole = last - first;
        // Each label gets 90 px on runs over a week and 130 px on shorter ones, whose labels carry
        // the time. The count is clamped to 1..6 intervals. Width 600 over 30 days gives 6
        // intervals and 7 labels; over 3 days it gives 4 and 5 labels.
        const int count = std::clamp(area.Width() / (whole > 7LL * 86400 ? 90 : 130), 1, 6);
        for (int i = 0; i <= count; ++i) {
            // Multiplying before the integer division keeps the spacing even.
            const std::int64_t t = first + whole * i / count;
            const int x = xOf(t);
            canvas.SetPen(kPenSolid, 1, kFrame);
            canvas.MoveTo(x, ddArea.bottom);
            canvas.LineTo(x, ddArea.bottom + 3);
            const std::string text = TimeLabel(t, whole);
            const int w = TextWidth(canvas, text);
            // The label's box is clamped to start and end inside the inner rectangle, so the first
            // and last labels don't spill past the panel.
            const int left = std::clamp(x - w / 2, inner.left, inner.right - w);
            Text(canvas, left + w, ddArea.bottom + 4, text, kText, false);
        }
    } else {
        // With dates hidden, one neutral label stands in the middle instead.
        Text(canvas, (area.left + area.right) / 2, ddArea.bottom + 4, Tr("AnalyticsPlots", "时间"),
             kNeutral);
    }
    // The legend fills the row reserved above the body.
    int x = area.left + 4;
    x = Legend(canvas, x, legendTop, kBalanceColor, Tr("AnalyticsPlots", "余额"));
    x = Legend(canvas, x, legendTop, kEquityColor, Tr("AnalyticsPlots", "净值"));
    Legend(canvas, x, legendTop, kDrawdownColor, Tr("AnalyticsPlots", "回撤"));
}

void DrawRHistogram(Canvas& canvas, const Rect& rect, const std::vector<double>& values) {
    const Rect inner = DrawPanel(canvas, rect, Tr("AnalyticsPlots", "R 分布"));
    if (values.empty()) {
        // R counts only the trades opened with a stop.
        DrawNoData(canvas, inner, Tr("AnalyticsPlots", "没有带止损开仓的交易"));
        return;
    }
    // Bins of 0.5 R by their lower edge, the zero always among the edges.
    int lo = 0, hi = 0;
    for (const double r : values) {
        // A bin is indexed by its lower edge in half-R steps: 1.2 goes to bin 2 (edge 1.0) and
        // -0.3 to bin -1 (edge -0.5). lo and hi start at 0, so zero is always an edge, and hi ends
        // one past the top bin. Values {-0.3, 1.2} give lo -1, hi 3 and four bins.
        const int bin = static_cast<int>(std::floor(r / 0.5));
        lo = std::min(lo, bin);
        hi = std::max(hi, bin + 1);
    }
    std::vector<int> counts(hi - lo, 0);
    int most = 0;
    for (const double r : values) {
        int& c = counts[static_cast<int>(std::floor(r / 0.5)) - lo];
        // most tracks the tallest bin for the scale.
        most = std::max(most, ++c);
    }
    Scale scale = NiceScale(0.0, most, std::max(2, inner.Height() / 35));
    // When the step comes out below one, which suits no whole count, the scale is asked again over
    // at least 0..2.
    if (scale.fStep < 1.0) scale = NiceScale(0.0, std::max(most, 2), 2);
    const Rect area = PlotArea(canvas, inner, scale);
    DrawValueAxis(canvas, area, scale);
    const int bins = hi - lo;
    const double width = double(area.Width()) / bins;
    auto edgeX = [&](int edge) {
        return area.left + static_cast<int>(std::lround((edge - lo) * width));
    };
    for (int i = 0; i < bins; ++i) {
        if (counts[i] == 0) continue;
        // One pixel is trimmed on each side as a gap between bars. std::max keeps at least one
        // pixel when bins are narrow. Bins with a negative edge are losses; [0, 0.5) is a gain.
        const int l = edgeX(lo + i) + 1, r = edgeX(lo + i + 1) - 1;
        canvas.FillSolidRect({l, YOf(area, scale, counts[i]), std::max(r, l + 1), area.bottom},
                             lo + i < 0 ? kLoss : kGain);
    }
    // The zero, dashed, and edge labels as often as they fit.
    canvas.SetPen(kPenDash, 1, kZero);
    canvas.MoveTo(edgeX(0), area.top);
    canvas.LineTo(edgeX(0), area.bottom);
    SetLabelFont(canvas);
    // Labels go on every nth edge so they stand about 34 px apart. With 10 px bins every is 4,
    // giving -2.0, 0.0, 2.0. Testing edge % every keeps zero labelled and works for negative edges
    // too.
    const int every = std::max(1, static_cast<int>(std::ceil(34.0 / width)));
    for (int edge = lo; edge <= hi; ++edge) {
        if (edge % every != 0) continue;
        Text(canvas, edgeX(edge), area.bottom + 3, Label(edge * 0.5, 1), kText);
    }
}

void DrawGroups(Canvas& canvas, const Rect& rect, const std::string& title,
                const std::vector<AnalyticsGroup>& groups) {
    const Rect inner = DrawPanel(canvas, rect, title);
    // low and high start at zero so the scale always includes the zero line the bars grow from.
    bool any = false;
    double low = 0.0, high = 0.0;
    for (const AnalyticsGroup& g : groups) {
        any = any || g.nTrades > 0;
        low = std::min(low, g.fNetProfit);
        high = std::max(high, g.fNetProfit);
    }
    if (!any) {
        DrawNoData(canvas, inner);
        return;
    }
    const Scale scale = NiceScale(low, high, std::max(2, inner.Height() / 35));
    const Rect area = PlotArea(canvas, inner, scale);
    DrawValueAxis(canvas, area, scale);
    // groups is non-empty here, because any was true.
    const double width = double(area.Width()) / groups.size();
    SetLabelFont(canvas);
    int widest = 0;
    for (const AnalyticsGroup& g : groups)
        widest = std::max(widest, TextWidth(canvas, GroupLabel(g.strKey)));
    // Labels as often as they fit side by side.
    const int every = std::max(1, static_cast<int>(std::ceil((widest + 4) / width)));
    const int zero = YOf(area, scale, 0.0);
    for (size_t i = 0; i < groups.size(); ++i) {
        const int l = area.left + static_cast<int>(std::lround(i * width));
        const int r = area.left + static_cast<int>(std::lround((i + 1) * width));
        // Each bar is inset by a sixth of its column on each side, at least 1 px.
        const int pad = std::max(1, (r - l) / 6);
        const AnalyticsGroup& g = groups[i];
        // Groups with no trades or a zero net profit draw no bar but keep their slot and label.
        // min and max order the rectangle for either sign, and +1 gives it at least one pixel.
        if (g.nTrades > 0 && g.fNetProfit != 0.0) {
            const int y = YOf(area, scale, g.fNetProfit);
            canvas.FillSolidRect({l + pad, std::min(y, zero), r - pad, std::max(y, zero) + 1},
                                 g.fNetProfit > 0 ? kGain : kLoss);
        }
        if (i % every == 0) Text(canvas, (l + r) / 2, area.bottom + 3, GroupLabel(g.strKey), kText);
    }
    canvas.SetPen(kPenSolid, 1, kZero);
    canvas.MoveTo(area.left, zero);
    canvas.LineTo(area.right, zero);
}

void DrawExcursions(Canvas& canvas, const Rect& rect, const std::vector<CJournal::Entry>& trades) {
    // R is used only if every trade has both R excursions. One missing value switches all points
    // to pips, so the points always share a unit. The title depends on this choice, so it is
    // decided before the empty check.
    const bool inR =
        !trades.empty() && std::all_of(trades.begin(), trades.end(), [](const auto& e) {
            return e.excursion.fMfeR && e.excursion.fMaeR;
        });
    const Rect inner = DrawPanel(
        canvas, rect,
        inR ? Tr("AnalyticsPlots", "MFE 与 MAE (R)") : Tr("AnalyticsPlots", "MFE 与 MAE (点)"));
    if (trades.empty()) {
        DrawNoData(canvas, inner);
        return;
    }
    auto mfe = [&](const CJournal::Entry& e) {
        // The optionals are dereferenced only when inR, which checked that both are set on every
        // trade.
        return inR ? *e.excursion.fMfeR : e.excursion.fMfePips;
    };
    auto mae = [&](const CJournal::Entry& e) {
        return inR ? *e.excursion.fMaeR : e.excursion.fMaePips;
    };
    double most = 0.0;
    for (const auto& e : trades) most = std::max({most, mfe(e), mae(e)});
    // One scale on both axes, so that the diagonal is MFE = MAE.
    const Scale scale = NiceScale(0.0, most > 0 ? most : 1.0, std::max(2, inner.Height() / 40));
    const Rect area = PlotArea(canvas, inner, scale, kLabelHeight);
    DrawValueAxis(canvas, area, scale);
    auto xOf = [&](double v) {
        return area.left + static_cast<int>(std::lround(
                               (v - scale.fLow) / (scale.fHigh - scale.fLow) * (area.Width() - 1)));
    };
    SetLabelFont(canvas);
    // This aims for about 40 px per labelled tick: 11 ticks over 200 px gives ceil(400 / 200) = 2,
    // so every other tick is labelled. Grid lines still go on every tick.
    const int every =
        std::max<int>(1, std::ceil(40.0 * (scale.arrTicks.size() - 1) / area.Width()));
    for (size_t i = 0; i < scale.arrTicks.size(); ++i) {
        const int x = xOf(scale.arrTicks[i]);
        canvas.SetPen(kPenSolid, 1, kGrid);
        canvas.MoveTo(x, area.top + 1);
        canvas.LineTo(x, area.bottom);
        if (i % every == 0)
            Text(canvas, x, area.bottom + 3, Label(scale.arrTicks[i], scale.nDecimals), kText);
    }
    Text(canvas, (area.left + area.right) / 2, area.bottom + 3 + kLabelHeight, "MAE", kNeutral);
    Text(canvas, area.left + 4 + TextWidth(canvas, "MFE"), area.top + 2, "MFE", kNeutral, false);
    canvas.SetPen(kPenDash, 1, kNeutral);
    // The dashed diagonal runs from the (low, low) corner to the (high, high) corner. It is MFE =
    // MAE because both axes use one scale.
    canvas.MoveTo(area.left, area.bottom - 1);
    canvas.LineTo(area.right - 1, area.top);
    for (const auto& e : trades) {
        const double profit = e.order.fprofit;
        const Color color = profit > 0 ? kGain : profit < 0 ? kLoss : kNeutral;
        const int x = xOf(mae(e)), y = YOf(area, scale, mfe(e));
        // Each trade is a 5 by 5 square centred on its point.
        canvas.FillSolidRect({x - 2, y - 2, x + 3, y + 3}, color);
    }
}

void Draw(Canvas& canvas, const Rect& rect, const CAnalytics& analytics, Plot plot,
          const Options& options) {
    // Each case fetches its data anew from the analytics. The time option picks both the title and
    // the hour or weekday breakdown. A category that is neither pair nor tag falls to direction.
    switch (plot) {
        case Plot::kBalance:
            DrawBalance(canvas, rect, analytics.BalanceSeries(), analytics.EquitySeries(),
                        analytics.DrawdownSeries(), options.bHideDates);
            return;
        case Plot::kRHistogram:
            DrawRHistogram(canvas, rect, analytics.RValues());
            return;
        case Plot::kByTime:
            DrawGroups(canvas, rect,
                       options.time == TimeScale::kHour ? Tr("AnalyticsPlots", "按小时的盈亏")
                                                        : Tr("AnalyticsPlots", "按星期的盈亏"),
                       analytics.Groups(options.time == TimeScale::kHour ? Breakdown::kHour
                                                                         : Breakdown::kWeekday));
            return;
        case Plot::kByCategory: {
            const Breakdown kind = options.category == Category::kPair  ? Breakdown::kPair
                                   : options.category == Category::kTag ? Breakdown::kTag
                                                                        : Breakdown::kDirection;
            const std::string title =
                options.category == Category::kPair  ? Tr("AnalyticsPlots", "按货币的盈亏")
                : options.category == Category::kTag ? Tr("AnalyticsPlots", "按标签的盈亏")
                                                     : Tr("AnalyticsPlots", "按方向的盈亏");
            DrawGroups(canvas, rect, title, analytics.Groups(kind));
            return;
        }
        case Plot::kExcursions:
            DrawExcursions(canvas, rect, analytics.Trades());
            return;
    }
}

}  // namespace analytics_plots
