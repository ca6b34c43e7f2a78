// Saved runs: "保存训练", "继续训练", and the run saved when the program
// ends. The file format lives in desk/SavedRun; this file takes the run out
// of the window and puts it back.
#include <algorithm>

#include "desk/RunCheck.h"
#include "desk/RunHistory.h"
#include "desk/SavedRun.h"
#include "desk/TextFile.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Translate.h"
#include "window/TarvelloWindow.h"

bool CFileControl::SaveRun(const std::string& path) {
    if (m_run.Symbol().empty()) {
        m_port.MessageBox(Tr("CTarvelloWindow", "请选择货币或者载入货币历史数据！"));
        return false;
    }
    std::string error;
    if (!text_file::WriteAtomically(path, EncodeRun(m_run.TakeState(RunScope::kWhole)), &error)) {
        m_port.MessageBox(FormatString(Tr("CTarvelloWindow", "保存训练到 %s 失败：%s").c_str(),
                                       path.c_str(), error.c_str()));
        return false;
    }
    // The trades' shots beside it, replacing those of the run saved there.
    if (!m_core.m_shots.CopyTo(run_history::ShotsOf(path), &error)) {
        m_port.MessageBox(
            FormatString(Tr("CTarvelloWindow", "保存训练的截图到 %s 失败：%s").c_str(),
                         run_history::ShotsOf(path).c_str(), error.c_str()));
        return false;
    }
    return true;
}

bool CFileControl::LoadRun(const std::string& path) {
    std::string error;
    const std::optional<std::string> bytes = text_file::ReadAll(path, &error);
    if (!bytes) {
        m_port.MessageBox(FormatString(Tr("CTarvelloWindow", "无法读取训练文件 %s：%s").c_str(),
                                       path.c_str(), error.c_str()));
        return false;
    }
    CRunState run;
    int version = 0;
    RunFault range;
    switch (DecodeRun(*bytes, &run, &version, &range)) {
        case RunFileError::kNone:
            break;
        case RunFileError::kNotARun:
            m_port.MessageBox(FormatString(
                Tr("CTarvelloWindow", "%s 不是训练文件，训练没有改变。").c_str(), path.c_str()));
            return false;
        case RunFileError::kNewer:
            m_port.MessageBox(FormatString(
                Tr("CTarvelloWindow",
                   "训练文件 %s 来自更新的版本(版本 %d)，本程序只能读取版本 %d，训练没有改变。")
                    .c_str(),
                path.c_str(), version, kRunFileVersion));
            return false;
        case RunFileError::kDamaged:
            m_port.MessageBox(FormatString(
                Tr("CTarvelloWindow", "训练文件 %s 已损坏或不完整，训练没有改变。").c_str(),
                path.c_str()));
            return false;
        case RunFileError::kOutOfRange:
            m_port.MessageBox(RunFaultMessage(path, range));
            return false;
    }
    // A fitting checksum says the file is whole, not that its values are
    // ones this program makes.
    std::vector<std::string> pairs;
    for (int i = 0; i < m_core.m_comboCurrency.GetCount(); ++i)
        pairs.push_back(m_core.m_comboCurrency.GetLBText(i));
    // Every chart's pair must be there, the first one's first.
    std::vector<std::string> needed{run.strSymbol};
    for (const CRunState::Chart& chart : run.arrMoreCharts) needed.push_back(chart.strSymbol);
    for (const std::string& symbol : needed) {
        if (std::find(pairs.begin(), pairs.end(), symbol) != pairs.end()) continue;
        m_port.MessageBox(
            FormatString(Tr("CTarvelloWindow",
                            "训练文件 %s 的货币 %s 没有载入，请先载入它的历史数据，训练没有改变。")
                             .c_str(),
                         path.c_str(), symbol.c_str()));
        return false;
    }
    if (const std::optional<RunFault> fault =
            CheckRun(run, MeasureRunBounds(m_core.HistoryFolder(), pairs), version)) {
        m_port.MessageBox(RunFaultMessage(path, *fault));
        return false;
    }
    // The run it replaces ends into the record.
    m_window.Skill().EndRun(RunEnd::kClosed);
    // The run's shots, if it has any, into a working folder of its own.
    m_core.m_shots.Restart(run_history::ShotsOf(path));
    ApplyRun(run);
    return true;
}

void CFileControl::ApplyRun(const CRunState& run) {
    m_core.StopPlay();
    for (int i = 0; i < m_core.m_comboCurrency.GetCount(); ++i)
        if (m_core.m_comboCurrency.GetLBText(i) == run.strSymbol)
            m_core.m_comboCurrency.SetCurSel(i);
    m_core.m_mouse.nCurLine = -1;
    m_core.m_mouse.nCurIndicator = -1;
    m_core.m_mouse.bLButtonDown = 0;
    m_core.EnsureTrueTimeBars(run.bHonest || !run.arrMoreCharts.empty(), run.strSymbol,
                              run.nPeriod);
    for (const CRunState::Chart& chart : run.arrMoreCharts)
        m_core.EnsureTrueTimeBars(true, chart.strSymbol, chart.nPeriod);
    m_run.ApplyState(run, RunScope::kWhole);
    m_window.Skill().RunLoaded();
    m_window.Charts().AfterChartsChanged();
    m_port.StateChanged(CWindowPort::kCurrencyList | CWindowPort::kStatistics |
                        CWindowPort::kOrderList | CWindowPort::kBalanceCurve |
                        CWindowPort::kToolbar | CWindowPort::kTrainer | CWindowPort::kDesk);
    m_core.RedrawChart();
    m_window.Replay().ReportPeriodFiles();
}

std::string CFileControl::RunFolder() const {
    // Beside the history folder: the program folder, or the user's data folder.
    std::string folder = m_core.HistoryFolder().substr(0, m_core.HistoryFolder().size() - 1);
    const auto slash = folder.rfind('/');
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

std::string CFileControl::LastRunPath() const {
    return run_history::PathOf(RunFolder(), 0);
}

bool CFileControl::SaveLastRun() {
    // A run with nothing in it keeps the last one that had something.
    const COrder& book = m_run.Account().Book();
    if (!m_core.m_bAutoSave || m_run.Symbol().empty() ||
        (m_run.Cursor().GetIndex() < 0 && book.GetOpenOrderCount() == 0 &&
         book.GetHstOrderCount() == 0))
        return false;
    // The runs saved before move down the list rather than being overwritten.
    std::string error;
    if (!run_history::Push(RunFolder(), EncodeRun(m_run.TakeState(RunScope::kWhole)), &error, {},
                           m_core.m_shots.Folder())) {
        m_port.MessageBox(FormatString(Tr("CTarvelloWindow", "保存训练到 %s 失败：%s").c_str(),
                                       LastRunPath().c_str(), error.c_str()));
        return false;
    }
    return true;
}

bool CFileControl::LoadLastRun() {
    const std::vector<run_history::Entry> runs = run_history::List(RunFolder());
    if (runs.empty()) {
        m_port.MessageBox(Tr("CTarvelloWindow", "没有上次训练的记录!"));
        return false;
    }
    std::vector<std::vector<std::string>> rows;
    // A blind trainee sees no date of a history here either.
    for (const run_history::Entry& e : runs) rows.push_back(run_history::Cells(e, m_run.IsBlind()));
    const std::optional<int> chosen =
        m_port.ChooseRow(Tr("CTarvelloWindow", "继续上次训练"), run_history::Columns(), rows);
    if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(runs.size())) return false;
    return LoadRun(runs[*chosen].strPath);
}
