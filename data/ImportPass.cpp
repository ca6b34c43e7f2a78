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
#include "data/ImportNotes.h"
#include "data/ImportPassState.h"
#include "data/MinuteLookup.h"
#include "data/Period.h"
#include "data/PeriodCascade.h"
#include "data/ReleasedFiles.h"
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

using files::UniqueFd;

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

    // A pair with a history takes the file's minutes into it, under its own
    // header, unless the file is to replace it.
    HistoryHeader first = header;
    const std::string m1Path = PeriodFilePath(s.historyFolder, symbol, period::M1);
    if (!s.choices.replace) {
        files::OpenedFile old = files::OpenRegularForRead(m1Path);
        if (old.result == files::OpenResult::kCannotOpen && old.error != ENOENT) {
            s.result = Failure(s.result, Tr("CImportPass", "无法读取已有数据"), m1Path, old.error);
            return false;
        }
        if (old.result == files::OpenResult::kOk) {
            s.existing.Reset(old.fd);
            if (old.size >= HistoryHeader::kSize + BarRecord::kSize) {
                int readError = 0;
                if (!ReadFully(old.fd, first.bytes.data(), HistoryHeader::kSize, 0, &readError)) {
                    s.result =
                        Failure(s.result, Tr("CImportPass", "无法读取已有数据"), m1Path, readError);
                    return false;
                }
                s.joining = true;
                s.header = first;
                s.existingCount = (old.size - HistoryHeader::kSize) / BarRecord::kSize;
                if (s.length > 0) s.length += s.existingCount * BarRecord::kSize;
            }
        }
    }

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
    if (s.joining) {
        // The driver's copy of the source, where its repeats are looked up;
        // the joined records go into the M1 temporary (data/ImportFeed.cpp).
        s.sourceCopyPath = m1Path + ".source" + s.id;
        const int opened =
            ::open(s.sourceCopyPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (opened < 0) {
            s.result =
                Failure(s.result, Tr("CImportPass", "无法创建文件"), s.sourceCopyPath, errno);
            return false;
        }
        s.temps.Add(s.sourceCopyPath);
        s.sourceCopy.Reset(opened);
        s.join =
            std::make_unique<CHistoryJoin>(s.existing.get(), s.existingCount, s.choices.onConflict);
        s.readBuffer.resize(kBufferSize);
    }
    // Derived files: the header with the period field set, then the bars.
    s.cascade = std::make_unique<CPeriodCascade>(first, s.out);
    s.clock = std::make_unique<CClockCascade>(first, s.dayStart, clockFds);
    s.clockWorker = std::make_unique<CClockWorker>(*s.clock, kBufferSize);
    s.opened = true;
    return true;
}

void CImportPass::SetChoices(const ImportChoices& choices) {
    m_p->choices = choices;
}

void CImportPass::SetRecordPlaces(RecordPlaceFn places) {
    m_p->places = std::move(places);
}

int CImportPass::M1() const {
    return m_p->SourceStore();
}

const std::string& CImportPass::Symbol() const {
    return m_p->result.symbol;
}

void CImportPass::SetRecordSource(RecordSource from) {
    m_p->recordSource = from;
}

unsigned char* CImportPass::NextBuffer() {
    // While joining, the worker's buffers carry the joined records.
    return m_p->joining ? m_p->readBuffer.data() : m_p->clockWorker->Free();
}

bool CImportPass::Stopped() const {
    // The true-time files' writes are known once their thread is done, in
    // Finish.
    const State& s = *m_p;
    return s.cancelled || !s.sourceOk || !s.cascade || !s.cascade->Ok() || !s.compactOk ||
           !s.joinedWriteOk || s.historyError || (s.join && s.join->Error());
}

ImportResult CImportPass::Finish(const M1Outcome& m1) {
    State& s = *m_p;
    if (!s.opened) return s.result;
    CPeriodCascade& cascade = *s.cascade;
    bool m1Ok = m1.ok;
    int m1Error = m1.error;
    const bool whole = !s.cancelled && s.sourceOk && m1.ok && m1.readOk;
    bool joinOk = !s.joining || !whole || FinishJoin();
    s.clockWorker->Drain();
    if (whole) {
        cascade.Flush();
        s.clock->Flush();
    }
    // Records left out: the M1 file ends with the last one taken.
    if (s.compacting && !s.joining && whole &&
        ::ftruncate(s.out[period::M1].get(),
                    static_cast<off_t>(HistoryHeader::kSize + s.taken * BarRecord::kSize)) != 0 &&
        s.compactOk) {
        s.compactOk = false;
        s.compactError = errno;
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
    if (!s.sourceOk) return RejectedImport(result, s.sourcePath, s.fault, s.recordSource);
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
    if (!s.compactOk)
        return Failure(result, Tr("CImportPass", "写入文件出错"), s.targets[period::M1],
                       s.compactError);
    if (s.joining) {
        if (!joinOk || s.join->Error() || s.historyError)
            return Failure(result, Tr("CImportPass", "无法读取已有数据"), s.targets[period::M1],
                           s.historyError ? s.historyError : s.join->Error());
        if (!s.joinedWriteOk)
            return Failure(result, Tr("CImportPass", "写入文件出错"), s.targets[period::M1],
                           s.joinedWriteError);
        result.join = s.join->Counts();
        // Minutes the two tell apart: nothing goes in until the user chooses.
        if (result.join.conflicts > 0 && s.choices.onConflict == ImportChoices::OnConflict::kAsk) {
            result.status = ImportResult::Status::kConflict;
            result.message = ConflictMessage(result.symbol, s.sourcePath, result.join);
            return result;
        }
        s.sourceCopy.Reset();
        s.temps.Remove(s.sourceCopyPath);  // never part of a generation
    }
    if (s.check.Checked() == 0) {  // the source shrank under the import
        SourceFault fault;
        fault.kind = SourceFault::Kind::kNoRecord;
        fault.length = s.length;
        return RejectedImport(result, s.sourcePath, fault);
    }

    std::string spreadPath;
    if (const int error = WriteSpreads(spreadPath))
        return Failure(result, Tr("CImportPass", "写入文件出错"), spreadPath, error);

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

    // The files this generation replaces stay open until it is in, so that
    // removing their names does not free them on the way
    // (data/ReleasedFiles.h).
    std::vector<int> replaced;
    for (const auto& e : files::ListFolder(s.symbolFolder)) {
        if (e.isFolder || IsImportTemporary(e.name)) continue;
        const int fd = ::open((s.symbolFolder + "/" + e.name).c_str(),
                              O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
        if (fd >= 0) replaced.push_back(fd);
    }
    if (s.existing.get() >= 0) replaced.push_back(s.existing.Release());
    InstallOutcome installed = InstallGeneration(s.symbolFolder, result.symbol, s.id, s.targets);
    s.temps.ForgetAll();  // installed, or removed by the install's undo
    if (!installed.ok) {
        ReleaseInBackground(std::move(replaced));
        return Failure(result, Tr("CImportPass", "无法替换文件"), installed.failedPath,
                       installed.error);
    }
    s.created.Keep();
    // The sets built from the M1 file this one replaced go, of every day start.
    {
        files::CFolderLock lock(s.symbolFolder);
        RemoveStaleClockBars(s.symbolFolder);
    }
    ReleaseInBackground(std::move(replaced));
    result.status = ImportResult::Status::kOk;
    result.skippedRepeats = s.check.Skipped();
    result.message = ImportNotes(result, s.choices, s.recordSource == RecordSource::kTextLines);
    return result;
}
