#pragma once

#include <string>

#include "data/BarRecord.h"
#include "data/HistoryFile.h"

// One pair's history as the replay reads it: the history folder and the
// pair's name, which every read of its period files names. Empty: no pair.
class CPairHistory {
public:
    CPairHistory() = default;
    CPairHistory(std::string folder, std::string symbol)
        : m_strFolder(std::move(folder)), m_strSymbol(std::move(symbol)) {}

    const std::string& Folder() const { return m_strFolder; }
    const std::string& Symbol() const { return m_strSymbol; }
    bool Empty() const { return m_strSymbol.empty(); }

    unsigned Count(int period) const { return GetBarCount(m_strFolder, m_strSymbol, period); }
    bool Read(BarRecord& bar, int index, int period) const {
        return ReadBar(bar, index, m_strFolder, m_strSymbol, period);
    }

private:
    std::string m_strFolder;
    std::string m_strSymbol;
};
