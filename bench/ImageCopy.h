#pragma once

// The baseline the rendering benchmarks compare with: the median of 200
// plain copies of a black image of the given size, in milliseconds.
#include <QImage>
#include <vector>

#include "bench/BenchTiming.h"

namespace bench {

inline double ImageCopyMs(int width, int height) {
    QImage source(width, height, QImage::Format_RGB32);
    source.fill(Qt::black);
    std::vector<double> ms;
    for (int i = 0; i < 200; ++i) {
        const auto t0 = Clock::now();
        QImage copy = source.copy();
        ms.push_back(Ms(Clock::now() - t0));
        if (copy.isNull()) return 0.0;
    }
    return Percentile(ms, 0.5);
}

}  // namespace bench
