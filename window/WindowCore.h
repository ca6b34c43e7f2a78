#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "chart/ChartMouse.h"
#include "indicators/IndicatePropertyData.h"
#include "platform/Settings.h"
#include "run/TrainingRun.h"
#include "trainer/Trainer.h"
#include "window/ComboModel.h"
#include "window/HistoryTree.h"
#include "window/ImportReport.h"
#include "window/OnlineJobs.h"
#include "window/TradeShots.h"
#include "window/WindowLayout.h"
#include "window/WindowPort.h"
#include "window/WindowTemplate.h"
#include "window/WorkerSlot.h"

class CTarvelloWindow;

// What the main window holds, shared by the groups of handlers it owns
// (replay, desk, charts, files), and the few steps every group takes to show
// an outcome. Only the window layer sees it: the window keeps it private and
// offers operations and read-only views.
struct CWindowCore {
    CWindowCore(CWindowPort& port, std::string programFolder, std::string historyFolder,
                std::optional<std::string> settingsPath);
    CWindowCore(const CWindowCore&) = delete;
    CWindowCore& operator=(const CWindowCore&) = delete;

    // Asks the view to repaint the chart, after the shots of the trades
    // opened and closed since the last time are taken.
    void RedrawChart();
    void UpdateStatistics();
    // "" when the currency box is empty or nothing is selected.
    std::string GetSelectedSymbol() const;
    const std::string& HistoryFolder() const { return m_run.HistoryFolder(); }
    // A time as the window shows it: hidden in the blind mode.
    std::string ShownTime(std::int64_t time) const;
    // Auto-play paused (nothing when it is not playing).
    void StopPlay();
    // The pair's true-time files, with the custom periods' that its charts or
    // `period` show, built when missing (only when `forHonest`); false (with a
    // message) when they cannot be.
    bool EnsureTrueTimeBars(bool forHonest, const std::string& symbol, int period = -1);
    bool EnsureTrueTimeBars(bool forHonest) {
        return EnsureTrueTimeBars(forHonest, m_run.Symbol());
    }
    // The true-time files of every chart's pair.
    bool EnsureChartsTrueTimeBars(bool forHonest);
    // The run's pair follows the currency box.
    void SyncPair();
    // The mouse logic, on the active chart.
    CChartMouse& Mouse() {
        m_chartMouse.SetChart(m_run.Chart());
        return m_chartMouse;
    }

    CWindowPort& m_port;
    std::string m_strProgramFolder;
    std::unique_ptr<CSettings> m_pSettings;
    std::string m_strBackgroundFile;
    std::string m_strImportFile;
    // The training run the window shows: pair, cursor, chart, account, desk.
    CTrainingRun m_run;
    WindowLayout m_layout;
    WindowMouseState m_mouse;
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
    // The probe, the version check and the advertisement download.
    COnlineJobs m_online;
    // The mouse and line logic, working on the run's chart and the state above.
    CChartMouse m_chartMouse{m_run.Chart(),
                             {m_mouse.nLineTool, m_mouse.bLButtonDown, m_mouse.ptDragAnchor,
                              m_mouse.nCurLine, m_mouse.nCurIndicator}};
    bool m_bClosing = false;
    // The screenshots of the trades, taken as the chart is redrawn after a
    // trade or a move.
    CTradeShots m_shots;
};

// A group of the window's handlers: the window it belongs to (to reach the
// other groups), the shared state, and the two every handler uses.
class CWindowPart : public CWindowTemplate {
protected:
    CWindowPart(CTarvelloWindow& window, CWindowCore& core)
        : m_window(window), m_core(core), m_run(core.m_run), m_port(core.m_port) {}
    CWindowPart(const CWindowPart&) = delete;
    CWindowPart& operator=(const CWindowPart&) = delete;

    CTarvelloWindow& m_window;
    CWindowCore& m_core;
    CTrainingRun& m_run;
    CWindowPort& m_port;
};
