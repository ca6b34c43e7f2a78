/*
 * Scores probability forecasts. BrierScore averages the squared misses. Calibration sorts each
 * forecast into one of five 10-point bins by the confidence of its chosen side, then gives each
 * bin's mean confidence and hit rate.
 */
#include "desk/Forecast.h"

#include <algorithm>

std::optional<double> BrierScore(const std::vector<Forecast>& forecasts) {
    if (forecasts.empty()) return std::nullopt;
    double sum = 0.0;
    for (const Forecast& f : forecasts) {
        // E.g. fProbUp 0.8 adds 0.04 if the close came out up and 0.64 if it did not.
        const double miss = f.fProbUp - (f.bUp ? 1.0 : 0.0);
        sum += miss * miss;
    }
    return sum / static_cast<double>(forecasts.size());
}

std::vector<CalibrationBin> Calibration(const std::vector<Forecast>& forecasts) {
    constexpr int kBins = 5;
    std::vector<CalibrationBin> bins(kBins);
    for (int k = 0; k < kBins; ++k) {
        bins[static_cast<std::size_t>(k)].fLow = 0.5 + 0.1 * k;
        bins[static_cast<std::size_t>(k)].fHigh = 0.6 + 0.1 * k;
    }
    std::vector<int> hits(kBins, 0);
    for (const Forecast& f : forecasts) {
        // The side chosen: "up" with a probability of up of 0.5 or more.
        const bool saidUp = f.fProbUp >= 0.5;
        const double confidence = saidUp ? f.fProbUp : 1.0 - f.fProbUp;
        // A hair under a bin's top belongs to it, whatever rounding made of
        // 0.7 and the like.
        const int k = std::clamp(static_cast<int>((confidence - 0.5) * 10.0 + 1e-9), 0, kBins - 1);
        CalibrationBin& bin = bins[static_cast<std::size_t>(k)];
        bin.fMeanConfidence += confidence;
        ++bin.nCount;
        // A hit is a chosen side that matches the outcome. At exactly 0.5 the chosen side is up.
        if (saidUp == f.bUp) ++hits[static_cast<std::size_t>(k)];
    }
    for (int k = 0; k < kBins; ++k) {
        CalibrationBin& bin = bins[static_cast<std::size_t>(k)];
        // Empty bins keep 0 for mean and hit rate and skip the division by zero.
        if (bin.nCount == 0) continue;
        bin.fMeanConfidence /= bin.nCount;
        bin.fHitRate = static_cast<double>(hits[static_cast<std::size_t>(k)]) / bin.nCount;
    }
    return bins;
}
