#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/ImportResult.h"

// Joins the one-minute records of a pair's M1 file with those of a new file
// by time, reading the old file a buffer at a time as the new records come,
// so that neither is held whole. A minute both have with the same prices is
// kept once (the history's record); one they have with other prices is a
// conflict, which the choice settles: the history's record (kKeep), or the
// file's (kTake, and kAsk, whose result is not installed anyway).
class CHistoryJoin {
public:
    // Where the joined records go.
    class Output {
    public:
        virtual ~Output() = default;
        // Room for at least one record; `records` says how many fit.
        virtual unsigned char* Room(std::size_t& records) = 0;
        // The first `records` of that room are filled.
        virtual void Put(std::size_t records) = 0;
    };

    // `fd`: the pair's M1 file, of `count` records after its header.
    CHistoryJoin(int fd, std::uint64_t count, ImportChoices::OnConflict choice);

    // Before the first Take: the history's first `records` are dealt with
    // elsewhere (they all come before the file's first minute).
    void StartAt(std::uint64_t records) { m_nRead = records; }

    // The next `count` records of the new file, each after the ones before
    // in time. False when the history cannot be read (Error() says why).
    bool Take(const unsigned char* data, std::size_t count, Output& out);
    // The history's records after the new file's last.
    bool Finish(Output& out);

    const ImportResult::Join& Counts() const { return m_counts; }
    int Error() const { return m_nError; }

private:
    // The next history records into the buffer; false at the end or on an
    // error.
    bool Fill();
    void Copy(const unsigned char* data, std::size_t count, Output& out);

    int m_fd;
    std::uint64_t m_nCount;
    std::uint64_t m_nRead = 0;  // history records read so far
    ImportChoices::OnConflict m_choice;
    std::vector<unsigned char> m_buf;
    std::size_t m_nAt = 0, m_nHave = 0;  // records in m_buf: the next one, all
    int m_nError = 0;
    ImportResult::Join m_counts;
};
