#pragma once

// The inside of one import's pass (data/ImportPass.h), shared by the files
// that make it up: ImportPass.cpp (folders, temporaries, install),
// ImportFeed.cpp (the records: check, repeats, join, conversion).

#include <unistd.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "data/ClockBars.h"
#include "data/ClockWorker.h"
#include "data/HistoryJoin.h"
#include "data/ImportPass.h"
#include "data/PeriodCascade.h"
#include "data/SourceCheck.h"
#include "platform/Files.h"

namespace importpass {

class TemporaryFiles {
public:
    ~TemporaryFiles() { RemoveAll(); }
    void Add(std::string path) { m_paths.push_back(std::move(path)); }
    // A temporary renamed.
    void Renamed(const std::string& from, const std::string& to) {
        std::replace(m_paths.begin(), m_paths.end(), from, to);
    }
    // Removed now: no longer ours to remove later.
    void Remove(const std::string& path) {
        ::unlink(path.c_str());
        m_paths.erase(std::remove(m_paths.begin(), m_paths.end(), path), m_paths.end());
    }
    // Installed: no longer ours to remove.
    void ForgetAll() { m_paths.clear(); }
    void RemoveAll() {
        for (auto& p : m_paths)
            if (!p.empty()) ::unlink(p.c_str());
        m_paths.clear();
    }

private:
    std::vector<std::string> m_paths;
};

// Folders this import created, removed again (when still empty) unless the
// import went through.
class CreatedFolders {
public:
    ~CreatedFolders() {
        if (m_bKeep) return;
        for (auto it = m_paths.rbegin(); it != m_paths.rend(); ++it) ::rmdir(it->c_str());
    }
    // Creates `path` (and what is missing above it), remembering what was new.
    bool Create(const std::string& path, std::string* error) {
        std::vector<std::string> missing;
        for (std::string p = path; !p.empty() && !files::Exists(p);) {
            missing.push_back(p);
            auto slash = p.find_last_of('/');
            if (slash == std::string::npos || slash == 0) break;
            p.resize(slash);
        }
        if (!files::CreateFolderPath(path, error)) return false;
        m_paths.insert(m_paths.end(), missing.rbegin(), missing.rend());
        return true;
    }
    void Keep() { m_bKeep = true; }

private:
    std::vector<std::string> m_paths;
    bool m_bKeep = false;
};

}  // namespace importpass

struct CImportPass::State {
    std::string sourcePath;
    std::string historyFolder;
    ImportProgressFn progress;
    std::uint64_t length;
    std::stop_token stop;
    ImportChoices choices;

    ImportResult result;
    bool opened = false;
    CSourceCheck check;
    importpass::CreatedFolders created;
    std::string symbolFolder;
    std::string id;
    // The nine period files, then the eight true-time ones (named without
    // their set's stamp until the M1 file is complete).
    std::vector<std::string> targets;
    importpass::TemporaryFiles temps;
    std::array<files::UniqueFd, period::kCount> out;
    std::unique_ptr<CPeriodCascade> cascade;
    int dayStart = 0;
    std::array<files::UniqueFd, period::kCount> clockOut;
    std::unique_ptr<CClockCascade> clock;
    std::unique_ptr<CClockWorker> clockWorker;  // gone before the cascade it feeds

    RecordSource recordSource = RecordSource::kHistory;
    RecordPlaceFn places;   // none: the 44-byte records of the source file
    SourceFault fault;      // a bad record, with its places
    std::uint64_t fed = 0;  // records given to the periods
    unsigned untilProgress = 1024;
    bool cancelled = false;
    bool sourceOk = true;

    // The records of the source: those got so far (taken or left out) and
    // those taken. They lie in order in the file the driver puts them in
    // (M1()), where a repeat is looked up; once one was left out the records
    // taken after it are written again over that file, from record `taken`
    // on, which is then cut to them.
    std::uint64_t received = 0;
    std::uint64_t taken = 0;
    std::vector<std::pair<std::size_t, std::size_t>> runs;  // of the records fed last
    bool compacting = false;
    bool compactOk = true;
    int compactError = 0;

    // A pair with a history, joined: its M1 file (open from before the
    // install) and the temporary copy of the source the driver fills.
    bool joining = false;
    files::UniqueFd existing;
    std::uint64_t existingCount = 0;
    HistoryHeader header;     // the history's, which heads the new files
    bool prefixDone = false;  // the history's records before the file's first are in
    int historyError = 0;     // reading the history failed
    files::UniqueFd sourceCopy;
    std::string sourceCopyPath;
    std::unique_ptr<CHistoryJoin> join;
    std::vector<unsigned char> readBuffer;  // the driver's, while joined ones fill the others
    // The joined records go out a buffer of the true-time worker at a time.
    unsigned char* joinedBuffer = nullptr;
    std::size_t joinedCount = 0;
    bool emitting = true;  // false once a conflict without a choice makes the work moot
    bool joinedWriteOk = true;
    int joinedWriteError = 0;

    // The times of the first and the last record taken, and the spreads the
    // source gave for them.
    std::int32_t firstTaken = 0;
    std::int32_t lastTaken = 0;
    std::vector<SpreadRun> spreads;

    // The file the source's records are in, as the driver puts them.
    int SourceStore() const { return joining ? sourceCopy.get() : out[period::M1].get(); }
};
