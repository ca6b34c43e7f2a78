#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "data/BarRecord.h"

// What an import of a history came to, and the progress it reports on the way.
struct ImportResult {
    enum class Status {
        kOk,
        kCannotOpen,  // the source cannot be opened: nothing written, nothing reported
        kBadSymbol,   // the header's symbol cannot name a folder: nothing written
        kBadSource,   // not a history of one-minute bars, or not a regular file: nothing written
        kCopyFailed,  // the M1 copy failed
        kFailed,      // any other failure (folders, writes, renames)
        kCancelled,   // stopped on request; temporaries removed
        kConflict,    // the file and the pair's history differ at some minute: nothing written
    };
    Status status = Status::kCannotOpen;
    // The pair's folder name: the header's symbol, or the existing folder that
    // matches it without regard to letter case ("" when the source cannot be
    // opened).
    std::string symbol;
    std::string message;  // what to tell the user; "" when there is nothing to say
    // Minutes (lines of a text, records of a history) left out because they
    // repeated an earlier minute exactly.
    std::uint64_t skippedRepeats = 0;

    // A file added to a pair that had a history: what the join came to.
    struct Join {
        bool joined = false;
        std::uint64_t added = 0;         // minutes the history did not have
        std::uint64_t alreadyThere = 0;  // minutes it had with the same prices
        std::uint64_t conflicts = 0;     // minutes it had with other prices
        // The first of those: its time, the history's bar and the file's.
        std::int32_t firstConflict = 0;
        BarRecord there, file;
    } join;
};

// What an import does with a pair that already has a history.
struct ImportChoices {
    // The file's minutes are joined to the history by time; with `replace`
    // the file becomes the whole history instead.
    bool replace = false;
    // Which side a minute both have at other prices takes: by default none,
    // and the import writes nothing but says so (kConflict).
    enum class OnConflict { kAsk, kKeep, kTake };
    OnConflict onConflict = OnConflict::kAsk;
};

using ImportProgressFn = std::function<void(const std::string& text)>;

// "FileSize=%dKbyte,ReadSize=%dKbyte,%.0f%c" after `records` records of a
// source of `fileLength` bytes.
std::string ImportProgressText(std::uint64_t records, std::uint64_t fileLength);
