#pragma once

#include <string>
#include <vector>

#include "desk/SkillProgress.h"
#include "platform/Canvas.h"

// The plots of the progress window, each in a given rectangle of a canvas:
// a white panel with its title, like the analytics plots. With no run in the
// record every plot says "还没有训练记录".
namespace progress_plots {

enum class Plot { kCurve, kByPair, kByTag, kChallenges, kCalibration };
inline constexpr int kPlotCount = 5;

// The learning curve over the trades with an R: each run's mean R as a dot
// at the middle of its trades, the mean R of the last `window` trades as a
// line in its 95 % band, the zero dashed.
void DrawCurve(Canvas& canvas, const Rect& rect, const CSkillProgress& progress, int window);
// The mean R of each group as a bar (green above zero, red below), the
// group's name, its trades and its mean money under it.
void DrawExpectancy(Canvas& canvas, const Rect& rect, const std::string& title,
                    const std::vector<SkillExpectancy>& groups, const std::string& none);
// Passes, failures and the failures by rule as counted bars.
void DrawChallenges(Canvas& canvas, const Rect& rect, const SkillChallenges& challenges);
// The forecasts' calibration: each bin's hit rate over its mean confidence,
// the diagonal of a calibrated trainee, the Brier score in the corner.
void DrawCalibration(Canvas& canvas, const Rect& rect, const std::vector<Forecast>& forecasts);

// One of the plots of `progress`.
void Draw(Canvas& canvas, const Rect& rect, const CSkillProgress& progress, Plot plot);

// The text the window shows under its summary: how many more trades would
// tell the expectancy from zero.
std::string TradesNeededText(const CSkillProgress& progress);
// The summary over all runs in one line, in the trainee's language.
std::string SummaryText(const CSkillProgress& progress);

}  // namespace progress_plots
