/*
 * Draws the progress window's plots and texts from a CSkillProgress. Each plot first draws its
 * panel with DrawPanel. If it has no data it writes a note with DrawNoData; otherwise it picks a
 * NiceScale from its data, carves the plot area, draws the value axis and then its marks. Draw
 * chooses the plot and handles a record with no runs. TradesNeededText and SummaryText turn the
 * progress's Summary into single lines of text.
 */
#include "desk/ProgressPlots.h"

#include <algorithm>
#include <cmath>

#include "desk/PlotAxis.h"
#include "platform/Format.h"
#include "platform/Translate.h"

namespace progress_plots {

using namespace plot_axis;

namespace {

constexpr Color kCurveColor = RGB(30, 90, 200);
constexpr Color kBandColor = RGB(205, 222, 248);
constexpr Color kRunColor = RGB(235, 140, 20);
constexpr Color kRuleColor = RGB(235, 130, 130);
// The trades a window holds before its band counts in the curve's scale.
constexpr int kSteadyBand = 5;

// A label centred on x, but whole inside [left, right).
void LabelAt(Canvas& canvas, int x, int y, const std::string& text, int left, int right) {
    const int w = TextWidth(canvas, text);
    // The left edge is clamped to [left, right - w]; when the text is wider than the range, the
    // max pins it to `left`. Example: x 5, w 40, left 0, right 300 gives -15, clamped to 0, so the
    // text spans 0..40.
    const int at = std::clamp(x - w / 2, left, std::max(left, right - w));
    // Text right-aligns at its x, so passing at + w puts the left edge at `at`.
    Text(canvas, at + w, y, text, kText, false);
}

std::string Fixed(double value, int decimals) {
    return Label(value, decimals);
}

// A row of legend entries (a mark in a colour, a bar or a dot, then its
// name) from `x` on, as many as fit before `right`.
class CLegend {
public:
    CLegend(Canvas& canvas, int x, int y, int right)
        : m_canvas(canvas), m_x(x), m_y(y), m_right(right) {}
    void Add(Color color, const std::string& name, bool dot = false) {
        // The 18 pixels hold the 14-pixel mark and a 4-pixel gap before the name.
        const int width = 18 + TextWidth(m_canvas, name);
        if (m_x + width > m_right) {
            // Setting the right bound to the current x makes every later entry fail the same test,
            // so entries are dropped only from the end and never leave a hole.
            m_right = m_x;  // nothing after a skipped entry
            return;
        }
        const int mid = m_y + kLabelHeight / 2;
        if (dot)
            m_canvas.FillSolidRect({m_x + 5, mid - 2, m_x + 10, mid + 3}, color);
        else
            m_canvas.FillSolidRect({m_x, mid - 1, m_x + 14, mid + 2}, color);
        m_canvas.SetTextColor(kText);
        m_canvas.SetBkOpaque(false);
        m_canvas.TextOut(m_x + 18, m_y, name);
        // Entries are 12 pixels apart.
        m_x += width + 12;
    }

private:
    Canvas& m_canvas;
    int m_x, m_y, m_right;
};

// The x of a value on a horizontal scale across `area`.
int XOf(const Rect& area, double low, double high, double value) {
    // A zero or inverted range puts every value in the middle.
    const double f = high > low ? (value - low) / (high - low) : 0.5;
    return area.left + static_cast<int>(std::lround(f * (area.Width() - 1)));
}

// Bars with a count over each and a label under it; `gapBefore` leaves a
// gap of a bar's width before that bar.
struct CountBar {
    std::string strLabel;
    int nCount = 0;
    Color color = kNeutral;
};
void DrawCountBars(Canvas& canvas, const Rect& inner, const std::vector<CountBar>& bars,
                   std::size_t gapBefore) {
    // Starting at 1 keeps a scale of at least 0..1.45 when every count is 0 or there are no bars.
    int most = 1;
    for (const CountBar& b : bars) most = std::max(most, b.nCount);
    // Room above the highest bar for its count.
    Scale scale = NiceScale(0.0, most * 1.15 + 0.3, std::max(2, inner.Height() / 35));
    // Small counts can give fractional ticks. Example: most 1 gives high 1.45; with count 4 that
    // is step 0.5, so the scale is redone as 0..2 with a step of 1.
    if (scale.fStep < 1.0) scale = NiceScale(0.0, most + 1, 2);
    const Rect area = PlotArea(canvas, inner, scale);
    DrawValueAxis(canvas, area, scale);
    // The gap takes one extra slot, but only when `gapBefore` names an existing bar.
    const double slots = static_cast<double>(bars.size() + (gapBefore < bars.size() ? 1 : 0));
    const double width = area.Width() / slots;
    SetLabelFont(canvas);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // Bars at or after the gap move one slot right.
        const double slot = static_cast<double>(i + (i >= gapBefore ? 1 : 0));
        const int l = area.left + static_cast<int>(std::lround(slot * width));
        const int r = area.left + static_cast<int>(std::lround((slot + 1) * width));
        // A fifth of the slot is left empty on each side of a bar.
        const int pad = std::max(1, (r - l) / 5);
        const int top = YOf(area, scale, bars[i].nCount);
        // A count of 0 draws no bar but still writes its "0".
        if (bars[i].nCount > 0)
            canvas.FillSolidRect({l + pad, top, r - pad, area.bottom}, bars[i].color);
        // The count sits just above the bar and is kept below the area's top.
        Text(canvas, (l + r) / 2, std::max(area.top + 1, top - kLabelHeight - 1),
             std::to_string(bars[i].nCount), kText);
        Text(canvas, (l + r) / 2, area.bottom + 3, bars[i].strLabel, kText);
    }
}

}  // namespace

