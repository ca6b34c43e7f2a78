// The conversion of text exports: the layout found in the first lines,
// then stretches of the file parsed by the workers, each read in pieces
// through a window that can read on to finish a line.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string_view>

#include "data/BarRecord.h"
#include "data/Endian.h"
#include "data/ForeignConversion.h"
#include "platform/Format.h"

namespace {

constexpr std::size_t kReadMore = 64u << 10;  // read on by this much to finish a line
constexpr std::size_t kPiece = 256u << 10;    // text read and parsed at a time

// The text of a file from `from`, read into `buf` as far as needed.
class CTextWindow {
public:
    using Reader = std::function<ssize_t(char*, std::size_t, std::uint64_t)>;
    CTextWindow(Reader read, std::uint64_t from, std::vector<char>& buf)
        : m_read(std::move(read)), m_nFrom(from), m_buf(buf) {}

    // At least `bytes` read (fewer at the end of the file); false on an error.
    bool Fill(std::size_t bytes) {
        if (bytes <= m_nHave || m_bEnd) return true;
        if (m_buf.size() < bytes) m_buf.resize(std::max(bytes, m_buf.size() * 2));
        const ssize_t n = m_read(m_buf.data() + m_nHave, bytes - m_nHave, m_nFrom + m_nHave);
        if (n < 0) return false;
        m_nHave += static_cast<std::size_t>(n);
        m_bEnd = m_nHave < bytes;
        return true;
    }
    // The first newline at or after `at`, reading on as needed; npos at the
    // end of the file; false on an error. A line longer than `limit` bytes
    // is read no further: it ends there.
    bool FindNewline(std::size_t at, std::size_t limit, std::size_t& nl) {
        const std::size_t lineStart = at;
        for (;;) {
            if (at < m_nHave) {
                const void* p = std::memchr(m_buf.data() + at, '\n', m_nHave - at);
                if (p) {
                    nl = static_cast<std::size_t>(static_cast<const char*>(p) - m_buf.data());
                    nl = std::min(nl, lineStart + limit);
                    return true;
                }
                at = m_nHave;
            }
            if (at >= lineStart + limit) {
                nl = lineStart + limit;
                return true;
            }
            if (m_bEnd) {
                nl = std::string_view::npos;
                return true;
            }
            if (!Fill(m_nHave + kReadMore)) return false;
        }
    }
    std::size_t Have() const { return m_nHave; }
    const char* Data() const { return m_buf.data(); }

private:
    Reader m_read;
    std::uint64_t m_nFrom;
    std::vector<char>& m_buf;
    std::size_t m_nHave = 0;
    bool m_bEnd = false;
};

}  // namespace

ssize_t CForeignConversion::ReadText(char* buf, std::size_t size, std::uint64_t offset) const {
    const ssize_t n = ReadAt(m_fd.get(), buf, size, offset);
    if (n <= 0 || !m_bLoneCr) return n;
    const std::size_t got = static_cast<std::size_t>(n);
    for (char* p = buf; (p = static_cast<char*>(std::memchr(p, '\r', buf + got - p)));) {
        char next = '\0';
        if (p + 1 < buf + got)
            next = p[1];
        else if (ReadAt(m_fd.get(), &next, 1, offset + got) < 0)
            return -1;
        if (next != '\n') *p = '\n';
        ++p;
    }
    return n;
}

bool CForeignConversion::EndsLinesWithCr(const char* head, std::size_t got, bool atEnd) {
    for (std::size_t i = 0; i < got; ++i) {
        if (head[i] == '\n') return false;
        if (head[i] == '\r') return i + 1 < got ? head[i + 1] != '\n' : atEnd;
    }
    return false;
}

void CForeignConversion::RunText(int worker, std::stop_token stop) {
    if (worker == 0) {
        le::Store<std::int32_t>(m_header.bytes.data(), 400);
        m_header.SetSymbol(m_strSymbol);
        m_header.SetPeriod(1);
        const bool found = FindLayout(stop);
        {
            std::lock_guard lock(m_mutex);
            m_bLayoutDone = true;
            m_bLayout = found;
        }
        m_cv.notify_all();
        if (!found) return;
    } else {
        std::unique_lock lock(m_mutex);
        if (!m_cv.wait(lock, stop, [&] { return m_bLayoutDone; }) || !m_bLayout) return;
    }
    ParseStretches(worker, stop);
}

