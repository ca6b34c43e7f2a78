#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "chart/Kbar.h"
#include "data/KBarIndex.h"
#include "data/PairHistory.h"
#include "desk/Desk.h"
#include "desk/Journal.h"
#include "desk/RunState.h"
#include "desk/StepHistory.h"
#include "desk/StopRules.h"
#include "indicators/Indicate.h"
#include "trade/Account.h"
#include "trainer/ReplayClock.h"

// One training run on one pair: where the replay stands (pair, period,
// cursor, zoom, the honest replay's clock), the chart with its indicators and
// drawing objects, the account, the desk's next levels and the states kept
// for step back. Its operations change the run and say what came of it; they
// show nothing, ask nothing and hold no text: the window (or a script) turns
// outcomes into what the trainee sees.
class CTrainingRun {
public:
    static constexpr int kZoomLevels = 6;
    static constexpr int kZoomBars[kZoomLevels] = {20, 40, 80, 120, 160, 300};

    // `historyFolder` ends in "/".
    explicit CTrainingRun(std::string historyFolder = "");
    CTrainingRun(const CTrainingRun&) = delete;
    CTrainingRun& operator=(const CTrainingRun&) = delete;

    // --- the pair ---
    void SetHistoryFolder(std::string folder);
    const std::string& HistoryFolder() const { return m_pair.Folder(); }
    // The pair replayed ("" none); `listed`: whether any pair is there to
    // choose at all (with none, a rebuild forgets the cursor).
    void SetPair(const std::string& symbol, bool listed);
    const CPairHistory& Pair() const { return m_pair; }
    const std::string& Symbol() const { return m_pair.Symbol(); }
    // Another pair chosen: the statistics as their boxes read them back, the
    // chart rebuilt for the new pair at the same cursor, or in the honest
    // replay at the same time: the pair's bars up to the clock.
    enum class PairStatus { kShown, kStartsLater, kEnded };
    PairStatus ChangePair(const std::string& symbol, bool listed);
    // In the honest replay, where the pair stands against the clock: before
    // its first minute, after its last, or within.
    PairStatus PairAtClock() const;
    // The time of the pair's first and last one-minute record; -1 without one.
    std::int64_t FirstMinuteTime() const;
    std::int64_t LastMinuteTime() const;

    // The day start of the true-time D1, W1 and MN bars, in minutes after
    // 00:00 UTC.
    void SetDayStart(int minutes);
    int DayStart() const { return m_nDayStart; }
    // The file period the honest or plain replay reads `period` from.
    int FilePeriod(int period) const;
    // The pair's files were built anew: the cursor found again in them and
    // the chart rebuilt.
    void FilesChanged();
    // A new run from `time`: started over as a retrain does, then moved to
    // the last bar before it without replaying (the bars before it shown as
    // history, no step to go back); false when the pair has no bar before it.
    bool StartAt(std::int64_t time);
    // A time to start at: the day start of a trading day drawn with `seed`
    // that has 300 bars of the current period before it and a month of
    // history after it; -1 when the history is too short.
    std::int64_t RandomStart(unsigned seed) const;

    // --- what there is to see ---
    const CKBarIndex& Cursor() const { return m_cursor; }
    const CKbar& Chart() const { return m_chart; }
    CKbar& Chart() { return m_chart; }
    const CAccount& Account() const { return m_account; }
    CAccount& Account() { return m_account; }
    const CReplayClock& Clock() const { return m_clock; }
    bool IsHonest() const { return m_clock.IsHonest(); }
    const CStepHistory& Steps() const { return m_steps; }
    const CDesk& Desk() const { return m_desk; }
    int ZoomLevel() const { return m_nZoomLevel; }
    int VisibleBars() const { return m_nVisibleBars; }
    // The newest replayed one-minute record (in the plain replay the last
    // record of the cursor's bar); -1 when nothing is replayed.
    int ReplayClock() const;
    // The honest replay's clock as a time (the newest replayed minute), -1
    // before the first.
    std::int64_t ClockTime() const { return m_clock.Time(); }
    // In the honest replay: the cursor's bar is still forming at the clock.
    bool IsCursorBarForming() const;
    std::optional<BarRecord> FormingCursorBar() const;
    // The one-minute record a forming cursor bar has got to; nullopt when
    // the bar is whole or the record cannot be read.
    std::optional<BarRecord> ClockMinute() const;
    // The closed orders as the journal shows them.
    CJournal Journal() const;

