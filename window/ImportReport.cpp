/*
 * Builds the texts and questions of the window's import around a pair's one-minute history.
 * ImportSummary and ImportReport read the M1 bar count and the first and last bars through
 * GetBarCount and ReadBar and format them. ImportReport also adds the join counts and appends the
 * import's message. AskHowToAdd asks, before an import, whether a file joins or replaces a pair's
 * existing history. AskConflictSide asks which side wins after a conflict. Both go through
 * CWindowPort::AskChoice with three options, where the third, or no answer at all, cancels.
 */
#include "window/ImportReport.h"

#include <unistd.h>

#include "data/BarTime.h"
#include "data/HistoryFile.h"
#include "data/HistoryHeader.h"
#include "data/ImportPass.h"
#include "data/Period.h"
#include "data/SourceCheck.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Translate.h"
#include "window/TarvelloWindow.h"
#include "window/WindowPort.h"

namespace {

// The symbol in the header of the history at `path`; "" when it has none.
std::string HeaderSymbol(const std::string& path) {
    // Any failure to open the path as a regular file counts as no symbol.
    files::OpenedFile file = files::OpenRegularForRead(path);
    if (file.result != files::OpenResult::kOk) return "";
    files::UniqueFd fd(file.fd);
    HistoryHeader header;
    // A short read, such as a file smaller than one header, also gives "".
    if (::pread(fd.get(), header.bytes.data(), HistoryHeader::kSize, 0) !=
        static_cast<ssize_t>(HistoryHeader::kSize))
        return "";
    return header.GetSymbol();
}

}  // namespace

std::string ImportSummary(const std::string& historyFolder, const std::string& symbol) {
    const unsigned count = GetBarCount(historyFolder, symbol, period::M1);
    BarRecord first, last;
    // count is tested first, so count - 1 cannot wrap around; for 1440 bars the first and last are
    // indexes 0 and 1439.
    if (count == 0 || !ReadBar(first, 0, historyFolder, symbol, period::M1) ||
        !ReadBar(last, static_cast<int>(count - 1), historyFolder, symbol, period::M1))
        return "";
    return FormatString(Tr("CTarvelloWindow", "已载入%s：%u根一分钟K线，从%s到%s(UTC)。").c_str(),
                        symbol.c_str(), count, FormatBarTime(first.time).c_str(),
                        FormatBarTime(last.time).c_str());
}

std::string ImportReport(const std::string& historyFolder, const ImportResult& result) {
    std::string summary;
    // A fresh or replacing import gets the plain summary. A joined one also reports the added and
    // already-present minutes, while count is the total after the join.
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
    // The message alone when there is no summary, summary and message on separate lines when both
    // exist, and the summary (possibly "") when there is no message.
    if (result.message.empty()) return summary;
    return summary.empty() ? result.message : summary + "\n" + result.message;
}

std::optional<ImportChoices> AskHowToAdd(const std::string& historyFolder, const std::string& file,
                                         const std::string& symbol, CWindowPort& port) {
    // ImportSymbolFor returns "" for files that are not text, so those are named by their own
    // header.
    const std::string named = symbol.empty() ? HeaderSymbol(file) : symbol;
    // Default choices let the import itself report the bad name.
    if (!IsUsableSymbol(named)) return ImportChoices{};  // the import says what is wrong
    const std::string pair = ExistingSymbolFolder(historyFolder, named);
    const unsigned count = GetBarCount(historyFolder, pair, period::M1);
    BarRecord first, last;
    // A pair with no bars, or bars that cannot be read, has no history to join, so no question is
    // asked.
    if (count == 0 || !ReadBar(first, 0, historyFolder, pair, period::M1) ||
        !ReadBar(last, static_cast<int>(count - 1), historyFolder, pair, period::M1))
        return ImportChoices{};
    const std::optional<int> choice =
        port.AskChoice(FormatString(Tr("ImportReport",
                                       "%s已有%u根一分钟K线，从%s到%s(UTC)。\n"
                                       "新文件的数据按时间加入已有历史，还是替换全部历史？")
                                        .c_str(),
                                    pair.c_str(), count, FormatBarTime(first.time).c_str(),
                                    FormatBarTime(last.time).c_str()),
                       {Tr("ImportReport", "加入已有历史"), Tr("ImportReport", "替换全部历史"),
                        Tr("ImportReport", "取消")});
    // An empty optional compares unequal to both 0 and 1, so closing the question cancels just as
    // the third button does.
    if (choice != 0 && choice != 1) return std::nullopt;
    ImportChoices choices;
    // Choice 0 leaves replace false, meaning join; onConflict keeps its default until a conflict
    // is answered.
    choices.replace = choice == 1;
    return choices;
}

std::optional<ImportChoices::OnConflict> AskConflictSide(const ImportResult& result,
                                                         CWindowPort& port) {
    const std::optional<int> choice =
        port.AskChoice(result.message + "\n" + Tr("ImportReport", "这些分钟保留哪一边的数据？"),
                       {Tr("ImportReport", "保留已有数据"), Tr("ImportReport", "采用新文件"),
                        Tr("ImportReport", "取消")});
    if (choice == 0) return ImportChoices::OnConflict::kKeep;
    if (choice == 1) return ImportChoices::OnConflict::kTake;
    return std::nullopt;
}
