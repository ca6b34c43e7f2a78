#include "data/NativeImport.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "data/BarRecord.h"
#include "data/Endian.h"
#include "data/HistoryFile.h"
#include "data/HistoryHeader.h"
#include "data/ImportGeneration.h"
#include "data/ImportPass.h"
#include "data/M1Copier.h"
#include "data/Period.h"
#include "data/SourceCheck.h"
#include "data/SourceZone.h"
#include "platform/Files.h"
#include "platform/Format.h"

namespace {

// The import of a source written in another zone than UTC: its records read
// a buffer at a time, their times put in UTC, then written to the M1 file
// and fed to the pass, so that the check sees the times the files keep.
ImportResult ImportInZone(const std::string& sourcePath, const std::string& historyFolder,
                          const ImportProgressFn& progress, std::stop_token stop,
                          int dayStartMinutes, const CZone& zone, int source, std::uint64_t length,
                          const HistoryHeader& header, const CSourceCheck& check,
                          const ImportChoices& choices) {
    // A time that leaves the range stops the pass as a cancel does (which
    // removes what it wrote), and is then told as what it is.
    std::stop_source halt;
    std::stop_callback forward(stop, [&halt] { halt.request_stop(); });
    CImportPass pass(sourcePath, historyFolder, progress, length, halt.get_token(),
                     dayStartMinutes);
    pass.SetChoices(choices);
    if (!pass.Open(header, check)) return pass.Finish({});
    CImportPass::M1Outcome m1;
    m1.copied = false;
    auto write = [&](const unsigned char* data, std::size_t size) {
        if (!files::WriteAll(pass.M1(), data, size)) {
            m1.ok = false;
            m1.error = errno;
        }
        return m1.ok;
    };
    CZoneClock clock(zone);
    constexpr std::size_t kChunk = CImportPass::kBufferSize / BarRecord::kSize * BarRecord::kSize;
    std::string outOfRange;
    std::uint64_t pos = HistoryHeader::kSize;
    if (write(header.bytes.data(), HistoryHeader::kSize)) {
        for (;;) {
            unsigned char* chunk = pass.NextBuffer();
            std::size_t got = 0;
            while (got < kChunk) {
                const ssize_t n =
                    ::pread(source, chunk + got, kChunk - got, static_cast<off_t>(pos + got));
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) {
                    m1.readOk = false;
                    m1.readError = errno;
                }
                if (n <= 0) break;
                got += static_cast<std::size_t>(n);
            }
            if (!m1.readOk) break;
            std::size_t whole = got / BarRecord::kSize * BarRecord::kSize;
            for (std::size_t at = 0; at < whole; at += BarRecord::kSize) {
                const std::int32_t written = le::Load<std::int32_t>(chunk + at);
                if (written <= 0) continue;  // the check names it as the file has it
                const std::int64_t utc = clock.ToUtc(written);
                if (utc <= 0 || utc > 2147483647) {
                    outOfRange = ZoneRangeMessage(
                        sourcePath, (pos - HistoryHeader::kSize + at) / BarRecord::kSize + 1,
                        written);
                    whole = at;
                    break;
                }
                le::Store<std::int32_t>(chunk + at, static_cast<std::int32_t>(utc));
            }
            if (whole > 0 && write(chunk, whole)) pass.Feed(chunk, whole);
            pos += whole;
            if (!outOfRange.empty() && !pass.Stopped()) halt.request_stop();
            if (pass.Stopped() || !m1.ok || !outOfRange.empty() || got < kChunk) break;
        }
    }
    ImportResult result = pass.Finish(m1);
    if (!outOfRange.empty() && result.status == ImportResult::Status::kCancelled &&
        !stop.stop_requested()) {
        result.status = ImportResult::Status::kBadSource;
        result.message = outOfRange;
    }
    return result;
}

}  // namespace

ImportResult BuildPeriodFiles(const std::string& sourcePath, const std::string& historyFolder,
                              const ImportProgressFn& progress, std::stop_token stop,
                              int dayStartMinutes, const CZone& zone,
                              const ImportChoices& choices) {
    ImportResult result;
    // Regular files only: a named pipe or a device would block the worker.
    files::OpenedFile opened = files::OpenRegularForRead(sourcePath);
    if (opened.result == files::OpenResult::kCannotOpen)
        return result;  // kCannotOpen: nothing written, nothing said
    if (opened.result == files::OpenResult::kNotRegular) {
        SourceFault fault;
        fault.kind = SourceFault::Kind::kNotRegular;
        return RejectedImport(result, sourcePath, fault);
    }
    files::UniqueFd source(opened.fd);
    const std::uint64_t length = opened.size;

    // The header and the first record are checked before anything is
    // created, the rest inside the conversion's pass.
    // Room for a 60-byte record too, to tell the two formats apart.
    unsigned char head[HistoryHeader::kSize + 60];
    std::size_t got = 0;
    while (got < sizeof head) {
        ssize_t n = ::pread(source.get(), head + got, sizeof head - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    CSourceCheck check;
    SourceFault fault = check.CheckHeader(head, got, length);
    if (!fault.Ok()) {
        if (fault.kind == SourceFault::Kind::kBadSymbol) result.symbol = fault.symbol;
        return RejectedImport(result, sourcePath, fault);
    }
    if (got < HistoryHeader::kSize + BarRecord::kSize) {
        fault.kind = SourceFault::Kind::kNoRecord;
        fault.length = got;
        return RejectedImport(result, sourcePath, fault);
    }
    if (CSourceCheck first = check; !first.CheckRecords(head + HistoryHeader::kSize, 1))
        return RejectedImport(result, sourcePath, first.Fault());
    HistoryHeader header;
    std::memcpy(header.bytes.data(), head, HistoryHeader::kSize);
    if (!zone.IsUtc())
        return ImportInZone(sourcePath, historyFolder, progress, stop, dayStartMinutes, zone,
                            source.get(), length, header, check, choices);

    CImportPass pass(sourcePath, historyFolder, progress, length, stop, dayStartMinutes);
    pass.SetChoices(choices);
    if (!pass.Open(header, check)) return pass.Finish({});

    // The M1 copy runs in the kernel on its own thread; the conversion reads
    // the copy right behind it, so the source is read from memory only once.
    CM1Copier copier(source.get(), pass.M1(), length, stop);
    std::thread copyThread([&copier] { copier.Run(); });
    std::uint64_t pos = HistoryHeader::kSize;  // the next record's offset
    CImportPass::M1Outcome m1;
    for (;;) {
        const std::uint64_t copied = copier.WaitFor(pos + BarRecord::kSize);
        if (copied < pos + BarRecord::kSize) break;  // the copy has ended (or failed)
        std::size_t want = static_cast<std::size_t>(
            std::min<std::uint64_t>(copied - pos, CImportPass::kBufferSize));
        unsigned char* chunk = pass.NextBuffer();
        ssize_t n = ::pread(pass.M1(), chunk, want, static_cast<off_t>(pos));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            m1.readOk = false;
            m1.readError = n < 0 ? errno : EIO;
            break;
        }
        // The check sees the records exactly as the conversion gets them.
        pos += pass.Feed(chunk, static_cast<std::size_t>(n));
        if (pass.Stopped()) break;
    }
    if (pass.Stopped() || !m1.readOk) copier.Abandon();
    copyThread.join();
    m1.ok = copier.Finish();
    m1.error = copier.Error();
    return pass.Finish(m1);
}
