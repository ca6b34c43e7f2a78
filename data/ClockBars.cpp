/*
 * Builds a pair's true-time bar files from its M1 file. BuildClockBars reads the M1 records in
 * chunks and feeds them to a CClockCascade. The cascade widens the open M5 bar, and also D1 when
 * days come from minutes. Each completed bar is added to the next longer period, and each period's
 * encoded records are buffered and written through its own descriptor. Flush completes the open
 * bars from the shortest period up. The files go to temporaries named with a fresh import id and
 * are installed together only when every write and close succeeded.
 */
#include "data/ClockBars.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "data/BarTime.h"
#include "data/ClockSet.h"
#include "data/DayStart.h"
#include "data/Endian.h"
#include "data/HistoryFile.h"
#include "data/ImportGeneration.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Translate.h"

namespace {

constexpr std::size_t kWriteChunk = 1 << 16;
constexpr std::size_t kReadRecords = 1 << 14;

// Rounds toward negative infinity: FloorDiv(-1, 300) is -1, where -1 / 300 would be 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

namespace {

std::int64_t StartIn(const CTradingDays& days, std::int64_t t, int index) {
    if (period::IsOnClock(index)) {
        const std::int64_t len = std::int64_t{period::Minutes(index)} * 60;
        // Clock periods start at t rounded down to a multiple of their length from 1970. With a
        // length of 300 seconds, t = 700 starts at 600.
        return t - (t - FloorDiv(t, len) * len);
    }
    // Day, week and month bars begin where CTradingDays puts the trading day, which need not be
    // UTC midnight.
    const std::int64_t day = days.DayOf(t);
    if (index == period::D1) return days.DayBegin(day);
    if (index == period::W1) return days.DayBegin(days.WeekOf(day));
    return days.DayBegin(days.MonthOf(day));
}

}  // namespace

std::int64_t ClockBarStart(std::int64_t t, int index, int dayStartId) {
    return StartIn(CTradingDays(DayStartOfId(dayStartId)), t, index);
}

CClockCascade::CClockCascade(const HistoryHeader& header, int dayStartId,
                             std::array<int, period::kCount> out)
    : m_days(DayStartOfId(dayStartId)), m_out(out) {
    // In a zone with daylight saving the days move against UTC: they are
    // built from the minutes.
    const CZone& zone = m_days.Start().zone;
    // With a fixed zone, the day start is one UTC time of day. For example, a start of 60 minutes
    // in a zone whose OffsetAt is 3600 gives a utcStart of 0. The double modulo keeps negative
    // values in 0..86399. A zone with a moving offset gets 1, which no period length divides, so
    // D1 stays on M1.
    const std::int64_t utcStart =
        zone.IsFixed() ? ((m_days.Start().minutes * 60 - zone.OffsetAt(0)) % 86400 + 86400) % 86400
                       : 1;
    // Going from H4 down, the first period whose length divides utcStart feeds D1. Its bars then
    // never straddle a day boundary.
    for (int k = period::H4; k >= period::M5; --k)
        if (utcStart % (period::kMinutes[k] * 60) == 0) {
            m_nDaySource = k;
            break;
        }
    for (int k = period::M5; k < period::kCount; ++k) {
        HistoryHeader h = header;
        h.SetPeriod(period::kMinutes[k]);
        // Each buffer begins with the header carrying its own period. It has room for a full chunk
        // plus one record, because Complete writes only once the content reaches kWriteChunk.
        m_pending[k].resize(kWriteChunk + BarRecord::kSize);
        std::memcpy(m_pending[k].data(), h.bytes.data(), HistoryHeader::kSize);
        m_nPending[k] = HistoryHeader::kSize;
    }
}

void CClockCascade::Feed(const unsigned char* records, std::size_t count) {
    constexpr std::size_t kSize = BarRecord::kSize;
    Acc& m5 = m_acc[period::M5];
    Acc& d1 = m_acc[period::D1];
    // When days come from minutes, D1 is widened here directly alongside M5.
    const bool daysOfMinutes = m_nDaySource == period::M1;
    // The interval in which a minute only widens the bars open (the M5 bar,
    // and the day when the days are built from minutes); empty when none is.
    auto within = [&](std::int64_t* key, std::int64_t* end) {
        *key = m5.open ? m5.key : 1;
        *end = m5.open ? m5.end : 0;
        if (daysOfMinutes) {
            *key = d1.open ? std::max(*key, d1.key) : 1;
            *end = d1.open ? std::min(*end, d1.end) : 0;
        }
    };
    std::int64_t key = 0, end = 0;
    within(&key, &end);
    std::size_t i = 0;
    while (i < count) {
        // Most minutes: the run of them at once, in locals.
        double low = std::numeric_limits<double>::infinity();
        double high = -low;
        std::size_t j = i;
        for (; j < count; ++j) {
            const unsigned char* r = records + j * kSize;
            const std::int64_t t = le::Load<std::int32_t>(r);
            // The fast loop stops at the first minute outside [key, end). When that interval is
            // empty, it stops at once and the minute goes through Add below.
            if (t < key || t >= end) break;
            low = std::min(low, le::Load<double>(r + 12));
            high = std::max(high, le::Load<double>(r + 20));
        }
        if (j > i) {
            m_nMinutes += j - i;
            const double close = le::Load<double>(records + (j - 1) * kSize + 28);
            // Only the bars open at minute level take these extremes. Longer periods receive them
            // when those bars complete.
            for (Acc* a : {&m5, daysOfMinutes ? &d1 : nullptr}) {
                if (!a) continue;
                a->bar.low = std::min(a->bar.low, low);
                a->bar.high = std::max(a->bar.high, high);
                a->bar.close = close;
                // The volume of a bar is where the next bar's minutes begin.
                a->bar.volume = static_cast<double>(m_nMinutes);
            }
            i = j;
            if (i == count) break;
        }
        // A minute that opens a bar.
        BarRecord minute = BarRecord::Decode(records + i * kSize);
        minute.volume = static_cast<double>(++m_nMinutes);
        Add(period::M5, minute);
        if (daysOfMinutes) Add(period::D1, minute);
        // The interval is recomputed because Add may have completed one bar and opened another.
        within(&key, &end);
        ++i;
    }
}

std::int64_t CClockCascade::EndOf(int index, std::int64_t start) const {
    // Sub-day periods end one length after their start. D1, W1 and MN end where the next trading
    // day, week or month begins.
    if (index < period::D1) return start + std::int64_t{period::kMinutes[index]} * 60;
    const std::int64_t day = m_days.DayOf(start);
    if (index == period::D1) return m_days.DayBegin(day + 1);
    if (index == period::W1) return m_days.DayBegin(m_days.WeekOf(day) + 7);
    return m_days.DayBegin(m_days.NextMonth(day));
}

void CClockCascade::Add(int index, const BarRecord& member) {
    Acc& a = m_acc[index];
    const std::int64_t t = member.time;
    // A member inside the open interval only widens the bar. One outside completes the bar first,
    // which can cascade upward, and then opens a new bar timed at the start of the interval that
    // holds the member.
    if (a.open) {
        if (t >= a.key && t < a.end) {
            a.bar.low = std::min(a.bar.low, member.low);
            a.bar.high = std::max(a.bar.high, member.high);
            a.bar.close = member.close;
            a.bar.volume = member.volume;
            return;
        }
        Complete(index);
    }
    a.open = true;
    a.key = StartIn(m_days, t, index);
    a.end = EndOf(index, a.key);
    a.bar = member;
    a.bar.time = static_cast<std::int32_t>(a.key);
}

void CClockCascade::Complete(int index) {
    Acc& a = m_acc[index];
    a.open = false;
    // The record is appended to the period's buffer, which is written once it reaches kWriteChunk.
    a.bar.Encode(m_pending[index].data() + m_nPending[index]);
    m_nPending[index] += BarRecord::kSize;
    if (m_nPending[index] >= kWriteChunk) Write(index);
    // Each longer period is built from the bars of the one below it (the
    // days from the shortest period that nests in them).
    const BarRecord bar = a.bar;
    if (index < period::H4) Add(index + 1, bar);
    // When m_nDaySource is M1 this never matches, since Complete runs only for M5 and up, so D1
    // then gets its minutes only from Feed.
    if (index == m_nDaySource) Add(period::D1, bar);
    if (index == period::D1) {
        Add(period::W1, bar);
        Add(period::MN, bar);
    }
}

void CClockCascade::Write(int index) {
    // Only the first failure is kept, as its period index, which is nonzero from M5 up. Later
    // writes are skipped, but the buffers are still emptied so they cannot overflow.
    if (m_nFailed == 0 &&
        !files::WriteAll(m_out[index], m_pending[index].data(), m_nPending[index])) {
        m_nFailed = index;
        m_nError = errno;
    }
    m_nPending[index] = 0;
}

void CClockCascade::Flush() {
    // Shorter periods first: each completed bar closes the one above it.
    for (int k = period::M5; k < period::kCount; ++k)
        if (m_acc[k].open) Complete(k);
    // Every period is written, even one without bars, so each file holds at least its header.
    for (int k = period::M5; k < period::kCount; ++k) Write(k);
}

bool HasClockBars(const std::string& historyFolder, const std::string& symbol, int dayStartId) {
    // The set is looked up by the stamp of the M1 file now on disk, so a missing M1 file means no
    // set.
    const std::string stamp = ClockSetStamp(PeriodFilePath(historyFolder, symbol, period::M1));
    if (stamp.empty()) return false;
    for (int k = period::M5; k < period::kCount; ++k) {
        const auto length =
            files::Length(ClockBarPath(historyFolder, symbol, k, dayStartId, stamp));
        // A file shorter than a header counts as missing.
        if (!length || *length < HistoryHeader::kSize) return false;
    }
    return true;
}

namespace {

// One build of the set from the M1 file as it is opened; `stamp` gets that
// file's stamp.
ImportResult BuildClockSet(const std::string& historyFolder, const std::string& symbol,
                           int dayStartId, const ImportProgressFn& progress, std::stop_token stop,
                           std::string* stamp) {
    ImportResult result;
    result.symbol = symbol;
    const std::string folder = historyFolder + symbol;
    // A killed import finished first, so that the M1 file read is the one that stays.
    RecoverSymbolFolder(folder);
    const std::string m1 = PeriodFilePath(historyFolder, symbol, period::M1);
    files::OpenedFile opened = files::OpenRegularForRead(m1);
    // A missing or unopenable M1 file returns a result with only the symbol set.
    if (opened.result != files::OpenResult::kOk) return result;  // kCannotOpen
    files::UniqueFd source(opened.fd);
    *stamp = ClockSetStampOf(source.get());
    HistoryHeader header;
    if (stamp->empty() ||
        files::ReadUpTo(source.get(), header.bytes.data(), HistoryHeader::kSize) !=
            static_cast<ssize_t>(HistoryHeader::kSize))
        return result;

    const std::string id = NewImportId();
    std::vector<std::string> targets;
    std::array<files::UniqueFd, period::kCount> out;
    std::array<int, period::kCount> fds{};
    auto removeTemporaries = [&] {
        for (const std::string& t : targets) ::unlink((t + id).c_str());
    };
    for (int k = period::M5; k < period::kCount; ++k) {
        targets.push_back(ClockBarPath(historyFolder, symbol, k, dayStartId, *stamp));
        const std::string path = targets.back() + id;
        // O_EXCL together with the fresh id keeps two builds from writing the same temporary.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            result.status = ImportResult::Status::kFailed;
            const std::string reason = files::ErrorText(errno);
            result.message = FormatString(Tr("ClockBars", "无法创建文件 %s（%s）").c_str(),
                                          path.c_str(), reason.c_str());
            // The path that failed was never created, so it is dropped before the others are
            // unlinked.
            targets.pop_back();
            removeTemporaries();
            return result;
        }
        out[k].Reset(fd);
        // Ownership stays with `out`; the cascade only borrows the raw descriptors.
        fds[k] = fd;
    }
    CClockCascade cascade(header, dayStartId, fds);
    std::vector<unsigned char> chunk(kReadRecords * BarRecord::kSize);
    std::uint64_t done = 0;
    for (;;) {
        if (stop.stop_requested()) {
            removeTemporaries();
            result.status = ImportResult::Status::kCancelled;
            return result;
        }
        const ssize_t n = files::ReadUpTo(source.get(), chunk.data(), chunk.size());
        if (n < 0) {
            removeTemporaries();
            result.status = ImportResult::Status::kFailed;
            const std::string reason = files::ErrorText(errno);
            result.message = FormatString(Tr("ClockBars", "读取文件出错 %s（%s）").c_str(),
                                          m1.c_str(), reason.c_str());
            return result;
        }
        // A partial trailing record is ignored. A read shorter than a full chunk ends the loop
        // below, which is how the end of the file is detected.
        const std::size_t count = static_cast<std::size_t>(n) / BarRecord::kSize;
        cascade.Feed(chunk.data(), count);
        done += count;
        if (progress) progress(ImportProgressText(done, opened.size));
        if (count < kReadRecords) break;
    }
    cascade.Flush();
    bool ok = cascade.Ok();
    int err = cascade.Error();
    // Every file is closed even after a write failure. A close error is reported only when all the
    // writes succeeded.
    for (int k = period::M5; k < period::kCount; ++k) {
        int closeErr = 0;
        if (!out[k].Close(&closeErr) && ok) {
            ok = false;
            err = closeErr;
        }
    }
    if (!ok) {
        removeTemporaries();
        result.status = ImportResult::Status::kFailed;
        result.message = FormatString(Tr("ClockBars", "写入文件出错（%s）").c_str(),
                                      files::ErrorText(err).c_str());
        return result;
    }
    // All the temporaries are renamed into the set's names as one generation.
    const InstallOutcome installed = InstallGeneration(folder, symbol, id, targets);
    if (!installed.ok) {
        result.status = ImportResult::Status::kFailed;
        result.message =
            FormatString(Tr("ClockBars", "无法替换文件 %s（%s）").c_str(),
                         installed.failedPath.c_str(), files::ErrorText(installed.error).c_str());
        return result;
    }
    // The sets of other day starts stay (another window may read one);
    // those of another M1 file go.
    {
        files::CFolderLock lock(folder);
        RemoveStaleClockBars(folder);
    }
    result.status = ImportResult::Status::kOk;
    return result;
}

}  // namespace

ImportResult BuildClockBars(const std::string& historyFolder, const std::string& symbol,
                            int dayStartId, const ImportProgressFn& progress,
                            std::stop_token stop) {
    // An import (in another window) may replace the M1 file while its set
    // is built, which makes that set stale at once: then it is built again
    // from the new file.
    ImportResult result;
    // The build is tried at most three times. It repeats only when it succeeded but the M1 file on
    // disk now has another stamp; after the third try, the last result is returned as it is.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string stamp;
        result = BuildClockSet(historyFolder, symbol, dayStartId, progress, stop, &stamp);
        if (result.status != ImportResult::Status::kOk ||
            ClockSetStamp(PeriodFilePath(historyFolder, symbol, period::M1)) == stamp)
            break;
    }
    return result;
}
