#pragma once

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "data/BarRecord.h"
#include "platform/Canvas.h"

class CIndicate;
struct IndicateStep;

// What an indicator kind is, as data: its name, parameters, choices, lines,
// where and how it is drawn, its dialog, and the step that computes a bar.
// Each kind defines one in its file under indicators/kinds/; the table in
// IndicateKinds.cpp lists them in kind-number order. Menus, commands,
// captions, the dialog, the defaults, the painter and the session read it;
// nothing else knows a kind by its number.

// One field of the property dialog: a parameter of the kind.
struct IndicateParam {
    const char* caption = "";  // the field's label
    const char* preset = "";   // the text the add command types into it
    bool bReal = false;        // atof into m_arrRealParam; else atoi into m_arrParam
    // The values the kind computes with; any other leaves the indicator empty.
    double fMin = 1.0;
    double fMax = INT_MAX;
    // Named in the pane's caption ("RSI(12)" leaves the levels out).
    bool bInCaption = true;
};

// A period: an integer of 1 or more.
constexpr IndicateParam PeriodParam(const char* caption, const char* preset) {
    return {caption, preset, false, 1.0, INT_MAX, true};
}
// A level the kind draws: any integer, left out of the caption.
constexpr IndicateParam LevelParam(const char* caption, const char* preset) {
    return {caption, preset, false, INT_MIN, INT_MAX, false};
}
// A real number within [lo, hi].
constexpr IndicateParam RealParam(const char* caption, const char* preset, double lo, double hi) {
    return {caption, preset, true, lo, hi, true};
}
// Any number larger than 0.
constexpr double kPositive = std::numeric_limits<double>::denorm_min();
constexpr double kLargest = std::numeric_limits<double>::max();

// One line setting (colour, style, width) and what the add command presets.
struct IndicateLineSetting {
    // Names the dialog's captions: "K" gives "K Color", "K Line Stytle" and
    // "K Line Width"; "" the one line's "Line Color", "Line Stytle", "Line Width".
    const char* title = "";
    Color color = 0;
    int style = kPenSolid;
    int width = 1;
};

// One item of the method list.
struct IndicateChoice {
    const char* text = "";
    const char* tag = "";  // added to the caption's parameters ("MA(12,EMA)"); "" none
};

enum class IndicatePlace {
    kPrice,      // over the price bars, on the price scale
    kOwnFitted,  // a pane of its own, its range fitted to the values
    kOwnFixed,   // a pane of its own with a fixed range
};

struct IndicatePane {
    IndicatePlace place = IndicatePlace::kPrice;
    double fLo = 0.0, fHi = 0.0;  // kOwnFixed: the range
    // kOwnFitted: the lines whose points make the range, each only as far
    // as line nFitCount reaches (-1: its own length), widening lo fFitStart
    // and hi -fFitStart; with bFitLevels the fixed levels widen it too.
    std::vector<int> fitSlots{};
    int nFitCount = -1;
    double fFitStart = HUGE_VAL;
    bool bFitLevels = false;
};

// Level lines across the pane, drawn before the kind's lines.
struct IndicateLevels {
    std::vector<double> values{};  // fixed levels
    // Levels from integer parameters nFirstParam .. nFirstParam + nParams - 1.
    int nFirstParam = 0;
    int nParams = 0;
    // The line setting that draws them, across the pane, each labelled at
    // its right; -1: dotted grey across the chart, without labels.
    int nPen = -1;
};

enum class IndicatePlotStyle {
    kPriceLine,  // a polyline over the price bars
    kPriceDots,  // a dot over the price bars per point, as large as the line is wide
    kPaneLine,   // a polyline through the pane, point j at bar column j
    kPaneBars,   // a vertical bar from the zero line per point, point j at column j
    kPaneByBar,  // a polyline through the pane placed by the points' bars, broken at gaps
};

