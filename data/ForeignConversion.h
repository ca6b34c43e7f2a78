#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "data/HistoryHeader.h"
#include "data/MinuteSpread.h"
#include "data/RecordBuffer.h"
#include "data/SourceCheck.h"
#include "data/TextBars.h"
#include "platform/Files.h"
#include "platform/Zone.h"

// A foreign history (60-byte records or a text export of bars) turned into
// 44-byte records on threads of their own, blocks ahead of the import pass
// that writes and checks them, so that reading, parsing and writing overlap
// and the records go from memory straight into the import. A text file is
// cut into stretches of lines that several threads (one a processor, at
// least two) parse at the same time; the blocks still come out in the
// file's order.
struct ConvertedBlock {
    CRecordBuffer records;
    std::uint64_t sourceDone = 0;  // bytes of the source up to the end of this block
    bool last = false;             // no block follows
    std::string failure;           // the source cannot be converted: what to tell the user
    // The spreads of the records, a run from each record whose spread
    // differs from the one before (NaN where the source gives none); none
    // when the source has no spreads. With `spreadDecimals` of 0 or more
    // they count points of that many decimals, else they are price
    // differences.
    std::vector<SpreadRun> spreads;
    int spreadDecimals = -1;

    // Filled by a text stretch's parser: its lines, and the line (counted
    // from 1 within the stretch) that failed with what was wrong (and the
    // earlier line it repeats the minute of); the lines of its first and
    // last bar; the lines skipped as exact repeats of the bar before.
    std::uint64_t lines = 0;
    std::uint64_t badLine = 0;
    std::uint64_t otherLine = 0;
    std::string what;
    std::uint64_t firstBarLine = 0;
    std::uint64_t lastBarLine = 0;
    std::uint64_t skipped = 0;
};

class CForeignConversion {
public:
    enum class Kind { kHistory401, kText };

    // Bytes of the source one block covers.
    static constexpr std::uint64_t kStretch = 1u << 20;

    // Starts converting the regular file open as `fd` (owned from here on)
    // of `size` bytes, named `path` in messages. `symbol` names the pair of
    // a text file. Stops early when `stop` is requested. `stretch` (bytes
    // of the source a block covers, at least 1) is for tests of the cuts.
    // The records take the times, written in `zone`, in UTC.
    CForeignConversion(Kind kind, int fd, std::uint64_t size, std::string path, std::string symbol,
                       std::stop_token stop, std::uint64_t stretch = kStretch,
                       CZone zone = CZone());
    // Stops the conversion where it is.
    ~CForeignConversion();
    CForeignConversion(const CForeignConversion&) = delete;
    CForeignConversion& operator=(const CForeignConversion&) = delete;

    // The next block in the file's order, once it is there; nullptr when
    // the conversion was stopped. A block that fails or is the last ends the
    // sequence.
    ConvertedBlock* Next();
    // Done with the block from Next: its room takes a later one.
    void Release(ConvertedBlock* block);

    // The header the records go under; known once Next gave a block.
    const HistoryHeader& Header() const { return m_header; }
    // Lines of the blocks given so far that repeated the bar before them
    // exactly and were left out.
    std::uint64_t Skipped() const { return m_nSkipped; }
    // Where bar `index` (counted from 0 among the bars of the blocks given)
    // of a text is: its line, and with `sameTime` the line of the first bar
    // before it with the same time (0 for none). Reads the file again: for
    // the message about a bad bar.
    RecordPlaces PlacesOfBar(std::uint64_t index, bool sameTime);

private:
    // Blocks on the way, per worker: each can be this many ahead of the pass.
    static constexpr int kSlotsPerWorker = 4;
    struct Slot {
        ConvertedBlock block;
        std::uint64_t index = 0;
        bool ready = false;
        bool free = true;
    };

    void Run401(std::stop_token stop);
    // Text: the first worker finds the layout, then each of the m_nWorkers
    // parses every m_nWorkers-th stretch.
    void RunText(int worker, std::stop_token stop);
    bool FindLayout(std::stop_token stop);
    void ParseStretches(int worker, std::stop_token stop);
    bool ParseStretch(CTextBars& bars, std::uint64_t begin, std::uint64_t end, bool atLine,
                      std::vector<char>& buf, ConvertedBlock& b);
    // The slot for block `index`, emptied, once the block a round of slots before
    // it has been released; nullptr when stopped.
    ConvertedBlock* Take(std::uint64_t index, std::stop_token stop);
    void Publish(std::uint64_t index);
    void WorkerDone();
    // The message when reading the source failed with `error`.
    std::string ReadFailure(int error) const;
    // Reads like ReadAt; in a text whose lines end in a CR alone, such a CR
    // reads as a newline.
    ssize_t ReadText(char* buf, std::size_t size, std::uint64_t offset) const;
    // Reads `size` bytes at `offset`, fewer only at the end of the file; -1
    // on an error.
    static ssize_t ReadAt(int fd, char* buf, std::size_t size, std::uint64_t offset);
    // Whether the lines of the text at `head` (`got` bytes) end in a CR alone.
    static bool EndsLinesWithCr(const char* head, std::size_t got, bool atEnd);
    // A block's bars after those of the block before (in the file's order):
    // a first bar that repeats the last one before exactly is left out, one
    // at the same minute with other prices is a failure.
    void JoinToBlockBefore(ConvertedBlock& b, std::uint64_t linesBefore);
    // The spreads of a block whose first record was left out.
    static void DropFirstSpread(ConvertedBlock& b);

    Kind m_kind;
    files::UniqueFd m_fd;
    std::uint64_t m_nSize;
    std::string m_strPath;
    std::string m_strSymbol;
    CZone m_zone;
    HistoryHeader m_header;

    // Text: the layout, set once by the first worker; the stretches start
    // at m_nDataStart, after m_nLinesBefore lines.
    CTextBars m_layout;
    std::uint64_t m_nDataStart = 0;
    std::uint64_t m_nLinesBefore = 0;
    std::uint64_t m_nStretch;
    std::uint64_t m_nStretches = 0;
    bool m_bLayoutDone = false;  // the first worker has looked (set under the mutex)
    bool m_bLayout = false;      // and found it: the fields above are known
    bool m_bLoneCr = false;      // set with the layout: lines end in a CR alone

    std::mutex m_mutex;
    std::condition_variable_any m_cv;
    std::vector<Slot> m_slots;
    std::uint64_t m_nNext = 0;        // the block Next gives next
    std::uint64_t m_nLinesTaken = 0;  // lines of the blocks given so far
    std::uint64_t m_nDone = 0;        // the furthest sourceDone given so far
    std::uint64_t m_nSkipped = 0;     // repeated lines left out so far
    // The last bar given so far (a 44-byte record) and its line; line 0: none.
    unsigned char m_lastBar[44] = {};
    std::uint64_t m_nLastBarLine = 0;
    int m_nWorkers = 0;
    int m_nWorkersDone = 0;
    std::stop_source m_stop;
    std::stop_callback<std::function<void()>> m_onStop;
    std::vector<std::jthread> m_workers;  // last: they start once everything above is there
};
