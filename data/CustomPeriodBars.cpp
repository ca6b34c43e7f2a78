/*
 * Builds the file of one custom period by reading its base period's file in chunks and folding
 * each record into the custom bar whose aligned interval holds it. The encoded bars go to a
 * temporary file, which is installed at the end. BuildCustomPeriodBars builds the true-time set
 * first when the base is not M1 and none exists, then calls BuildOnce, and tries again up to three
 * times while the M1 file's stamp changes underneath. BuildOnce copies the base header with the
 * custom period's minutes, streams records through CCustomBars, and installs the temporary only if
 * every write and the close succeeded.
 */
#include "data/CustomPeriodBars.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "data/BarRecord.h"
#include "data/ClockBars.h"
#include "data/ClockSet.h"
#include "data/HistoryFile.h"
#include "data/HistoryHeader.h"
#include "data/ImportGeneration.h"
#include "data/Period.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Translate.h"

namespace {

// Records read from the base file per pass of the loop; a read giving fewer whole records than
// this ends the loop.
constexpr std::size_t kReadRecords = 1 << 14;
// Encoded bars gather in the pending buffer until it holds at least this many bytes, then go out
// in one write.
constexpr std::size_t kWriteChunk = 1 << 16;

// The bars of one custom period from its members (minutes or bars of the
// base period) in time order, encoded into a buffer written in chunks.
class CCustomBars {
public:
    CCustomBars(int index, int fd)
        : m_nLength(std::int64_t{period::Minutes(index)} * 60), m_fd(fd) {
        // Room for one chunk plus one more record, since Complete appends a whole record before
        // checking the size, so the buffer does not reallocate.
        m_pending.reserve(kWriteChunk + BarRecord::kSize);
    }

    // `member` with its volume the count of minutes up to its last one.
    void Add(const BarRecord& member) {
        const std::int64_t t = member.time;
        // Floors the time to a multiple of the period length, also below zero: with 7200 (H2), t =
        // 9000 gives key 7200, and t = -100 gives (-100 % 7200 + 7200) % 7200 = 7100, so key =
        // -7200.
        const std::int64_t key = t - ((t % m_nLength) + m_nLength) % m_nLength;
        // A member inside the open bar's interval widens the extremes and takes its close; its
        // volume replaces the bar's rather than adding to it, because each member's volume already
        // counts the minutes up to its end.
        if (m_bOpen && key == m_nKey) {
            m_bar.low = std::min(m_bar.low, member.low);
            m_bar.high = std::max(m_bar.high, member.high);
            m_bar.close = member.close;
            m_bar.volume = member.volume;
            return;
        }
        if (m_bOpen) Complete();
        m_bOpen = true;
        m_nKey = key;
        // A new interval takes the member's open, extremes and volume, but is timed at the
        // interval's start rather than the member's.
        m_bar = member;
        m_bar.time = static_cast<std::int32_t>(key);
    }

    // The last bar completed and everything written; false (errno kept)
    // when a write failed.
    bool Flush() {
        if (m_bOpen) Complete();
        // Cleared so that a second Flush does not encode the last bar again.
        m_bOpen = false;
        Write();
        return m_nError == 0;
    }
    int Error() const { return m_nError; }

private:
    void Complete() {
        const std::size_t at = m_pending.size();
        m_pending.resize(at + BarRecord::kSize);
        m_bar.Encode(m_pending.data() + at);
        // Writes happen only once a chunk has gathered; what remains waits for Flush.
        if (m_pending.size() >= kWriteChunk) Write();
    }
    void Write() {
        // After the first failure nothing more is written and that failure's errno is kept; the
        // buffer is cleared either way so it cannot grow without bound.
        if (m_nError == 0 && !files::WriteAll(m_fd, m_pending.data(), m_pending.size()))
            m_nError = errno;
        m_pending.clear();
    }