void DrawCurve(Canvas& canvas, const Rect& rect, const CSkillProgress& progress, int window) {
    const Rect inner = DrawPanel(canvas, rect, Tr("ProgressPlots", "学习曲线 (R)"));
    // No run at all and runs without stop-loss trades get different notes.
    if (progress.Runs().empty()) {
        DrawNoData(canvas, inner, Tr("ProgressPlots", "还没有训练记录"));
        return;
    }
    const std::vector<SkillCurvePoint> curve = progress.LearningCurve(window);
    if (curve.empty()) {
        DrawNoData(canvas, inner, Tr("ProgressPlots", "没有带止损开仓的交易"));
        return;
    }
    const std::vector<SkillRunMean> runs = progress.RunMeans();
    // The scale holds the means and the band where it rests on a few
    // trades; the first few trades' band (t over one or two degrees of
    // freedom is huge) is cut at the plot's edges.
    const int banded = std::min(window, kSteadyBand);
    // Starting at 0 keeps zero inside the scale.
    double low = 0.0, high = 0.0;
    for (const SkillCurvePoint& p : curve) {
        const bool steady = p.nCount >= banded;
        low = std::min({low, p.fMeanR, steady ? p.fLow.value_or(p.fMeanR) : p.fMeanR});
        high = std::max({high, p.fMeanR, steady ? p.fHigh.value_or(p.fMeanR) : p.fMeanR});
    }
    for (const SkillRunMean& r : runs)
        if (r.fMeanR) {
            low = std::min(low, *r.fMeanR);
            high = std::max(high, *r.fMeanR);
        }
    // The legend on top, the trades' numbers under the plot.
    const int legendTop = inner.top;
    // The top label row is kept for the legend.
    const Rect body{inner.left, inner.top + kLabelHeight + 4, inner.right, inner.bottom};
    const Scale scale = NiceScale(low, high, std::max(2, body.Height() / 40));
    // The extra label row under the trade numbers holds the axis title.
    const Rect area = PlotArea(canvas, body, scale, kLabelHeight);
    DrawValueAxis(canvas, area, scale);
    // Trade numbers 1..last map across the area.
    const double last = curve.size();
    auto xOf = [&](double trade) { return XOf(area, 1.0, last, trade); };

    // The band: each pixel column between the neighbouring trades' bounds.
    for (int x = area.left + 1; x < area.right; ++x) {
        // `at` is the fractional trade number under column x. Example: last 11 and width 101 give
        // at = 1 + 50 * 10 / 100 = 6 at x - left 50, so i is 5, j is 6 and f is 0.
        const double at =
            curve.size() < 2 ? 1.0
                             : 1.0 + (x - area.left) * (last - 1.0) / std::max(1, area.Width() - 1);
        // at is at least 1, so the index never underflows. The min keeps the last column on the
        // last point.
        const auto i = std::min(static_cast<std::size_t>(at) - 1, curve.size() - 1);
        const std::size_t j = std::min(i + 1, curve.size() - 1);
        // Columns where either neighbour has no lower bound stay empty.
        if (!curve[i].fLow || !curve[j].fLow) continue;
        const double f = at - static_cast<double>(i + 1);
        // The bounds are interpolated linearly between neighbouring points.
        const double bandLow = *curve[i].fLow + (*curve[j].fLow - *curve[i].fLow) * f;
        const double bandHigh = *curve[i].fHigh + (*curve[j].fHigh - *curve[i].fHigh) * f;
        // Clamping to the area is what cuts off the huge early bands.
        const int top = std::max(area.top + 1, YOf(area, scale, bandHigh));
        const int bottom = std::min(area.bottom, YOf(area, scale, bandLow) + 1);
        if (bottom > top) canvas.FillSolidRect({x, top, x + 1, bottom}, kBandColor);
    }
    // The band is filled first, so the zero line and the curve are drawn over it.
    canvas.SetPen(kPenDash, 1, kZero);
    canvas.MoveTo(area.left, YOf(area, scale, 0.0));
    canvas.LineTo(area.right, YOf(area, scale, 0.0));
    canvas.SetPen(kPenSolid, 2, kCurveColor);
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const int x = xOf(curve[i].nTrade), y = YOf(area, scale, curve[i].fMeanR);
        if (i == 0)
            canvas.MoveTo(x, y);
        else
            canvas.LineTo(x, y);
    }
    // A single point draws no line, so it gets a small square instead.
    if (curve.size() == 1) {  // a line of one point is a dot
        const int x = xOf(1), y = YOf(area, scale, curve[0].fMeanR);
        canvas.FillSolidRect({x - 1, y - 1, x + 2, y + 2}, kCurveColor);
    }
    for (const SkillRunMean& r : runs) {
        if (!r.fMeanR) continue;
        // With nFirst counted from 0, the run's trades are nFirst + 1 .. nFirst + nCount, so the
        // dot sits at their middle. Example: nFirst 4 and nCount 3 give trades 5 to 7 and a dot at
        // 6.
        const int x = xOf(r.nFirst + 1 + (r.nCount - 1) / 2.0), y = YOf(area, scale, *r.fMeanR);
        canvas.FillSolidRect({x - 3, y - 3, x + 4, y + 4}, kRunColor);
    }
    // The trades' numbers: round steps as often as they fit.
    SetLabelFont(canvas);
    const Scale ticks = NiceScale(1.0, last, std::max(2, area.Width() / 60));
    for (const double t : ticks.arrTicks) {
        // The scale rounds outward, so ticks below 1 or past the last trade are skipped.
        if (t < 1.0 || t > last) continue;
        LabelAt(canvas, xOf(t), area.bottom + 3, Label(t, 0), inner.left, inner.right);
    }
    Text(canvas, (area.left + area.right) / 2, area.bottom + 3 + kLabelHeight,
         Tr("ProgressPlots", "第几笔交易(带止损)"), kNeutral);
    SetLabelFont(canvas);
    // The legend goes in the row kept above the body; entries that do not fit are dropped from the
    // end.
    CLegend legend(canvas, area.left + 4, legendTop, inner.right - 4);
    legend.Add(kRunColor, Tr("ProgressPlots", "每次训练的平均R"), true);
    legend.Add(kCurveColor, FormatString(Tr("ProgressPlots", "最近 %d 笔的平均R").c_str(), window));
    legend.Add(kBandColor, Tr("ProgressPlots", "95% 区间"));
}

