/*
 * Merges the records of an existing history, read from `m_fd` after its header a buffer at a time,
 * with incoming records into an Output, both in time order. Take may be called repeatedly with
 * consecutive batches; the read window (m_nRead, m_nAt, m_nHave) carries over between calls, so
 * Finish must come last to copy whatever history remains. Records only in one side pass through,
 * equal times yield one record, and m_counts tallies added, already present and conflicting bars.
 */
#include "data/HistoryJoin.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "data/BarRecord.h"
#include "data/Endian.h"
#include "data/HistoryHeader.h"

namespace {

// About 256 KiB of whole records: 262144 / 44 gives 5957.
constexpr std::size_t kBufferRecords = (1 << 18) / BarRecord::kSize;

std::int32_t TimeAt(const unsigned char* records, std::size_t i) {
    return le::Load<std::int32_t>(records + i * BarRecord::kSize);
}

// How many of the `count` records at `records` (in time order) come before `time`.
std::size_t CountBefore(const unsigned char* records, std::size_t count, std::int32_t time) {
    // When every record precedes `time` the binary search is skipped; otherwise it finds the first
    // record at or after `time`, so times 10, 20, 30 with `time` 20 give 1.
    if (count == 0 || TimeAt(records, count - 1) < time) return count;
    std::size_t lo = 0, hi = count - 1;  // the answer lies in [lo, hi]
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (TimeAt(records, mid) < time)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Only the four doubles after the 4-byte time are compared; the rest of the record does not count.
bool SamePrices(const unsigned char* a, const unsigned char* b) {
    for (int k = 0; k < 4; ++k)
        if (le::Load<double>(a + 4 + 8 * k) != le::Load<double>(b + 4 + 8 * k)) return false;
    return true;
}

}  // namespace

CHistoryJoin::CHistoryJoin(int fd, std::uint64_t count, ImportChoices::OnConflict choice)
    : m_fd(fd), m_nCount(count), m_choice(choice), m_buf(kBufferRecords * BarRecord::kSize) {
    m_counts.joined = true;
}

bool CHistoryJoin::Fill() {
    // The window is emptied first, so after a false return Take and Finish see it exhausted.
    m_nAt = m_nHave = 0;
    if (m_nRead >= m_nCount) return false;
    const std::size_t want = static_cast<std::size_t>(
        std::min<std::uint64_t>(m_nCount - m_nRead, kBufferRecords) * BarRecord::kSize);
    std::size_t got = 0;
    const off_t at = static_cast<off_t>(HistoryHeader::kSize + m_nRead * BarRecord::kSize);
    while (got < want) {
        const ssize_t n =
            ::pread(m_fd, m_buf.data() + got, want - got, at + static_cast<off_t>(got));
        // An interrupted read is retried rather than treated as an error.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            m_nError = n < 0 ? errno : EIO;  // the file shrank under the import
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    m_nHave = want / BarRecord::kSize;
    m_nRead += m_nHave;
    return true;
}

void CHistoryJoin::Copy(const unsigned char* data, std::size_t count, Output& out) {
    while (count > 0) {
        std::size_t room = 0;
        // Output may offer less room than needed, so copying goes on in as many rounds as it
        // takes.
        unsigned char* to = out.Room(room);
        const std::size_t n = std::min(count, room);
        std::memcpy(to, data, n * BarRecord::kSize);
        out.Put(n);
        data += n * BarRecord::kSize;
        count -= n;
    }
}

bool CHistoryJoin::Take(const unsigned char* data, std::size_t count, Output& out) {
    std::size_t i = 0;
    while (i < count) {
        if (m_nAt == m_nHave && !Fill()) {
            if (m_nError) return false;
            // The history has ended: the rest is new.
            Copy(data + i * BarRecord::kSize, count - i, out);
            m_counts.added += count - i;
            return true;
        }
        const unsigned char* there = m_buf.data() + m_nAt * BarRecord::kSize;
        const unsigned char* file = data + i * BarRecord::kSize;
        const std::int32_t thereTime = le::Load<std::int32_t>(there);
        const std::int32_t fileTime = le::Load<std::int32_t>(file);
        // The history is behind: its whole run before the incoming time is copied at once.
        if (thereTime < fileTime) {
            const std::size_t n = CountBefore(there, m_nHave - m_nAt, fileTime);
            Copy(there, n, out);
            m_nAt += n;
        } else if (fileTime < thereTime) {
            const std::size_t n = CountBefore(file, count - i, thereTime);
            Copy(file, n, out);
            m_counts.added += n;
            i += n;
        } else {
            if (SamePrices(there, file)) {
                ++m_counts.alreadyThere;
                Copy(there, 1, out);
            } else {
                // Only the first conflict's time and both bars are kept; later ones are only
                // counted.
                if (m_counts.conflicts++ == 0) {
                    m_counts.firstConflict = fileTime;
                    m_counts.there = BarRecord::Decode(there);
                    m_counts.file = BarRecord::Decode(file);
                }
                Copy(m_choice == ImportChoices::OnConflict::kKeep ? there : file, 1, out);
            }
            ++m_nAt;
            ++i;
        }
    }
    return true;
}

bool CHistoryJoin::Finish(Output& out) {
    for (;;) {
        // The rest of the current window goes out, then each further buffer; true unless a read
        // failed.
        if (m_nAt < m_nHave) Copy(m_buf.data() + m_nAt * BarRecord::kSize, m_nHave - m_nAt, out);
        m_nAt = m_nHave;
        if (!Fill()) return m_nError == 0;
    }
}
