/*
 * Validates a history source of one-minute bars and turns each fault into a translated message for
 * the user. CheckHeader settles the header-level faults in a fixed order. CheckHistorySource then
 * walks the records in runs measured by GoodRun. At each stop, a record that exactly repeats the
 * earliest record of its minute is skipped; any other stop ends the check with a kBadRecord fault.
 * AllGood and FirstBad test blocks of records against the price and time rules, the first with
 * branch-free bit arithmetic and the second record by record. DescribePrices and Refuse fill
 * m_fault with the reason.
 */
#include "data/SourceCheck.h"

#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "data/BarRecord.h"
#include "data/BarTime.h"
#include "data/HistoryHeader.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Translate.h"

// Returns the byte length of the printable UTF-8 character that starts at i, or 0 when none starts
// there. For example, "é" is C3 A9: n = 2, cp = 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9,
// which is outside the C1 range, so the result is 2. Lead bytes C0, C1 and F5 upward give n = 0.
std::size_t PrintableCharAt(const std::string& s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return (c >= 0x20 && c != 0x7F) ? 1 : 0;
    std::size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    // A sequence that is cut off by the end of the string is not text.
    if (n == 0 || i + n > s.size()) return 0;
    std::uint32_t cp = c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates, C1 controls and code points past U+10FFFF
    // are not text.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF) || (cp >= 0x80 && cp < 0xA0))
        return 0;
    return n;
}

// Files of 44-byte records have been written with 401 in the version field
// (by earlier versions of this program's sample writer among others), so the
// version alone does not decide: the records must also fit the 60-byte
// layout, whose first field is a 64-bit time.
bool LooksLike60ByteRecords(const unsigned char* data, std::size_t got, std::uint64_t length) {
    constexpr std::size_t kRecord60 = 60;
    // Callers reach this only after length has been checked to be at least the header size, so the
    // subtraction cannot wrap.
    const std::uint64_t body = length - HistoryHeader::kSize;
    if (body == 0 || body % kRecord60 != 0) return false;
    // With less than one 60-byte record read, the version field alone decides.
    if (got < HistoryHeader::kSize + kRecord60) return true;  // too little to tell
    const unsigned char* r = data + HistoryHeader::kSize;
    const auto time = le::Load<std::int64_t>(r);
    // Open, high, low, close: the high before the low in this layout. A time
    // past 2038 still marks the layout (the conversion refuses it by name);
    // 44-byte records read this way give times far beyond 2^40.
    const double open = le::Load<double>(r + 8), high = le::Load<double>(r + 16),
                 low = le::Load<double>(r + 24), close = le::Load<double>(r + 32);
    // The low only needs to be above 0 and at most the high, because a finite high then bounds it;
    // open and close are not compared with the range here.
    return time > 0 && time < (std::int64_t{1} << 40) && open > 0 && close > 0 && low > 0 &&
           low <= high && std::isfinite(open) && std::isfinite(close) && std::isfinite(high);
}

// A symbol is refused when it is empty, is "." or "..", contains a byte that does not begin a
// printable character, or contains a slash or a backslash.
bool IsUsableSymbol(const std::string& symbol) {
    if (symbol.empty() || symbol == "." || symbol == "..") return false;
    for (std::size_t i = 0; i < symbol.size();) {
        std::size_t n = PrintableCharAt(symbol, i);
        // Testing the lead byte is enough, because '/' and '\\' are single bytes and continuation
        // bytes are all 0x80 or above.
        if (n == 0 || symbol[i] == '/' || symbol[i] == '\\') return false;
        i += n;
    }
    return true;
}

// Keeps valid text as it is and writes every other byte as \xHH; for example, a tab becomes
// "\x09", so the message can show the symbol.
std::string PrintableSymbol(const std::string& symbol) {
    std::string out;
    for (std::size_t i = 0; i < symbol.size();) {
        std::size_t n = PrintableCharAt(symbol, i);
        if (n == 0) {
            out += FormatString("\\x%02X", static_cast<unsigned char>(symbol[i]));
            ++i;
        } else {
            out.append(symbol, i, n);
            i += n;
        }
    }
    return out;
}

std::string Version401RejectionMessage(const std::string& path) {
    return FormatString(Tr("SourceCheck",
                           "无法载入%s：这是401版的历史数据文件（每条记录60字节）；只能载入400版、"
                           "每条记录44字节的一分钟数据。未写入任何数据。")
                            .c_str(),
                        path.c_str());
}

