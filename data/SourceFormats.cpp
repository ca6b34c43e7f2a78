/*
 * Works out what kind of history file a source is from its first bytes, then either hands native
 * 44-byte histories to BuildPeriodFiles or converts 60-byte histories and text bar files into
 * 44-byte records as it imports them. ImportHistorySource opens the file once and reads up to 4096
 * bytes to detect the layout. It rejects UTF-16 text and, for text, a symbol that cannot be used,
 * then gives the open descriptor to CForeignConversion. The header and the first record of the
 * first non-empty block are checked before anything is created. After that, every block is written
 * to the pass's M1 temporary and fed to the pass in the same step, while spreads are gathered and
 * progress is reported by source bytes.
 */
#include "data/SourceFormats.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <vector>

#include "data/BarRecord.h"
#include "data/Endian.h"
#include "data/ForeignConversion.h"
#include "data/HistoryHeader.h"
#include "data/ImportNotes.h"
#include "data/ImportPass.h"
#include "data/MinuteLookup.h"
#include "data/MinuteSpread.h"
#include "data/NativeImport.h"
#include "data/SourceCheck.h"
#include "data/TextFields.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Translate.h"

namespace {

using namespace textfields;

// Three-letter codes; a six-letter token from a file name counts as a pair when either half is one
// of these.
const char* const kKnownCodes[] = {"USD", "EUR", "JPY", "GBP", "CHF", "AUD", "NZD", "CAD", "CNH",
                                   "CNY", "HKD", "SGD", "SEK", "NOK", "DKK", "PLN", "HUF", "CZK",
                                   "TRY", "ZAR", "MXN", "RUB", "INR", "KRW", "THB", "XAU", "XAG",
                                   "XPT", "XPD", "BTC", "ETH", "ILS", "BRL", "TWD"};

// Only called at offsets 0 and 3 of a six-character string, so each comparison covers exactly
// three bytes.
bool IsKnownCode(const std::string& s, std::size_t at) {
    for (const char* code : kKnownCodes)
        if (s.compare(at, 3, code) == 0) return true;
    return false;
}

// The progress line of a conversion: how far into the source it has got.
std::string ConversionProgress(std::uint64_t done, std::uint64_t length) {
    // Percent of source bytes converted; a zero length shows 100. Example: 512 KiB done of 1024
    // KiB gives 50. Anything above 99.9 prints as 100, and the sizes are truncated to whole KiB.
    const double percent =
        length ? static_cast<double>(done) * 100.0 / static_cast<double>(length) : 100.0;
    return FormatString("FileSize=%dKbyte,ReadSize=%dKbyte,%.0f%c", static_cast<int>(length >> 10),
                        static_cast<int>(done >> 10), percent > 99.9 ? 100.0 : percent, '%');
}

bool HasRecords(const ConvertedBlock& b) {
    return !b.records.empty();
}

ImportResult BadSource(std::string message) {
    ImportResult result;
    result.status = ImportResult::Status::kBadSource;
    result.message = std::move(message);
    return result;
}

ImportResult Cancelled() {
    ImportResult result;
    result.status = ImportResult::Status::kCancelled;
    return result;
}

}  // namespace

