#include "window/HistoryScan.h"

#include "data/HistoryFile.h"
#include "data/ImportGeneration.h"
#include "data/MinuteSpread.h"
#include "data/PairPoint.h"
#include "platform/Format.h"
#include "platform/Translate.h"

namespace {

std::string Title(const std::string& name) {
    auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

void CHistoryScan::Scan(const std::string& folder, CHistoryTreeItem& parent) {
    if (auto id = files::IdOfFolder(folder)) m_seen.insert(*id);
    Scan(folder, parent, 0);
}

void CHistoryScan::Scan(const std::string& folder, CHistoryTreeItem& parent, int depth) {
    for (const auto& entry : files::ListFolder(folder)) {
        // Temporaries of an import, and the true-time period files, the
        // point file and the spread file beside the nine, are not entries
        // of a pair.
        if (IsImportTemporary(entry.name) ||
            (depth > 0 && (IsClockBarFileName(entry.name) || IsPointFileName(entry.name) ||
                           IsSpreadFileName(entry.name))))
            continue;
        parent.m_arrChildren.push_back(
            CHistoryTreeItem{entry.isFolder ? entry.name : Title(entry.name), {}});
        if (!entry.isFolder || (entry.isLink && depth > 0)) continue;
        const std::string path = folder + "/" + entry.name;
        auto id = files::IdOfFolder(path);
        if (!id || !m_seen.insert(*id).second) continue;
        Scan(path, parent.m_arrChildren.back(), depth + 1);
    }
}

std::string PrepareHistoryFolder(const std::string& historyFolder) {
    std::string error;
    const std::string folder = historyFolder.substr(0, historyFolder.size() - 1);
    if (files::CreateFolderPath(folder, &error)) return "";
    // A read-only program folder: the trainer still runs, but no import can
    // be stored. Said once, plainly.
    return FormatString(
        Tr("CTarvelloWindow", "无法创建历史数据文件夹 %s：%s\n载入的历史数据将无法保存。").c_str(),
        folder.c_str(), error.c_str());
}

std::vector<std::string> ListPairs(const std::string& historyFolder, CHistoryTreeItem* tree) {
    // What killed imports left is finished or undone before anything is counted.
    RecoverInterruptedImports(historyFolder);
    CHistoryTreeItem root;
    CHistoryScan().Scan(historyFolder.substr(0, historyFolder.size() - 1), root);
    std::vector<std::string> pairs;
    for (const auto& item : root.m_arrChildren)
        if (item.m_arrChildren.size() == 9) pairs.push_back(item.m_strText);
    if (tree) *tree = std::move(root);
    return pairs;
}