std::string SourceFaultMessage(const std::string& path, const SourceFault& fault,
                               RecordSource from) {
    using Kind = SourceFault::Kind;
    // kNone gives an empty message, which means there is nothing to say.
    switch (fault.kind) {
        case Kind::kNone:
            return "";
        case Kind::kCannotOpen:
            return FormatString(Tr("SourceCheck", "无法载入%s：文件无法打开（%s）。").c_str(),
                                path.c_str(), files::ErrorText(fault.error).c_str());
        case Kind::kNotRegular:
            return FormatString(Tr("SourceCheck",
                                   "无法载入%s：它不是普通文件（而是命名管道、设备或文件夹）。"
                                   "未写入任何数据。")
                                    .c_str(),
                                path.c_str());
        case Kind::kHeaderCut:
            return FormatString(
                Tr("SourceCheck",
                   "无法载入%s：文件头不完整（文件只有%llu字节，文件头需要148字节）。"
                   "未写入任何数据。")
                    .c_str(),
                path.c_str(), static_cast<unsigned long long>(fault.length));
        case Kind::kVersion401:
            return Version401RejectionMessage(path);
        case Kind::kBadSymbol:
            return FormatString(Tr("SourceCheck",
                                   "无法载入%s：文件头中的货币名称\"%s\"不能用作文件夹名（为空、为"
                                   "\".\"或\"..\"，或含有/、\\、控制字符等非文字字节）。"
                                   "未写入任何数据。")
                                    .c_str(),
                                path.c_str(), PrintableSymbol(fault.symbol).c_str());
        case Kind::kNoRecord:
            return FormatString(Tr("SourceCheck",
                                   "无法载入%s：文件头之后没有一条完整的记录（文件共%llu字节，"
                                   "每条记录44字节）。未写入任何数据。")
                                    .c_str(),
                                path.c_str(), static_cast<unsigned long long>(fault.length));
        case Kind::kBadRecord: {
            const auto place =
                static_cast<unsigned long long>(fault.place ? fault.place : fault.record + 1);
            const bool lines = from == RecordSource::kTextLines;
            std::string what = fault.what;
            // For a time-order fault the detail is replaced by the previous bar's time. For a
            // repeat it names the earlier line or record, or uses a generic text when otherPlace
            // is 0.
            if (fault.rule == SourceFault::Rule::kTimeBack) {
                what = FormatString(
                    Tr("SourceCheck", "时间早于上一根K线的%s，也不是前面某一分钟的原样重复")
                        .c_str(),
                    FormatBarTime(fault.lastTime).c_str());
            } else if (fault.rule == SourceFault::Rule::kRepeat) {
                const auto other = static_cast<unsigned long long>(fault.otherPlace);
                what =
                    !other ? Tr("SourceCheck", "与前面同一分钟的数据价格不同")
                    : lines
                        ? FormatString(
                              Tr("SourceCheck", "与第%llu行是同一分钟，价格却不同").c_str(), other)
                        : FormatString(
                              Tr("SourceCheck", "与第%llu条记录是同一分钟，价格却不同").c_str(),
                              other);
            }
            const std::string time = FormatBarTime(fault.time);
            return FormatString(
                lines ? Tr("SourceCheck",
                           "无法载入%s：第%llu行（%s）不能读作一分钟数据（%s）。未写入任何数据。")
                            .c_str()
                      : Tr("SourceCheck",
                           "无法载入%s：第%llu条记录（%s）不是一分钟数据：%s。未写入任何数据。")
                            .c_str(),
                path.c_str(), place, time.c_str(), what.c_str());
        }
    }
    // Reached only for a kind outside the enumerators.
    return "";
}

SourceFault CSourceCheck::CheckHeader(const unsigned char* header, std::size_t got,
                                      std::uint64_t length) {
    SourceFault f;
    f.length = length;
    // Checked first, because every later check reads the full 148-byte header. The length reported
    // is the number of bytes actually present.
    if (got < HistoryHeader::kSize || length < HistoryHeader::kSize) {
        f.kind = SourceFault::Kind::kHeaderCut;
        f.length = std::min<std::uint64_t>(length, got);
        return f;
    }
    // The 401 test comes before the symbol test, so a 60-byte-record file is named as such even if
    // its symbol is unusable.
    if (le::Load<std::int32_t>(header) == kHistoryVersion401 &&
        LooksLike60ByteRecords(header, got, length)) {
        f.kind = SourceFault::Kind::kVersion401;
        return f;
    }
    HistoryHeader h;
    std::copy(header, header + HistoryHeader::kSize, h.bytes.begin());
    f.symbol = h.GetSymbol();
    if (!IsUsableSymbol(f.symbol)) {
        f.kind = SourceFault::Kind::kBadSymbol;
        return f;
    }
    // A header followed by 43 bytes, for example, has no whole record.
    if (length < HistoryHeader::kSize + BarRecord::kSize) {
        f.kind = SourceFault::Kind::kNoRecord;
        return f;
    }
    // A fresh SourceFault means the header passed; the length and symbol gathered above are
    // dropped.
    return SourceFault{};
}

