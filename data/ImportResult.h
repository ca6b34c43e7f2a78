#pragma once

#include <cstdint>
#include <functional>
#include <string>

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
    };
    Status status = Status::kCannotOpen;
    // The pair's folder name: the header's symbol, or the existing folder that
    // matches it without regard to letter case ("" when the source cannot be
    // opened).
    std::string symbol;
    std::string message;  // what to tell the user; "" when there is nothing to say
    // Lines of a text left out because they repeated the bar before exactly.
    std::uint64_t skippedRepeats = 0;
};

using ImportProgressFn = std::function<void(const std::string& text)>;

// "FileSize=%dKbyte,ReadSize=%dKbyte,%.0f%c" after `records` records of a
// source of `fileLength` bytes.
std::string ImportProgressText(std::uint64_t records, std::uint64_t fileLength);