void DrawExpectancy(Canvas& canvas, const Rect& rect, const std::string& title,
                    const std::vector<SkillExpectancy>& groups, const std::string& none) {
    const Rect inner = DrawPanel(canvas, rect, title);
    if (groups.empty()) {
        DrawNoData(canvas, inner, none);
        return;
    }
    // Starting at 0 keeps the zero line on the scale. Groups without a mean R do not stretch it
    // and get no bar.
    double low = 0.0, high = 0.0;
    for (const SkillExpectancy& g : groups)
        if (g.fMeanR) {
            low = std::min(low, *g.fMeanR);
            high = std::max(high, *g.fMeanR);
        }
    const Scale scale = NiceScale(low, high, std::max(2, inner.Height() / 35));
    const Rect area = PlotArea(canvas, inner, scale, kLabelHeight);
    DrawValueAxis(canvas, area, scale);
    const double width = static_cast<double>(area.Width()) / groups.size();
    SetLabelFont(canvas);
    // The second label line holds the trade count and the mean money to 2 decimals.
    auto note = [](const SkillExpectancy& g) {
        return FormatString(Tr("ProgressPlots", "%d笔 %s").c_str(), g.nTrades,
                            Fixed(g.fMeanMoney, 2).c_str());
    };
    int widest = 0;
    for (const SkillExpectancy& g : groups)
        widest = std::max({widest, TextWidth(canvas, g.strKey), TextWidth(canvas, note(g))});
    // Labels as often as they fit side by side.
    const int every = std::max(1, static_cast<int>(std::ceil((widest + 6) / width)));
    const int zero = YOf(area, scale, 0.0);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const int l = area.left + static_cast<int>(std::lround(i * width));
        const int r = area.left + static_cast<int>(std::lround((i + 1) * width));
        const int pad = std::max(1, (r - l) / 6);
        const SkillExpectancy& g = groups[i];
        if (g.fMeanR && *g.fMeanR != 0.0) {
            const int y = YOf(area, scale, *g.fMeanR);
            // The bar runs from its value to the zero row, one pixel past it, so it meets the zero
            // line.
            canvas.FillSolidRect({l + pad, std::min(y, zero), r - pad, std::max(y, zero) + 1},
                                 *g.fMeanR > 0 ? kGain : kLoss);
        }
        // Bars are drawn for every group; only the labels are thinned.
        if (i % every != 0) continue;
        Text(canvas, (l + r) / 2, area.bottom + 3, g.strKey, kText);
        Text(canvas, (l + r) / 2, area.bottom + 3 + kLabelHeight, note(g), kNeutral);
    }
    // The zero line is drawn last, over the bars.
    canvas.SetPen(kPenSolid, 1, kZero);
    canvas.MoveTo(area.left, zero);
    canvas.LineTo(area.right, zero);
}

