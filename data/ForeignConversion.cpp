/*
 * Converts a foreign history, text or fixed 60-byte binary records, into blocks of bar records on
 * worker threads and hands them out in order. A worker Takes the slot for block k (slot k modulo
 * the slot count), fills it and Publishes it. Next waits for block m_nNext, joins it to the block
 * before, writes failure text with line numbers counted from the file's start, and advances the
 * progress mark. The consumer must Release a block before its slot can be taken again. Slot flags
 * and counters are shared under m_mutex, and one condition variable is woken on every change.
 */
#include "data/ForeignConversion.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>

#include "data/BarRecord.h"
#include "data/Endian.h"
#include "data/SourceZone.h"
#include "platform/Format.h"
#include "platform/Translate.h"

namespace {

// Size of one source record; each becomes one BarRecord.
constexpr std::size_t kRecord401 = 60;
// Where a history's header keeps the number of its prices' decimals, and
// the most that is taken for one.
constexpr std::size_t kDigitsOffset = 84;
constexpr std::int32_t kMostDigits = 10;

}  // namespace

CForeignConversion::CForeignConversion(Kind kind, int fd, std::uint64_t size, std::string path,
                                       std::string symbol, std::stop_token stop,
                                       std::uint64_t stretch, CZone zone)
    : m_kind(kind),
      m_fd(fd),
      m_nSize(size),
      m_strPath(std::move(path)),
      m_strSymbol(std::move(symbol)),
      m_zone(std::move(zone)),
      m_nStretch(std::max<std::uint64_t>(stretch, 1)),
      m_onStop(std::move(stop), [this] { m_stop.request_stop(); }) {
    // Text is converted by 2 to 8 workers depending on the processor count, the binary format by
    // one.
    m_nWorkers = kind == Kind::kText
                     ? static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 8u))
                     : 1;
    // Block k lives in slot k % size, so workers can run that many blocks ahead of the consumer.
    m_slots.resize(static_cast<std::size_t>(m_nWorkers * kSlotsPerWorker));
    try {
        for (int w = 0; w < m_nWorkers; ++w)
            m_workers.emplace_back([this, w] {
                if (m_kind == Kind::kText)
                    RunText(w, m_stop.get_token());
                else
                    Run401(m_stop.get_token());
                // Counted also after a stop or a failure, so Next can tell that no more blocks
                // will come.
                WorkerDone();
            });
    } catch (...) {
        // The workers started so far would wait for the others' blocks.
        m_stop.request_stop();
        for (auto& w : m_workers) w.join();
        throw;
    }
}

CForeignConversion::~CForeignConversion() {
    // The stop is requested before joining so that workers waiting in Take return.
    m_stop.request_stop();
    for (auto& w : m_workers) w.join();
}

ConvertedBlock* CForeignConversion::Next() {
    std::unique_lock lock(m_mutex);
    Slot& s = m_slots[m_nNext % m_slots.size()];
    m_cv.wait(lock,
              [&] { return (s.ready && s.index == m_nNext) || m_nWorkersDone == m_nWorkers; });
    // All workers finished and the next block never published: the end, nullptr.
    if (!s.ready || s.index != m_nNext) return nullptr;
    s.ready = false;
    ++m_nNext;
    ConvertedBlock* b = &s.block;
    // Lines are counted from the start of the file.
    const std::uint64_t linesBefore = m_nLinesBefore + m_nLinesTaken;
    // The first bar comes before any bad line of the block.
    if (m_kind == Kind::kText) JoinToBlockBefore(*b, linesBefore);
    // A worker's bad line counts from its block's start; adding the lines of every block taken
    // before gives the line in the file.
    if (b->badLine && b->failure.empty())
        b->failure = CTextBars::Message(
            m_strPath, linesBefore + b->badLine,
            b->otherLine ? CTextBars::RepeatedMinute(linesBefore + b->otherLine) : b->what);
    m_nLinesTaken += b->lines;
    // A stretch inside a long line ends before the line does.
    m_nDone = std::max(m_nDone, b->sourceDone);
    b->sourceDone = m_nDone;
    return b;
}

