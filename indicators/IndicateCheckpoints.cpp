#include "indicators/IndicateCheckpoints.h"

#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <iterator>
#include <list>
#include <mutex>
#include <unordered_map>

#include "indicators/Indicate.h"

namespace {

// At most this many keys (an indicator on a pair's period file each), and
// this many checkpoints in all (about 19 MB; a 4,000,000-minute history
// takes under a thousand per key).
constexpr std::size_t kMaxKeys = 32;
constexpr std::size_t kMaxCheckpoints = std::size_t{1} << 17;

struct Entry {
    std::string key;
    std::vector<IndicateCheckpoint> checkpoints;  // checkpoint j after bar (j + 1) * spacing - 1
};

struct Store {
    std::mutex mutex;
    std::list<Entry> entries;  // the most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> byKey;
    std::size_t total = 0;  // checkpoints of all entries
};

Store& TheStore() {
    static Store store;
    return store;
}

std::atomic<bool> g_used{true};

template <typename T>
void Put(std::string& out, const T& v) {
    char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    out.append(bytes, sizeof v);
}

// The entry of `key` made the most recent; end() when there is none.
std::list<Entry>::iterator Touch(Store& s, const std::string& key) {
    auto it = s.byKey.find(key);
    if (it == s.byKey.end()) return s.entries.end();
    s.entries.splice(s.entries.begin(), s.entries, it->second);
    return it->second;
}

void Erase(Store& s, std::list<Entry>::iterator e) {
    s.total -= e->checkpoints.size();
    s.byKey.erase(e->key);
    s.entries.erase(e);
}

}  // namespace

std::optional<std::string> IndicateCheckpointKey(const CIndicate& ind, const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    std::string key = path;
    key.push_back('\0');
    for (std::uint64_t v :
         {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
          static_cast<std::uint64_t>(st.st_size), static_cast<std::uint64_t>(st.st_mtim.tv_sec),
          static_cast<std::uint64_t>(st.st_mtim.tv_nsec),
          static_cast<std::uint64_t>(st.st_ctim.tv_sec),
          static_cast<std::uint64_t>(st.st_ctim.tv_nsec)})
        Put(key, v);
    // Everything a kind's step may read of the indicator; each list with its
    // length, the real numbers by their bits.
    Put(key, ind.m_nType);
    Put(key, ind.m_nApplyTo);
    Put(key, ind.m_arrParam.size());
    for (int v : ind.m_arrParam) Put(key, v);
    Put(key, ind.m_arrOption.size());
    for (int v : ind.m_arrOption) Put(key, v);
    Put(key, ind.m_arrRealParam.size());
    for (double v : ind.m_arrRealParam) Put(key, v);
    return key;
}

std::optional<IndicateCheckpoint> IndicateCheckpointBefore(const std::string& key,
                                                           std::uint32_t i) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    const auto e = Touch(s, key);
    // Checkpoint j ends with bar (j + 1) * spacing - 1, before i while
    // j < i / spacing.
    const std::size_t below = i / kRunningCheckpointSpacing;
    if (e == s.entries.end() || below == 0 || e->checkpoints.empty()) return std::nullopt;
    return e->checkpoints[std::min(below, e->checkpoints.size()) - 1];
}

void KeepIndicateCheckpoints(const std::string& key,
                             const std::vector<IndicateCheckpoint>& checkpoints) {
    if (checkpoints.empty()) return;
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    auto e = Touch(s, key);
    if (e == s.entries.end()) {
        s.entries.push_front(Entry{key, {}});
        e = s.entries.begin();
        s.byKey.emplace(key, e);
    }
    for (const IndicateCheckpoint& c : checkpoints) {
        const std::int64_t j = (c.state.nBar + 1) / kRunningCheckpointSpacing - 1;
        const auto have = static_cast<std::int64_t>(e->checkpoints.size());
        if (j < have) continue;  // kept already (by another walk: the same values)
        if (j > have || (c.state.nBar + 1) % kRunningCheckpointSpacing != 0) break;  // a gap
        // Room first: the least recently used other keys go.
        while (s.total >= kMaxCheckpoints && std::prev(s.entries.end()) != e)
            Erase(s, std::prev(s.entries.end()));
        if (s.total >= kMaxCheckpoints) break;
        e->checkpoints.push_back(c);
        ++s.total;
    }
    while (s.entries.size() > kMaxKeys) Erase(s, std::prev(s.entries.end()));
}

void DropIndicateCheckpoints(const std::string& key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    auto it = s.byKey.find(key);
    if (it != s.byKey.end()) Erase(s, it->second);
}

void ClearIndicateCheckpoints() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.entries.clear();
    s.byKey.clear();
    s.total = 0;
}

void SetIndicateCheckpointsUsed(bool used) {
    g_used = used;
}

bool IndicateCheckpointsUsed() {
    return g_used;
}

IndicateCheckpointCounts CountIndicateCheckpoints() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return {s.entries.size(), s.total};
}
