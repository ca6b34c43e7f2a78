/*
 * Reads the 44-byte records of a history file after its header: a complete positioned read, two
 * binary searches over records in time order, and a scan that names a record's place. Every read
 * goes through ReadFully, which fails on a short read. Since each read is positioned, none of them
 * moves the file's offset.
 */
#include "data/MinuteLookup.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "data/BarRecord.h"
#include "data/Endian.h"
#include "data/HistoryHeader.h"
#include "platform/Files.h"

namespace {

// Times of 8 bytes are loaded as 64-bit, any other width as 32-bit, both little-endian.
std::int64_t TimeOf(const unsigned char* r, int timeBytes) {
    return timeBytes == 8 ? le::Load<std::int64_t>(r) : le::Load<std::int32_t>(r);
}

}  // namespace

bool ReadFully(int fd, unsigned char* buf, std::size_t size, std::uint64_t offset, int* error) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, buf + got, size - got, static_cast<off_t>(offset + got));
        // An interrupted read is retried; reaching the end of the file before `size` bytes counts
        // as EIO, since pread then returns 0.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (error) *error = n < 0 ? errno : EIO;
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool FindMinute(int fd, std::uint64_t count, std::int32_t time, unsigned char* record, int* error) {
    std::uint64_t lo = 0, hi = count;  // the record, if there, lies in [lo, hi)
    while (lo < hi) {
        // Halving the gap rather than the sum keeps lo plus hi from overflowing.
        const std::uint64_t mid = lo + (hi - lo) / 2;
        if (!ReadFully(fd, record, BarRecord::kSize, HistoryHeader::kSize + mid * BarRecord::kSize,
                       error))
            return false;
        const std::int32_t t = le::Load<std::int32_t>(record);
        if (t == time) return true;
        if (t < time)
            lo = mid + 1;
        else
            hi = mid;
    }
    return false;
}

bool CountBefore(int fd, std::uint64_t count, std::int32_t time, std::uint64_t* before,
                 int* error) {
    std::uint64_t lo = 0, hi = count;  // the answer lies in [lo, hi]
    unsigned char record[BarRecord::kSize];
    while (lo < hi) {
        const std::uint64_t mid = lo + (hi - lo) / 2;
        if (!ReadFully(fd, record, BarRecord::kSize, HistoryHeader::kSize + mid * BarRecord::kSize,
                       error))
            return false;
        // Records at `time` or later pull hi down, so lo ends at the first of them: with times 10,
        // 20, 30 and time 20, the answer is 1.
        if (le::Load<std::int32_t>(record) < time)
            lo = mid + 1;
        else
            hi = mid;
    }
    *before = lo;
    return true;
}

RecordPlaces PlacesInRecords(const std::string& path, std::size_t recordSize, int timeBytes,
                             std::uint64_t index, bool sameTime) {
    RecordPlaces places;
    places.place = index + 1;
    if (!sameTime) return places;
    files::OpenedFile file = files::OpenRegularForRead(path);
    if (file.result != files::OpenResult::kOk) return places;
    files::UniqueFd fd(file.fd);
    // The buffer holds 4096 records, so the records before `index` are scanned in chunks of at
    // most that many.
    std::vector<unsigned char> buf(recordSize * 4096);
    if (!ReadFully(fd.get(), buf.data(), recordSize, HistoryHeader::kSize + index * recordSize,
                   nullptr))
        return places;
    const std::int64_t time = TimeOf(buf.data(), timeBytes);
    for (std::uint64_t at = 0; at < index;) {
        const std::uint64_t n = std::min<std::uint64_t>(index - at, 4096);
        if (!ReadFully(fd.get(), buf.data(), n * recordSize, HistoryHeader::kSize + at * recordSize,
                       nullptr))
            return places;
        for (std::uint64_t k = 0; k < n; ++k) {
            if (TimeOf(buf.data() + k * recordSize, timeBytes) == time) {
                // Places count from 1, so 0 is left for no earlier record with the same time.
                places.firstSameTime = at + k + 1;
                return places;
            }
        }
        at += n;
    }
    return places;
}
