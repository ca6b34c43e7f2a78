/*
 * Builds the paths of period files and answers questions about them straight from disk: ReadBar
 * and GetBarCount go through the files helpers on the path PeriodFilePath gives, with no state
 * kept between calls. PeriodFileFault opens the file only to sort out why it cannot be used, and
 * PeriodFileFaultMessage wraps that reason in a translated sentence naming the pair, the period
 * and the path.
 */
#include "data/HistoryFile.h"

#include <unistd.h>

#include <cerrno>

#include "data/ClockSet.h"
#include "data/HistoryHeader.h"
#include "data/Period.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Translate.h"

std::string PeriodFilePath(const std::string& historyFolder, const std::string& symbol,
                           int period) {
    // A true-time period takes its own path, chosen by the day start the period carries.
    const int index = period::IndexOf(period);
    if (period::IsClock(period))
        return CurrentClockBarPath(historyFolder, symbol, index, period::DayStartOf(period));
    // An index outside the table gives an empty name, so the path then ends in the symbol followed
    // by ".hst".
    const char* name = (index >= 0 && index < period::kCount) ? period::kNames[index] : "";
    return historyFolder + symbol + "/" + symbol + name + ".hst";
}

bool IsClockBarFileName(const std::string& name) {
    return ParseClockBarFileName(name).has_value();
}

bool ReadBar(BarRecord& bar, int index, const std::string& historyFolder, const std::string& symbol,
             int period) {
    if (index < 0) return false;
    unsigned char raw[BarRecord::kSize];
    // Records follow the header at fixed size: with a 148-byte header and 44-byte records, index 2
    // starts at byte 236.
    std::uint64_t offset =
        HistoryHeader::kSize + BarRecord::kSize * static_cast<std::uint64_t>(index);
    // A short read, such as a record cut off by the end of the file, counts as no bar and leaves
    // `bar` untouched.
    if (files::ReadAt(PeriodFilePath(historyFolder, symbol, period), offset, raw, sizeof raw) !=
        sizeof raw)
        return false;
    bar = BarRecord::Decode(raw);
    return true;
}

unsigned GetBarCount(const std::string& historyFolder, const std::string& symbol, int period) {
    auto length = files::Length(PeriodFilePath(historyFolder, symbol, period));
    // Integer division drops a trailing partial record: 148 + 100 bytes gives 2 bars.
    if (!length || *length < HistoryHeader::kSize) return 0;
    return static_cast<unsigned>((*length - HistoryHeader::kSize) / BarRecord::kSize);
}

std::string PeriodFileFault(const std::string& historyFolder, const std::string& symbol,
                            int period) {
    const std::string path = PeriodFilePath(historyFolder, symbol, period);
    // The folder check comes first, since opening it as a regular file would report a less useful
    // reason.
    if (files::IsFolder(path)) return Tr("HistoryFile", "它是一个文件夹");
    const files::OpenedFile f = files::OpenRegularForRead(path);
    switch (f.result) {
        case files::OpenResult::kCannotOpen:
            return f.error == ENOENT ? Tr("HistoryFile", "文件不存在")
                                     : FormatString(Tr("HistoryFile", "无法打开（%s）").c_str(),
                                                    files::ErrorText(f.error).c_str());
        case files::OpenResult::kNotRegular:
            return Tr("HistoryFile", "它不是普通文件（设备、管道或套接字）");
        case files::OpenResult::kOk:
            break;
    }
    ::close(f.fd);
    if (f.size < HistoryHeader::kSize)
        return FormatString(Tr("HistoryFile", "文件只有%llu字节，文件头需要%u字节").c_str(),
                            static_cast<unsigned long long>(f.size),
                            static_cast<unsigned>(HistoryHeader::kSize));
    return "";
}

std::string PeriodFileFaultMessage(const std::string& historyFolder, const std::string& symbol,
                                   int period) {
    const int index = period::IndexOf(period);
    // A custom period that is not a true-time one gets no message at all.
    if (!period::IsValid(index) || (period::IsCustom(index) && !period::IsClock(period))) return "";
    const std::string fault = PeriodFileFault(historyFolder, symbol, period);
    if (fault.empty()) return "";
    // A true-time file is built from the minutes again when its pair is chosen.
    if (period::IsClock(period))
        return FormatString(
            Tr("HistoryFile", "无法使用%s的%s诚实回放文件 %s：%s。重新选择这个货币会重建它。")
                .c_str(),
            symbol.c_str(), period::Name(index),
            PeriodFilePath(historyFolder, symbol, period).c_str(), fault.c_str());
    return FormatString(
        Tr("HistoryFile", "无法使用%s的%s周期文件 %s：%s。请重新载入这个货币的历史数据。").c_str(),
        symbol.c_str(), period::kNames[period],
        PeriodFilePath(historyFolder, symbol, period).c_str(), fault.c_str());
}

std::string GetProgramFolder() {
    std::string path = files::ModulePath();
    auto slash = path.rfind('/');
    // A module path with no slash falls back to the current folder.
    if (slash == std::string::npos) return "./";
    return path.substr(0, slash + 1);
}