void CForeignConversion::JoinToBlockBefore(ConvertedBlock& b, std::uint64_t linesBefore) {
    m_nSkipped += b.skipped;
    if (b.records.empty()) return;
    // When a block's first bar has the minute of the previous block's last bar, an identical bar
    // is dropped and counted as skipped; a different one fails the block, naming both lines.
    if (m_nLastBarLine &&
        le::Load<std::int32_t>(b.records.data()) == le::Load<std::int32_t>(m_lastBar)) {
        if (!CTextBars::SameBar(b.records.data(), m_lastBar)) {
            b.failure = CTextBars::Message(m_strPath, linesBefore + b.firstBarLine,
                                           CTextBars::RepeatedMinute(m_nLastBarLine));
            return;
        }
        b.records.DropFront(BarRecord::kSize);
        ++m_nSkipped;
        DropFirstSpread(b);
        if (b.records.empty()) return;
    }
    // The last bar and its line are kept for comparison with the next block's first bar.
    std::memcpy(m_lastBar, b.records.data() + b.records.size() - BarRecord::kSize,
                BarRecord::kSize);
    m_nLastBarLine = linesBefore + b.lastBarLine;
}

void CForeignConversion::DropFirstSpread(ConvertedBlock& b) {
    // The block's first run started at the record left out: it starts at
    // the next one, unless that one starts a run of its own.
    std::vector<SpreadRun>& runs = b.spreads;
    if (runs.empty()) return;
    if (b.records.empty()) {
        runs.clear();
    } else {
        const std::int32_t next = le::Load<std::int32_t>(b.records.data());
        // Runs at minutes 100 and 160, with record 100 dropped: if the next record is 160, run 0
        // goes; if it is 130, run 0 moves to 130.
        if (runs.size() > 1 && runs[1].time == next)
            runs.erase(runs.begin());
        else
            runs[0].time = next;
    }
}

void CForeignConversion::Release(ConvertedBlock* block) {
    {
        std::lock_guard lock(m_mutex);
        for (Slot& s : m_slots)
            if (&s.block == block) s.free = true;
    }
    m_cv.notify_all();
}

ConvertedBlock* CForeignConversion::Take(std::uint64_t index, std::stop_token stop) {
    Slot& s = m_slots[index % m_slots.size()];
    {
        std::unique_lock lock(m_mutex);
        // A stop while waiting returns nullptr, which ends the worker.
        if (!m_cv.wait(lock, stop, [&] { return s.free; })) return nullptr;
        s.free = false;
    }
    ConvertedBlock& b = s.block;
    // Every field is reset because the slot's block is reused from an earlier lap.
    b.records.Clear();
    b.sourceDone = 0;
    b.last = false;
    b.failure.clear();
    b.spreads.clear();
    b.spreadDecimals = -1;
    b.lines = 0;
    b.badLine = 0;
    b.otherLine = 0;
    b.what.clear();
    b.firstBarLine = 0;
    b.lastBarLine = 0;
    b.skipped = 0;
    return &b;
}

void CForeignConversion::Publish(std::uint64_t index) {
    {
        std::lock_guard lock(m_mutex);
        Slot& s = m_slots[index % m_slots.size()];
        s.index = index;
        s.ready = true;
    }
    m_cv.notify_all();
}

void CForeignConversion::WorkerDone() {
    {
        std::lock_guard lock(m_mutex);
        ++m_nWorkersDone;
    }
    m_cv.notify_all();
}

std::string CForeignConversion::ReadFailure(int error) const {
    return FormatString(
        Tr("CForeignConversion", "无法载入%s：读取失败（%s）。未写入任何数据。").c_str(),
        m_strPath.c_str(), files::ErrorText(error).c_str());
}