void DrawChallenges(Canvas& canvas, const Rect& rect, const SkillChallenges& c) {
    const Rect inner = DrawPanel(canvas, rect, Tr("ProgressPlots", "挑战记录"));
    // Emptiness is judged only by passed, failed and unfinished challenges.
    if (c.nPassed + c.nFailed + c.nActive == 0) {
        DrawNoData(canvas, inner, Tr("ProgressPlots", "还没有挑战训练"));
        return;
    }
    std::vector<CountBar> bars = {
        {Tr("ProgressPlots", "通过"), c.nPassed, kGain},
        {Tr("ProgressPlots", "失败"), c.nFailed, kLoss},
        {Tr("ProgressPlots", "日亏损"), c.nDaily, kRuleColor},
        {Tr("ProgressPlots", "最大亏损"), c.nMax, kRuleColor},
        {Tr("ProgressPlots", "天数"), c.nDays, kRuleColor},
    };
    // The other-rule bar appears only when it has a count.
    if (c.nOtherRule > 0) bars.push_back({Tr("ProgressPlots", "其他"), c.nOtherRule, kRuleColor});
    // The unfinished bar goes after passed and failed, in the default neutral colour.
    if (c.nActive > 0) bars.insert(bars.begin() + 2, {Tr("ProgressPlots", "未完"), c.nActive});
    // The gap falls before the first rule bar, so outcomes and failures by rule form two groups.
    DrawCountBars(canvas, inner, bars, c.nActive > 0 ? 3 : 2);
}