// A double is above 0 and finite when its bit pattern x is 1 .. 0x7FEF...F:
// y = x - 1 then has its top bit clear, and so has y + 2^52 + 1 (which sets
// it from the pattern of infinity on). For two such doubles the difference of
// the patterns has the sign of the difference of the values.
bool CSourceCheck::AllGood(const unsigned char* data, std::size_t count) const {
    constexpr std::uint64_t kStep = (std::uint64_t{1} << 52) + 1;
    std::int64_t last = m_nLastTime;
    std::uint64_t bad = 0;
    // On little-endian hosts the record bytes are the doubles' own bit patterns, so two prices go
    // through each vector lane pair at once.
    if constexpr (std::endian::native == std::endian::little) {
        // Two prices at a time: (open, low) at 4, (high, close) at 20.
        typedef std::uint64_t Pair __attribute__((vector_size(16)));
        const Pair one = {1, 1}, step = {kStep, kStep};
        Pair acc = {0, 0};
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned char* r = data + i * BarRecord::kSize;
            Pair a, b;
            std::memcpy(&a, r + 4, 16);
            std::memcpy(&b, r + 20, 16);
            // Open and close from the low up and from the high down (which
            // also keeps the low below the high). Unsigned: the sign bit of
            // the wrapped difference is that of the true one for two
            // positive prices (others fail below anyway).
            const Pair openClose = __builtin_shufflevector(a, b, 0, 3);
            // The low and the high are each copied to both lanes, so each lane of openClose (open,
            // close) is compared with the same bounds.
            const Pair low = __builtin_shufflevector(a, a, 1, 1);
            const Pair high = __builtin_shufflevector(b, b, 0, 0);
            // When open or close is below the low, or above the high, the wrapped unsigned
            // difference has its top bit set.
            acc |= (openClose - low) | (high - openClose);
            a -= one;
            b -= one;
            acc |= a | (a + step) | b | (b + step);
            // Each time after the one before.
            const std::int64_t time = le::Load<std::int32_t>(r);
            // The sum is taken in 64 bits, so no int32 overflow can occur. For example, last 60
            // and time 60 give -1, which sets the top bit.
            bad |= static_cast<std::uint64_t>(time - last - 1);
            last = time;
        }
        bad |= acc[0] | acc[1];
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned char* r = data + i * BarRecord::kSize;
            for (int off : {4, 12, 20, 28}) {
                const std::uint64_t y = le::Load<std::uint64_t>(r + off) - 1;
                bad |= y | (y + kStep);
            }
            const std::uint64_t open = le::Load<std::uint64_t>(r + 4),
                                low = le::Load<std::uint64_t>(r + 12),
                                high = le::Load<std::uint64_t>(r + 20),
                                close = le::Load<std::uint64_t>(r + 28);
            bad |= (open - low) | (close - low) | (high - open) | (high - close);
            const std::int64_t time = le::Load<std::int32_t>(r);
            bad |= static_cast<std::uint64_t>(time - last - 1);
            last = time;
        }
    }
    // Only the top bit carries meaning; the other bits of acc and bad are noise. Nothing is
    // recorded here, so the caller learns only yes or no.
    return (bad >> 63) == 0;
}

// Returns the index of the first record that breaks the rules, or count when all pass. Any
// comparison with NaN is false, so a NaN price always fails.
std::size_t CSourceCheck::FirstBad(const unsigned char* data, std::size_t count) const {
    std::int32_t last = m_nLastTime;
    for (std::size_t i = 0; i < count; ++i) {
        const BarRecord b = BarRecord::Decode(data + i * BarRecord::kSize);
        // Since low > 0 and low <= open, close <= high <= kMax, all four prices lie in (0, kMax].
        const bool ok = b.time > last && b.open > 0.0 && b.close > 0.0 && b.low > 0.0 &&
                        b.high <= kMax && b.low <= b.open && b.open <= b.high && b.low <= b.close &&
                        b.close <= b.high;
        if (!ok) return i;
        last = b.time;
    }
    return count;
}

