/*
 * Counts handed-over batches under one mutex so that WaitForReleases can block until every batch
 * has been closed, whether by its detached thread or inline.
 */
#include "data/ReleasedFiles.h"

#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

std::mutex g_mutex;
std::condition_variable g_done;
int g_nPending = 0;

}  // namespace

void ReleaseInBackground(std::vector<int> fds) {
    if (fds.empty()) return;
    {
        std::lock_guard lock(g_mutex);
        // Counted before the thread exists, so a wait that starts now cannot miss this batch.
        ++g_nPending;
    }
    auto release = [](std::vector<int> owned) {
        for (int fd : owned) ::close(fd);
        std::lock_guard lock(g_mutex);
        if (--g_nPending == 0) g_done.notify_all();
    };
    try {
        std::thread(release, fds).detach();
    } catch (...) {
        // std::thread copies fds only when it starts, so the vector is still whole here and the
        // same lambda closes it and brings the count down.
        release(std::move(fds));  // no thread to be had: here and now
    }
}

void WaitForReleases() {
    std::unique_lock lock(g_mutex);
    g_done.wait(lock, [] { return g_nPending == 0; });
}
