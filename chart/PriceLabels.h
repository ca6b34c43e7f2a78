#pragma once

#include "platform/Canvas.h"

// The line an empty chart shows in place of a price scale.
class CPriceLabels {
public:
    // What a trainee reads before the first bar.
    static constexpr const char* kStartHint = "按空格键或“下根K线”开始训练，按 G 跳到某个日期";
    static constexpr Color kStartHintColor = RGB(192, 192, 192);

    // The start hint, centred in the area of `width` x `height`.
    static void PaintStartHint(Canvas& dc, int width, int height);
};
