/*
 * Reads, writes and merges the spread runs of a pair's side file. ReadSpreadRuns checks the
 * 12-byte header and the rising 12-byte runs, and gives an empty vector on any mismatch;
 * EncodeSpreadRuns lays out the same bytes. CMinuteSpread loads the runs once when it is built and
 * answers each lookup with InForce's binary search. SpliceSpreadRuns rebuilds a run list after an
 * import: kept runs outside [begin, end), fresh ones inside, and no run that leaves the spread in
 * force unchanged.
 */
#include "data/MinuteSpread.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "data/Endian.h"
#include "data/TextFields.h"
#include "platform/Files.h"

namespace {

constexpr char kMagic[4] = {'T', 'S', 'P', 'R'};
constexpr std::int32_t kVersion = 1;
// The header is magic, version and count at 4 bytes each; a run is a 32-bit time followed by an
// 8-byte double.
constexpr std::size_t kHead = 12;
constexpr std::size_t kRun = 12;
// A file larger than this is no spread file of ours (a run a minute of
// 2^31 seconds would not fill it).
constexpr std::uint64_t kMaxRuns = 1u << 26;
constexpr const char* kSuffix = ".spread";

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// The spread in force at `time` among `runs`: that of the last run at or
// before it, NaN before the first.
double InForce(const std::vector<SpreadRun>& runs, std::int32_t time) {
    // upper_bound finds the first run strictly after `time`, so a run starting exactly at `time`
    // is in force: with runs at 100 and 160, time 160 gets the run at 160 and time 159 gets the
    // run at 100.
    auto after = std::upper_bound(runs.begin(), runs.end(), time,
                                  [](std::int32_t t, const SpreadRun& r) { return t < r.time; });
    return after == runs.begin() ? kNone : std::prev(after)->spread;
}

}  // namespace

// The file is read only here, so a missing or malformed file leaves no runs and every At gives
// nullopt.
CMinuteSpread::CMinuteSpread(const std::string& historyFolder, const std::string& symbol)
    : m_runs(ReadSpreadRuns(MinuteSpreadPath(historyFolder, symbol))) {}

bool CMinuteSpread::Empty() const {
    return m_runs.empty();
}

std::optional<double> CMinuteSpread::At(std::int64_t time) const {
    // Times before the first run, where InForce would give NaN, are answered without a search.
    if (m_runs.empty() || time < m_runs.front().time) return std::nullopt;
    // Run times are 32-bit, so a later time is clamped to the largest one and gets the last run's
    // spread.
    const std::int32_t t = static_cast<std::int32_t>(
        std::min<std::int64_t>(time, std::numeric_limits<std::int32_t>::max()));
    const double spread = InForce(m_runs, t);
    // A NaN run marks a stretch with no known spread, and it reads as nullopt like the time before
    // the first run.
    if (std::isnan(spread)) return std::nullopt;
    return spread;
}

std::string MinuteSpreadPath(const std::string& historyFolder, const std::string& symbol) {
    // For example, folder "/h/" and symbol "EURUSD" give "/h/EURUSD/EURUSD.spread".
    return historyFolder + symbol + "/" + symbol + kSuffix;
}

