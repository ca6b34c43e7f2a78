#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "chart/ChartMouse.h"
#include "chart/Kbar.h"
#include "data/KBarIndex.h"
#include "desk/Journal.h"
#include "desk/SavedRun.h"
#include "desk/StopLines.h"
#include "indicators/IndicatePropertyData.h"
#include "platform/Canvas.h"
#include "platform/Settings.h"
#include "platform/Zone.h"
#include "run/TrainingRun.h"
#include "trainer/Trainer.h"
#include "window/ComboModel.h"
#include "window/Commands.h"
#include "window/HistoryTree.h"
#include "window/ImportReport.h"
#include "window/Menus.h"
#include "window/OnlineJobs.h"
#include "window/WindowLayout.h"
#include "window/WindowPort.h"
#include "window/WindowTemplate.h"
#include "window/WorkerSlot.h"

// The main window's state and handlers, free of any widget toolkit. The Qt
// dialog (app/TarvelloDlg) is its view: it forwards commands, keys and resizes
// here, mirrors the state into its widgets when told through the port, and
// implements the port. The command-line tool drives the same object through a
// scripted port.
class CTarvelloWindow : public CWindowTemplate {
public:
    // `programFolder` ends in "/"; by default the folder of the executable.
    // `historyFolder` replaces the program folder's history folder (for the
    // command-line tool). `settingsPath`: the settings file, by default the
    // user's (CSettings::DefaultPath); "" keeps the settings in memory only,
    // starting from the defaults.
    explicit CTarvelloWindow(CWindowPort& port, std::string programFolder = "",
                             std::string historyFolder = "",
                             std::optional<std::string> settingsPath = std::nullopt);
    ~CTarvelloWindow();
    CTarvelloWindow(const CTarvelloWindow&) = delete;
    CTarvelloWindow& operator=(const CTarvelloWindow&) = delete;

    // --- start-up and layout ---
    void OnInitDialog();
    // From the client size; every resize.
    void LayoutControls(int clientWidth, int clientHeight);

    // --- commands ---
    void OnLoadHistory();
    // As after a file is chosen, its times read in `zone` ("auto" or a
    // zone's name). For a pair that has a history the trainee says whether
    // the file joins it or replaces it.
    void ImportHistoryFile(const std::string& file, const std::string& zone = "UTC");
    void OnOK();
    void OnCancel();
    // Escape's first use: a drag goes back, else a chosen drawing tool goes
    // back to the pointer. True when either did (the window then stays).
    bool CancelToolOrDrag();
    // Whether a run is open: the replay has shown a bar.
    bool IsRunOpen() const { return !m_run.Chart().Bars().empty(); }
    // Stops every running worker and clears its slot: waits for each, but
    // lets an import that is stuck in the file system go.
    void ReleaseWorkers();

    // --- replay ---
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

    // A toolbar or menu command; false when the id is not one of them.
    bool OnCommand(int id);
    using CommandState = ::CommandState;
    // The toolbar button's state as its update handler sets it.
    CommandState GetCommandState(int id) const;

    // --- trading ---
    void OnBuy() { OpenOrder(1); }
    void OnSell() { OpenOrder(-1); }
    void OnCloseOrder();
    void OnRetrain();
    // Shows the balance-curve window when hidden, hides it when shown.
    void OnBalanceCurve();
    void OnHelp();
    // The Delete key: removes the selected drawing objects, then redraws.
    void OnDeleteKey();
    // A key of the window's key table (window/Menus.h).
    void OnKey(KeyCommand command);

    // --- mouse on the chart, in client coordinates ---
    void OnLButtonDown(int x, int y);
    void OnMouseMove(int x, int y);
    void OnLButtonUp(int x, int y);
    void OnLButtonDblClk(int x, int y);
    void OnRButtonDown(int x, int y);
    // The drawing-object commands of the popup menus.
    void OnDeleteLine();
    void OnDeleteAllLines();
    void OnLineProperty();
    // The lot size the next order gets: the selected entry, or the typed
    // text when it is a lot size an order may have (trade/LotSize.h).
    bool GetLotSize(double* lots) const;
    // Enter in the lot box: the typed size is checked (and picks its entry
    // when there is one), nothing else happens.
    void OnLotsEntered();

