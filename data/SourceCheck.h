#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "data/Endian.h"

// Whether a file is a history of one-minute bars as the import reads it: a
// whole 148-byte header whose symbol is printable text, then at least one
// whole 44-byte record, every record with finite prices above 0, the open and
// the close between the low and the high, and a time above 0 that never goes
// back. A record that repeats an earlier minute exactly (a whole hour written
// twice, say) is left out; one at an earlier minute with other prices, or at
// a minute the file did not have before, is refused. The import runs the
// record check inside its single pass over the source; the functions at the
// end run the whole check on a buffer or a file.

struct SourceFault {
    enum class Kind {
        kNone,
        kCannotOpen,  // the file cannot be opened
        kNotRegular,  // a named pipe, a device or a folder
        kHeaderCut,   // shorter than the header
        kVersion401,  // a file of 60-byte records
        kBadSymbol,   // the header's symbol is not printable text or cannot name a folder
        kNoRecord,    // no whole record after the header
        kBadRecord,   // record `record` breaks a rule (`what` says which)
    };
    // With kBadRecord: which rule the record breaks.
    enum class Rule {
        kPrices,    // a price, or the order of low, open, close and high (`what` says which)
        kTimeBack,  // the time is before the last one's and repeats no earlier minute
        kRepeat,    // the minute of an earlier record at other prices
    };
    Kind kind = Kind::kNone;
    Rule rule = Rule::kPrices;
    std::uint64_t record = 0;   // index from 0 of the first bad record
    std::string what;           // the broken rule, in words (prices)
    std::int32_t time = 0;      // the bad record's time
    std::int32_t lastTime = 0;  // with kTimeBack: the time of the record taken before it
    // Where the bad record is in its file: the line of a text, else the
    // record's number from 1 (0: record + 1). With kRepeat the place of the
    // earlier record of that minute (0: it is not in the file, but in the
    // pair's history).
    std::uint64_t place = 0;
    std::uint64_t otherPlace = 0;
    std::string symbol;        // with kBadSymbol
    std::uint64_t length = 0;  // the file's length in bytes
    int error = 0;             // errno with kCannotOpen

    bool Ok() const { return kind == Kind::kNone; }
};

// First four bytes of a header: the format version.
constexpr std::int32_t kHistoryVersion401 = 401;

// Whether a file whose version field says 401 really holds 60-byte records:
// the body divides into them and the first one reads as a bar. `data` holds
// the first `got` bytes of a file of `length` bytes.
bool LooksLike60ByteRecords(const unsigned char* data, std::size_t got, std::uint64_t length);

// The symbol can name a folder and files: printable text (ASCII or UTF-8),
// not "." or "..", no '/' or '\\'.
bool IsUsableSymbol(const std::string& symbol);
// The symbol as it can be shown in a message: other bytes as \xNN.
std::string PrintableSymbol(const std::string& symbol);
// The length of the UTF-8 sequence of a printable character at s[i], 0 when
// there is none (a control character, a broken or overlong sequence).
std::size_t PrintableCharAt(const std::string& s, std::size_t i);

// Where the records checked came from, to point the user at a bad one.
enum class RecordSource {
    kHistory,    // the file's own 44-byte records: the byte they start at
    kHistory60,  // converted from 60-byte records: the byte they start at
    kTextLines,  // converted from lines of text: the line the bar was read from
};

// Where the records a pass got from a source lie in the file, to name a bad
// one: the place (line of a text, else number from 1) of record `index`
// (counted from 0 as the pass got them), and, when `sameTime` asks for it,
// that of the first record before it with the same time (0 for none). Asked
// only once a record has failed, so it may read the file again.
struct RecordPlaces {
    std::uint64_t place = 0;
    std::uint64_t firstSameTime = 0;
};
using RecordPlaceFn = std::function<RecordPlaces(std::uint64_t index, bool sameTime)>;

// What the user is told about a source that fails the check.
std::string SourceFaultMessage(const std::string& path, const SourceFault& fault,
                               RecordSource from = RecordSource::kHistory);
// The message for a file of 60-byte records; the one place that words it.
std::string Version401RejectionMessage(const std::string& path);

class CSourceCheck {
public:
    // The first `got` bytes of the header of a file of `length` bytes.
    SourceFault CheckHeader(const unsigned char* header, std::size_t got, std::uint64_t length);

    // Of the next `count` records, how many in a row from the first keep the
    // rules and come after the last one taken in time: all of them, or those
    // before the first that does not. These are taken.
    std::size_t GoodRun(const unsigned char* data, std::size_t count) {
        std::size_t good = 0;
        while (good < count) {
            const std::size_t block = std::min<std::size_t>(count - good, kBlock);
            const unsigned char* at = data + good * 44;
            if (AllGood(at, block)) {
                Take(at, block);
            } else {
                const std::size_t ok = FirstBad(at, block);
                if (ok > 0) Take(at, ok);
                if (ok < block) return good + ok;
            }
            good += block;
        }
        return good;
    }
    // The record a run stopped at, record `index` of the source: true when
    // its one fault is a time not after the last one taken, so that it may
    // repeat an earlier minute (the caller looks that up, then calls Skip or
    // Refuse); false when it breaks a rule of its own, which Fault() then
    // describes.
    bool OnlyTimeBack(const unsigned char* record, std::uint64_t index);
    // That record repeats an earlier minute exactly: left out.
    void Skip() {
        ++m_nChecked;
        ++m_nSkipped;
    }
    // That record is refused: at the minute of an earlier record with other
    // prices (`repeat`), or going back to a minute before the last one's.
    void Refuse(const unsigned char* record, std::uint64_t index, bool repeat);

    // The next `count` whole records, a time not after the last one's
    // counting as a fault. False at the first bad one, which Fault() then
    // describes; the check stops there.
    bool CheckRecords(const unsigned char* data, std::size_t count) {
        const std::size_t good = GoodRun(data, count);
        if (good == count) return true;
        const unsigned char* r = data + good * 44;
        if (OnlyTimeBack(r, m_nChecked)) Refuse(r, m_nChecked, false);
        return false;
    }

    const SourceFault& Fault() const { return m_fault; }
    // Records taken or left out.
    std::uint64_t Checked() const { return m_nChecked; }
    std::uint64_t Skipped() const { return m_nSkipped; }
    std::int32_t LastTime() const { return m_nLastTime; }

private:
    static constexpr double kMax = 1.7976931348623157e308;
    static constexpr std::size_t kBlock = 64;  // records checked at a time
    // True when every one of `count` records keeps the rules. Runs in the
    // import's pass over every record, so it works on bit patterns without a
    // branch per record.
    bool AllGood(const unsigned char* data, std::size_t count) const;
    // The index of the first record of `count` that is not good (count if none).
    std::size_t FirstBad(const unsigned char* data, std::size_t count) const;
    void Take(const unsigned char* data, std::size_t count) {
        m_nLastTime = le::Load<std::int32_t>(data + (count - 1) * 44);
        m_nChecked += count;
    }
    // Fills the fault for a record that breaks a rule of its own; false
    // when it breaks none.
    bool DescribePrices(const unsigned char* record, std::uint64_t index);

    // Times only go forward; the first must be at least 1.
    std::int32_t m_nLastTime = 0;
    std::uint64_t m_nChecked = 0;
    std::uint64_t m_nSkipped = 0;
    SourceFault m_fault;
};

// The whole check on a file held in memory.
SourceFault CheckHistorySource(const unsigned char* data, std::size_t size);
// The whole check on a file, read once (regular files only).
SourceFault CheckHistorySourceFile(const std::string& path);
