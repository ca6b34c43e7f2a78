#pragma once

#include <vector>

#include "desk/Analytics.h"
#include "platform/Canvas.h"

// The five plots a run's analytics are looked at by, each drawn in a given
// rectangle of a canvas (the analytics window's widgets, the report's SVG):
// a white panel with a title, axes and tick labels. Without data a plot
// draws its panel and the note "无交易".
namespace analytics_plots {

enum class Plot { kBalance, kRHistogram, kByTime, kByCategory, kExcursions };
enum class TimeScale { kHour, kWeekday };
enum class Category { kPair, kTag, kDirection };

struct Options {
    TimeScale time = TimeScale::kHour;
    Category category = Category::kPair;
    // A blind run: the time axis shows no dates.
    bool bHideDates = false;
};

// (1) The balance and the equity over time, the equity's drawdown as a red
// area in a strip below.
void DrawBalance(Canvas& canvas, const Rect& rect,
                 const std::vector<CAnalytics::SeriesPoint>& balance,
                 const std::vector<CAnalytics::SeriesPoint>& equity,
                 const std::vector<CAnalytics::SeriesPoint>& drawdown, bool hideDates);
// (2) How many trades ended at each R, in bins of 0.5 R ([0, 0.5) and so on),
// the zero marked.
void DrawRHistogram(Canvas& canvas, const Rect& rect, const std::vector<double>& values);
// (3), (4) The net profit of each group as a bar, green above zero and red
// below, the groups' keys under them ("Mon".."Sun", "buy"/"sell" shown in the
// trainee's language).
void DrawGroups(Canvas& canvas, const Rect& rect, const std::string& title,
                const std::vector<AnalyticsGroup>& groups);
// (5) Each trade's MFE against its MAE: in R when every trade has both, else
// in pips; winners green, losers red, break-even grey, the line MFE = MAE
// dashed.
void DrawExcursions(Canvas& canvas, const Rect& rect, const std::vector<CJournal::Entry>& trades);

// One of the plots of `analytics`.
void Draw(Canvas& canvas, const Rect& rect, const CAnalytics& analytics, Plot plot,
          const Options& options = {});

// The text a group's key is shown as.
std::string GroupLabel(const std::string& key);

}  // namespace analytics_plots
