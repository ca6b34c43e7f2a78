#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Zone.h"
#include "window/Commands.h"
#include "window/WindowCore.h"

// The replay's handlers of the main window: the next bar, the pair, the
// period, the zoom, the chart type (window/ReplayHandlers.cpp); the honest
// replay, step back, auto-play and the jumps (window/PlayHandlers.cpp);
// the day start, the display zone, a run started at a date and the blind
// mode (window/TrueTimeHandlers.cpp). The run does the work; these turn
// what came of it into messages and repaints.
class CReplayControl : private CWindowPart {
public:
    CReplayControl(CTarvelloWindow& window, CWindowCore& core) : CWindowPart(window, core) {}
    // The settings read at start: day start, zone, replay mode, play speed.
    void Init();

    void OnNextBar();
    // OnNextBar that tells whether the replay stepped; false when it could not
    // (its message has been shown), so that a repetition can stop there.
    bool StepNextBar();
    // Rebuilds the chart around the cursor; does not redraw.
    void ReloadChart();
    // The user picked currency entry `index` (-1: none).
    void OnSelchangeCurrency(int index);
    void OnPeriod(int period);
    void OnZoomIn();
    void OnZoomOut();
    // A chart type of the table; one that takes a box size gets
    // `boxPoints`, or is asked for it when that is 0 (cancelled: nothing
    // changes).
    void OnChartType(int type, int boxPoints = 0);
    // Names the files of the shown period and of the minutes that cannot be
    // read as bars, if any.
    void ReportPeriodFiles();

    // The honest replay's switch; OnHonestReplay toggles and remembers it.
    void OnHonestReplay();
    void SetHonestReplay(bool on, bool remember);
    // Undoes the newest step with everything done since; false when none.
    bool OnStepBack();
    // Auto-play: starts or pauses; the timer's step; the speed keys.
    void OnPlay();
    void OnPlayTimer();
    void StopPlay() { m_core.StopPlay(); }
    bool IsPlaying() const { return m_core.m_trainer.m_play.IsPlaying(); }
    // Whether auto-play pauses at a fill, stop, target, trailing exit or
    // expiry; `remember` keeps it in the settings.
    void SetAutoPause(bool on, bool remember);
    bool IsAutoPause() const { return m_core.m_trainer.m_bAutoPause; }
    void OnPlayFaster();
    void OnPlaySlower();
    // Asks for a date (in a blind run a distance) and jumps: GotoTime to the
    // first bar at or after `time` (UTC), GotoAhead `count` bars or days on.
    void OnGotoDate();
    bool GotoTime(std::int64_t time);
    bool GotoAhead(int count, CTrainingRun::JumpUnit unit);
    // The trainer toolbar's commands and their buttons' states.
    bool OnTrainerCommand(int id);
    std::optional<CommandState> GetTrainerCommandState(int id) const;
    // The newest replayed one-minute record (in the plain replay the last
    // record of the cursor's bar); -1 when nothing is replayed.
    int GetReplayClock() const { return m_run.ReplayClock(); }
    // Time and prices of the current bar; "" without one.
    std::string GetReadoutText() const;

    // The day start of the true-time daily bars, by its number
    // (data/DayStart.h); `remember` writes it to the settings. The files are
    // rebuilt for it.
    void SetDayStart(int id, bool remember);
    // The zone times are shown in; `remember` keeps it in the settings.
    void SetDisplayZone(const CZone& zone, bool remember);
    // A new run from `time` (the bars before it shown as history), or from
    // a day drawn with `seed`; false (with a message) when there is none.
    bool StartAt(std::int64_t time);
    bool StartRandom(unsigned seed);
    void OnStartAtDate();
    void OnStartRandom();
    // Blind training: the run's dates hidden on every surface (the run's flag).
    void SetBlind(bool on);
    bool IsBlind() const { return m_run.IsBlind(); }
    // The trades' arrows and lines on the charts (window/TradeHover.cpp).
    void SetTradeMarkers(bool on);
    bool IsTradeMarkers() const { return m_run.TradeMarkersShown(); }
    // The ask line beside the bid's on every chart; `remember` writes it to
    // the settings, from which the next start takes it.
    void SetAskLine(bool on, bool remember);

private:
    enum class StepResult { kStepped, kNoSymbol, kAtEnd };
    // One replay step; messages only when `report`.
    StepResult NextBar(bool report);
    void ReportStep(StepResult result);
    // Names the period file of `symbol` that cannot be read as bars, if it
    // cannot; true when it did.
    bool ReportPeriodFile(const std::string& symbol, int period);
    // What a move of the run changed, shown: statistics, rows, the curve
    // when stops closed orders, the chart, and what the market did to the
    // orders since `before` (auto-play then pauses when it is to).
    void ShowMove(bool stopsClosed, const AccountMarks& before);
    // After a pair change: the end message of a pair that ended.
    void ReportPairAtClock(CTrainingRun::PairStatus status);
    // A date and time asked for, starting at `initial`: none when cancelled
    // or not "YYYY-MM-DD HH:MM" (which is said).
    std::optional<std::int64_t> AskTime(const std::string& initial);
    void InitTrainer();
    void InitTrueTime();
    // StartAt is starting a run at random.
    bool m_bStartingRandom = false;
};
