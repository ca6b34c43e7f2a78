#pragma once

// How many bars a chart shows: any count from kMinBars to kMaxBars. The six
// zoom levels are the counts a run of an earlier version kept; the zoom
// commands step through kZoomSteps, which holds them and a few past them.
namespace chart_zoom {

constexpr int kLevels = 6;
constexpr int kLevelBars[kLevels] = {20, 40, 80, 120, 160, 300};
constexpr int kDefaultLevel = 3;
constexpr int kMinBars = 10;
constexpr int kMaxBars = 2000;
constexpr int kStepCount = 10;
constexpr int kSteps[kStepCount] = {10, 20, 40, 80, 120, 160, 300, 600, 1000, 2000};
// How far the price scale may be stretched (above 1) or squeezed.
constexpr double kMinStretch = 0.05;
constexpr double kMaxStretch = 50.0;

// The bars of a level (kept in 0..kLevels-1).
constexpr int BarsOfLevel(int level) {
    return kLevelBars[level < 0 ? 0 : level >= kLevels ? kLevels - 1 : level];
}

// The greatest level at or below `bars` (0 below the first).
constexpr int LevelOfBars(int bars) {
    int level = 0;
    for (int k = 0; k < kLevels; ++k)
        if (kLevelBars[k] <= bars) level = k;
    return level;
}

}  // namespace chart_zoom
