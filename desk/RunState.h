#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "chart/Line.h"
#include "chart/types/CandleChart.h"
#include "data/BarRecord.h"
#include "desk/Drill.h"
#include "desk/TradeNotes.h"
#include "indicators/BarPoint.h"
#include "indicators/Indicate.h"
#include "platform/Canvas.h"
#include "trade/Account.h"
#include "trade/Challenge.h"

// What a training run holds, as step back keeps it before each step and as
// "保存训练" writes it: the pair and how it is looked at, where the replay
// stands, the account (book with its stops, statistics, curve, order list),
// the indicators with their settings, the drawing objects, the honest-replay
// switch, the spread, the exact-profit switch, blind training and the next
// order's levels. A step keeps only what a step changes (RunScope::kStep); a
// saved run keeps it all.
enum class RunScope {
    kStep,   // the position, the current bar and the account
    kWhole,  // everything
};

struct CRunState {
    std::string strSymbol;
    int nPeriod = 5;
    int nZoomLevel = 3;
    // The bars shown (10..2000; in a file of an earlier version its zoom
    // level's) and how far back the chart was scrolled from its newest bar.
    int nVisibleBars = 120;
    int nScroll = 0;
    double fStretch = 1.0;  // the price scale's (1: fitted to the bars)
    int nChartType = CCandleChart::kNumber;
    int nBoxPoints = CChartType::kDefaultBox;  // of a chart type that takes a box size
    int nIndex = -1;
    // The clock: in a whole state as the clock holds it, in a step's the
    // newest replayed one-minute record (in the plain replay the last record
    // of the cursor's bar).
    int nClock = -1;
    // A step's honest clock as a time (not in the file, which keeps its
    // minute of the pair).
    std::int64_t nClockTime = -1;
    // The plain replay's trading clock (a minute of the first chart's pair;
    // -1 for none): the newest minute a step has played. In a file of an
    // earlier version, the one its cursor implies.
    int nTradeMinute = -1;
    bool bHonest = false;
    int nSpread = 0;
    double fCommission = 0.0;  // money per lot, charged at every close
    bool bExact = false;       // profits to the fraction of a point
    bool bBlind = false;       // the history's dates hidden from the trainee
    bool bMarkers = true;      // the trades' arrows and lines on the charts
    // The account the run trades on and how its money is counted: the
    // contract sizes, fixed rates and swaps set per pair; slippage.
    AccountTerms terms;
    std::map<std::string, double> contracts;
    std::map<std::string, double> rates;
    std::map<std::string, SwapRates> swaps;
    int nSlipPoints = 0;
    std::uint64_t nSlipSeed = 0;
    // The chart's current bar, at whose close orders are opened and closed.
    bool bHasLastBar = false;
    BarRecord lastBar;

    AccountState account;
    // The trainee's notes and tags of the trades (kept whole only; a step
    // leaves them).
    CTradeNotes notes;
    // A funded-account challenge and where it stands (kept with each step).
    ChallengeState challenge;
    // The run's name in the record of runs (hex digits; "" none), and
    // whether it started at a random place.
    std::string strRunId;
    bool bRandomStart = false;
    // The prediction drill: its questions and answers (kept whole only).
    DrillState drill;

    struct Indicator {
        int nType = 0;
        int bOwnPane = 0;
        int nApplyTo = 0;
        std::vector<int> arrParam;
        std::vector<int> arrOption;
        std::vector<double> arrRealParam;
        std::vector<Color> arrColor;
        std::vector<int> arrStyle;
        std::vector<int> arrWidth;

        static Indicator Of(const CIndicate& ind);
        // The indicator with these settings, not yet computed.
        CIndicate Make() const;
    };
    std::vector<Indicator> arrIndicators;

    struct Drawing {
        int nType = 0;
        int nPeriod = 5;
        int bSelected = 0;
        std::vector<BarPoint> arrAnchor;
        std::vector<BarPoint> arrHandle;
        LineSettings settings;
        std::string strText;  // a text note's

        static Drawing Of(const CLine& line);
        CLine Make() const;
    };
    std::vector<Drawing> arrLines;

    double fNextStopLoss = 0.0;
    double fNextTakeProfit = 0.0;

    // A run of several charts: the fields above describe the first; these
    // the others, which chart is active, and (in a whole state) the clock's
    // time, which every chart is shown at.
    struct Chart {
        std::string strSymbol;
        int nPeriod = 5;
        int nZoomLevel = 3;
        int nVisibleBars = 120;
        int nScroll = 0;
        double fStretch = 1.0;
        int nChartType = CCandleChart::kNumber;
        int nBoxPoints = CChartType::kDefaultBox;
        std::vector<Indicator> arrIndicators;
        std::vector<Drawing> arrLines;
    };
    std::vector<Chart> arrMoreCharts;
    int nActiveChart = 0;
};

// The trading clock of a plain-replay run that has stepped to its cursor:
// the last minute of the cursor's bar (-1 before the first bar).
int ImpliedTradeMinute(const CRunState& run);
