// Finding the line of a bar in a text again, for the message about a bad one
// that the pass found among the converted records.
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "data/BarRecord.h"
#include "data/Endian.h"
#include "data/ForeignConversion.h"

namespace {

constexpr std::size_t kPiece = 256u << 10;  // text parsed at a time

}  // namespace

RecordPlaces CForeignConversion::PlacesOfBar(std::uint64_t index, bool sameTime) {
    RecordPlaces places;
    CTextBars layout;
    std::uint64_t dataStart = 0, linesBefore = 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_kind != Kind::kText || !m_bLayout) return places;
        layout = m_layout;
        dataStart = m_nDataStart;
        linesBefore = m_nLinesBefore;
    }
    layout.SetZone(m_zone);
    // The line of the first bar (counted from 0, with its record) for which
    // `found` holds: the text read again from its first bar, as one stretch.
    auto lineOf = [&](const std::function<bool(std::uint64_t, const unsigned char*)>& found) {
        CRecordBuffer out;
        CTextBars bars = layout;
        bars.SetOutput(&out);
        bars.Restart();
        std::vector<char> buf(kPiece + CTextBars::kMaxLine + 2);
        std::uint64_t offset = dataStart, bar = 0, lines = 0;
        for (;;) {
            const ssize_t n = ReadText(buf.data(), buf.size(), offset);
            if (n <= 0) return std::uint64_t{0};
            const bool end = static_cast<std::size_t>(n) < buf.size();
            std::size_t whole = static_cast<std::size_t>(n);
            if (!end) {
                const void* nl = memrchr(buf.data(), '\n', whole);
                if (!nl) return std::uint64_t{0};
                whole = static_cast<std::size_t>(static_cast<const char*>(nl) - buf.data()) + 1;
            }
            const CTextBars before = bars;
            out.Clear();
            if (!bars.Lines(std::string_view(buf.data(), whole), &lines)) return std::uint64_t{0};
            const std::uint64_t got = out.size() / BarRecord::kSize;
            for (std::uint64_t k = 0; k < got; ++k) {
                if (!found(bar + k, out.data() + k * BarRecord::kSize)) continue;
                // In this piece: its lines once more, one by one.
                bars = before;
                out.Clear();
                for (std::size_t at = 0; at < whole;) {
                    const char* nl =
                        static_cast<const char*>(std::memchr(buf.data() + at, '\n', whole - at));
                    const std::size_t next =
                        nl ? static_cast<std::size_t>(nl - buf.data()) + 1 : whole;
                    bars.Lines(std::string_view(buf.data() + at, next - at), &lines);
                    if (out.size() / BarRecord::kSize > k) return linesBefore + bars.LastBarLine();
                    at = next;
                }
                return std::uint64_t{0};
            }
            bar += got;
            offset += whole;
            if (end) return std::uint64_t{0};
        }
    };
    std::int32_t time = 0;
    places.place = lineOf([&](std::uint64_t k, const unsigned char* record) {
        if (k != index) return false;
        time = le::Load<std::int32_t>(record);
        return true;
    });
    if (!sameTime || places.place == 0) return places;
    const std::uint64_t first = lineOf([&](std::uint64_t, const unsigned char* record) {
        return le::Load<std::int32_t>(record) == time;
    });
    if (first != places.place) places.firstSameTime = first;
    return places;
}