    const std::int64_t m_nLength;
    const int m_fd;
    bool m_bOpen = false;
    std::int64_t m_nKey = 0;
    BarRecord m_bar;
    std::vector<unsigned char> m_pending;
    int m_nError = 0;
};

// Marks a copy of the result failed with its message; the symbol already set is kept.
ImportResult Failed(ImportResult result, const std::string& message) {
    result.status = ImportResult::Status::kFailed;
    result.message = message;
    return result;
}

// One build from the base file as it is opened; `stamp` gets the stamp of
// the M1 file that file belongs to.
ImportResult BuildOnce(const std::string& historyFolder, const std::string& symbol, int index,
                       int dayStartId, const ImportProgressFn& progress, std::stop_token stop,
                       std::string* stamp) {
    ImportResult result;
    result.symbol = symbol;
    const std::string folder = historyFolder + symbol;
    const int base = period::BaseOf(index);
    const std::string m1 = PeriodFilePath(historyFolder, symbol, period::M1);
    std::string basePath = m1;
    if (base != period::M1) {
        *stamp = ClockSetStamp(m1);
        if (stamp->empty()) return result;  // kCannotOpen: no minutes
        basePath = ClockBarPath(historyFolder, symbol, base, dayStartId, *stamp);
    }
    const files::OpenedFile opened = files::OpenRegularForRead(basePath);
    // kCannotOpen: the file's fault is named where it is read.
    if (opened.result != files::OpenResult::kOk) return result;
    files::UniqueFd source(opened.fd);
    // With M1 as base the stamp is read from the open descriptor, so it describes the file
    // actually being read.
    if (base == period::M1) *stamp = ClockSetStampOf(source.get());
    HistoryHeader header;
    if (stamp->empty() ||
        files::ReadUpTo(source.get(), header.bytes.data(), HistoryHeader::kSize) !=
            static_cast<ssize_t>(HistoryHeader::kSize))
        return result;
    // The base file's header is kept whole except for its period, which becomes the custom
    // period's minutes.
    header.SetPeriod(period::Minutes(index));

    const std::string target = ClockBarPath(historyFolder, symbol, index, dayStartId, *stamp);
    const std::string id = NewImportId();
    // The fresh import id makes the temporary's name unique, and O_EXCL refuses a file already
    // there.
    const std::string temporary = target + id;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return Failed(result, FormatString(Tr("ClockBars", "无法创建文件 %s（%s）").c_str(),
                                           temporary.c_str(), files::ErrorText(errno).c_str()));
    files::UniqueFd out(fd);
    // Every failure after the temporary exists removes it, so no partial file is left beside the
    // target.
    auto removeTemporary = [&] { ::unlink(temporary.c_str()); };
    if (!files::WriteAll(fd, header.bytes.data(), HistoryHeader::kSize)) {
        const int err = errno;
        removeTemporary();
        return Failed(result, FormatString(Tr("ClockBars", "写入文件出错（%s）").c_str(),
                                           files::ErrorText(err).c_str()));
    }
    CCustomBars bars(index, fd);
    std::vector<unsigned char> chunk(kReadRecords * BarRecord::kSize);
    std::uint64_t done = 0;
    for (;;) {
        if (stop.stop_requested()) {
            removeTemporary();
            result.status = ImportResult::Status::kCancelled;
            return result;
        }
        const ssize_t n = files::ReadUpTo(source.get(), chunk.data(), chunk.size());
        if (n < 0) {
            const int err = errno;
            removeTemporary();
            return Failed(result, FormatString(Tr("ClockBars", "读取文件出错 %s（%s）").c_str(),
                                               basePath.c_str(), files::ErrorText(err).c_str()));
        }
        const std::size_t count = static_cast<std::size_t>(n) / BarRecord::kSize;
        for (std::size_t i = 0; i < count; ++i) {
            // With M1 as base, done + i + 1 numbers the minutes from 1 across reads, so the first
            // record of the second read gets 16385.
            BarRecord member = BarRecord::Decode(chunk.data() + i * BarRecord::kSize);
            // A minute counts itself; a true-time bar's volume already
            // counts the minutes up to its last.
            if (base == period::M1) member.volume = static_cast<double>(done + i + 1);
            bars.Add(member);
        }
        done += count;
        if (progress) progress(ImportProgressText(done, opened.size));
        // A read giving fewer than kReadRecords whole records is taken as the end of the base
        // file.
        if (count < kReadRecords) break;
    }
    bool ok = bars.Flush();
    int err = bars.Error();
    int closeErr = 0;
    // A failed close counts only when the writes succeeded, so the first error is the one
    // reported.
    if (!out.Close(&closeErr) && ok) {
        ok = false;
        err = closeErr;
    }
    if (!ok) {
        removeTemporary();
        return Failed(result, FormatString(Tr("ClockBars", "写入文件出错（%s）").c_str(),
                                           files::ErrorText(err).c_str()));
    }
    // Installs the temporary of this id as `target`; on failure the message names the path that
    // could not be replaced.
    const InstallOutcome installed = InstallGeneration(folder, symbol, id, {target});
    if (!installed.ok)
        return Failed(result, FormatString(Tr("ClockBars", "无法替换文件 %s（%s）").c_str(),
                                           installed.failedPath.c_str(),
                                           files::ErrorText(installed.error).c_str()));
    {
        // Stale true-time bar files are removed only while the folder lock is held.
        files::CFolderLock lock(folder);
        RemoveStaleClockBars(folder);
    }
    result.status = ImportResult::Status::kOk;
    return result;
}

}  // namespace

ImportResult BuildCustomPeriodBars(const std::string& historyFolder, const std::string& symbol,
                                   int index, int dayStartId, const ImportProgressFn& progress,
                                   std::stop_token stop) {
    ImportResult result;
    result.symbol = symbol;
    // An index that is not custom returns the default result without touching the folder.
    if (!period::IsCustom(index)) return result;
    // A killed import finished first, so that the files read are those that stay.
    RecoverSymbolFolder(historyFolder + symbol);
    // An import (in another window) may replace the M1 file on the way,
    // which makes what was built stale at once: then it is built again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The true-time set is built first when missing, and its failure or cancellation ends the
        // whole build.
        if (period::BaseOf(index) != period::M1 &&
            !HasClockBars(historyFolder, symbol, dayStartId)) {
            result = BuildClockBars(historyFolder, symbol, dayStartId, progress, stop);
            if (result.status != ImportResult::Status::kOk) return result;
        }
        std::string stamp;
        result = BuildOnce(historyFolder, symbol, index, dayStartId, progress, stop, &stamp);
        // A failure ends the attempts; otherwise a stamp still matching the M1 file on disk means
        // the build is current. After three attempts the last result is returned as it is.
        if (result.status != ImportResult::Status::kOk ||
            ClockSetStamp(PeriodFilePath(historyFolder, symbol, period::M1)) == stamp)
            break;
    }
    return result;
}

bool HasCustomPeriodBars(const std::string& historyFolder, const std::string& symbol, int index,
                         int dayStartId) {
    if (!period::IsCustom(index)) return false;
    const auto length =
        files::Length(CurrentClockBarPath(historyFolder, symbol, index, dayStartId));
    // A missing file, or one shorter than a header, counts as absent.
    return length && *length >= HistoryHeader::kSize;
}