    // --- trainer (window/TrainerHandlers.cpp) ---
    // The honest replay's switch; OnHonestReplay toggles and remembers it.
    void OnHonestReplay();
    void SetHonestReplay(bool on, bool remember);
    // Undoes the newest step with everything done since; false when none.
    bool OnStepBack();
    // Auto-play: starts or pauses; the timer's step; the speed keys.
    void OnPlay();
    void OnPlayTimer();
    void StopPlay();
    void OnPlayFaster();
    void OnPlaySlower();
    // Asks for a date (in a blind run a distance) and jumps: GotoTime to the
    // first bar at or after `time` (UTC), GotoAhead `count` bars or days on.
    void OnGotoDate();
    bool GotoTime(std::int64_t time);
    bool GotoAhead(int count, CTrainingRun::JumpUnit unit);
    void OnCrosshair();
    // The pointer left the window: no crosshair.
    void OnMouseLeave();
    // The wheel over the chart zooms: forward in, backward out.
    void OnMouseWheel(int delta, int x, int y);
    bool OnTrainerCommand(int id);
    std::optional<CommandState> GetTrainerCommandState(int id) const;
    // The newest replayed one-minute record (in the plain replay the last
    // record of the cursor's bar); -1 when nothing is replayed.
    int GetReplayClock() const { return m_run.ReplayClock(); }
    // Time and prices of the current bar; "" without one.
    std::string GetReadoutText() const;
    CSettings& Settings() { return *m_pSettings; }
    COnlineJobs& Online() { return m_online; }

    // --- true time (window/TrueTimeHandlers.cpp) ---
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
    // A time as the window shows it: hidden in the blind mode.
    std::string ShownTime(std::int64_t time) const;

    // --- entry orders, trailing stops, break-even (window/TradingHandlers.cpp) ---
    // An entry order of the lot box's size at `price` with the next order's
    // levels, until `expiry` (-1: until cancelled); false (with a message)
    // when it is refused.
    bool PlacePending(PendingType type, double price, std::int64_t expiry);
    // Entry order `k` moved to `price`, checked as a new one is.
    bool MovePending(int k, double price);
    bool CancelPending(int k);
    // Closes `lots` of the selected row's order; the rest stays open.
    bool ClosePart(double lots);
    // The trailing stop of open row `row` in points (0: off); its stop moved
    // to its open price.
    bool SetTrail(int row, int points);
    bool BreakEven(int row);

    // --- the charts (window/ChartsHandlers.cpp) ---
    // One, two (side by side) or four (2 x 2) charts in the chart area;
    // `remember` writes the count to the settings.
    void SetChartLayout(int charts, bool remember);
    // Chart k (0-based) made active: the controls show its pair and state.
    void ActivateChart(int k);
    // Chart k's rectangle in client coordinates; the chart under a point
    // (-1: none).
    Rect ChartRect(int k) const;
    int ChartAt(int x, int y) const;
    // The chart area in a client of the given size (the view sets it in
    // LayoutControls; a script sets its own).
    void SetChartArea(int clientWidth, int clientHeight, const Rect& area);
    // The whole chart area as the window shows it, into an image of its size.
    void PaintChartArea(Canvas& image);