    // --- the replay ---
    // Nothing replayed yet, with the honest replay on or off.
    void StartReplay(bool honest);
    enum class StepStatus { kStepped, kNoPair, kAtEnd };
    struct StepOutcome {
        StepStatus status = StepStatus::kStepped;
        bool bStopsClosed = false;  // a stop or target closed orders on the way
    };
    // One bar on, or the forming bar completed; the minutes passed are
    // watched for stops and targets.
    StepOutcome Step();
    // The chart rebuilt around the cursor, indicators recomputed, the open
    // orders valued at its bars.
    void Reload();
    // The cursor put at bar `index` of `period` (-1: nothing replayed), as
    // the next rebuild shows it.
    void SetCursor(int index, int period) { m_cursor.Init(index, period); }
    // Another period: the cursor rescaled (in the honest replay: the bar of
    // the clock), the chart rebuilt, the drawing objects rescaled.
    void ChangePeriod(int period);
    void SetZoomLevel(int level);
    void SetChartType(int type) { m_chart.SetChartType(type); }
    // The honest replay switched; the chart rebuilt and revalued.
    void SetHonest(bool on);
    enum class JumpStatus { kJumped, kJumpedToEnd, kAlreadyPast, kAtEnd, kNoPair };
    struct JumpOutcome {
        JumpStatus status = JumpStatus::kJumped;
        bool bStopsClosed = false;
    };
    // Forward to the first bar at or after `time` (seconds since 1970,
    // UTC), or the last bar when the history ends before it.
    JumpOutcome Jump(std::int64_t time);
    // The newest step undone with everything done since; false when none.
    bool StepBack();
    // The run started over on the same pair: empty chart, account and
    // cursor, no indicators and no drawing objects.
    void Retrain();

    // --- trading ---
    enum class TradeStatus { kDone, kNoPair, kNoBar, kNoOrder, kBadLevels };
    struct TradeOutcome {
        TradeStatus status = TradeStatus::kDone;
        StopFault fault = StopFault::kNone;  // with kBadLevels
    };
    // An order of `direction` and `lots` at the current bar's close, with
    // the next order's levels (which it uses up).
    TradeOutcome Open(int direction, double lots);
    // Closes the order of `row`; kNoOrder when there is none to close.
    TradeOutcome Close(int row);
    void SetNextStops(double stopLoss, double takeProfit);
    TradeOutcome SetOrderStops(int row, double stopLoss, double takeProfit);
    void SetSpread(int points) { m_account.Book().SetSpread(points); }
    int Spread() const { return m_account.Book().GetSpread(); }
    // Profits to the fraction of a point (on) or in whole points; the open
    // orders are valued again at the current bar, so that the floating
    // profit and the rows count as the closes will.
    void SetExact(bool on);
    bool IsExact() const { return m_account.Book().IsExact(); }

    // --- indicators ---
    enum class IndicatorStatus { kDone, kNoPair, kPaneLimit, kGone };
    // Fitted to the chart and computed for the cursor, then added or put in
    // place of indicator `k`.
    IndicatorStatus AddIndicator(const CIndicate& built);
    IndicatorStatus ChangeIndicator(int k, const CIndicate& built);
    bool RemoveIndicator(int k);
    void RemoveAllIndicators() { m_chart.RemoveAllIndicates(); }
    // Indicators with a pane of their own; at most four.
    int OwnPanes() const;
    static constexpr int kMaxOwnPanes = 4;

    // --- the run as a state ---
    CRunState TakeState(RunScope scope) const;
    // Puts a state back; a whole one names a pair that is to be chosen
    // (SetPair) before.
    void ApplyState(const CRunState& state, RunScope scope);

private:
    // Keeps the state before a step, for step back.
    void PushStep();
    // Closes every open order of the pair whose stop or target the
    // one-minute records `firstMinute` to `lastMinute` reach, in the order
    // they were reached; false when none was.
    bool ApplyStops(int firstMinute, int lastMinute);
    // The bar orders are opened and closed at: the newest bar, in true time
    // with the time of the clock's minute.
    BarRecord TradeBar() const;
    // After a move of the cursor: orders valued, stops watched over the
    // minutes passed, rows refilled with the selection kept.
    bool Settle(int firstMinute, int lastMinute);
    bool PrepareIndicator(CIndicate& ind) const;
    void UpdateIndicators(const std::function<void(CIndicate&)>& update);
    void RescaleLines(int fromFilePeriod, int toPeriod);

    // The honest replay's clock against the pair's one-minute records: the
    // last one at or before it (-1: none, or the pair begins after it).
    void LocateClock();
    // The bar of `period` in true time that holds the clock's minute; -1
    // when the pair has no minute at or before the clock.
    int CursorOfClock(int period) const;
    // The one-minute record a true-time bar ends with (its volume counts
    // the minutes up to it), and its first.
    int LastMinuteOf(const BarRecord& bar) const { return static_cast<int>(bar.volume) - 1; }
    int FirstMinuteOf(int index, int filePeriod) const;
    std::int64_t MinuteTime(int minute) const;
    // The cursor's true-time bar up to the clock while it forms.
    std::optional<BarRecord> TrueTimeFormingBar() const;
    StepOutcome StepInTrueTime();

    CPairHistory m_pair;
    bool m_bListed = false;
    CKBarIndex m_cursor;
    int m_nZoomLevel = 3;
    int m_nVisibleBars = 120;
    CReplayClock m_clock;
    int m_nClockMinute = -1;  // see LocateClock
    int m_nDayStart = 0;
    CKbar m_chart;
    CAccount m_account;
    CDesk m_desk;
    CStepHistory m_steps;
};
