#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The spreads a pair's sources gave for its one-minute records, kept in the
// file "<symbol>.spread" beside the pair's period files. Spreads change
// rarely, so the file holds runs: from a run's time on, its spread holds
// until the next run starts. A run whose spread is not a number marks time
// from which no spread is known (a stretch between imports, or imported
// from a source without spreads).
//
// The file: "TSPR", a 32-bit version (1) and a 32-bit count of runs, then
// the runs in rising time, each a 32-bit time (seconds since 1970 UTC) and
// a 64-bit real spread (ask - bid as a price difference, NaN for none); all
// little-endian. A file that is not like that reads as no spreads.

struct SpreadRun {
    std::int32_t time = 0;
    double spread = 0.0;  // NaN: no spread known from `time` on
};

// The spread of each one-minute record of a pair, as its source gave it.
class CMinuteSpread {
public:
    // Reads "<folder><symbol>" spread side file (folder ends in "/"); empty when none.
    CMinuteSpread(const std::string& historyFolder, const std::string& symbol);
    bool Empty() const;
    // The spread (ask - bid, as a price difference) of the minute that starts at `time`
    // (seconds since 1970 UTC, a minute's bar time as the period files store it), nullopt where
    // the source gave none. A minute without a bar inside an imported stretch takes the
    // spread of the bar before it.
    std::optional<double> At(std::int64_t time) const;

private:
    std::vector<SpreadRun> m_runs;
};

// The path of the spread file of pair `symbol` in `historyFolder` (ending
// in "/").
std::string MinuteSpreadPath(const std::string& historyFolder, const std::string& symbol);
// Whether a file name in a pair's folder is that spread file: not one of the
// pair's period files. (Its temporaries while an import writes it are
// import temporaries, data/ImportGeneration.h.)
bool IsSpreadFileName(const std::string& name);

// The runs of a spread file; none when it is missing or malformed.
std::vector<SpreadRun> ReadSpreadRuns(const std::string& path);
// The bytes of a spread file holding `runs`.
std::string EncodeSpreadRuns(const std::vector<SpreadRun>& runs);

// The runs of `kept` with the stretch from `begin` up to (not including)
// `end` taken by `fresh` (runs within it, in rising time; none: the
// stretch's spreads are not known). Before and after the stretch `kept`
// holds on as it was. Runs that change nothing are left out.
std::vector<SpreadRun> SpliceSpreadRuns(const std::vector<SpreadRun>& kept, std::int32_t begin,
                                        std::int32_t end, const std::vector<SpreadRun>& fresh);

// Whether two spreads are the same (two NaN are: both none).
inline bool SameSpread(double a, double b) {
    return a == b || (a != a && b != b);
}

// The spread of the minute at `time` (NaN: none given) after the runs of
// the minutes before it: a run when it changes.
inline void AddSpread(std::vector<SpreadRun>& runs, std::int32_t time, double spread) {
    if (runs.empty() || !SameSpread(runs.back().spread, spread)) runs.push_back({time, spread});
}

// The runs of the minutes of one import, gathered as its records come in
// rising time, one run for each change of spread.
class CSpreadRunsBuilder {
public:
    // The spread from the minute at `time` on (NaN: none given). A time not
    // after the one before is a repeat and changes nothing.
    void Add(std::int32_t time, double spread) {
        if (time <= m_nLast) return;
        m_nLast = time;
        AddSpread(m_runs, time, spread);
    }
    // The spreads so far are counts of points of `decimals` places: each
    // becomes the price difference.
    void ScalePoints(int decimals);
    const std::vector<SpreadRun>& Runs() const { return m_runs; }
    std::vector<SpreadRun> TakeRuns() { return std::move(m_runs); }

private:
    std::vector<SpreadRun> m_runs;
    std::int64_t m_nLast = INT64_MIN;
};
