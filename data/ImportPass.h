#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "data/HistoryHeader.h"
#include "data/ImportResult.h"
#include "data/MinuteSpread.h"
#include "data/SourceCheck.h"

// One import's single pass over the 44-byte records of a pair: the history
// and pair folders, the temporaries, the check of every record and the eight
// derived periods built from them (also in true time, data/ClockBars.h),
// then the install as one generation
// (data/ImportGeneration.h). Whoever drives the pass puts the records into
// the M1 temporary (a copy of a native file, or records converted from a
// foreign one) and feeds the same records here.

// The name of the pair folder an import of `symbol` goes into: an existing
// folder whose name matches it without regard to ASCII letter case (the exact
// name first), else the symbol itself.
std::string ExistingSymbolFolder(const std::string& historyFolder, const std::string& symbol);

// The answer for a source that fails the check: nothing written.
ImportResult RejectedImport(ImportResult result, const std::string& path, const SourceFault& fault,
                            RecordSource from = RecordSource::kHistory);

class CImportPass {
public:
    // `progress` (may be empty) gets a progress line every 1024 records,
    // computed against a source of `length` bytes; 0 leaves the progress to
    // whoever drives the pass.
    // The true-time files are built for the day start `dayStartMinutes`.
    CImportPass(std::string sourcePath, std::string historyFolder, ImportProgressFn progress,
                std::uint64_t length, std::stop_token stop, int dayStartMinutes = 0);
    ~CImportPass();
    CImportPass(const CImportPass&) = delete;
    CImportPass& operator=(const CImportPass&) = delete;

    // Before Open: what to do when the pair already has a history (by
    // default the file's minutes are joined to it), and where the source's
    // records are in its file, to name a bad one (by default the 44-byte
    // records of the source file).
    void SetChoices(const ImportChoices& choices);
    void SetRecordPlaces(RecordPlaceFn places);

    // Before Finish: the spreads the source gave for its minutes
    // (data/MinuteSpread.h). The pair's spread file, installed with the
    // period files, takes them for the minutes from the source's first to
    // its last; a source that gives none (no call) leaves that stretch
    // without spreads. Those of other minutes stay, unless the source
    // replaces the whole history.
    void SetSpreads(std::vector<SpreadRun> runs);

    // Creates the folders and the nine temporaries for a source whose header
    // and first record passed `check`, which then goes on checking the rest.
    // The file M1() names is open for reading and writing and still empty.
    // False when something could not be created: Finish() then says what.
    bool Open(const HistoryHeader& header, const CSourceCheck& check);
    // Where the driver puts the source's records, each as it is fed or
    // before: the M1 temporary, or, when they are joined to the pair's
    // history, a temporary copy of the source (the pass writes the joined M1
    // file itself).
    int M1() const;
    const std::string& Symbol() const;
    // Where the records come from, for the message about a bad one.
    void SetRecordSource(RecordSource from);

    // Checks and converts the next whole records at `data`, leaving out
    // those that repeat an earlier minute exactly; the bytes used, which end
    // early at a bad record or a cancel.
    std::size_t Feed(const unsigned char* data, std::size_t len);
    // A buffer of kBufferSize bytes to read the next records into before
    // feeding them. The pass has two, handed out in turn: the true-time
    // bars of the records fed from one are built on a thread of their own
    // while the other fills. (Records fed from anywhere else have theirs
    // built before Feed returns; so have those joined to a history, which
    // the pass itself puts into the two buffers.)
    static constexpr std::size_t kBufferSize = 1 << 18;
    unsigned char* NextBuffer();
    // A bad record, a cancel or a failed write: feed no more.
    bool Stopped() const;

    // How the records got into the M1 temporary.
    struct M1Outcome {
        bool copied = true;  // a copy of the source (else written from converted records)
        bool ok = true;
        int error = 0;
        bool readOk = true;  // reading the records back for the conversion
        int readError = 0;
    };
    // Closes the files and installs them, or removes everything this pass
    // created; what to tell the caller.
    ImportResult Finish(const M1Outcome& m1);

private:
    struct State;
    class JoinedOutput;
    // The records of a good run: into the join, or into the periods.
    void Take(const unsigned char* data, std::size_t count);
    // The record a good run stopped at: left out as a repeat (true), or
    // refused.
    bool Resolve(const unsigned char* record);
    void Refused();
    // Records in time order into the eight periods, with the progress line.
    void ToPeriods(const unsigned char* data, std::size_t count);
    // The joined records of the buffer filled last go out.
    void EmitJoined();
    // Starts the joined M1 file with the history's header and its records
    // before `time` (the file's first minute), copied in the kernel and read
    // back into the periods, as a native file's records are.
    void HistoryBefore(std::int32_t time);
    // The history's records after the file's last; false on a fault.
    bool FinishJoin();
    // The pair's spread file with this source's stretch, written as a
    // temporary of the generation; the error (0 for none) and the file.
    int WriteSpreads(std::string& path);
    std::unique_ptr<State> m_p;
};
