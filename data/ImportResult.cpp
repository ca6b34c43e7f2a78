/*
 * Builds the progress line for an import from the records read so far and the source's length.
 */
#include "data/ImportResult.h"

#include "data/HistoryHeader.h"
#include "platform/Format.h"

std::string ImportProgressText(std::uint64_t records, std::uint64_t fileLength) {
    float percent = static_cast<float>(static_cast<double>(records) * 44.0 /
                                       static_cast<double>(fileLength) * 100.0);
    if (percent > 99.9f) percent = 100.0f;
    // The size shown leaves out the header; the percent above is taken against the whole length.
    unsigned fileK = static_cast<unsigned>((fileLength - HistoryHeader::kSize) >> 10);
    unsigned readK = static_cast<unsigned>((records * 44) >> 10);
    return FormatString("FileSize=%dKbyte,ReadSize=%dKbyte,%.0f%c", static_cast<int>(fileK),
                        static_cast<int>(readK), static_cast<double>(percent), '%');
}
