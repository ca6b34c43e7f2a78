// The weekends of a history file read for the detection of its zone:
// samples spread over the file (a small file whole), in any layout the
// import takes, their times as the file writes them.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "data/BarRecord.h"
#include "data/Endian.h"
#include "data/HistoryHeader.h"
#include "data/RecordBuffer.h"
#include "data/SourceFormats.h"
#include "data/SourceZone.h"
#include "data/TextBars.h"
#include "platform/Files.h"

namespace {

// A sample covers a few weeks of minutes in any layout; a dozen of them
// spread over a year's file see its winter and its summer.
constexpr std::uint64_t kSample = 1u << 20;
constexpr int kSamples = 12;
constexpr std::size_t kHead = 64u << 10;  // where a text's layout is looked for

struct Stretch {
    std::uint64_t begin = 0, end = 0;
    bool follows = false;  // begins where the one before ended
};

// The samples of [begin, end), each starting `align` bytes on from `begin`.
std::vector<Stretch> Samples(std::uint64_t begin, std::uint64_t end, std::uint64_t align) {
    std::vector<Stretch> out;
    if (end <= begin) return out;
    const std::uint64_t length = end - begin;
    const std::uint64_t sample = kSample / align * align;
    if (length <= sample * kSamples) {
        for (std::uint64_t at = begin; at < end; at += sample)
            out.push_back({at, std::min(end, at + sample), at != begin});
        return out;
    }
    const std::uint64_t step = (length - sample) / (kSamples - 1) / align * align;
    for (int k = 0; k < kSamples; ++k) {
        const std::uint64_t at = begin + static_cast<std::uint64_t>(k) * step;
        out.push_back({at, std::min(end, at + sample), false});
    }
    return out;
}

ssize_t ReadAt(int fd, char* buf, std::size_t size, std::uint64_t offset) {
    return files::ReadAtFd(fd, offset, buf, size);
}

// Records of `size` bytes whose time, at their start, is `timeBytes` wide.
void SampleRecords(int fd, std::uint64_t length, std::size_t size, bool wideTime,
                   CWeekendGaps& gaps) {
    std::vector<char> buf;
    for (const Stretch& s : Samples(HistoryHeader::kSize, length, size)) {
        if (!s.follows) gaps.Break();
        buf.resize(static_cast<std::size_t>(s.end - s.begin));
        const ssize_t n = ReadAt(fd, buf.data(), buf.size(), s.begin);
        if (n < 0) return;
        const auto* p = reinterpret_cast<const unsigned char*>(buf.data());
        for (std::size_t at = 0; at + size <= static_cast<std::size_t>(n); at += size)
            gaps.Feed(wideTime ? le::Load<std::int64_t>(p + at) : le::Load<std::int32_t>(p + at));
    }
}

// Lines ending in a CR alone read as lines ending in a newline.
void LoneCrAsNewline(char* p, std::size_t n) {
    std::replace(p, p + n, '\r', '\n');
}

void SampleText(int fd, std::uint64_t length, CWeekendGaps& gaps) {
    std::vector<char> head(kHead);
    const ssize_t got = ReadAt(fd, head.data(), head.size(), 0);
    if (got <= 0) return;
    head.resize(static_cast<std::size_t>(got));
    const std::size_t firstEnd = std::string_view(head.data(), head.size()).find_first_of("\r\n");
    const bool loneCr = firstEnd != std::string_view::npos && head[firstEnd] == '\r' &&
                        (firstEnd + 1 >= head.size() || head[firstEnd + 1] != '\n');
    if (loneCr) LoneCrAsNewline(head.data(), head.size());

    // The layout, from the first line with text.
    CRecordBuffer scratch;
    CTextBars layout(&scratch);
    std::size_t at = head.size() >= 3 && std::memcmp(head.data(), "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    std::uint64_t dataStart = 0;
    for (std::uint64_t number = 1;; ++number) {
        const char* nl =
            static_cast<const char*>(std::memchr(head.data() + at, '\n', head.size() - at));
        if (!nl) return;  // no whole line with text at the start
        const std::size_t end = static_cast<std::size_t>(nl - head.data());
        if (!layout.Line(std::string_view(head.data() + at, end - at), number)) return;
        if (layout.Started()) {
            dataStart = layout.HasHeader() ? end + 1 : at;
            break;
        }
        at = end + 1;
    }

    std::vector<char> buf;
    bool follows = false;
    for (const Stretch& s : Samples(dataStart, length, 1)) {
        if (!s.follows || !follows) gaps.Break();
        follows = false;
        // The lines that start in the stretch, the last one read to its end.
        const std::uint64_t from = s.begin == dataStart ? s.begin : s.begin - 1;
        buf.resize(static_cast<std::size_t>(s.end - from) + CTextBars::kMaxLine + 2);
        const ssize_t n = ReadAt(fd, buf.data(), buf.size(), from);
        if (n <= 0) return;
        const std::size_t have = static_cast<std::size_t>(n);
        if (loneCr) LoneCrAsNewline(buf.data(), have);
        const std::size_t last = static_cast<std::size_t>(s.end - from);  // past the stretch
        std::size_t begin = 0;
        if (s.begin != dataStart) {
            const void* nl = std::memchr(buf.data(), '\n', std::min(have, last));
            if (!nl) continue;  // no line starts here
            begin = static_cast<std::size_t>(static_cast<const char*>(nl) - buf.data()) + 1;
        }
        std::size_t cut = have;
        if (last > 0 && last <= have) {
            const void* nl = std::memchr(buf.data() + last - 1, '\n', have - (last - 1));
            cut = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - buf.data()) + 1
                     : std::min(have, last);
        }
        if (begin >= cut) continue;
        CRecordBuffer records;
        CTextBars bars = layout;
        bars.SetOutput(&records);
        bars.Restart();
        std::uint64_t lines = 0;
        // A line the import would refuse ends the sample there.
        follows = bars.Lines(std::string_view(buf.data() + begin, cut - begin), &lines);
        for (std::size_t r = 0; r + BarRecord::kSize <= records.size(); r += BarRecord::kSize)
            gaps.Feed(le::Load<std::int32_t>(records.data() + r));
    }
}

}  // namespace

ZoneDetection DetectSourceZone(const std::string& path) {
    files::OpenedFile opened = files::OpenRegularForRead(path);
    if (opened.result != files::OpenResult::kOk) return {};
    files::UniqueFd fd(opened.fd);
    unsigned char head[4096];
    const ssize_t got = ReadAt(fd.get(), reinterpret_cast<char*>(head), sizeof head, 0);
    if (got < 0) return {};
    CWeekendGaps gaps;
    switch (DetectSourceLayout(head, static_cast<std::size_t>(got), opened.size,
                               IsTextFileName(path))) {
        case SourceLayout::kHistory:
            SampleRecords(fd.get(), opened.size, BarRecord::kSize, false, gaps);
            break;
        case SourceLayout::kHistory401:
            SampleRecords(fd.get(), opened.size, 60, true, gaps);
            break;
        case SourceLayout::kText:
            SampleText(fd.get(), opened.size, gaps);
            break;
        case SourceLayout::kUtf16Text:
            break;
    }
    return DetectZone(gaps.Gaps());
}