void CForeignConversion::Run401(std::stop_token stop) {
    ConvertedBlock* b = Take(0, stop);
    if (!b) return;
    unsigned char head[HistoryHeader::kSize];
    if (ReadAt(m_fd.get(), reinterpret_cast<char*>(head), sizeof head, 0) !=
        static_cast<ssize_t>(sizeof head)) {
        b->failure = FormatString(
            Tr("CForeignConversion", "无法载入%s：文件头不完整。未写入任何数据。").c_str(),
            m_strPath.c_str());
        // The failure is published as block 0 so that Next hands it to the consumer.
        return Publish(0);
    }
    std::memcpy(m_header.bytes.data(), head, sizeof head);
    le::Store<std::int32_t>(m_header.bytes.data(), 400);  // the records become 44 bytes
    m_header.SetPeriod(1);
    // The spreads count points of the prices' last digit, which the header
    // says.
    const std::int32_t digits = le::Load<std::int32_t>(head + kDigitsOffset);
    // Whole records, about a stretch of them, no more than the file holds.
    const std::uint64_t records =
        std::clamp<std::uint64_t>(std::min(m_nStretch, m_nSize) / kRecord401, 1, 1u << 20);
    std::vector<char> in(records * kRecord401);
    std::uint64_t index = 0;
    CZoneClock clock(m_zone);
    const bool utc = m_zone.IsUtc();
    for (std::uint64_t k = 0;; ++k) {
        // Block 0 was taken before the header was read.
        if (k > 0 && !(b = Take(k, stop))) return;
        // Each read starts just past the records already converted, from the count rather than a
        // file position.
        const std::uint64_t offset = HistoryHeader::kSize + index * kRecord401;
        const ssize_t n = ReadAt(m_fd.get(), in.data(), in.size(), offset);
        if (n < 0) {
            b->failure = ReadFailure(errno);
            return Publish(k);
        }
        const std::size_t whole = static_cast<std::size_t>(n) / kRecord401;
        b->records.Reserve(whole * BarRecord::kSize);
        unsigned char* const records = b->records.Append(whole * BarRecord::kSize);
        b->spreadDecimals = digits;
        for (std::size_t i = 0; i < whole; ++i, ++index) {
            const auto* r = reinterpret_cast<const unsigned char*>(in.data()) + i * kRecord401;
            unsigned char* w = records + i * BarRecord::kSize;
            const auto written = le::Load<std::int64_t>(r);
            const std::int64_t time = utc ? written : clock.ToUtc(written);
            // A written time within 1970 to 2038 that the zone conversion pushes outside it gets
            // the zone message; other out-of-range times get the general one.
            if (!utc && (time <= 0 || time > 2147483647) && written > 0 && written <= 2147483647) {
                b->failure = ZoneRangeMessage(m_strPath, index + 1, written);
                return Publish(k);
            }
            if (time <= 0 || time > 2147483647) {
                b->failure =
                    FormatString(Tr("CForeignConversion",
                                    "无法载入%s：第%llu条记录的时间超出1970年到2038年的范围。"
                                    "未写入任何数据。")
                                     .c_str(),
                                 m_strPath.c_str(), static_cast<unsigned long long>(index + 1));
                return Publish(k);
            }
            le::Store<std::int32_t>(w, static_cast<std::int32_t>(time));
            std::memcpy(w + 4, r + 8, 8);    // open
            std::memcpy(w + 12, r + 24, 8);  // low
            std::memcpy(w + 20, r + 16, 8);  // high
            std::memcpy(w + 28, r + 32, 8);  // close
            le::Store<double>(w + 36, static_cast<double>(le::Load<std::int64_t>(r + 40)));
            // The spread is taken only when the header's digits lie in 0..kMostDigits; otherwise
            // NaN takes its place.
            AddSpread(b->spreads, static_cast<std::int32_t>(time),
                      digits >= 0 && digits <= kMostDigits
                          ? static_cast<double>(le::Load<std::int32_t>(r + 48))
                          : std::numeric_limits<double>::quiet_NaN());
        }
        // Progress is the byte offset just past the last whole record converted.
        b->sourceDone = HistoryHeader::kSize + index * kRecord401;
        // Read before Publish, since the block belongs to the consumer once published.
        b->last = static_cast<std::size_t>(n) < in.size();
        const bool last = b->last;
        Publish(k);
        if (last) return;
    }
}

// Reads `size` bytes at `offset`, fewer only at the end of the file; -1 on
// an error.
ssize_t CForeignConversion::ReadAt(int fd, char* buf, std::size_t size, std::uint64_t offset) {
    return files::ReadAtFd(fd, offset, buf, size);
}
