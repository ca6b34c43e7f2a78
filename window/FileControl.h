#pragma once

#include <stop_token>
#include <string>

#include "desk/SavedRun.h"
#include "platform/Canvas.h"
#include "window/WindowCore.h"

// The files' handlers of the main window: history imports on their worker
// and the list of pairs (window/ImportHandlers.cpp); runs saved and loaded,
// by the trainee and among the last ones (window/RunHandlers.cpp).
class CFileControl : private CWindowPart {
public:
    CFileControl(CTarvelloWindow& window, CWindowCore& core) : CWindowPart(window, core) {}

    void OnLoadHistory();
    // As after a file is chosen, its times read in `zone` ("auto" or a
    // zone's name). For a pair that has a history the trainee says whether
    // the file joins it or replaces it.
    void ImportHistoryFile(const std::string& file, const std::string& zone = "UTC");
    bool IsImporting() const { return m_core.m_pImportThread.IsSet(); }
    // Waits until the import worker's thread has ended; its hand-off to the
    // user-interface thread may still be queued in the port.
    void JoinImportWorker() { m_core.m_pImportThread.Join(); }
    // The import's progress line at (40, 100): black on opaque white.
    void PaintProgress(Canvas& canvas) const;
    // The pairs of the history folder into the currency box and the tree.
    void RefreshCurrencyList();

    // The whole run to `path` and back. A file that cannot be used is
    // refused with a message and changes nothing.
    bool SaveRun(const std::string& path);
    bool LoadRun(const std::string& path);
    // The runs saved when the program ends or a run is retrained (the ten
    // newest are kept), and the restoration of one of them, picked from
    // their list.
    std::string RunFolder() const;
    std::string LastRunPath() const;
    bool SaveLastRun();
    bool LoadLastRun();
    // Whether closing and retraining save the run among the last ones.
    void SetAutoSave(bool on) { m_core.m_bAutoSave = on; }

private:
    void StartImport(const ImportRequest& request);
    void ImportThread(const ImportRequest& request, const std::string& historyFolder, int dayStart,
                      std::stop_token stop, CWorkerGate& gate);
    void OnImportFinished(const ImportResult& result);
    // A saved run put back: its pair selected, the mouse's choices dropped.
    void ApplyRun(const CRunState& run);
};