// The lines up to the first with text, one by one: it sets the layout. What
// follows it (or the line itself, when it holds a bar) is cut into
// stretches. Without a layout, block 0 says why (or that there is nothing).
bool CForeignConversion::FindLayout(std::stop_token stop) {
    std::vector<char> buf;
    {
        // How the lines end, from the first line end.
        std::vector<char> head(CTextBars::kMaxLine + 8);
        const ssize_t got = ReadAt(m_fd.get(), head.data(), head.size(), 0);
        if (got > 0)
            m_bLoneCr = EndsLinesWithCr(head.data(), static_cast<std::size_t>(got),
                                        static_cast<std::size_t>(got) < head.size());
    }
    CTextWindow text(
        [this](char* b, std::size_t n, std::uint64_t at) { return ReadText(b, n, at); }, 0, buf);
    auto fail = [&](std::string message) {
        if (ConvertedBlock* b = Take(0, stop)) {
            b->failure = std::move(message);
            b->last = true;
            Publish(0);
        }
        return false;
    };
    auto readFailed = [&] { return fail(ReadFailure(errno)); };
    if (!text.Fill(3)) return readFailed();
    std::size_t at = text.Have() >= 3 && std::memcmp(text.Data(), "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    CRecordBuffer scratch;
    CTextBars probe(&scratch);
    std::uint64_t number = 0;
    // The end, and no line with text: nothing to import.
    auto nothing = [&] {
        if (ConvertedBlock* b = Take(0, stop)) {
            b->sourceDone = m_nSize;
            b->last = true;
            Publish(0);
        }
        return false;
    };
    for (;;) {
        if (stop.stop_requested()) return false;
        std::size_t nl;
        if (!text.FindNewline(at, CTextBars::kMaxLine + 1, nl)) return readFailed();
        const std::size_t end = nl == std::string_view::npos ? text.Have() : nl;
        if (at >= end && nl == std::string_view::npos) return nothing();
        if (!probe.Line(std::string_view(text.Data() + at, end - at), ++number))
            return fail(CTextBars::Message(m_strPath, number, probe.What()));
        if (probe.Started()) {
            const bool header = probe.HasHeader();
            std::lock_guard lock(m_mutex);
            m_layout = probe;
            m_nDataStart = header ? (nl == std::string_view::npos ? end : nl + 1) : at;
            m_nLinesBefore = header ? number : number - 1;
            m_nStretches =
                m_nSize > m_nDataStart ? (m_nSize - m_nDataStart + m_nStretch - 1) / m_nStretch : 0;
            break;
        }
        if (nl == std::string_view::npos) return nothing();  // a last line of blanks
        at = nl + 1;
    }
    return m_nStretches > 0 || nothing();
}

// Worker `w` parses stretches w, w + m_nWorkers, ...
void CForeignConversion::ParseStretches(int worker, std::stop_token stop) {
    CTextBars bars;
    std::uint64_t dataStart, stretches;
    {
        std::lock_guard lock(m_mutex);
        bars = m_layout;
        bars.SetZone(m_zone);  // a clock of this worker's own
        dataStart = m_nDataStart;
        stretches = m_nStretches;
    }
    std::vector<char> buf;
    for (std::uint64_t k = static_cast<std::uint64_t>(worker); k < stretches;
         k += static_cast<std::uint64_t>(m_nWorkers)) {
        ConvertedBlock* b = Take(k, stop);
        if (!b) return;
        const std::uint64_t begin = dataStart + k * m_nStretch;
        bars.SetOutput(&b->records);
        bars.SetSpreadOutput(&b->spreads);
        bars.Restart();
        const bool ok =
            ParseStretch(bars, begin, std::min(m_nSize, begin + m_nStretch), k == 0, buf, *b);
        b->spreadDecimals = bars.SpreadDecimals();
        b->last = k + 1 == stretches;
        Publish(k);
        if (!ok) return;
    }
}

// The lines that start in the bytes from `begin` to `end` (the last of them
// may run past `end`), read a piece at a time so that each piece is parsed
// while it is in the cache. `atLine`: a line starts at `begin`.
bool CForeignConversion::ParseStretch(CTextBars& bars, std::uint64_t begin, std::uint64_t end,
                                      bool atLine, std::vector<char>& buf, ConvertedBlock& b) {
    auto readFailed = [&] {
        b.failure = ReadFailure(errno);
        return false;
    };
    if (buf.size() < kPiece) buf.resize(kPiece);
    std::uint64_t base = begin;  // the offset of buf[0], a line's start once found
    std::size_t have = 0;
    bool eof = false;
    auto readMore = [&] {
        if (buf.size() < have + kPiece) buf.resize(std::max(buf.size() * 2, have + kPiece));
        const ssize_t n = ReadText(buf.data() + have, kPiece, base + have);
        if (n < 0) return false;
        have += static_cast<std::size_t>(n);
        eof = static_cast<std::size_t>(n) < kPiece;
        return true;
    };
    if (!atLine) {
        // The first line starts after the first newline from the byte before.
        base = begin - 1;
        for (;;) {
            const std::size_t seen = have;
            if (!readMore()) return readFailed();
            const std::size_t limit =
                static_cast<std::size_t>(std::min<std::uint64_t>(have, end - base));
            const void* nl =
                seen < limit ? std::memchr(buf.data() + seen, '\n', limit - seen) : nullptr;
            if (nl) {
                const std::size_t start =
                    static_cast<std::size_t>(static_cast<const char*>(nl) - buf.data()) + 1;
                std::memmove(buf.data(), buf.data() + start, have - start);
                have -= start;
                base += start;
                break;
            }
            if (have >= end - base || eof) {  // no line starts here
                b.sourceDone = end;
                return true;
            }
        }
        if (base >= end) {
            b.sourceDone = end;
            return true;
        }
    }
    std::uint64_t lines = 0;
    auto parse = [&](std::size_t bytes) {
        std::uint64_t n = 0;
        const bool ok = bars.Lines(std::string_view(buf.data(), bytes), &n);
        if (!ok) {
            b.badLine = bars.BadLine();
            b.otherLine = bars.OtherLine();
            b.what = bars.What();
        }
        lines += n;
        b.firstBarLine = bars.FirstBarLine();
        b.lastBarLine = bars.LastBarLine();
        b.skipped = bars.Skipped();
        return ok;
    };
    for (;;) {
        // The end of the stretch's last line, once it has been read.
        std::size_t cut = std::string_view::npos;
        if (base + have >= end) {
            const std::size_t from = end - 1 >= base ? static_cast<std::size_t>(end - 1 - base) : 0;
            if (const void* nl = std::memchr(buf.data() + from, '\n', have - from))
                cut = static_cast<std::size_t>(static_cast<const char*>(nl) - buf.data()) + 1;
        }
        if (cut == std::string_view::npos && eof) cut = have;
        if (cut != std::string_view::npos) {
            const bool ok = parse(cut);
            b.lines = lines;
            b.sourceDone = base + cut;
            return ok;
        }
        // The whole lines read so far.
        if (const void* nl = memrchr(buf.data(), '\n', have)) {
            const std::size_t whole =
                static_cast<std::size_t>(static_cast<const char*>(nl) - buf.data()) + 1;
            if (!parse(whole)) {
                b.lines = lines;
                return false;
            }
            std::memmove(buf.data(), buf.data() + whole, have - whole);
            have -= whole;
            base += whole;
        }
        // A line longer than any bar's is refused, read no further.
        if (have > CTextBars::kMaxLine + 1) {
            parse(have);
            b.lines = lines;
            return false;
        }
        if (!readMore()) return readFailed();
    }
}