void DrawCalibration(Canvas& canvas, const Rect& rect, const std::vector<Forecast>& forecasts) {
    const Rect inner = DrawPanel(canvas, rect, Tr("ProgressPlots", "预测校准"));
    if (forecasts.empty()) {
        DrawNoData(canvas, inner, Tr("ProgressPlots", "还没有预测"));
        return;
    }
    // Hit rates in per cent up the side; confidence from 50 to 100 % along.
    const Scale scale = NiceScale(0.0, 100.0, std::max(2, std::min(5, inner.Height() / 35)));
    const Rect area = PlotArea(canvas, inner, scale, kLabelHeight);
    DrawValueAxis(canvas, area, scale);
    SetLabelFont(canvas);
    // Below 200 pixels, only every other percentage is labelled.
    const int every = area.Width() < 200 ? 2 : 1;
    for (int p = 50, k = 0; p <= 100; p += 10, ++k) {
        const int x = XOf(area, 50.0, 100.0, p);
        canvas.SetPen(kPenSolid, 1, kGrid);
        canvas.MoveTo(x, area.top + 1);
        canvas.LineTo(x, area.bottom);
        if (k % every == 0)
            LabelAt(canvas, x, area.bottom + 3, std::to_string(p) + "%", inner.left, inner.right);
    }
    Text(canvas, (area.left + area.right) / 2, area.bottom + 3 + kLabelHeight,
         Tr("ProgressPlots", "把握(所选方向的概率)"), kNeutral);
    // A calibrated trainee is right as often as sure.
    canvas.SetPen(kPenDash, 1, kNeutral);
    // The diagonal from 50 % to 100 % shows where hit rate equals confidence.
    canvas.MoveTo(XOf(area, 50.0, 100.0, 50.0), YOf(area, scale, 50.0));
    canvas.LineTo(XOf(area, 50.0, 100.0, 100.0), YOf(area, scale, 100.0));
    bool first = true;
    canvas.SetPen(kPenSolid, 2, kCurveColor);
    // Non-empty bins are joined in the order Calibration returns them; empty bins are skipped
    // without breaking the line.
    for (const CalibrationBin& bin : Calibration(forecasts)) {
        if (bin.nCount == 0) continue;
        const int x = XOf(area, 50.0, 100.0, bin.fMeanConfidence * 100.0);
        const int y = YOf(area, scale, bin.fHitRate * 100.0);
        if (first)
            canvas.MoveTo(x, y);
        else
            canvas.LineTo(x, y);
        first = false;
    }
    // Dots and counts are drawn in a second pass so they lie over the line.
    for (const CalibrationBin& bin : Calibration(forecasts)) {
        if (bin.nCount == 0) continue;
        const int x = XOf(area, 50.0, 100.0, bin.fMeanConfidence * 100.0);
        const int y = YOf(area, scale, bin.fHitRate * 100.0);
        canvas.FillSolidRect({x - 3, y - 3, x + 4, y + 4}, kCurveColor);
        // The count's left edge is 5 pixels right of the dot's centre. Its top is kept a label
        // height above the axis.
        Text(canvas, x + 5 + TextWidth(canvas, "n=" + std::to_string(bin.nCount)),
             std::min(y + 2, area.bottom - kLabelHeight - 1), "n=" + std::to_string(bin.nCount),
             kNeutral, false);
    }
    // The score in the corner; without the count where that does not fit.
    const std::string brier = Fixed(*BrierScore(forecasts), 4);
    std::string score = FormatString(Tr("ProgressPlots", "Brier 得分 %s (%d 次预测)").c_str(),
                                     brier.c_str(), static_cast<int>(forecasts.size()));
    // When the full score does not fit in the area's width, only the score is shown.
    if (area.left + 6 + TextWidth(canvas, score) > area.right) score = "Brier " + brier;
    Text(canvas, area.left + 6 + TextWidth(canvas, score), area.top + 4, score, kText, false);
}

