#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "data/SourceCheck.h"

// Looking up minutes in files of records, for the import's slow paths: a
// record whose time goes back is checked against the minute taken before,
// and a bad record is named by its place.

// Reads `size` bytes at `offset` of `fd`; false when they are not all there
// (`*error`, when given, says why).
bool ReadFully(int fd, unsigned char* buf, std::size_t size, std::uint64_t offset, int* error);

// The record with `time` among the first `count` records (in time order)
// after the header of the history open as `fd`, into `record` (44 bytes).
// False when there is none, or when reading fails (`*error` then is set).
bool FindMinute(int fd, std::uint64_t count, std::int32_t time, unsigned char* record, int* error);

// How many of the first `count` records (in time order) after the header of
// the history open as `fd` come before `time`; false when reading fails.
bool CountBefore(int fd, std::uint64_t count, std::int32_t time, std::uint64_t* before, int* error);

// The places of record `index` in a file of `recordSize`-byte records after
// a 148-byte header, whose time (`timeBytes` 4 or 8, little-endian) leads
// each: its number from 1, and (with `sameTime`) that of the first record
// before it with the same time (0 for none, or when the file cannot be read).
RecordPlaces PlacesInRecords(const std::string& path, std::size_t recordSize, int timeBytes,
                             std::uint64_t index, bool sameTime);
