#include "desk/RunHistory.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "desk/TextFile.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Translate.h"
#include "data/BarTime.h"

namespace run_history {

std::string PathOf(const std::string& folder, int k) {
    return k == 0 ? folder + "last-run.tvrun" : folder + FormatString("last-run.%d.tvrun", k);
}

bool Push(const std::string& folder, const std::string& bytes, std::string* error) {
    const std::string newest = PathOf(folder, 0);
    std::string ignored;
    if (const auto old = text_file::ReadAll(newest, &ignored); old && *old == bytes) return true;
    // Oldest first, so that each rename finds its place free.
    for (int k = kKept - 1; k >= 1; --k) {
        const std::string from = PathOf(folder, k - 1);
        if (!files::Exists(from)) continue;
        if (std::rename(from.c_str(), PathOf(folder, k).c_str()) != 0) {
            if (error) *error = files::ErrorText(errno);
            return false;
        }
    }
    return text_file::WriteAtomically(newest, bytes, error);
}

std::vector<Entry> List(const std::string& folder) {
    std::vector<Entry> entries;
    for (int k = 0; k < kKept; ++k) {
        Entry e;
        e.strPath = PathOf(folder, k);
        struct stat st {};
        if (::stat(e.strPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        e.nSavedAt = st.st_mtime;
        std::string error;
        CRunState run;
        int version = 0;
        if (const auto bytes = text_file::ReadAll(e.strPath, &error);
            bytes && DecodeRun(*bytes, &run, &version) == RunFileError::kNone) {
            e.bReadable = true;
            e.strSymbol = run.strSymbol;
            e.nTime = run.bHasLastBar ? run.lastBar.time : -1;
            e.nTrades = static_cast<int>(run.account.HstOrders().size());
            e.fNetProfit = run.account.stats.fTotalProfit;
        }
        entries.push_back(e);
    }
    return entries;
}

std::vector<std::string> Columns() {
    return {Tr("RunHistory", "货币"), Tr("RunHistory", "回放到(UTC)"), Tr("RunHistory", "交易数"),
            Tr("RunHistory", "净盈亏"), Tr("RunHistory", "保存时间")};
}

std::vector<std::string> Cells(const Entry& e) {
    char saved[32] = "";
    const std::time_t at = static_cast<std::time_t>(e.nSavedAt);
    std::tm local{};
    if (localtime_r(&at, &local)) std::strftime(saved, sizeof saved, "%Y-%m-%d %H:%M", &local);
    if (!e.bReadable) return {Tr("RunHistory", "（无法读取）"), "", "", "", saved};
    return {e.strSymbol,
            e.nTime >= 0 ? FormatBarTime(static_cast<std::int32_t>(e.nTime))
                         : Tr("RunHistory", "未开始"),
            FormatString("%d", e.nTrades), FormatString("%.2f", e.fNetProfit), saved};
}

}  // namespace run_history
