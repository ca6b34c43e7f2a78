#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "desk/SavedRun.h"

// The runs saved on their own (when the program ends, before a retrain):
// the newest as "last-run.tvrun", the nine before it as "last-run.1.tvrun"
// to "last-run.9.tvrun", so that no ending and no retrain loses a run.
namespace run_history {

constexpr int kKept = 10;

// The folder of the screenshots of the run saved as `runPath`: beside it,
// "<runPath>.shots/".
std::string ShotsOf(const std::string& runPath);

// The file of the k-th newest run (0: the newest) in `folder` (ending in "/").
std::string PathOf(const std::string& folder, int k);

// Saves `bytes` as the newest run, the others moving one place older and the
// oldest of ten dropped. A run written exactly as the newest already is
// keeps its place. False, with the reason in *error, when it cannot be
// written. Safe against other processes pushing into the same folder (they
// take turns) and against a kill at any point: every kept run stays in a
// slot, with no empty slot between them; only the run being pushed may be
// lost. `afterStep` is called after each change on the disk (tests stop
// the process there). The files of folder `shots` (if any) go with the run
// as its shots folder (ShotsOf); each kept run's folder moves with it, and
// the oldest's goes when it is dropped.
bool Push(const std::string& folder, const std::string& bytes, std::string* error,
          const std::function<void()>& afterStep = {}, const std::string& shots = "");

// Where Push puts the new run before it moves the others.
std::string IncomingPath(const std::string& folder);

// What the list of saved runs shows of one.
struct Entry {
    std::string strPath;
    bool bReadable = false;  // the rest is known only when it could be read
    std::string strSymbol;
    std::int64_t nTime = -1;  // where the replay stands (UTC), -1 before the first bar
    int nTrades = 0;          // closed orders
    double fNetProfit = 0.0;
    std::int64_t nSavedAt = 0;  // seconds since 1970
    bool bBlind = false;        // saved while blind: its date is not shown
};

// The saved runs there are, newest first.
std::vector<Entry> List(const std::string& folder);

// The list's columns and one entry's cells: where the replay stands in the
// display zone, its date masked when the run was saved blind or with
// `hideDate` (a blind run is open).
std::vector<std::string> Columns();
std::vector<std::string> Cells(const Entry& entry, bool hideDate = false);

}  // namespace run_history