bool IsSpreadFileName(const std::string& name) {
    const std::string_view suffix = kSuffix;
    // The name must be strictly longer, so a name that is only the suffix does not match.
    return name.size() > suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::vector<SpreadRun> ReadSpreadRuns(const std::string& path) {
    std::vector<SpreadRun> runs;
    const files::OpenedFile opened = files::OpenRegularForRead(path);
    if (opened.result != files::OpenResult::kOk) return runs;
    files::UniqueFd fd(opened.fd);
    // The size alone must fit the layout: 36 bytes is 12 + 2 * 12, two runs, while 30 bytes leaves
    // a remainder and is refused before anything is read.
    if (opened.size < kHead || (opened.size - kHead) % kRun != 0 ||
        (opened.size - kHead) / kRun > kMaxRuns)
        return runs;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(opened.size));
    // A short read refuses the whole file rather than decoding part of it.
    if (files::ReadAtFd(fd.get(), 0, bytes.data(), bytes.size()) !=
        static_cast<ssize_t>(bytes.size()))
        return runs;
    const std::size_t count = (bytes.size() - kHead) / kRun;
    if (std::memcmp(bytes.data(), kMagic, 4) != 0 ||
        le::Load<std::int32_t>(bytes.data() + 4) != kVersion ||
        le::Load<std::uint32_t>(bytes.data() + 8) != count)
        return runs;
    runs.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* r = bytes.data() + kHead + i * kRun;
        runs[i] = {le::Load<std::int32_t>(r), le::Load<double>(r + 4)};
        // Out of order: the lookups would be wrong, so it is no spread file.
        if (i > 0 && runs[i].time <= runs[i - 1].time) return {};
    }
    return runs;
}

std::string EncodeSpreadRuns(const std::vector<SpreadRun>& runs) {
    std::string bytes(kHead + runs.size() * kRun, '\0');
    auto* out = reinterpret_cast<unsigned char*>(bytes.data());
    std::memcpy(out, kMagic, 4);
    le::Store<std::int32_t>(out + 4, kVersion);
    le::Store<std::uint32_t>(out + 8, static_cast<std::uint32_t>(runs.size()));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        unsigned char* r = out + kHead + i * kRun;
        le::Store<std::int32_t>(r, runs[i].time);
        le::Store<double>(r + 4, runs[i].spread);
    }
    return bytes;
}

std::vector<SpreadRun> SpliceSpreadRuns(const std::vector<SpreadRun>& kept, std::int32_t begin,
                                        std::int32_t end, const std::vector<SpreadRun>& fresh) {
    std::vector<SpreadRun> joined;
    // The two extra places are for the NaN run at begin and the restored run at end.
    joined.reserve(kept.size() + fresh.size() + 2);
    // Each run goes in only when it changes the spread in force.
    double current = kNone;
    auto put = [&](std::int32_t time, double spread) {
        // put keeps `joined` a list of changes only: a spread equal to the one in force is
        // skipped, and a second spread at the same time overwrites the first. A leading NaN is
        // dropped, because before the first run no spread is known anyway.
        if (SameSpread(current, spread)) return;
        if (!joined.empty() && joined.back().time == time)
            joined.back().spread = spread;
        else
            joined.push_back({time, spread});
        current = spread;
        // A run replaced by one that undoes it changes nothing.
        if (joined.size() >= 2 && SameSpread(joined[joined.size() - 2].spread, spread))
            joined.pop_back();
        else if (joined.size() == 1 && std::isnan(spread))
            joined.pop_back();
    };
    for (const SpreadRun& r : kept)
        if (r.time < begin) put(r.time, r.spread);
    if (begin < end) {
        // The stretch is unknown from begin until a fresh run says otherwise; a fresh run at begin
        // overwrites this one through the same-time rule.
        put(begin, kNone);
        for (const SpreadRun& r : fresh)
            if (r.time >= begin && r.time < end) put(r.time, r.spread);
        // The spread that kept had in force at end is restored there, so later runs continue as
        // before. For example, kept {0:1.0, 100:2.0}, begin 50, end 150 and fresh {60:1.5} give
        // {0:1.0, 50:NaN, 60:1.5, 150:2.0}.
        put(end, InForce(kept, end));
    }
    for (const SpreadRun& r : kept)
        if (r.time > end || (begin >= end && r.time >= begin)) put(r.time, r.spread);
    return joined;
}

void CSpreadRunsBuilder::ScalePoints(int decimals) {
    // decimals is clamped to 0..22 before it indexes kPow10, and each stored spread is divided by
    // that entry.
    const double unit = textfields::kPow10[std::clamp(decimals, 0, 22)];
    for (SpreadRun& r : m_runs) r.spread /= unit;
}
