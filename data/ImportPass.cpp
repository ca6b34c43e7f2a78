#include "data/ImportPass.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "data/BarRecord.h"
#include "data/ClockBars.h"
#include "data/ClockSet.h"
#include "data/ClockWorker.h"
#include "data/Endian.h"
#include "data/HistoryFile.h"
#include "data/ImportGeneration.h"
#include "data/Period.h"
#include "data/PeriodCascade.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Translate.h"

namespace {

bool SameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

constexpr std::size_t kCheckBlock = 64;  // records checked at a time

class TemporaryFiles {
public:
    ~TemporaryFiles() { RemoveAll(); }
    void Add(std::string path) { m_paths.push_back(std::move(path)); }
    // A temporary renamed.
    void Renamed(const std::string& from, const std::string& to) {
        std::replace(m_paths.begin(), m_paths.end(), from, to);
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

using files::UniqueFd;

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

ImportResult Failure(ImportResult result, const std::string& what, const std::string& path,
                     const std::string& reason) {
    result.status = ImportResult::Status::kFailed;
    result.message =
        FormatString(Tr("CImportPass", "载入%s失败：%s %s（%s），原有数据保持不变。").c_str(),
                     result.symbol.c_str(), what.c_str(), path.c_str(), reason.c_str());
    return result;
}

ImportResult Failure(ImportResult result, const std::string& what, const std::string& path,
                     int err) {
    return Failure(std::move(result), what, path, files::ErrorText(err));
}

}  // namespace

std::string ExistingSymbolFolder(const std::string& historyFolder, const std::string& symbol) {
    if (files::IsFolder(historyFolder + symbol)) return symbol;
    for (const auto& entry : files::ListFolder(historyFolder.substr(0, historyFolder.size() - 1)))
        if (entry.isFolder && SameNoCase(entry.name, symbol)) return entry.name;
    return symbol;
}

ImportResult RejectedImport(ImportResult result, const std::string& path, const SourceFault& fault,
                            RecordSource from) {
    result.status = fault.kind == SourceFault::Kind::kBadSymbol ? ImportResult::Status::kBadSymbol
                                                                : ImportResult::Status::kBadSource;
    result.message = SourceFaultMessage(path, fault, from);
    return result;
}

struct CImportPass::State {
    std::string sourcePath;
    std::string historyFolder;
    ImportProgressFn progress;
    std::uint64_t length;
    std::stop_token stop;

    ImportResult result;
    bool opened = false;
    CSourceCheck check;
    CreatedFolders created;
    std::string symbolFolder;
    std::string id;
    // The nine period files, then the eight true-time ones (named without
    // their set's stamp until the M1 file is complete).
    std::vector<std::string> targets;
    TemporaryFiles temps;
    std::array<UniqueFd, period::kCount> out;
    std::unique_ptr<CPeriodCascade> cascade;
    int dayStart = 0;
    std::array<UniqueFd, period::kCount> clockOut;
    std::unique_ptr<CClockCascade> clock;
    std::unique_ptr<CClockWorker> clockWorker;  // gone before the cascade it feeds

