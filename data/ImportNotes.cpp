/*
 * Builds an import's texts for the user from its counts. A note is added only when its count is
 * nonzero, and the conflict message gives the first differing minute with the prices of both bars.
 */
#include "data/ImportNotes.h"

#include "data/BarTime.h"
#include "platform/Format.h"
#include "platform/Translate.h"

namespace {

std::string Prices(const BarRecord& bar) {
    // %.10g prints up to ten significant digits and drops trailing zeros, so 1.23456789012 shows
    // as "1.23456789" and 1.5 as "1.5".
    return FormatString(Tr("ImportNotes", "开%.10g 高%.10g 低%.10g 收%.10g").c_str(), bar.open,
                        bar.high, bar.low, bar.close);
}

}  // namespace

std::string ImportNotes(const ImportResult& result, const ImportChoices& choices, bool lines) {
    std::string notes;
    // The newline goes only between notes, so a result with neither count gives "".
    auto add = [&notes](const std::string& note) {
        if (!notes.empty()) notes += "\n";
        notes += note;
    };
    if (const auto n = static_cast<unsigned long long>(result.skippedRepeats))
        add(FormatString(
            lines ? Tr("ImportNotes", "有%llu行重复了前面同一分钟的数据（完全相同），已跳过。")
                        .c_str()
                  : Tr("ImportNotes", "有%llu条记录重复了前面同一分钟的数据（完全相同），已跳过。")
                        .c_str(),
            n));
    // Any choice but kKeep gets the note that the new file's data was used.
    if (const auto n = static_cast<unsigned long long>(result.join.conflicts))
        add(FormatString(
            choices.onConflict == ImportChoices::OnConflict::kKeep
                ? Tr("ImportNotes", "有%llu个分钟与已有数据价格不同，保留了已有数据。").c_str()
                : Tr("ImportNotes", "有%llu个分钟与已有数据价格不同，采用了新文件的数据。").c_str(),
            n));
    return notes;
}

std::string ConflictMessage(const std::string& symbol, const std::string& path,
                            const ImportResult::Join& join) {
    return FormatString(
        Tr("ImportNotes",
           "%s的已有历史与%s有%llu个分钟价格不同，第一个在%s(UTC)：已有数据%s，新文件%s。"
           "未写入任何数据。")
            .c_str(),
        symbol.c_str(), path.c_str(), static_cast<unsigned long long>(join.conflicts),
        FormatBarTime(join.firstConflict).c_str(), Prices(join.there).c_str(),
        Prices(join.file).c_str());
}
