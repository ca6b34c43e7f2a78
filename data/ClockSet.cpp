/*
 * Names, identifies and clears away the true-time bar files of a pair. A stamp hashes the stat
 * fields of the M1 file into 16 lower-case hex digits. ClockBarPath joins symbol, period, day
 * start, zone and stamp into a file name, and ParseClockBarFileName reads those parts back.
 * RemoveStaleClockBars lists the pair's folder and unlinks each parsed name whose stamp differs
 * from the one of the M1 file now present.
 */
#include "data/ClockSet.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

#include "data/DayStart.h"
#include "data/Period.h"
#include "platform/Files.h"
#include "platform/Format.h"

namespace {

constexpr std::size_t kStampDigits = 16;
// The stamp in the names a reader looks for when the pair has no M1 file:
// no set carries it.
const char* const kNoStamp = "0000000000000000";

std::string StampOf(const struct stat& st) {
    // Anything other than a regular file gets no stamp, so a folder at the M1 path reads as no M1
    // file.
    if (!S_ISREG(st.st_mode)) return "";
    // FNV-1a over the fields that change when another file takes the name.
    std::uint64_t h = 14695981039346656037ull;
    for (std::uint64_t v :
         {static_cast<std::uint64_t>(st.st_ino), static_cast<std::uint64_t>(st.st_size),
          static_cast<std::uint64_t>(st.st_mtim.tv_sec),
          static_cast<std::uint64_t>(st.st_mtim.tv_nsec)})
        for (int b = 0; b < 8; ++b) {
            h ^= (v >> (8 * b)) & 0xff;
            h *= 1099511628211ull;
        }
    if (h == 0) h = 1;  // zero is kNoStamp
    // The padding gives the 16 digits that ParseClockBarFileName requires.
    return FormatString("%016llx", static_cast<unsigned long long>(h));
}

// These helpers check no bounds, so callers check the name's length first.
bool Digits(const std::string& s, std::size_t at, std::size_t count) {
    for (std::size_t i = at; i < at + count; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

bool LowerHex(const std::string& s, std::size_t at, std::size_t count) {
    for (std::size_t i = at; i < at + count; ++i)
        if (!((s[i] >= '0' && s[i] <= '9') || (s[i] >= 'a' && s[i] <= 'f'))) return false;
    return true;
}

}  // namespace

std::string ClockSetStamp(const std::string& m1Path) {
    struct stat st {};
    if (::stat(m1Path.c_str(), &st) != 0) return "";
    return StampOf(st);
}

std::string ClockSetStampOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return "";
    return StampOf(st);
}

std::string ClockBarPath(const std::string& historyFolder, const std::string& symbol, int index,
                         int dayStartId, const std::string& stamp) {
    const DayStart start = DayStartOfId(dayStartId);
    // M1 and invalid indices get no period name.
    const char* name = index > period::M1 && period::IsValid(index) ? period::Name(index) : "";
    std::string zone;
    // A UTC day start gets no zone part, which parses back as an empty zone.
    if (!start.zone.IsUtc()) {
        zone = "@" + start.zone.Name();
        for (char& c : zone)
            if (c == '/') c = '~';
    }
    // For example, a UTC day start of 1020 minutes gives "<symbol><period>.clock1700.<stamp>.hst".
    return historyFolder + symbol + "/" + symbol + name +
           FormatString(".clock%02d%02d", start.minutes / 60, start.minutes % 60) + zone +
           (stamp.empty() ? "" : ".") + stamp + ".hst";
}

std::string CurrentClockBarPath(const std::string& historyFolder, const std::string& symbol,
                                int index, int dayStartId) {
    const std::string stamp =
        ClockSetStamp(historyFolder + symbol + "/" + symbol + period::kNames[period::M1] + ".hst");
    // With no M1 file, the path carries kNoStamp, which StampOf never returns, so the path names a
    // file no build writes.
    return ClockBarPath(historyFolder, symbol, index, dayStartId, stamp.empty() ? kNoStamp : stamp);
}

std::optional<ClockBarName> ParseClockBarFileName(const std::string& name) {
    // ".clockHHMM[@ZONE].hst" or ".clockHHMM[@ZONE].<stamp>.hst", '/' in
    // the zone's name written as '~'
    const std::size_t at = name.rfind(".clock");
    // A length of at + 14 is the shortest possible name: ".clock", four digits and ".hst".
    if (at == std::string::npos || name.size() < at + 14 || !Digits(name, at + 6, 4))
        return std::nullopt;
    const int hours = (name[at + 6] - '0') * 10 + (name[at + 7] - '0');
    const int minutes = (name[at + 8] - '0') * 10 + (name[at + 9] - '0');
    if (hours >= 24 || minutes >= 60) return std::nullopt;
    ClockBarName parsed;
    parsed.dayStart = hours * 60 + minutes;
    std::size_t tail = at + 10;
    // The zone runs up to the next dot, and an empty zone is rejected. '~' is turned back into
    // '/'.
    if (tail < name.size() && name[tail] == '@') {
        const std::size_t dot = name.find('.', tail);
        if (dot == std::string::npos || dot == tail + 1) return std::nullopt;
        parsed.zone = name.substr(tail + 1, dot - tail - 1);
        for (char& c : parsed.zone)
            if (c == '~') c = '/';
        tail = dot;
    }
    // A stamp is taken only when exactly 16 lower-case hex digits and ".hst" remain. Otherwise the
    // name must end right here, as the earlier names without a stamp do.
    if (name.size() == tail + 1 + kStampDigits + 4 && name[tail] == '.' &&
        LowerHex(name, tail + 1, kStampDigits)) {
        parsed.stamp = name.substr(tail + 1, kStampDigits);
        tail += 1 + kStampDigits;
    }
    if (name.size() != tail + 4 || name.compare(tail, 4, ".hst") != 0) return std::nullopt;
    return parsed;
}

void RemoveStaleClockBars(const std::string& symbolFolder) {
    const std::size_t slash = symbolFolder.find_last_of('/');
    const std::string symbol =
        slash == std::string::npos ? symbolFolder : symbolFolder.substr(slash + 1);
    const std::string stamp =
        ClockSetStamp(symbolFolder + "/" + symbol + period::kNames[period::M1] + ".hst");
    if (stamp.empty()) return;  // no M1 file to tell the current sets by
    for (const auto& entry : files::ListFolder(symbolFolder)) {
        if (entry.isFolder) continue;
        const auto parsed = ParseClockBarFileName(entry.name);
        // Earlier names parse with an empty stamp, which never equals a current one, so they are
        // removed too. Files whose names do not parse stay.
        if (parsed && parsed->stamp != stamp) ::unlink((symbolFolder + "/" + entry.name).c_str());
    }
}
