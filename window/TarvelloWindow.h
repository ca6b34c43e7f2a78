#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "window/ChartControl.h"
#include "window/Commands.h"
#include "window/DeskControl.h"
#include "window/FileControl.h"
#include "window/Menus.h"
#include "window/ReplayControl.h"
#include "window/ReviewControl.h"
#include "window/SkillControl.h"
#include "window/WindowCore.h"
#include "window/WindowTemplate.h"

// The main window, free of any widget toolkit. The Qt dialog (app/TarvelloDlg)
// is its view: it forwards commands, keys and resizes here, mirrors the state
// into its widgets when told through the port, and implements the port. The
// command-line tool drives the same object through a scripted port.
//
// The window owns its state (window/WindowCore.h) and four groups of
// handlers, each for what it drives: the replay, the desk, the charts and
// the files; the online jobs are a fifth. Callers reach them through the
// accessors below and read the rest through read-only views.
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

    // --- start-up, layout, closing ---
    void OnInitDialog();
    // From the client size; every resize.
    void LayoutControls(int clientWidth, int clientHeight);
    // Whether the advertisement list folds away while it holds no item (the
    // window's view, which shows it). Off, the list keeps its column, as in
    // a script, whose client points stay where they always were.
    void SetAdListFolds(bool folds);
    // The advertisement list's items came or went: laid out again when it
    // folds away or comes back.
    void OnAdListChanged();
    void OnOK();
    void OnCancel();
    // Stops every running worker and clears its slot: waits for each, but
    // lets an import that is stuck in the file system go.
    void ReleaseWorkers();

    // --- commands and keys ---
    // A toolbar or menu command; false when the id is not one of them.
    bool OnCommand(int id);
    using CommandState = ::CommandState;
    // The toolbar button's state as its update handler sets it.
    CommandState GetCommandState(int id) const;
    // A key of the window's key table (window/Menus.h).
    void OnKey(KeyCommand command);
    // Shows the balance-curve window when hidden, hides it when shown.
    void OnBalanceCurve();
    void OnHelp();

    // --- the groups of handlers ---
    CReplayControl& Replay() { return m_replay; }
    const CReplayControl& Replay() const { return m_replay; }
    CDeskControl& Desk() { return m_desk; }
    const CDeskControl& Desk() const { return m_desk; }
    CChartControl& Charts() { return m_charts; }
    const CChartControl& Charts() const { return m_charts; }
    CFileControl& Files() { return m_files; }
    const CFileControl& Files() const { return m_files; }
    CReviewControl& Review() { return m_review; }
    const CReviewControl& Review() const { return m_review; }
    CSkillControl& Skill() { return m_skill; }
    const CSkillControl& Skill() const { return m_skill; }
    COnlineJobs& Online() { return m_core.m_online; }
    CSettings& Settings() { return *m_core.m_pSettings; }
    CWindowPort& Port() { return m_core.m_port; }
    // The view's controls: the currency and lot boxes the trainee picks
    // from or types in.
    CComboModel& CurrencyBox() { return m_core.m_comboCurrency; }
    CComboModel& LotsBox() { return m_core.m_comboLots; }

    // --- read-only views ---
    // The training run the window shows: pair, cursor, charts, account, desk.
    const CTrainingRun& Run() const { return m_core.m_run; }
    // Whether a run is open: the replay has shown a bar.
    bool IsRunOpen() const { return !Run().Chart().Bars().empty(); }
    const WindowLayout& Layout() const { return m_core.m_layout; }
    const WindowMouseState& MouseState() const { return m_core.m_mouse; }
    const CTrainer& Trainer() const { return m_core.m_trainer; }
    const CComboModel& CurrencyBox() const { return m_core.m_comboCurrency; }
    const CComboModel& LotsBox() const { return m_core.m_comboLots; }
    const CHistoryTree& HistoryTree() const { return m_core.m_treeHistory; }
    const std::string& Caption() const { return m_core.m_strCaption; }
    const std::string& BackgroundFile() const { return m_core.m_strBackgroundFile; }
    // The running import's progress line; "" when none is shown.
    const std::string& ProgressText() const { return m_core.m_strProgress; }
    const std::string& HistoryFolder() const { return m_core.HistoryFolder(); }
    // "" when the currency box is empty or nothing is selected.
    std::string GetSelectedSymbol() const { return m_core.GetSelectedSymbol(); }
    // A time as the window shows it: hidden in the blind mode.
    std::string ShownTime(std::int64_t time) const { return m_core.ShownTime(time); }

private:
    // The advertisement list takes its column.
    bool AdListShown() const;
    bool m_bAdListFolds = false;
    friend struct WindowTestAccess;

    CWindowCore m_core;
    CReplayControl m_replay{*this, m_core};
    CDeskControl m_desk{*this, m_core};
    CChartControl m_charts{*this, m_core};
    CFileControl m_files{*this, m_core};
    CReviewControl m_review{*this, m_core};
    CSkillControl m_skill{*this, m_core};
};
