// The records of an import's pass: the check of each, the repeats left out,
// the join with the pair's history, and the periods built from what is
// taken.
#include <cerrno>
#include <cstring>
#include <limits>
#include <thread>

#include "data/ImportPassState.h"
#include "data/M1Copier.h"
#include "data/MinuteLookup.h"

namespace {

constexpr std::size_t kPiece = 4096;  // records checked between looks at a cancel
constexpr std::size_t kJoinedRecords = CImportPass::kBufferSize / BarRecord::kSize;

}  // namespace

// The joined records go into the true-time worker's buffers, each sent on
// once full.
class CImportPass::JoinedOutput : public CHistoryJoin::Output {
public:
    explicit JoinedOutput(CImportPass& pass) : m_pass(pass), m_s(*pass.m_p) {}
    unsigned char* Room(std::size_t& records) override {
        if (!m_s.joinedBuffer) {
            m_s.joinedBuffer = m_s.clockWorker->Free();
            m_s.joinedCount = 0;
        }
        records = kJoinedRecords - m_s.joinedCount;
        return m_s.joinedBuffer + m_s.joinedCount * BarRecord::kSize;
    }
    void Put(std::size_t records) override {
        m_s.joinedCount += records;
        if (m_s.joinedCount == kJoinedRecords) m_pass.EmitJoined();
    }

private:
    CImportPass& m_pass;
    State& m_s;
};

std::size_t CImportPass::Feed(const unsigned char* data, std::size_t len) {
    State& s = *m_p;
    const std::size_t count = len / BarRecord::kSize;
    std::size_t at = 0;
    // The runs taken, as (first, count) in data: their true-time bars follow.
    std::vector<std::pair<std::size_t, std::size_t>>& runs = s.runs;
    runs.clear();
    while (at < count) {
        if (s.stop.stop_requested()) {
            s.cancelled = true;
            break;
        }
        if (Stopped()) break;
        const std::size_t piece = std::min(count - at, kPiece);
        const std::size_t good = s.check.GoodRun(data + at * BarRecord::kSize, piece);
        if (good > 0) {
            Take(data + at * BarRecord::kSize, good);
            if (!runs.empty() && runs.back().first + runs.back().second == at)
                runs.back().second += good;
            else
                runs.emplace_back(at, good);
            at += good;
            s.received += good;
        }
        if (good == piece) continue;
        if (!Resolve(data + at * BarRecord::kSize)) break;
        ++at;
        ++s.received;
    }
    if (s.joining || runs.empty()) return at * BarRecord::kSize;  // joined ones carry their own
    const int buffer = s.clockWorker->Owner(data);
    if (runs.size() == 1 && runs[0].first == 0 && buffer >= 0) {
        s.clockWorker->Post(buffer, data, runs[0].second);
    } else {
        s.clockWorker->Drain();  // in the order they came
        for (const auto& [first, n] : runs) s.clock->Feed(data + first * BarRecord::kSize, n);
    }
    return at * BarRecord::kSize;
}