    RecordSource recordSource = RecordSource::kHistory;
    std::uint64_t fed = 0;  // records
    unsigned untilProgress = 1024;
    bool cancelled = false;
    bool sourceOk = true;
};

CImportPass::CImportPass(std::string sourcePath, std::string historyFolder,
                         ImportProgressFn progress, std::uint64_t length, std::stop_token stop,
                         int dayStartMinutes)
    : m_p(std::make_unique<State>()) {
    m_p->dayStart = dayStartMinutes;
    m_p->sourcePath = std::move(sourcePath);
    m_p->historyFolder = std::move(historyFolder);
    m_p->progress = std::move(progress);
    m_p->length = length;
    m_p->stop = std::move(stop);
}

CImportPass::~CImportPass() = default;

bool CImportPass::Open(const HistoryHeader& header, const CSourceCheck& check) {
    State& s = *m_p;
    s.check = check;
    // A pair is one folder whatever the letter case of the file's symbol.
    s.result.symbol = ExistingSymbolFolder(s.historyFolder, header.GetSymbol());
    const std::string& symbol = s.result.symbol;
    std::string error;
    const std::string historyDir = s.historyFolder.substr(0, s.historyFolder.size() - 1);
    if (!s.created.Create(historyDir, &error)) {
        s.result = Failure(s.result, Tr("CImportPass", "无法创建文件夹"), historyDir, error);
        return false;
    }
    s.symbolFolder = s.historyFolder + symbol;
    if (!s.created.Create(s.symbolFolder, &error)) {
        s.result = Failure(s.result, Tr("CImportPass", "无法创建文件夹"), s.symbolFolder, error);
        return false;
    }
    // An earlier import of this pair that was killed is finished or undone
    // first, so that its files cannot mix with this one's.
    RecoverSymbolFolder(s.symbolFolder);

    // Nine temporaries, index = period, then the true-time M5 .. MN.
    s.id = NewImportId();
    auto create = [&](const std::string& target, int mode, UniqueFd& fd) {
        s.targets.push_back(target);
        const std::string path = target + s.id;
        const int opened = ::open(path.c_str(), mode | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (opened < 0) {
            const int error = errno;
            s.result = Failure(s.result, Tr("CImportPass", "无法创建文件"), path, error);
            return false;
        }
        s.temps.Add(path);
        fd.Reset(opened);
        return true;
    };
    for (int k = 0; k < period::kCount; ++k) {
        // M1 may be read back by the conversion.
        if (!create(PeriodFilePath(s.historyFolder, symbol, k), k == period::M1 ? O_RDWR : O_WRONLY,
                    s.out[k]))
            return false;
    }
    std::array<int, period::kCount> clockFds{};
    for (int k = period::M5; k < period::kCount; ++k) {
        if (!create(ClockBarPath(s.historyFolder, symbol, k, s.dayStart, ""), O_WRONLY,
                    s.clockOut[k]))
            return false;
        clockFds[k] = s.clockOut[k].get();
    }
    // Derived files: the header with the period field set, then the bars.
    s.cascade = std::make_unique<CPeriodCascade>(header, s.out);
    s.clock = std::make_unique<CClockCascade>(header, s.dayStart, clockFds);
    s.clockWorker = std::make_unique<CClockWorker>(*s.clock, kBufferSize);
    s.opened = true;
    return true;
}

int CImportPass::M1() const {
    return m_p->out[period::M1].get();
}

const std::string& CImportPass::Symbol() const {
    return m_p->result.symbol;
}

void CImportPass::SetRecordSource(RecordSource from) {
    m_p->recordSource = from;
}

unsigned char* CImportPass::NextBuffer() {
    return m_p->clockWorker->Free();
}

bool CImportPass::Stopped() const {
    // The true-time files' writes are known once their thread is done, in
    // Finish.
    return m_p->cancelled || !m_p->sourceOk || !m_p->cascade || !m_p->cascade->Ok();
}

// Feeds the whole records of `data`, checking each small block of them just
// before, while it is in the processor's cache. A bad record stops the
// import, so the order of check and conversion within a block does not
// matter.
std::size_t CImportPass::Feed(const unsigned char* data, std::size_t len) {
    State& s = *m_p;
    CPeriodCascade& cascade = *s.cascade;
    std::size_t at = 0;
    std::size_t checked = 0;
    auto checkUpTo = [&](std::size_t end) {
        const std::size_t count = (end - checked) / BarRecord::kSize;
        if (!s.check.CheckRecords(data + checked, count)) s.sourceOk = false;
        checked += count * BarRecord::kSize;
        return s.sourceOk;
    };
    // Without a progress line of its own the pass takes the fast path
    // wherever it can.
    const bool counting = s.progress && s.length > 0;
    while (at + BarRecord::kSize <= len) {
        if (at >= checked && !checkUpTo(std::min(len, checked + kCheckBlock * BarRecord::kSize)))
            break;
        if (s.stop.stop_requested()) {
            s.cancelled = true;
            break;
        }
        // Whole M5 groups take the fast path; the record that completes a
        // block of 1024 always goes one by one, so progress lines come
        // exactly where they are due.
        if (cascade.AtGroupStart() && (!counting || s.untilProgress > 5) &&
            at + 5 * BarRecord::kSize <= len) {
            cascade.FeedFiveRecords(data + at);
            at += 5 * BarRecord::kSize;
            s.fed += 5;
            if (counting) s.untilProgress -= 5;
            continue;
        }
        cascade.FeedRecord(data + at);
        at += BarRecord::kSize;
        ++s.fed;
        if (counting && --s.untilProgress == 0) {
            s.untilProgress = 1024;
            s.progress(ImportProgressText(s.fed, s.length));
        }
    }
    if (s.sourceOk && !s.cancelled && checked < at) checkUpTo(at);
    // The true-time bars take the same records, checked.
    const std::size_t records = std::min(at, checked) / BarRecord::kSize;
    if (const int buffer = s.clockWorker->Owner(data); buffer >= 0) {
        s.clockWorker->Post(buffer, data, records);
    } else {
        s.clockWorker->Drain();  // in the order they came
        s.clock->Feed(data, records);
    }
    return at;
}

ImportResult CImportPass::Finish(const M1Outcome& m1) {
    State& s = *m_p;
    if (!s.opened) return s.result;
    CPeriodCascade& cascade = *s.cascade;
    bool m1Ok = m1.ok;
    int m1Error = m1.error;
    s.clockWorker->Drain();
    if (!s.cancelled && s.sourceOk) {
        cascade.Flush();
        s.clock->Flush();
    }
    bool writeOk = cascade.Ok();
    std::string writeFile = writeOk ? "" : s.targets[cascade.FailedPeriod()];
    int err = writeOk ? 0 : cascade.Error();
    // The true-time targets follow the nine: period k at 8 + k.
    if (writeOk && !s.clock->Ok()) {
        writeOk = false;
        writeFile = s.targets[period::kCount - 1 + s.clock->FailedPeriod()];
        err = s.clock->Error();
    }
    for (int k = 0; k < period::kCount; ++k) {
        int closeErr = 0;
        if (!s.out[k].Close(&closeErr)) {
            if (k == period::M1 && m1Ok) {
                m1Ok = false;
                m1Error = closeErr;
            } else if (k != period::M1 && writeOk) {
                writeOk = false;
                writeFile = s.targets[k];
                err = closeErr;
            }
        }
    }
    for (int k = period::M5; k < period::kCount; ++k) {
        int closeErr = 0;
        if (!s.clockOut[k].Close(&closeErr) && writeOk) {
            writeOk = false;
            writeFile = s.targets[period::kCount - 1 + k];
            err = closeErr;
        }
    }

    // On every way out below but the last, the temporaries and the folders
    // this pass created go again.
    ImportResult& result = s.result;
    if (s.cancelled || s.stop.stop_requested()) {
        result.status = ImportResult::Status::kCancelled;
        return result;
    }
    if (!s.sourceOk) return RejectedImport(result, s.sourcePath, s.check.Fault(), s.recordSource);
    if (!m1.readOk)
        return Failure(result, Tr("CImportPass", "读取文件出错"), s.sourcePath, m1.readError);
    if (!m1Ok && m1.copied) {
        result.status = ImportResult::Status::kCopyFailed;
        result.message =
            FormatString(Tr("CImportPass", "复制文件%s失败（%s），原有数据保持不变。").c_str(),
                         s.sourcePath.c_str(), files::ErrorText(m1Error).c_str());
        return result;
    }
    if (!m1Ok)
        return Failure(result, Tr("CImportPass", "写入文件出错"), s.targets[period::M1], m1Error);
    if (!writeOk) return Failure(result, Tr("CImportPass", "写入文件出错"), writeFile, err);
    if (s.check.Checked() == 0) {  // the source shrank under the import
        SourceFault fault;
        fault.kind = SourceFault::Kind::kNoRecord;
        fault.length = s.length;
        return RejectedImport(result, s.sourcePath, fault);
    }

    // The true-time files take the names of the new M1 file's set (a
    // rename keeps what its stamp is made of). Before the marker: a kill
    // on the way leaves temporaries that recovery removes.
    const std::string m1Temporary = s.targets[period::M1] + s.id;
    const std::string stamp = ClockSetStamp(m1Temporary);
    if (stamp.empty())
        return Failure(result, Tr("CImportPass", "写入文件出错"), s.targets[period::M1], errno);
    for (int k = period::M5; k < period::kCount; ++k) {
        std::string& target = s.targets[period::kCount - 1 + k];
        const std::string named =
            ClockBarPath(s.historyFolder, result.symbol, k, s.dayStart, stamp);
        if (::rename((target + s.id).c_str(), (named + s.id).c_str()) != 0)
            return Failure(result, Tr("CImportPass", "无法创建文件"), named + s.id, errno);
        s.temps.Renamed(target + s.id, named + s.id);
        target = named;
    }

    InstallOutcome installed = InstallGeneration(s.symbolFolder, result.symbol, s.id, s.targets);
    s.temps.ForgetAll();  // installed, or removed by the install's undo
    if (!installed.ok)
        return Failure(result, Tr("CImportPass", "无法替换文件"), installed.failedPath,
                       installed.error);
    s.created.Keep();
    // The sets built from the M1 file this one replaced go, of every day start.
    {
        files::CFolderLock lock(s.symbolFolder);
        RemoveStaleClockBars(s.symbolFolder);
    }
    result.status = ImportResult::Status::kOk;
    return result;
}