    // --- desk: spread, stops, journal, saved runs (window/DeskHandlers.cpp) ---
    // The spread in points; `remember` writes it to the settings.
    void SetSpread(int points, bool remember);
    // Profits to the fraction of a point, lots down to 0.01; `remember`
    // writes the switch to the settings.
    void SetExactProfit(bool on, bool remember);
    // The commission in money per lot for the round trip, charged at every
    // close; `remember` writes it to the settings.
    void SetCommission(double perLot, bool remember);
    // Per cent of the money an order with a stop risks (0: off).
    void SetRiskPercent(double percent, bool remember);
    // The stop-loss and take-profit of the order opened next (0.0: none).
    void SetNextStops(double stopLoss, double takeProfit);
    // Changes the levels of open order `row`; false (with a message) when
    // they do not fit the order or there is no such row.
    bool SetOrderStops(int row, double stopLoss, double takeProfit);
    // The run's closed orders as the journal shows them.
    CJournal GetJournal() const { return m_run.Journal(); }
    // Writes the journal as CSV to `path`; false (with a message) on failure.
    bool ExportJournal(const std::string& path);
    // The whole run to `path` and back (window/RunHandlers.cpp). A file that
    // cannot be used is refused with a message and changes nothing.
    bool SaveRun(const std::string& path);
    bool LoadRun(const std::string& path);
    // The runs saved when the program ends or a run is retrained (the ten
    // newest are kept), and the restoration of one of them, picked from
    // their list.
    std::string RunFolder() const;
    std::string LastRunPath() const;
    bool SaveLastRun();
    bool LoadLastRun();

    // --- indicators ---
    // The add commands: the own-pane limit, the kind's presets, the property
    // dialog, then the indicator built from it. Cancel adds nothing.
    void OnAddIndicator(int type);
    void OnAddMA() { OnAddIndicator(kIndicateMA); }
    void OnAddKDJ() { OnAddIndicator(kIndicateKDJ); }
    void OnAddMACD() { OnAddIndicator(kIndicateMACD); }
    void OnAddRSI() { OnAddIndicator(kIndicateRSI); }
    void OnAddBollin() { OnAddIndicator(kIndicateBOLLIN); }
    void OnAddMax() { OnAddIndicator(kIndicateMAX); }
    void OnAddMin() { OnAddIndicator(kIndicateMIN); }
    // The dialog on the indicator chosen last, changed in place on OK.
    void OnIndicatorProperty();
    void OnDeleteIndicator();
    void OnDeleteAllIndicators();
    // Drawing objects and indicators.
    void OnDeleteAllIndicatorsLines();
    // Adds an indicator built elsewhere, as an add command does after its
    // dialog was confirmed. False (nothing added) at the own-pane limit or
    // without a symbol.
    bool AddIndicator(const CIndicate& built);

    // --- account and order list ---
    // Selects a row of the order list (-1 or past the end: none).
    void SelectOrderRow(int row);

    // --- currency list ---
    void RefreshCurrencyList();
    // "" when the combo is empty or nothing is selected.
    std::string GetSelectedSymbol() const;

    // --- painting ---
    // Asks the view to repaint the chart.
    void RedrawChart();
    // Paints the chart and the "广告位" caption onto the window's client area.
    void PaintChart(Canvas& client);
    // The import's progress line at (40, 100): black on opaque white.
    void PaintProgress(Canvas& canvas) const;

    // --- statistics as their boxes show them ---
    // Text of statistics box `id` (IDC_TOTAL_MONEY .. IDC_LOSS_ORDERS).
    std::string GetStatText(int id) const;

    // --- for tests and scripted sessions ---
    bool IsImporting() const { return m_pImportThread.IsSet(); }
    // Waits until the import worker's thread has ended; its hand-off to the
    // user-interface thread may still be queued in the port.
    void JoinImportWorker() { m_pImportThread.Join(); }

    CWindowPort& Port() { return m_port; }
    const std::string& HistoryFolder() const { return m_run.HistoryFolder(); }

    // --- state (what the main window owns) ---
    std::string m_strProgramFolder;
    std::string m_strBackgroundFile;
    std::string m_strImportFile;
    // The training run the window shows: pair, cursor, chart, account, desk.
    CTrainingRun m_run;

    using Layout = WindowLayout;
    Layout m_layout;
    using MouseState = WindowMouseState;
    MouseState m_mouse;
    // The property dialog's values, kept for the whole run.
    CIndicatePropertyData m_dlgIndicateProperty;

    CWorkerSlot m_pImportThread;
    ImportRequest m_importRequest;  // the import started last
    CComboModel m_comboLots;
    CHistoryTree m_treeHistory;
    CComboModel m_comboCurrency;