// Fills m_fault with the first reason found, in this order: a price outside (0, kMax], checked as
// open, low, high, close; then low above high; then open or close outside the range; then a time
// not after zero. It returns false when prices and time are all fine.
bool CSourceCheck::DescribePrices(const unsigned char* r, std::uint64_t index) {
    const BarRecord b = BarRecord::Decode(r);
    // Reset so that fields from an earlier fault do not carry over.
    m_fault = SourceFault{};
    m_fault.kind = SourceFault::Kind::kBadRecord;
    m_fault.record = index;
    m_fault.time = b.time;
    const struct {
        const char* name;
        double value;
    } prices[] = {{TrNoop("SourceCheck", "开盘价"), b.open},
                  {TrNoop("SourceCheck", "最低价"), b.low},
                  {TrNoop("SourceCheck", "最高价"), b.high},
                  {TrNoop("SourceCheck", "收盘价"), b.close}};
    for (const auto& p : prices) {
        // Written negated so that NaN counts as bad.
        if (!(p.value > 0.0 && p.value <= kMax)) {
            m_fault.what = FormatString(Tr("SourceCheck", "%s为%g，不是大于0的有限数").c_str(),
                                        Tr("SourceCheck", p.name).c_str(), p.value);
            return true;
        }
    }
    if (b.low > b.high) {
        m_fault.what =
            FormatString(Tr("SourceCheck", "最低价%g高于最高价%g").c_str(), b.low, b.high);
        return true;
    }
    // Only open and close need this test; the low and high were related just above.
    for (const auto& p : {prices[0], prices[3]}) {
        if (p.value < b.low || p.value > b.high) {
            m_fault.what = FormatString(Tr("SourceCheck", "%s%g不在最低价%g与最高价%g之间").c_str(),
                                        Tr("SourceCheck", p.name).c_str(), p.value, b.low, b.high);
            return true;
        }
    }
    if (b.time <= 0) {
        m_fault.what =
            FormatString(Tr("SourceCheck", "时间不在%s之后").c_str(), FormatBarTime(0).c_str());
        return true;
    }
    return false;
}

// True only for a record whose prices are fine and whose time is not after the last accepted bar.
// When it is false, m_fault holds the price reason.
bool CSourceCheck::OnlyTimeBack(const unsigned char* record, std::uint64_t index) {
    return !DescribePrices(record, index) && le::Load<std::int32_t>(record) <= m_nLastTime;
}

void CSourceCheck::Refuse(const unsigned char* record, std::uint64_t index, bool repeat) {
    m_fault = SourceFault{};
    m_fault.kind = SourceFault::Kind::kBadRecord;
    m_fault.rule = repeat ? SourceFault::Rule::kRepeat : SourceFault::Rule::kTimeBack;
    m_fault.record = index;
    m_fault.time = le::Load<std::int32_t>(record);
    // The previous accepted time, which the message shows for a time-order fault.
    m_fault.lastTime = m_nLastTime;
}

SourceFault CheckHistorySource(const unsigned char* data, std::size_t size) {
    CSourceCheck check;
    // The whole file is in memory, so the bytes read and the file length are the same number.
    SourceFault f = check.CheckHeader(data, size, size);
    if (!f.Ok()) return f;
    const unsigned char* records = data + HistoryHeader::kSize;
    // Trailing bytes after the last whole record are ignored; for example, a header plus 100 bytes
    // gives 2 records with 12 bytes left over.
    const std::size_t count = (size - HistoryHeader::kSize) / BarRecord::kSize;
    for (std::size_t i = 0; i < count;) {
        i += check.GoodRun(records + i * BarRecord::kSize, count - i);
        if (i == count) break;
        const unsigned char* r = records + i * BarRecord::kSize;
        if (!check.OnlyTimeBack(r, i)) return check.Fault();
        // The first record of that minute was taken; any later one left out
        // repeats it exactly.
        const std::int32_t time = le::Load<std::int32_t>(r);
        std::size_t first = 0;
        // Searches from the start for the earliest record of the same minute. Only that record
        // counts as the one that was taken.
        while (first < i && le::Load<std::int32_t>(records + first * BarRecord::kSize) != time)
            ++first;
        // A byte-for-byte copy of that record, volume included, is let through as a skip.
        if (first < i &&
            std::memcmp(records + first * BarRecord::kSize, r, BarRecord::kSize) == 0) {
            check.Skip();
            ++i;
            continue;
        }
        // The same minute with different bytes becomes a repeat fault; no earlier record of that
        // minute makes it a time-order fault.
        check.Refuse(r, i, first < i);
        SourceFault fault = check.Fault();
        // One-based, like the place shown for the record itself.
        if (first < i) fault.otherPlace = first + 1;
        return fault;
    }
    return f;
}

// Opens only regular files and reads them whole into memory in 64 KiB chunks; a read error ends
// the reading the same way end of file does.
SourceFault CheckHistorySourceFile(const std::string& path) {
    SourceFault f;
    files::OpenedFile file = files::OpenRegularForRead(path);
    if (file.result == files::OpenResult::kCannotOpen) {
        f.kind = SourceFault::Kind::kCannotOpen;
        f.error = file.error;
        return f;
    }
    if (file.result == files::OpenResult::kNotRegular) {
        f.kind = SourceFault::Kind::kNotRegular;
        return f;
    }
    files::UniqueFd fd(file.fd);
    std::vector<unsigned char> bytes;
    unsigned char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.insert(bytes.end(), buf, buf + n);
    }
    f = CheckHistorySource(bytes.data(), bytes.size());
    // The size reported at open replaces the length that the in-memory check set, so messages
    // always give the file's size.
    f.length = file.size;
    return f;
}
