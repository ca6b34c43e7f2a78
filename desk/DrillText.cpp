/*
 * Formats the drill for the session: one summary line, then one line for each calibration bin that
 * holds resolved answers.
 */
#include "desk/DrillText.h"

#include <cmath>

#include "platform/Format.h"

std::vector<std::string> DrillLines(const CDrill& drill, const DrillTimeFn& formatTime) {
    const DrillState& s = drill.State();
    const std::vector<Forecast> forecasts = drill.Forecasts();
    const std::optional<double> brier = drill.Brier();
    std::vector<std::string> lines;
    // The pending question's time goes through formatTime, so a blind run can mask it. Brier
    // prints with four decimals, or "-" when nothing has resolved.
    lines.push_back(FormatString(
        "drill %s horizon %d question %s answered %zu resolved %zu skipped %d brier %s",
        s.bOn ? "on" : "off", s.nHorizon, s.pending ? formatTime(s.pending->nTime).c_str() : "-",
        s.answers.size(), forecasts.size(), s.nSkipped,
        brier ? FormatString("%.4f", *brier).c_str() : "-"));
    for (const CalibrationBin& bin : Calibration(forecasts)) {
        if (bin.nCount == 0) continue;
        // Bin edges are rounded to whole per cents, because sums such as 0.5 + 0.1 * 2 are not
        // exact in floating point.
        lines.push_back(FormatString("bin %d-%d %d %.1f %.1f",
                                     static_cast<int>(std::lround(bin.fLow * 100.0)),
                                     static_cast<int>(std::lround(bin.fHigh * 100.0)), bin.nCount,
                                     bin.fMeanConfidence * 100.0, bin.fHitRate * 100.0));
    }
    return lines;
}
