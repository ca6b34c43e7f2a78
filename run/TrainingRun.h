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
    // chart rebuilt at the same cursor for the new pair.
    void ChangePair(const std::string& symbol, bool listed);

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
    // After a move of the cursor: orders valued, stops watched over the
    // minutes passed, rows refilled with the selection kept.
    bool Settle(int firstMinute, int lastMinute);
    bool PrepareIndicator(CIndicate& ind) const;
    void UpdateIndicators(const std::function<void(CIndicate&)>& update);
    void RescaleLines(int period);

    CPairHistory m_pair;
    bool m_bListed = false;
    CKBarIndex m_cursor;
    int m_nZoomLevel = 3;
    int m_nVisibleBars = 120;
    CReplayClock m_clock;
    CKbar m_chart;
    CAccount m_account;
    CDesk m_desk;
    CStepHistory m_steps;
};