    std::string m_strCaption = "Tarvello";
    // The last progress line of the running import; "" when none is shown.
    std::string m_strProgress;
    // Set when the history folder could not be created at start.
    std::string m_strStartupError;

    // Auto-play and the crosshair.
    CTrainer m_trainer;
    // Whether closing and retraining save the run among the last ones.
    bool m_bAutoSave = true;

private:
    enum class StepResult { kStepped, kNoSymbol, kAtEnd };
    // One replay step; messages only when `report`.
    StepResult NextBar(bool report);
    void ReportStep(StepResult result);
    // Names the period file of `symbol` that cannot be read as bars, if it
    // cannot; true when it did.
    bool ReportPeriodFile(const std::string& symbol, int period);
    // The same for the selected pair's shown period and its minutes.
    void ReportPeriodFiles();
    // The run's pair follows the currency box.
    void SyncPair();
    // What a move of the run changed, shown: statistics, rows, the curve
    // when stops closed orders, the chart.
    void ShowMove(bool stopsClosed);
    // A refused trade's message.
    void ReportTrade(const CTrainingRun::TradeOutcome& outcome);
    // A trade's outcome shown: refused with its message (false), or done:
    // the order list, `changes` and the chart.
    bool ShowTrade(const CTrainingRun::TradeOutcome& outcome, unsigned changes);
    void InitTrainer();
    void InitDesk();
    void SaveDeskSettings();
    void InitTrueTime();
    // The pair's true-time files, with the custom periods' that its charts or `period` show,
    // built when missing (only when `forHonest`); false (with a message) when they cannot be.
    bool EnsureTrueTimeBars(bool forHonest, const std::string& symbol, int period = -1);
    bool EnsureTrueTimeBars(bool forHonest) {
        return EnsureTrueTimeBars(forHonest, m_run.Symbol());
    }
    // After a pair change: the note of a pair that begins later, the end
    // message of one that ended.
    void ReportPairAtClock(CTrainingRun::PairStatus status);
    void PaintTrainerOverlay(Canvas& client);
    // A date and time asked for, starting at `initial`: none when cancelled
    // or not "YYYY-MM-DD HH:MM" (which is said).
    std::optional<std::int64_t> AskTime(const std::string& initial);
    void InitCharts();
    // Every chart placed in its part of the chart area.
    void PlaceCharts();
    // After the layout or the active chart changed: the charts placed, the
    // mouse on the active one, the controls showing it.
    void AfterChartsChanged();
    // A press in a chart that is not the active one activates it; true when
    // it did.
    bool ActivateChartAt(int x, int y);
    // The true-time files of every chart's pair (see EnsureTrueTimeBars).
    bool EnsureChartsTrueTimeBars(bool forHonest);
    // Each chart's note while it holds no bar.
    void UpdateEmptyNotes();
    // The charts, their stop lines, the crosshair and the active frame.
    void PaintCharts(Canvas& client);
    // The mouse logic, on the active chart.
    CChartMouse& Mouse() {
        m_chartMouse.SetChart(m_run.Chart());
        return m_chartMouse;
    }
    void StartImport(const ImportRequest& request);
    void ImportThread(const ImportRequest& request, const std::string& historyFolder, int dayStart,
                      std::stop_token stop, CWorkerGate& gate);
    void OnImportFinished(const ImportResult& result);
    void UpdateStatistics();
    void OpenOrder(int direction);
    // A saved run put back: its pair selected, the mouse's choices dropped.
    void ApplyRun(const CRunState& run);
    // Does what a mouse message asks for; (x, y) is where it happened.
    void ApplyMouse(const CChartMouse::Outcome& outcome, int x, int y);

    CWindowPort& m_port;
    std::unique_ptr<CSettings> m_pSettings;
    // The probe, the version check and the advertisement download.
    COnlineJobs m_online;
    // The mouse and line logic, working on the run's chart and the state above.
    CChartMouse m_chartMouse{m_run.Chart(),
                             {m_mouse.nLineTool, m_mouse.bLButtonDown, m_mouse.ptDragAnchor,
                              m_mouse.nCurLine, m_mouse.nCurIndicator}};
    bool m_bClosing = false;
};
