#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "data/ClockBars.h"

// Builds the true-time bars on a thread of its own from two buffers taken in
// turn: one is turned into bars while the pass fills and converts the other,
// so that their work finds the processor time the pass leaves (waiting for
// the copy, writing its files).
class CClockWorker {
public:
    CClockWorker(CClockCascade& cascade, std::size_t bufferSize) : m_cascade(cascade) {
        for (auto& b : m_buffers) b.resize(bufferSize);
        m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
    }
    ~CClockWorker() {
        m_thread.request_stop();
        m_thread.join();
    }

    // The other buffer than the last one handed out, once the bars of what
    // it held are built.
    unsigned char* Free() {
        m_nNext ^= 1;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [this] { return !m_busy[m_nNext]; });
        return m_buffers[m_nNext].data();
    }
    // The buffer `data` lies in; -1 for none.
    int Owner(const unsigned char* data) const {
        for (int b = 0; b < 2; ++b)
            if (data >= m_buffers[b].data() && data < m_buffers[b].data() + m_buffers[b].size())
                return b;
        return -1;
    }
    void Post(int buffer, const unsigned char* records, std::size_t count) {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_busy[buffer] = true;
            m_jobs.push_back({buffer, records, count});
        }
        m_wake.notify_one();
    }
    // Everything posted turned into bars.
    void Drain() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [this] { return !m_busy[0] && !m_busy[1]; });
    }

private:
    struct Job {
        int buffer;
        const unsigned char* records;
        std::size_t count;
    };
    void Run(std::stop_token stop) {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            if (!m_wake.wait(lock, stop, [this] { return !m_jobs.empty(); })) return;
            const Job job = m_jobs.front();
            m_jobs.pop_front();
            lock.unlock();
            m_cascade.Feed(job.records, job.count);
            lock.lock();
            m_busy[job.buffer] = false;
            m_done.notify_all();
        }
    }

    CClockCascade& m_cascade;
    std::array<std::vector<unsigned char>, 2> m_buffers;
    int m_nNext = 1;
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::condition_variable m_done;
    std::deque<Job> m_jobs;  // at most one a buffer
    std::array<bool, 2> m_busy{};
    std::jthread m_thread;
};
