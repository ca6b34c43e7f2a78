/*
 * Checks BrierScore and Calibration on a worked set of forecasts, each a probability up and
 * whether the move came up.
 */
#include "desk/Forecast.h"

#include <gtest/gtest.h>

// A worked set: said up at 80 % (up), down at 70 % (down), up at 90 %
// (down), even (up).
TEST(Forecast, BrierAndCalibrationOfAWorkedSet) {
    const std::vector<Forecast> set{{0.8, true}, {0.3, false}, {0.9, false}, {0.5, true}};
    // (0.04 + 0.09 + 0.81 + 0.25) / 4
    ASSERT_TRUE(BrierScore(set));
    EXPECT_NEAR(*BrierScore(set), 0.2975, 1e-12);
    EXPECT_FALSE(BrierScore({}));
    EXPECT_DOUBLE_EQ(*BrierScore({{1.0, true}, {0.0, false}}), 0.0);
    EXPECT_DOUBLE_EQ(*BrierScore({{0.5, true}, {0.5, false}}), 0.25);

    // A forecast falls into a bin by its confidence in the side it chose: 0.3 is said down at 0.7.
    // Even, at 0.5, counts as said up, so it is a hit. The five bins start at 0.5 and step by
    // tenths.
    const std::vector<CalibrationBin> bins = Calibration(set);
    ASSERT_EQ(bins.size(), 5U);
    const int counts[] = {1, 0, 1, 1, 1};
    const double hits[] = {1.0, 0.0, 1.0, 1.0, 0.0};
    const double confidence[] = {0.5, 0.0, 0.7, 0.8, 0.9};
    for (std::size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(bins[k].nCount, counts[k]);
        EXPECT_DOUBLE_EQ(bins[k].fHitRate, hits[k]);
        EXPECT_NEAR(bins[k].fMeanConfidence, confidence[k], 1e-12);
        EXPECT_NEAR(bins[k].fLow, 0.5 + 0.1 * static_cast<double>(k), 1e-12);
    }
    // Certainty belongs to the last bin.
    EXPECT_EQ(Calibration({{1.0, true}, {0.0, true}})[4].nCount, 2);
}