// One computed line as drawn: its slot, its line setting, and (for the
// column-placed styles) only as many points as line nCount holds (-1: all).
struct IndicatePlot {
    IndicatePlotStyle style = IndicatePlotStyle::kPaneLine;
    int slot = 0;
    int pen = 0;
    int nCount = -1;
};

// Decimals of a value in a caption or a pane's scale.
enum IndicateDecimals : int {
    kDecimalsPrice = -1,  // a price label (seven characters)
    kDecimalsPair = -2,   // the pair's decimals
};

// One newest value in the caption: "K 45.23".
struct IndicateValue {
    const char* title = "";
    int slot = 0;
    int color = 0;  // the line setting whose colour it takes
    int decimals = 2;
};

// What is drawn and named: a kind has one display, or one per choice when
// its method list chooses the display (MACD).
struct IndicateDisplay {
    std::vector<IndicatePlot> plots{};
    std::vector<IndicateValue> values{};
};

// A row's place in the dialog, from the 20-pixel margin.
struct IndicateRowPlace {
    int x = 0, y = 0, w = 0;
};

// Where the dialog's rows stand for the kind; a row it does not use is hidden.
struct IndicateDialogShape {
    IndicateRowPlace params[5]{};
    IndicateRowPlace apply{};
    IndicateRowPlace method{};
    IndicateRowPlace lines[3]{};
    int width = 0, height = 0;
};

// The running values a recursive kind carries from bar to bar (Wilder's
// averages, the stop and reverse) after bar nBar; each such kind names its
// fields. A plain value: it can be kept and resumed from.
struct IndicateRunning {
    std::int64_t nBar = -1;  // -1: before bar 0
    double fValue[4] = {0.0, 0.0, 0.0, 0.0};
    bool bFlag = true;
};

// Appends the points of bar i (the bars before it are computed).
using IndicateStepFn = void (*)(IndicateStep& step, std::uint32_t i);
// A recursive kind's values after bar k, from those after bar k - 1; `older`
// is bar k - 2, null at bar 1 (bar 0 carries nothing).
using IndicateAdvanceFn = IndicateRunning (*)(const CIndicate& ind, const IndicateRunning& s,
                                              std::uint32_t k, const BarRecord* older,
                                              const BarRecord& prev, const BarRecord& bar);

struct IndicateKind {
    const char* name = "";      // "MA": captions, the session, prints
    const char* menuText = "";  // the add command's menu item
    std::vector<IndicateParam> params{};
    bool bAppliedPrice = false;  // reads the applied price (else high, low and close)
    int nApplyPreset = 0;
    const char* choiceCaption = "";  // the method list's label
    std::vector<IndicateChoice> choices{};
    bool bChoiceIsDisplay = false;  // the choice selects the display, not the calculation
    int nOptionPreset = -1;         // -1: the add command leaves the dialog's choice as it was
    std::vector<IndicateLineSetting> lines{};
    IndicatePane pane{};
    IndicateLevels levels{};
    std::vector<IndicateDisplay> displays{};
    int nScaleDecimals = 2;  // of the own pane's scale
    IndicateDialogShape dialog{};
    IndicateStepFn step = nullptr;
    IndicateAdvanceFn advance = nullptr;  // recursive kinds: the running values' step

    bool OwnPane() const { return pane.place != IndicatePlace::kPrice; }
    int IntParamCount() const;
    int RealParamCount() const;
    // The display the indicator's choice selects; nullptr when none.
    const IndicateDisplay* DisplayOf(const CIndicate& ind) const;
    // Its level values: the fixed ones, then those of its parameters.
    std::vector<double> LevelsOf(const CIndicate& ind) const;
};

// Preset colours of the kinds' lines.
constexpr Color kLineYellow = RGB(255, 255, 0), kLineMagenta = RGB(255, 0, 255),
                kLineCyan = RGB(0, 255, 255), kLineGrey = RGB(128, 128, 128),
                kLineRed = RGB(255, 0, 0), kLineWhite = RGB(255, 255, 255),
                kLineGreen = RGB(0, 255, 0);