void Draw(Canvas& canvas, const Rect& rect, const CSkillProgress& progress, Plot plot) {
    // The curve and expectancy plots handle a record without runs themselves. For challenges and
    // calibration, this check writes the no-record note in their panel.
    const bool empty = progress.Runs().empty();
    switch (plot) {
        case Plot::kCurve:
            DrawCurve(canvas, rect, progress, CSkillProgress::kCurveWindow);
            return;
        case Plot::kByPair:
            DrawExpectancy(
                canvas, rect, Tr("ProgressPlots", "按货币的期望 (平均R)"),
                progress.ExpectancyBy(CSkillProgress::Grouping::kPair),
                empty ? Tr("ProgressPlots", "还没有训练记录") : Tr("ProgressPlots", "无交易"));
            return;
        case Plot::kByTag:
            DrawExpectancy(canvas, rect, Tr("ProgressPlots", "按标签的期望 (平均R)"),
                           progress.ExpectancyBy(CSkillProgress::Grouping::kTag),
                           empty ? Tr("ProgressPlots", "还没有训练记录")
                                 : Tr("ProgressPlots", "没有带标签的交易"));
            return;
        case Plot::kChallenges:
            if (empty) {
                DrawNoData(canvas, DrawPanel(canvas, rect, Tr("ProgressPlots", "挑战记录")),
                           Tr("ProgressPlots", "还没有训练记录"));
                return;
            }
            DrawChallenges(canvas, rect, progress.Challenges());
            return;
        case Plot::kCalibration:
            if (empty) {
                DrawNoData(canvas, DrawPanel(canvas, rect, Tr("ProgressPlots", "预测校准")),
                           Tr("ProgressPlots", "还没有训练记录"));
                return;
            }
            DrawCalibration(canvas, rect, progress.Forecasts());
            return;
    }
}

std::string TradesNeededText(const CSkillProgress& progress) {
    const SkillSummary s = progress.Summary();
    // The checks run in order: too few trades, a mean of exactly zero, no count possible, already
    // decided, then the estimated count.
    if (s.nRTrades < 2)
        return Tr("ProgressPlots", "至少要有两笔带止损的交易，才能估计还需要多少笔交易。");
    if (*s.fMeanR == 0.0) return Tr("ProgressPlots", "平均R为零：交易再多也分不出期望与零。");
    const std::optional<std::int64_t> more = progress.TradesStillNeeded();
    const std::string side =
        *s.fMeanR > 0 ? Tr("ProgressPlots", "高于零") : Tr("ProgressPlots", "低于零");
    // No count from TradesStillNeeded means the mean is too close to zero for any practical number
    // of trades.
    if (!more) return Tr("ProgressPlots", "平均R离零太近：按目前的离散度，要极多的交易才分得出。");
    // A count of 0 means the expectancy is already 95 % sure to be on this side of zero.
    if (*more == 0)
        return FormatString(
            Tr("ProgressPlots", "已有 %d 笔带止损的交易：期望%s，有95%%的把握。").c_str(),
            s.nRTrades, side.c_str());
    return FormatString(
        Tr("ProgressPlots", "按目前的平均R和离散度，还要约 %lld 笔交易才能有95%%的把握说期望%s。")
            .c_str(),
        static_cast<long long>(*more), side.c_str());
}

std::string SummaryText(const CSkillProgress& progress) {
    const SkillSummary s = progress.Summary();
    auto figure = [](const std::optional<double>& v, int decimals) {
        // A missing figure shows as "-".
        return v ? Fixed(*v, decimals) : std::string("-");
    };
    // The interval is shown only when both of its ends exist.
    const std::string interval = s.fMeanRLow && s.fMeanRHigh
                                     ? figure(s.fMeanRLow, 2) + " .. " + figure(s.fMeanRHigh, 2)
                                     : std::string("-");
    return FormatString(
        Tr("ProgressPlots",
           "训练 %d 次，交易 %d 笔；平均R %s (95%%区间 %s)；挑战通过 %d 次、失败 %d 次；Brier %s")
            .c_str(),
        s.nRuns, s.nTrades, figure(s.fMeanR, 2).c_str(), interval.c_str(), s.nChallengesPassed,
        s.nChallengesFailed, figure(s.fBrier, 4).c_str());
}

}  // namespace progress_plots