void CImportPass::Take(const unsigned char* data, std::size_t count) {
    State& s = *m_p;
    // After a record left out, those taken move up over it.
    if (s.compacting && s.compactOk) {
        const std::size_t bytes = count * BarRecord::kSize;
        const off_t offset = static_cast<off_t>(HistoryHeader::kSize + s.taken * BarRecord::kSize);
        for (std::size_t done = 0; done < bytes;) {
            const ssize_t n = ::pwrite(s.SourceStore(), data + done, bytes - done,
                                       offset + static_cast<off_t>(done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                s.compactOk = false;
                s.compactError = n < 0 ? errno : EIO;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
    }
    if (s.taken == 0) s.firstTaken = le::Load<std::int32_t>(data);
    s.lastTaken = le::Load<std::int32_t>(data + (count - 1) * BarRecord::kSize);
    s.taken += count;
    if (!s.joining) {
        ToPeriods(data, count);
        return;
    }
    if (!s.prefixDone) HistoryBefore(le::Load<std::int32_t>(data));
    JoinedOutput out(*this);
    s.join->Take(data, count, out);
    // Once the user has to choose, what follows only counts the conflicts.
    if (s.join->Counts().conflicts > 0 && s.choices.onConflict == ImportChoices::OnConflict::kAsk)
        s.emitting = false;
}

bool CImportPass::Resolve(const unsigned char* record) {
    State& s = *m_p;
    if (!s.check.OnlyTimeBack(record, s.received)) {
        Refused();
        return false;
    }
    // Left out only when it is the minute taken before to the byte.
    unsigned char taken[BarRecord::kSize];
    int error = 0;
    const bool found =
        FindMinute(s.SourceStore(), s.taken, le::Load<std::int32_t>(record), taken, &error);
    if (error) {
        s.compactOk = false;
        s.compactError = error;
        return false;
    }
    if (found && std::memcmp(taken, record, BarRecord::kSize) == 0) {
        s.check.Skip();
        s.compacting = true;
        return true;
    }
    s.check.Refuse(record, s.received, found);
    Refused();
    return false;
}

void CImportPass::Refused() {
    State& s = *m_p;
    s.sourceOk = false;
    s.fault = s.check.Fault();
    const bool repeat = s.fault.rule == SourceFault::Rule::kRepeat;
    const RecordPlaces places =
        s.places ? s.places(s.fault.record, repeat)
                 : PlacesInRecords(s.sourcePath, BarRecord::kSize, 4, s.fault.record, repeat);
    s.fault.place = places.place;
    if (repeat) s.fault.otherPlace = places.firstSameTime;
}

void CImportPass::ToPeriods(const unsigned char* data, std::size_t count) {
    State& s = *m_p;
    CPeriodCascade& cascade = *s.cascade;
    const std::size_t len = count * BarRecord::kSize;
    // Without a progress line of its own the pass takes the fast path
    // wherever it can.
    const bool counting = s.progress && s.length > 0;
    for (std::size_t at = 0; at < len;) {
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
            // A cancel asked for on a progress line stops at the next record.
            if (s.stop.stop_requested()) {
                s.cancelled = true;
                return;
            }
        }
    }
}

void CImportPass::HistoryBefore(std::int32_t time) {
    State& s = *m_p;
    s.prefixDone = true;
    const int m1 = s.out[period::M1].get();
    std::uint64_t before = 0;
    int error = 0;
    if (!CountBefore(s.existing.get(), s.existingCount, time, &before, &error)) {
        s.historyError = error;
        return;
    }
    s.join->StartAt(before);
    if (before == 0) {
        if (!files::WriteAll(m1, s.header.bytes.data(), HistoryHeader::kSize)) {
            s.joinedWriteOk = false;
            s.joinedWriteError = errno;
        }
        return;
    }
    // Header and records as they are: the copy runs in the kernel on its own
    // thread, the periods read it right behind.
    const std::uint64_t length = HistoryHeader::kSize + before * BarRecord::kSize;
    CM1Copier copier(s.existing.get(), m1, length, s.stop);
    std::thread copying([&copier] { copier.Run(); });
    std::uint64_t pos = HistoryHeader::kSize;
    while (pos < length && !s.stop.stop_requested() && !s.cancelled) {
        const std::uint64_t copied = copier.WaitFor(pos + BarRecord::kSize);
        if (copied < pos + BarRecord::kSize) break;  // the copy has ended (or failed)
        const std::size_t count = static_cast<std::size_t>(
            std::min<std::uint64_t>((copied - pos) / BarRecord::kSize, kJoinedRecords));
        unsigned char* buffer = s.clockWorker->Free();
        if (!ReadFully(m1, buffer, count * BarRecord::kSize, pos, &error)) {
            s.joinedWriteOk = false;
            s.joinedWriteError = error;
            break;
        }
        ToPeriods(buffer, count);
        s.clockWorker->Post(s.clockWorker->Owner(buffer), buffer, count);
        pos += count * BarRecord::kSize;
    }
    if (pos < length) copier.Abandon();
    copying.join();
    if (s.stop.stop_requested() || s.cancelled) {
        s.cancelled = true;
    } else if (pos < length && s.joinedWriteOk) {
        s.joinedWriteOk = false;
        s.joinedWriteError = copier.Finish() ? EIO : copier.Error();
    }
    // The copy wrote by offsets: the joined records go on after it.
    if (::lseek(m1, static_cast<off_t>(length), SEEK_SET) < 0 && s.joinedWriteOk) {
        s.joinedWriteOk = false;
        s.joinedWriteError = errno;
    }
}

void CImportPass::EmitJoined() {
    State& s = *m_p;
    unsigned char* const buffer = s.joinedBuffer;
    const std::size_t count = s.joinedCount;
    s.joinedBuffer = nullptr;
    s.joinedCount = 0;
    if (!buffer || count == 0 || !s.emitting) return;
    if (s.joinedWriteOk &&
        !files::WriteAll(s.out[period::M1].get(), buffer, count * BarRecord::kSize)) {
        s.joinedWriteOk = false;
        s.joinedWriteError = errno;
    }
    ToPeriods(buffer, count);
    s.clockWorker->Post(s.clockWorker->Owner(buffer), buffer, count);
}

bool CImportPass::FinishJoin() {
    State& s = *m_p;
    if (!s.prefixDone) HistoryBefore(std::numeric_limits<std::int32_t>::max());
    JoinedOutput out(*this);
    const bool ok = s.join->Finish(out);
    EmitJoined();  // the last buffer, partly filled
    return ok;
}
