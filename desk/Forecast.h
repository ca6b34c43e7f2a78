#pragma once

#include <optional>
#include <vector>

// A probability forecast of whether a price ends higher, and what came of
// it: the trainee said "up" or "down" and how sure (a probability of 0.5 to
// 1 of that side), which is kept as the probability of "up".
struct Forecast {
    double fProbUp = 0.5;  // 0..1
    bool bUp = false;      // the close came out higher
    bool operator==(const Forecast&) const = default;
};

// The mean squared difference between the probability of "up" and what came
// of it (1 up, 0 not): 0 is perfect, 0.25 is always saying 50 %. None
// without forecasts.
std::optional<double> BrierScore(const std::vector<Forecast>& forecasts);

// The forecasts grouped by the probability given to the side chosen (the
// confidence): bins 50-60, 60-70, 70-80, 80-90, 90-100 % (the last holds
// 100 %). Each bin's mean confidence and the share of its forecasts whose
// chosen side came true: a calibrated trainee's lie on the diagonal.
struct CalibrationBin {
    double fLow = 0.5;
    double fHigh = 0.6;
    int nCount = 0;
    double fMeanConfidence = 0.0;  // 0 in an empty bin
    double fHitRate = 0.0;         // 0 in an empty bin
};
std::vector<CalibrationBin> Calibration(const std::vector<Forecast>& forecasts);
