#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What a chart's time axis needs from the run: the period shown, whether
// dates are hidden (blind training) and the trading-day start (a day
// start's number, -1 for bars that count records: days are then the
// display zone's calendar days).
struct TimeAxisSetting {
    int period = -1;
    bool hideDate = false;
    int dayStart = -1;
};

// The labels of a chart's time axis. Round times of a step chosen for the
// period and the bar spacing (1, 2, 3, 5, 10, 15, 30 minutes; 1, 2, 3, 4, 6, 12
// hours; a day, a week; 1 and 3 months; 1, 2, 5, 10 years: the smallest
// whose labels stand apart), each labelled at the first shown bar at or
// after it, in the display zone; and the bars that start a week or a month.
class CTimeAxis {
public:
    enum class Mark { kWeek, kMonth };
    struct Label {
        std::size_t bar = 0;  // index into the shown bars
        int x = 0;            // chart x of the bar; the text starts kTextGap right of it
        int width = 0;        // of the text
        std::string text;
        // The label that starts a new day (a new year on a day, week or
        // month step): it is kept first where labels crowd.
        bool bStrong = false;
    };
    struct MarkAt {
        std::size_t bar = 0;
        int x = 0;
        Mark kind = Mark::kWeek;
    };
    struct Layout {
        std::string step;  // "1min" ... "10y"; "" without labels
        std::vector<Label> labels;
        std::vector<MarkAt> marks;
    };
    struct Input {
        std::vector<std::int64_t> times;                 // of the shown bars, oldest first
        std::function<int(std::size_t)> xOf;             // chart x of shown bar i
        std::function<int(const std::string&)> widthOf;  // pixels of a text
        int right = 0;                                   // labels end before this x
        TimeAxisSetting setting;
    };

    static constexpr int kTextGap = 2;
    // Space kept free between two labels.
    static constexpr int kSpace = 8;
    // Week or month lines closer than this are left out.
    static constexpr int kMarkSpace = 12;

    static Layout Compute(const Input& in);
};
