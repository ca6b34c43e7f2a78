#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "chart/ChartZoom.h"
#include "chart/Kbar.h"
#include "data/KBarIndex.h"
#include "data/PairHistory.h"
#include "indicators/Indicate.h"

class CAccount;

// The last index of 0..count-1 whose key is at or below `key`, for keys that
// never go down; -1 when the first is already above it.
template <typename KeyOf>
int LastAtOrBelow(int count, std::int64_t key, const KeyOf& keyOf) {
    int lo = 0, hi = count - 1, found = -1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const std::int64_t k = keyOf(mid);
        if (k <= key) {
            found = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return found;
}

// What every chart of a run shares: whether any pair is there to choose,
// the replay (plain, or in true time with its day start) and the clock's
// time (-1 before the first replayed minute).
struct ChartClock {
    bool bListed = false;
    bool bTrueTime = false;
    int nDayStart = 0;
    std::int64_t nTime = -1;
};

// Where a pair's history stands against the clock.
enum class PairStatus { kShown, kStartsLater, kEnded };

// One chart of a training run: its pair, period, cursor and zoom, and the
// chart with its indicators and drawing objects, shown at the run's clock.
class CChartView {
public:
    static constexpr int kZoomLevels = chart_zoom::kLevels;
    static constexpr const int* kZoomBars = chart_zoom::kLevelBars;
    // The bars a chart shows: any count in this range (chart/ChartZoom.h).
    static constexpr int kMinBars = chart_zoom::kMinBars;
    static constexpr int kMaxBars = chart_zoom::kMaxBars;

    explicit CChartView(std::string historyFolder = "", std::string symbol = "");
    CChartView(const CChartView&) = delete;
    CChartView& operator=(const CChartView&) = delete;

    // --- the pair ---
    const CPairHistory& Pair() const { return m_pair; }
    const std::string& Symbol() const { return m_pair.Symbol(); }
    // Another pair or folder: the clock is found again in its minutes.
    void SetPair(CPairHistory pair, const ChartClock& clock);
    // The pair's point (data/PairPoint.h); taken again when its files were
    // built anew (a pair imported for the first time has one only then).
    double PricePoint() const { return m_chart.PricePoint(); }
    void UpdatePoint();
    // The time of the pair's one-minute record `minute`, of its first and of
    // its last; -1 without one.
    std::int64_t MinuteTime(int minute) const;
    std::int64_t FirstMinuteTime() const { return MinuteTime(0); }
    std::int64_t LastMinuteTime() const;
    PairStatus PairAtClock(const ChartClock& clock) const;

    // --- where it stands ---
    const CKBarIndex& Cursor() const { return m_cursor; }
    void SetCursor(int index, int period) { m_cursor.Init(index, period); }
    CKBarIndex& MutableCursor() { return m_cursor; }
    const CKbar& Chart() const { return m_chart; }
    CKbar& Chart() { return m_chart; }
    // The greatest of the six levels at or below the bars shown (0 below
    // the first).
    int ZoomLevel() const;
    // The bars shown by one of the six levels.
    void SetZoom(int level);
    int VisibleBars() const { return m_nVisibleBars; }
    // Any count of bars (kept in kMinBars..kMaxBars), taking effect at the
    // next rebuild.
    void SetVisibleBars(int bars);
    // The next zoom step in (fewer bars) or out; the bars shown when there
    // is none.
    static int ZoomStepIn(int bars);
    static int ZoomStepOut(int bars);

    // --- scrolling back ---
    // How many bars the newest shown bar lies before the cursor's (0: the
    // chart shows the newest bar). Nothing after the cursor is ever shown.
    int Scroll() const { return m_nScroll; }
    // The greatest scroll: the history's first bar first on a full chart.
    int MaxScroll() const;
    // Shown `scroll` bars back (kept in 0..MaxScroll()), rebuilt where the
    // replay stands; the orders are not valued again.
    void ScrollTo(int scroll, const ChartClock& clock);
    // The file period the replay reads `period` from.
    static int FilePeriod(int period, const ChartClock& clock);

    // --- true time ---
    // The pair's last one-minute record at or before the clock (-1: none,
    // or the pair begins after it).
    int ClockMinute() const { return m_nClockMinute; }
    void SetClockMinute(int minute) { m_nClockMinute = minute; }
    void LocateClock(const ChartClock& clock);
    // The bar of `period` in true time that holds the clock's minute; -1
    // when the pair has no minute at or before the clock.
    int CursorOfClock(int period, const ChartClock& clock) const;
    // The one-minute record a true-time bar ends with (its volume counts
    // the minutes up to it), and the first of bar `index`.
    static int LastMinuteOf(const BarRecord& bar) { return static_cast<int>(bar.volume) - 1; }
    int FirstMinuteOf(int index, int filePeriod) const;
    // The cursor's bar is still forming at the clock; that bar so far; the
    // one-minute record it has got to.
    bool IsCursorBarForming(const ChartClock& clock) const;
    std::optional<BarRecord> FormingCursorBar(const ChartClock& clock) const;
    std::optional<BarRecord> ClockMinuteBar(const ChartClock& clock) const;

    // --- the chart ---
    // Rebuilt around the cursor, back at the newest bar, the indicators
    // recomputed; each bar added values the orders of the pair in `marking`
    // (none: no valuing).
    void Reload(const ChartClock& clock, CAccount* marking);
    // Rebuilt as it is shown, scrolled back or not (after a zoom or a new
    // indicator).
    void Rebuild(const ChartClock& clock, CAccount* marking);
    // After the clock moved in true time: the cursor on the bar that holds
    // it and the chart brought up to it. Only what changed is read again: a
    // bar still forming is replaced, a new bar appended; a longer move
    // rebuilds the chart.
    void Follow(const ChartClock& clock);
    // Another period: the cursor rescaled (in true time: the bar of the
    // clock), the chart rebuilt, the drawing objects moved with it. A custom
    // period is shown in true time only: the plain replay keeps its period.
    void ChangePeriod(int period, const ChartClock& clock, CAccount* marking);
    // Drawing objects anchored in `fromFilePeriod` moved to `toPeriod`.
    void RescaleLines(int fromFilePeriod, int toPeriod, const ChartClock& clock);
    void UpdateIndicators(const std::function<void(CIndicate&)>& update);
    // A chart type (and the box size of one that takes it; 0 keeps it),
    // its bars built at once.
    void SetChartType(int type, int boxPoints, const ChartClock& clock);
    // A chart type built from minutes gets them again: those behind the held
    // bars, up to the clock (in the plain replay to the end of the cursor's
    // bar). Whatever changes the held bars ends with it.
    void UpdateMinuteBars(const ChartClock& clock);
    // Fitted to the chart and computed at the cursor; false without a pair.
    bool PrepareIndicator(CIndicate& ind, const ChartClock& clock) const;
    // Indicators with a pane of their own.
    int OwnPanes() const;
    // Empty: no bars, no indicators, no drawing objects, no cursor.
    void Clear();

private:
    // The most one-minute records a chart type built from minutes is given:
    // about a hundred trading days.
    static constexpr int kMostMinutes = 150000;
    // The one-minute record the held bar `index` starts with.
    int FirstMinuteOfBar(int index, const ChartClock& clock) const;
    // The cursor's true-time bar up to the clock while it forms.
    std::optional<BarRecord> TrueTimeFormingBar(const ChartClock& clock) const;
    // The bar `index` of the file as the chart shows it, or as far as the
    // clock when it is the cursor's forming bar.
    bool ShownBar(int index, const ChartClock& clock, BarRecord* bar,
                  std::optional<BarRecord>* forming) const;

    CPairHistory m_pair;
    CKBarIndex m_cursor;
    // Fills the chart with the bars that end `m_nScroll` bars before the
    // cursor.
    void Load(const ChartClock& clock, CAccount* marking);

    int m_nVisibleBars = 120;
    int m_nScroll = 0;
    int m_nClockMinute = -1;
    CKbar m_chart;
};
