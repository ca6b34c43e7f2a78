#pragma once

#include <string>
#include <vector>

// The price grid's round values: lines 1, 2, 2.5 or 5 times a power of ten
// pips apart (a pip is the pair's point; without one, ten of the smallest
// digit the prices show), as few as keep them at least kMinPixels apart.
class CPriceGrid {
public:
    static constexpr int kMinPixels = 40;

    // The smallest price step the labels show: a tenth of the pair's point,
    // or the unit of the last of `decimals` digits without a point.
    static double Unit(double point, int decimals);
    // Decimals of a label: those of the pair's prices, or `decimals`.
    static int Decimals(double point, int decimals);
    // The grid's step for prices drawn `pixelsPerPrice` apart: a round
    // multiple of `unit` (never finer than it). 0 when nothing is drawn.
    static double Step(double unit, double pixelsPerPrice);
    // The multiples of `step` within [lo, hi], lowest first.
    static std::vector<double> Prices(double lo, double hi, double step);
    // A grid price as its label shows it, rounded to `decimals`.
    static std::string Text(double price, int decimals);
};
