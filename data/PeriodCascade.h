#pragma once

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "data/BarRecord.h"
#include "data/Endian.h"
#include "data/HistoryHeader.h"
#include "data/Period.h"
#include "platform/Files.h"

// Builds the eight derived periods in one pass. Each period is formed from
// the one below it (M15 from three M5 bars, MN from thirty D1 bars, ...):
// the first bar's time and open, the last one's close, the extremes over all
// of them. That gives the same bars as counting N source records, with one
// accumulator touched per record instead of eight.
class CPeriodCascade {
public:
    CPeriodCascade(const HistoryHeader& header, std::array<files::UniqueFd, period::kCount>& out)
        : m_out(out) {
        for (int d = 0; d < kDerived; ++d) {
            HistoryHeader h = header;
            h.SetPeriod(period::kMinutes[d + 1]);
            m_pending[d].resize(kWriteChunk + BarRecord::kSize);
            std::memcpy(m_pending[d].data(), h.bytes.data(), HistoryHeader::kSize);
            m_nPending[d] = HistoryHeader::kSize;
        }
    }

    // True when the next record starts an M5 bar.
    bool AtGroupStart() const { return m_nInGroup[0] == 0; }

    void FeedRecord(const unsigned char* raw) { Feed(0, BarRecord::Decode(raw)); }

    // Five whole records at a group start: one M5 bar at once.
    void FeedFiveRecords(const unsigned char* raw) {
        BarRecord& a = m_acc[0];
        a.time = le::Load<std::int32_t>(raw + 0);
        a.open = le::Load<double>(raw + 4);
        double low = le::Load<double>(raw + 12);
        double high = le::Load<double>(raw + 20);
        for (int i = 1; i < 5; ++i) {
            const unsigned char* rec = raw + i * BarRecord::kSize;
            double l = le::Load<double>(rec + 12);
            double h = le::Load<double>(rec + 20);
            if (l < low) low = l;
            if (h > high) high = h;
        }
        a.low = low;
        a.high = high;
        a.close = le::Load<double>(raw + 4 * BarRecord::kSize + 28);
        Complete(0);
    }

    void Flush() {
        for (int d = 0; d < kDerived; ++d) WritePending(d);
    }
    bool Ok() const { return m_nFailed == 0; }
    int FailedPeriod() const { return m_nFailed; }
    int Error() const { return m_nError; }

private:
    static constexpr int kDerived = period::kCount - 1;  // M5 .. MN
    static constexpr std::size_t kWriteChunk = 1 << 16;

    // Derived index d (0 = M5): parent level (-1 = source records) and how
    // many parent bars make one bar.
    static constexpr int kParent[kDerived] = {-1, 0, 1, 2, 3, 4, 5, 5};
    static constexpr int kFactor[kDerived] = {5, 3, 2, 2, 4, 6, 7, 30};
    static_assert(kFactor[6] * 1440 == 10080 && kFactor[7] * 1440 == 43200);

    void Feed(int d, const BarRecord& bar) {
        BarRecord& a = m_acc[d];
        if (m_nInGroup[d] == 0) {
            // Each group's range starts from its first member, so no price
            // level is capped.
            a.time = bar.time;
            a.open = bar.open;
            a.low = bar.low;
            a.high = bar.high;
        } else {
            if (bar.low < a.low) a.low = bar.low;
            if (bar.high > a.high) a.high = bar.high;
        }
        if (++m_nInGroup[d] < kFactor[d]) return;
        a.close = bar.close;
        Complete(d);
    }

    // Bar d is complete: append it and hand it up.
    void Complete(int d) {
        m_nInGroup[d] = 0;
        m_acc[d].volume = 0.0;
        m_acc[d].Encode(m_pending[d].data() + m_nPending[d]);
        m_nPending[d] += BarRecord::kSize;
        if (m_nPending[d] >= kWriteChunk) WritePending(d);
        for (int c = d + 1; c < kDerived; ++c)
            if (kParent[c] == d) Feed(c, m_acc[d]);
    }

    void WritePending(int d) {
        if (m_nFailed == 0 &&
            !files::WriteAll(m_out[d + 1].get(), m_pending[d].data(), m_nPending[d])) {
            m_nFailed = d + 1;
            m_nError = errno;
        }
        m_nPending[d] = 0;
    }

    std::array<files::UniqueFd, period::kCount>& m_out;
    std::array<std::vector<unsigned char>, kDerived> m_pending;
    std::array<std::size_t, kDerived> m_nPending{};
    std::array<BarRecord, kDerived> m_acc{};
    std::array<int, kDerived> m_nInGroup{};
    int m_nFailed = 0;  // period index of the first failed write, 0 = none
    int m_nError = 0;
};