namespace {

// Tab, CR and LF count as text; every other byte below 0x20, and DEL, count as control.
bool IsControl(unsigned char c) {
    return (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F;
}
bool IsSeparator(unsigned char c) {
    return c == ',' || c == ';' || c == '\t';
}

// UTF-16 text: a byte order mark, or mostly ASCII with every other byte 0.
bool LooksLikeUtf16(const unsigned char* head, std::size_t got) {
    // A byte order mark in either order is enough on its own.
    if (got >= 2 && ((head[0] == 0xFF && head[1] == 0xFE) || (head[0] == 0xFE && head[1] == 0xFF)))
        return true;
    // Without a mark, up to 256 byte pairs are tested, and at least 4 are needed. With zeroAt 0
    // the zero byte comes first in each pair, with 1 it comes second. Every pair must hold a zero
    // and a printable ASCII byte, tab, CR or LF; an odd last byte is ignored.
    const std::size_t pairs = std::min<std::size_t>(got, 512) / 2;
    if (pairs < 4) return false;
    for (int zeroAt : {0, 1}) {
        std::size_t ascii = 0;
        for (std::size_t i = 0; i < pairs; ++i) {
            const unsigned char z = head[2 * i + zeroAt], c = head[2 * i + 1 - zeroAt];
            if (z == 0 && c >= 0x09 && c < 0x7F && !IsControl(c)) ++ascii;
        }
        if (ascii == pairs) return true;
    }
    return false;
}

}  // namespace

// The extension is lowercased first, so ".CSV" and ".Txt" also count as text names.
bool IsTextFileName(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".csv" || ext == ".txt";
}

SourceLayout DetectSourceLayout(const unsigned char* head, std::size_t got, std::uint64_t length,
                                bool textName) {
    // The version is the first four bytes read as little-endian; fewer than four bytes give 0.
    const std::int32_t version = got >= 4 ? le::Load<std::int32_t>(head) : 0;
    // A version of 401 counts only when the body also reads as 60-byte records; otherwise the file
    // falls through to the tests below.
    if (version == kHistoryVersion401 && length >= HistoryHeader::kSize &&
        LooksLike60ByteRecords(head, got, length))
        return SourceLayout::kHistory401;
    if (LooksLikeUtf16(head, got)) return SourceLayout::kUtf16Text;
    // A .csv or .txt name wins unless the version field reads 400 or 401. A text-named file whose
    // 401 failed the record test goes on to the content scan below.
    if (textName && version != 400 && version != kHistoryVersion401) return SourceLayout::kText;
    // An empty read goes to the native import, which reports on the file itself.
    if (got == 0) return SourceLayout::kHistory;
    // Clean text, or a first line of it: the reading names a later line
    // that holds a NUL or another control byte.
    bool digit = false, separator = false;
    // A newline reached after any separator settles it as text at once, even if later bytes are
    // binary. A control byte seen before that settles it as history. At the end, one digit or one
    // separator anywhere is enough for text.
    for (std::size_t i = 0; i < got; ++i) {
        const unsigned char c = head[i];
        if (c == '\n' && separator) return SourceLayout::kText;
        if (IsControl(c)) return SourceLayout::kHistory;
        digit = digit || IsDigit(static_cast<char>(c));
        separator = separator || IsSeparator(c);
    }
    return digit || separator ? SourceLayout::kText : SourceLayout::kHistory;
}

std::string SymbolFromFileName(const std::string& path, bool* known) {
    // The extension is cut only when the dot is not the first character, so a name like ".csv"
    // keeps its dot-less body as the name.
    std::string name = std::filesystem::path(path).filename().string();
    if (auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    std::vector<std::string> tokens;
    std::string cur;
    // The appended '_' flushes the last token. Any non-alphanumeric byte splits tokens, and runs
    // of them give no empty tokens.
    for (char c : name + '_') {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            cur += c;
        } else if (!cur.empty()) {
            tokens.push_back(cur);
            cur.clear();
        }
    }
    for (auto& t : tokens) {
        std::string up;
        for (char c : t) up += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        while (!up.empty() && IsDigit(up.back())) up.pop_back();  // "EURUSD1", "EURUSD60"
        // Example: "gbpjpy1" becomes "GBPJPY1", loses its trailing 1, and matches because GBP is
        // known.
        if (up.size() == 6 &&
            std::all_of(up.begin(), up.end(),
                        [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }) &&
            (IsKnownCode(up, 0) || IsKnownCode(up, 3))) {
            if (known) *known = true;
            return up;
        }
    }
    if (known) *known = false;
    // The fallback keeps the token's own letter case. Because the token holds a letter, stripping
    // trailing digits always stops before it empties.
    for (auto t : tokens) {
        if (std::none_of(t.begin(), t.end(),
                         [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
            continue;
        while (IsDigit(t.back())) t.pop_back();
        if (t.size() > HistoryHeader::kSymbolSize) t.resize(HistoryHeader::kSymbolSize);
        return t;
    }
    return "";
}

ImportResult ImportHistorySource(const std::string& sourcePath, const std::string& historyFolder,
                                 const ImportProgressFn& progress, std::stop_token stop,
                                 const std::string& symbol, int dayStartMinutes, const CZone& zone,
                                 const ImportChoices& choices) {
    SourceLayout layout = SourceLayout::kHistory;
    // If the file cannot be opened, `in` holds -1 and the layout stays kHistory, so the native
    // import reports the failure.
    files::OpenedFile opened = files::OpenRegularForRead(sourcePath);
    files::UniqueFd in(opened.result == files::OpenResult::kOk ? opened.fd : -1);
    if (in.get() >= 0) {
        unsigned char head[4096];
        // A failed read also leaves the layout at kHistory.
        const ssize_t got = ::pread(in.get(), head, sizeof head, 0);
        if (got >= 0)
            layout = DetectSourceLayout(head, static_cast<std::size_t>(got), opened.size,
                                        IsTextFileName(sourcePath));
    }
    if (layout == SourceLayout::kUtf16Text)
        return BadSource(
            FormatString(Tr("SourceFormats",
                            "无法载入%s：文件是UTF-16编码的文本，请先另存为UTF-8编码再载入。"
                            "未写入任何数据。")
                             .c_str(),
                         sourcePath.c_str()));
    // Anything that is not a foreign layout, and every file that cannot be
    // opened or is no regular file, gets the native import and its answers.
    if (layout == SourceLayout::kHistory) {
        // This descriptor is closed before BuildPeriodFiles, which is given only the path.
        in.Reset();
        return BuildPeriodFiles(sourcePath, historyFolder, progress, stop, dayStartMinutes, zone,
                                choices);
    }

    std::string pair = symbol;
    if (layout == SourceLayout::kText) {
        if (pair.empty()) pair = SymbolFromFileName(sourcePath);
        // A text file's pair must both name a folder and fit the header's symbol field; the
        // refused name is returned for the caller to show.
        if (!IsUsableSymbol(pair) || pair.size() > HistoryHeader::kSymbolSize) {
            ImportResult result;
            result.status = ImportResult::Status::kBadSymbol;
            result.symbol = pair;
            result.message = FormatString(Tr("SourceFormats",
                                             "无法载入%s：无法从文件名得出货币名称，请给出货币名称"
                                             "（最多12个字节）。未写入任何数据。")
                                              .c_str(),
                                          sourcePath.c_str());
            return result;
        }
    }
    // The descriptor is taken out of `in` before `fd` is passed to the conversion.
    const int fd = in.get();
    in.Release();
    CForeignConversion conversion(
        layout == SourceLayout::kHistory401 ? CForeignConversion::Kind::kHistory401
                                            : CForeignConversion::Kind::kText,
        fd, opened.size, sourcePath, pair, stop, CForeignConversion::kStretch, zone);

    // Nothing is created before the first records have passed the check.
    ConvertedBlock* block = conversion.Next();
    // Empty blocks before the last are released and skipped. A null block means the conversion
    // stopped and is reported as a cancel.
    while (block && block->failure.empty() && !HasRecords(*block) && !block->last) {
        conversion.Release(block);
        block = conversion.Next();
    }
    if (!block) return Cancelled();
    if (!block->failure.empty()) return BadSource(block->failure);
    if (!HasRecords(*block))
        return BadSource(FormatString(
            Tr("SourceFormats", "无法载入%s：文件中没有一行一分钟数据。未写入任何数据。").c_str(),
            sourcePath.c_str()));
    const HistoryHeader& header = conversion.Header();
    ImportResult result;
    CSourceCheck check;
    // The length given is a header plus exactly one record, so the header check is not refused for
    // a missing record.
    SourceFault fault = check.CheckHeader(header.bytes.data(), HistoryHeader::kSize,
                                          HistoryHeader::kSize + BarRecord::kSize);
    if (!fault.Ok()) {
        if (fault.kind == SourceFault::Kind::kBadSymbol) result.symbol = fault.symbol;
        return RejectedImport(result, sourcePath, fault);
    }
    const RecordSource from =
        layout == SourceLayout::kHistory401 ? RecordSource::kHistory60 : RecordSource::kTextLines;
    // A bad bar is named by its line, a bad record by its number.
    const RecordPlaceFn places = [&](std::uint64_t index, bool sameTime) {
        return layout == SourceLayout::kText ? conversion.PlacesOfBar(index, sameTime)
                                             : PlacesInRecords(sourcePath, 60, 8, index, sameTime);
    };
    // The first record is checked on a copy, so `check` reaches pass.Open still at its starting
    // state. The record's place is looked up only when it fails.
    if (CSourceCheck first = check; !first.CheckRecords(block->records.data(), 1)) {
        SourceFault bad = first.Fault();
        bad.place = places(0, false).place;
        return RejectedImport(result, sourcePath, bad, from);
    }

    // The records go into the M1 temporary and through the pass as they come.
    CImportPass pass(sourcePath, historyFolder, nullptr, 0, stop, dayStartMinutes);
    pass.SetRecordSource(from);
    pass.SetChoices(choices);
    pass.SetRecordPlaces(places);
    if (!pass.Open(header, check)) return pass.Finish({});
    CImportPass::M1Outcome m1;
    m1.copied = false;
    // After the first failed write, nothing more is written and that errno is kept. The false
    // result also stops the records from being fed.
    auto write = [&](const void* data, std::size_t size) {
        if (m1.ok && !files::WriteAll(pass.M1(), data, size)) {
            m1.ok = false;
            m1.error = errno;
        }
        return m1.ok;
    };
    write(header.bytes.data(), HistoryHeader::kSize);
    // The spreads, by the records' times: those the files get.
    CSpreadRunsBuilder spreads;
    bool hasSpreads = false;
    int spreadDecimals = -1;
    for (;;) {
        const CRecordBuffer& records = block->records;
        // Records reach the M1 temporary before the pass sees them, and only when the write
        // succeeded.
        if (!records.empty() && write(records.data(), records.size()))
            pass.Feed(records.data(), records.size());
        if (pass.Stopped() || !m1.ok) break;
        if (!block->spreads.empty()) {
            hasSpreads = true;
            // The largest decimal count over all blocks is kept; -1 means no block gave one, so
            // points are not scaled.
            spreadDecimals = std::max(spreadDecimals, block->spreadDecimals);
            for (const SpreadRun& run : block->spreads) spreads.Add(run.time, run.spread);
        }
        if (progress) progress(ConversionProgress(block->sourceDone, opened.size));
        // `last` is read before Release, because the block is not used after it is released.
        const bool last = block->last;
        conversion.Release(block);
        if (last) break;
        block = conversion.Next();
        if (!block) return Cancelled();
        if (!block->failure.empty()) return BadSource(block->failure);
    }
    if (hasSpreads) {
        if (spreadDecimals >= 0) spreads.ScalePoints(spreadDecimals);
        pass.SetSpreads(spreads.TakeRuns());
    }
    // Finish receives the M1 outcome, including a failed write's errno.
    result = pass.Finish(m1);
    if (result.status == ImportResult::Status::kOk) {
        // With the lines the conversion left out as repeats of the one before.
        result.skippedRepeats += conversion.Skipped();
        result.message = ImportNotes(result, choices, layout == SourceLayout::kText);
    }
    return result;
}
