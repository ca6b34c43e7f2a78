// The window's import: the file and zone asked for, the question before a
// file joins a pair's history, the worker, and what the trainee is told when
// it has finished.
#include <utility>

#include "data/BarTime.h"
#include "data/HistoryFile.h"
#include "data/Period.h"
#include "data/SourceFormats.h"
#include "platform/Format.h"
#include "platform/Translate.h"
#include "window/HistoryScan.h"
#include "window/ImportReport.h"
#include "window/ImportSymbol.h"
#include "window/ImportZone.h"
#include "window/TarvelloWindow.h"

void CFileControl::OnLoadHistory() {
    std::string zone = RememberedImportZone(*m_core.m_pSettings);
    auto path = m_port.ChooseImportFile(Tr("CTarvelloWindow", kImportFilter), "*.hst", zone);
    if (!path) return;
    if (ImportZoneProblem(zone).empty()) RememberImportZone(*m_core.m_pSettings, zone);
    ImportHistoryFile(*path, zone);
}

void CFileControl::ImportHistoryFile(const std::string& file, const std::string& zone) {
    m_core.m_strImportFile = file;
    if (m_core.m_pImportThread.IsSet()) return;  // an import is running: ignored silently
    if (const std::string problem = ImportZoneProblem(zone); !problem.empty()) {
        m_port.MessageBox(problem);
        return;
    }
    // A file of bars in text names its pair only in its file name.
    std::optional<std::string> symbol = ImportSymbolFor(file, m_port);
    if (!symbol) return;
    const std::optional<ImportChoices> choices =
        AskHowToAdd(m_core.HistoryFolder(), file, *symbol, m_port);
    if (!choices) return;
    StartImport({file, *symbol, zone, *choices});
}

void CFileControl::StartImport(const ImportRequest& request) {
    m_core.m_importRequest = request;
    m_core.m_strProgress.clear();
    // The worker gets its own copies: a later Load may store a new path while
    // this import runs.
    m_core.m_pImportThread.StartGated(
        [this, request, history = m_core.HistoryFolder(), dayStart = m_run.DayStart()](
            std::stop_token stop, CWorkerGate& gate) {
            ImportThread(request, history, dayStart, stop, gate);
        });
    m_port.ShowWaitBox(Tr("CTarvelloWindow", kImportWaitText));
}

void CFileControl::ImportThread(const ImportRequest& request, const std::string& historyFolder,
                                int dayStart, std::stop_token stop, CWorkerGate& gate) {
    const std::string& source = request.file;
    // Runs on the worker: it talks to the window solely through queued calls
    // passed through the gate, and touches nothing of the window otherwise,
    // since the window may have let it go while it was stuck in a read.
    std::string zoneNote;
    const CZone sourceZone = ImportZoneFor(request.zone, source, &zoneNote);
    ImportResult result = ImportHistorySource(
        source, historyFolder,
        [this, &gate](const std::string& text) {
            gate.Pass([&] {
                m_port.PostToUi([this, text] {
                    if (m_core.m_bClosing || !m_core.m_pImportThread.IsSet()) return;
                    m_core.m_strProgress = text;
                    m_port.StateChanged(CWindowPort::kProgress);
                });
            });
        },
        stop, request.symbol, dayStart, sourceZone, request.choices);
    AddZoneNote(result, zoneNote);
    if (stop.stop_requested()) return;
    gate.Pass([&] { m_port.PostToUi([this, result] { OnImportFinished(result); }); });
}

void CFileControl::OnImportFinished(const ImportResult& result) {
    if (m_core.m_bClosing || !m_core.m_pImportThread.IsSet()) return;
    // The wait is over; what the import came to follows.
    m_port.CloseWaitBox();
    m_core.m_pImportThread.Clear();
    m_core.m_strProgress.clear();
    m_port.StateChanged(CWindowPort::kProgress);

    using Status = ImportResult::Status;
    if (result.status == Status::kConflict) {
        // Nothing was written: the trainee says which side wins, and the
        // import runs again with that.
        if (const auto side = AskConflictSide(result, m_port)) {
            ImportRequest again = m_core.m_importRequest;
            again.choices.onConflict = *side;
            StartImport(again);
        }
        return;
    }
    if (result.status != Status::kOk && result.status != Status::kCannotOpen) {
        // Nothing new was stored; the pair keeps whatever files it had.
        if (!result.message.empty()) m_port.MessageBox(result.message);
        return;
    }
    // An unreadable file yields "", which matches any item: only an empty
    // combo receives (and selects) an empty item.
    if (m_core.m_comboCurrency.FindString(-1, result.symbol) < 0)
        m_core.m_comboCurrency.AddString(result.symbol);
    if (m_core.m_comboCurrency.GetCount() == 1) m_core.m_comboCurrency.SetCurSel(0);
    m_port.StateChanged(CWindowPort::kCurrencyList);
    if (result.status != Status::kOk) return;
    // The pair just imported is the one shown, and the trainee is told what
    // came in (and what a text left out).
    for (int i = 0; i < m_core.m_comboCurrency.GetCount(); ++i)
        if (m_core.m_comboCurrency.GetLBText(i) == result.symbol) {
            if (i != m_core.m_comboCurrency.GetCurSel())
                m_window.Replay().OnSelchangeCurrency(i);
            else  // the custom periods' files of the new minutes, for the charts shown
                m_core.EnsureTrueTimeBars(m_run.IsHonest(), result.symbol);
            break;
        }
    const std::string text = ImportReport(m_core.HistoryFolder(), result);
    if (!text.empty()) m_port.MessageBox(text);
}

void CFileControl::RefreshCurrencyList() {
    m_core.m_treeHistory.DeleteAllItems();
    const std::vector<std::string> pairs =
        ListPairs(m_core.HistoryFolder(), &m_core.m_treeHistory.Root());
    m_core.m_comboCurrency.ResetContent();
    for (const std::string& pair : pairs) m_core.m_comboCurrency.AddString(pair);
    m_port.StateChanged(CWindowPort::kCurrencyList);
}

void CFileControl::PaintProgress(Canvas& canvas) const {
    if (m_core.m_strProgress.empty()) return;
    canvas.SetFont(FontDesc{});
    canvas.SetTextColor(RGB(0, 0, 0));
    canvas.SetBkColor(RGB(255, 255, 255));
    canvas.SetBkOpaque(true);
    canvas.TextOut(40, 100, m_core.m_strProgress);
}
