#include "desk/RunHistory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <system_error>

#include "data/BarTime.h"
#include "desk/TextFile.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Translate.h"

namespace run_history {

std::string ShotsOf(const std::string& runPath) {
    return runPath + ".shots/";
}

std::string PathOf(const std::string& folder, int k) {
    return k == 0 ? folder + "last-run.tvrun" : folder + FormatString("last-run.%d.tvrun", k);
}

namespace {

struct Slot {
    int k = 0;
    ino_t ino = 0;
    dev_t dev = 0;
};

bool Fail(std::string* error) {
    if (error) *error = files::ErrorText(errno);
    return false;
}

namespace fs = std::filesystem;

fs::path ShotsPath(const std::string& runPath) {
    return fs::path(runPath + ".shots");
}

bool HasShots(const std::string& runPath) {
    std::error_code ec;
    return fs::is_directory(ShotsPath(runPath), ec);
}

void RemoveShots(const std::string& runPath) {
    std::error_code ec;
    fs::remove_all(ShotsPath(runPath), ec);
}

// The shots of run `from` become those of run `to` (whose own go); a run
// without shots leaves `to` with none. A folder is renamed whole or not at
// all.
bool MoveShots(const std::string& from, const std::string& to, std::string* error) {
    RemoveShots(to);
    if (!HasShots(from)) return true;
    std::error_code ec;
    fs::rename(ShotsPath(from), ShotsPath(to), ec);
    if (ec && error) *error = ec.message();
    return !ec;
}

// A copy of the files of folder `shots` as the shots of run `runPath`.
bool CopyShots(const std::string& shots, const std::string& runPath, std::string* error) {
    RemoveShots(runPath);
    std::error_code ec;
    if (shots.empty() || !fs::is_directory(shots, ec) || fs::is_empty(shots, ec)) return true;
    fs::copy(shots, ShotsPath(runPath),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
        if (error) *error = ec.message();
        RemoveShots(runPath);
        return false;
    }
    return true;
}

}  // namespace

std::string IncomingPath(const std::string& folder) {
    return folder + "last-run.incoming.tvrun";
}

bool Push(const std::string& folder, const std::string& bytes, std::string* error,
          const std::function<void()>& afterStep, const std::string& shots) {
    const auto step = [&afterStep] {
        if (afterStep) afterStep();
    };
    // One process rotates at a time: another instance closing in the same
    // moment waits for this one.
    const files::CFolderLock lock(folder);
    const std::string newest = PathOf(folder, 0);
    std::string ignored;
    if (const auto old = text_file::ReadAll(newest, &ignored); old && *old == bytes) return true;
    // The new run is whole on the disk before any kept one moves.
    const std::string incoming = IncomingPath(folder);
    if (!text_file::WriteAtomically(incoming, bytes, error)) return false;
    if (!CopyShots(shots, incoming, error)) return false;
    step();

    // Mend what a rotation killed on its way left: a slot that is a second
    // link of the one before it (dropped), and slots after a gap (moved up,
    // oldest last, so that nothing is ever overwritten). Each run's shots
    // folder moves after its file: a kill between the two leaves a slot
    // with a file and no folder (or the dropped run's folder), never a
    // folder of a run without one in a slot.
    std::vector<Slot> slots;
    for (int k = 0; k < kKept; ++k) {
        struct stat st {};
        if (::lstat(PathOf(folder, k).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (!slots.empty() && slots.back().ino == st.st_ino && slots.back().dev == st.st_dev) {
            if (::unlink(PathOf(folder, k).c_str()) != 0) return Fail(error);
            // The killed move's folder, if it got there, is the run's.
            if (!HasShots(PathOf(folder, k - 1)))
                MoveShots(PathOf(folder, k), PathOf(folder, k - 1), nullptr);
            RemoveShots(PathOf(folder, k));
            step();
            continue;
        }
        slots.push_back(Slot{k, st.st_ino, st.st_dev});
    }
    for (int k = 0; k < static_cast<int>(slots.size()); ++k) {
        if (slots[static_cast<std::size_t>(k)].k == k) continue;
        if (std::rename(PathOf(folder, slots[static_cast<std::size_t>(k)].k).c_str(),
                        PathOf(folder, k).c_str()) != 0)
            return Fail(error);
        if (!MoveShots(PathOf(folder, slots[static_cast<std::size_t>(k)].k), PathOf(folder, k),
                       error))
            return false;
        slots[static_cast<std::size_t>(k)].k = k;
        step();
    }

    // Oldest first, each kept run linked one place down and the link renamed
    // over the older one: every slot holds a whole run at every moment, the
    // one just moved being in two places until the next step. Its shots
    // folder follows it, the oldest's going with its file.
    const std::string link = folder + "last-run.link.tvrun";
    for (int k = std::min(static_cast<int>(slots.size()), kKept - 1); k >= 1; --k) {
        ::unlink(link.c_str());
        if (::link(PathOf(folder, k - 1).c_str(), link.c_str()) != 0) return Fail(error);
        if (std::rename(link.c_str(), PathOf(folder, k).c_str()) != 0) return Fail(error);
        if (!MoveShots(PathOf(folder, k - 1), PathOf(folder, k), error)) return false;
        step();
    }
    if (std::rename(incoming.c_str(), newest.c_str()) != 0) return Fail(error);
    if (!MoveShots(incoming, newest, error)) return false;
    step();
    return true;
}

std::vector<Entry> List(const std::string& folder) {
    std::vector<Entry> entries;
    for (int k = 0; k < kKept; ++k) {
        Entry e;
        e.strPath = PathOf(folder, k);
        struct stat st {};
        if (::stat(e.strPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        e.nSavedAt = st.st_mtime;
        std::string error;
        CRunState run;
        int version = 0;
        if (const auto bytes = text_file::ReadAll(e.strPath, &error);
            bytes && DecodeRun(*bytes, &run, &version) == RunFileError::kNone) {
            e.bReadable = true;
            e.strSymbol = run.strSymbol;
            e.nTime = run.bHasLastBar ? run.lastBar.time : -1;
            e.nTrades = static_cast<int>(run.account.arrHstOrders.size());
            e.fNetProfit = run.account.stats.fTotalProfit;
            e.bBlind = run.bBlind;
        }
        entries.push_back(e);
    }
    return entries;
}

std::vector<std::string> Columns() {
    return {Tr("RunHistory", "货币"),
            FormatString(Tr("RunHistory", "回放到(%s)").c_str(), DisplayZone().Name().c_str()),
            Tr("RunHistory", "交易数"), Tr("RunHistory", "净盈亏"), Tr("RunHistory", "保存时间")};
}

std::vector<std::string> Cells(const Entry& e, bool hideDate) {
    char saved[32] = "";
    const std::time_t at = static_cast<std::time_t>(e.nSavedAt);
    std::tm local{};
    if (localtime_r(&at, &local)) std::strftime(saved, sizeof saved, "%Y-%m-%d %H:%M", &local);
    if (!e.bReadable) return {Tr("RunHistory", "（无法读取）"), "", "", "", saved};
    return {e.strSymbol,
            e.nTime >= 0 ? ShownBarTime(static_cast<std::int32_t>(e.nTime), hideDate || e.bBlind)
                         : Tr("RunHistory", "未开始"),
            FormatString("%d", e.nTrades), FormatString("%.2f", e.fNetProfit), saved};
}

}  // namespace run_history
