#include "window/ImportReport.h"

#include "data/BarTime.h"
#include "data/HistoryFile.h"
#include "data/Period.h"
#include "platform/Format.h"
#include "platform/Translate.h"
#include "window/TarvelloWindow.h"

std::string ImportReport(const std::string& historyFolder, const ImportResult& result) {
    std::string summary;
    if (!result.join.joined) {
        summary = ImportSummary(historyFolder, result.symbol);
    } else {
        const unsigned count = GetBarCount(historyFolder, result.symbol, period::M1);
        BarRecord first, last;
        if (count > 0 && ReadBar(first, 0, historyFolder, result.symbol, period::M1) &&
            ReadBar(last, static_cast<int>(count - 1), historyFolder, result.symbol, period::M1))
            summary = FormatString(
                Tr("ImportReport",
                   "已载入%s：新增%llu根一分钟K线，%llu根原已有；现有%u根一分钟K线，从%s到%s(UTC)"
                   "。")
                    .c_str(),
                result.symbol.c_str(), static_cast<unsigned long long>(result.join.added),
                static_cast<unsigned long long>(result.join.alreadyThere), count,
                FormatBarTime(first.time).c_str(), FormatBarTime(last.time).c_str());
    }
    if (result.message.empty()) return summary;
    return summary.empty() ? result.message : summary + "\n" + result.message;
}
