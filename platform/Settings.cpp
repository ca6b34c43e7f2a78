/*
 * Keeps an INI-style settings file as a map from section to key/value map, with the environment
 * able to override any key. The constructor parses the file once; getters check the environment
 * variable from EnvName first and then the map; setters change the map and record each (section,
 * key) pair in m_setChanged. Save takes an exclusive lock on a side file, reads and parses the
 * file as it is now, lays only the recorded pairs over it, writes the result through a temporary
 * and a rename, and then adopts the merged map. ParseSections and FormatSections serve both
 * loading and saving, so a saved file comes out in sorted section and key order, and comment lines
 * are lost.
 */
#include "platform/Settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/Files.h"
#include "platform/UserFolders.h"

namespace {

using Sections = std::map<std::string, std::map<std::string, std::string>>;

// Casting to unsigned char keeps isspace defined for bytes above 0x7F; an all-blank string gives
// an empty one.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Key lines take the section of the last header seen; before any header that section name is
// empty.
Sections ParseSections(const std::string& text) {
    Sections sections;
    std::istringstream in(text);
    std::string line, section;
    while (std::getline(in, line)) {
        std::string t = Trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        // Both ends can be checked safely because t is not empty here; "[ Net ]" gives section
        // "Net", while "[Net" is neither a header nor, lacking '=', a key.
        if (t.front() == '[' && t.back() == ']') {
            section = Trim(t.substr(1, t.size() - 2));
            continue;
        }
        // The split is at the first '=', so "Url=a=b" gives key "Url" and value "a=b"; a repeated
        // key keeps its last value.
        size_t eq = t.find('=');
        if (eq == std::string::npos) continue;
        sections[section][Trim(t.substr(0, eq))] = Trim(t.substr(eq + 1));
    }
    return sections;
}

// The whole file; a missing file is an empty one. False (errno in *err) when
// it exists but cannot be read: a save must not merge into nothing then.
bool ReadText(const std::string& path, std::string* text, int* err) {
    text->clear();
    files::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        *err = errno;
        return errno == ENOENT;
    }
    // A read shorter than the buffer is taken as end of file, so a file of exactly 8192 bytes
    // needs a second read that returns 0.
    char buffer[8192];
    for (;;) {
        const ssize_t n = files::ReadUpTo(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            *err = errno;
            return false;
        }
        text->append(buffer, static_cast<size_t>(n));
        if (static_cast<size_t>(n) < sizeof buffer) return true;
    }
}

// Sections and keys come out in the maps' sorted order, with a blank line after each section; a
// section with no keys still writes its header.
std::string FormatSections(const Sections& sections) {
    std::ostringstream out;
    for (const auto& [section, keys] : sections) {
        out << '[' << section << "]\n";
        for (const auto& [key, value] : keys) out << key << '=' << value << '\n';
        out << '\n';
    }
    return out.str();
}

// Through a temporary of this process beside `path`, renamed over it.
bool WriteThroughRename(const std::string& path, const std::string& text, int* err) {
    // The pid and the per-process counter give each save its own temporary, e.g.
    // "tarvello.ini.part-4242-0", even when two threads or two processes save at once.
    static std::atomic<unsigned> counter{0};
    const std::string tmp =
        path + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    return files::ReplaceThrough(tmp, path, text, err);
}

}  // namespace

CSettings::CSettings(std::string path) : m_strPath(std::move(path)) {
    std::string text;
    int err = 0;
    if (!m_strPath.empty() && ReadText(m_strPath, &text, &err)) m_mapSections = ParseSections(text);
}

std::string CSettings::DefaultPath(const std::string& folder) {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("TARVELLO_INI"); env && *env) return env;
    if (IsInstalledProgram(folder)) return UserConfigFolder() + "tarvello.ini";
    std::string f = folder;
    // "bin" and "bin/" both give "bin/tarvello.ini"; an empty folder gives a bare "tarvello.ini".
    if (!f.empty() && f.back() != '/') f += '/';
    return f + "tarvello.ini";
}

// An underscore goes before a capital only when the previous character is not a capital, so
// "Port2Url" gives TARVELLO_PORT2_URL, while "HTTPProxy" gives TARVELLO_HTTPPROXY.
std::string CSettings::EnvName(const std::string& key) {
    std::string name = "TARVELLO_";
    for (size_t i = 0; i < key.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(key[i]);
        if (i > 0 && std::isupper(c) && !std::isupper(static_cast<unsigned char>(key[i - 1])))
            name += '_';
        name += static_cast<char>(std::toupper(c));
    }
    return name;
}

// The pointer points into m_mapSections and stays valid only until that map changes.
const std::string* CSettings::Find(const std::string& section, const std::string& key) const {
    auto s = m_mapSections.find(section);
    if (s == m_mapSections.end()) return nullptr;
    auto k = s->second.find(key);
    return k == s->second.end() ? nullptr : &k->second;
}

std::string CSettings::GetString(const std::string& section, const std::string& key,
                                 const std::string& def) const {
    // The lookup ignores the section, so the same key in two sections shares one override; a
    // variable set to an empty value still overrides.
    if (const char* env = std::getenv(EnvName(key).c_str())) return env;
    const std::string* v = Find(section, key);
    return v ? *v : def;
}

int CSettings::GetInt(const std::string& section, const std::string& key, int def) const {
    std::string v = GetString(section, key, "");
    if (v.empty()) return def;
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(v.c_str(), &end, 10);
    // Trailing text ("12px"), an ERANGE overflow and values outside int (where long is wider, e.g.
    // "3000000000") all give def.
    if (errno != 0 || *end != '\0' || n < -2147483647L - 1 || n > 2147483647L) return def;
    return static_cast<int>(n);
}

bool CSettings::GetBool(const std::string& section, const std::string& key, bool def) const {
    std::string v = GetString(section, key, "");
    // The comparison is exact, so "True" or "YES" gives def.
    if (v == "1" || v == "true" || v == "on" || v == "yes") return true;
    if (v == "0" || v == "false" || v == "off" || v == "no") return false;
    return def;
}

void CSettings::SetString(const std::string& section, const std::string& key,
                          const std::string& value) {
    m_mapSections[section][key] = value;
    // Setting a value equal to the file's still marks the key, so the next save writes it over
    // whatever another program has saved since.
    m_setChanged.emplace(section, key);
}

void CSettings::SetInt(const std::string& section, const std::string& key, int value) {
    SetString(section, key, std::to_string(value));
}

void CSettings::SetBool(const std::string& section, const std::string& key, bool value) {
    SetString(section, key, value ? "1" : "0");
}

bool CSettings::Save(std::string* error) {
    if (m_strPath.empty()) {
        m_setChanged.clear();
        return true;
    }
    int err = 0;
    auto fail = [&](int reason) {
        if (error) *error = files::ErrorText(reason);
        return false;
    };
    // An installed program's first save makes the user's configuration folder
    // (and no other: a file elsewhere is saved where its folder is).
    if (const std::string config = UserConfigFolder(); m_strPath.rfind(config, 0) == 0)
        files::CreateFolderPath(config.substr(0, config.size() - 1));
    // The lock is a file of its own: the settings file is replaced by each
    // save, and a lock on a replaced file would guard nothing.
    files::UniqueFd lock(::open((m_strPath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (lock.get() < 0) return fail(errno);
    // The retry on EINTR keeps a signal from aborting the save; the lock covers the read, the
    // merge and the write below.
    while (::flock(lock.get(), LOCK_EX) != 0)
        if (errno != EINTR) return fail(errno);

    std::string text;
    // A read error stops the save before anything is written, and m_setChanged is kept.
    if (!ReadText(m_strPath, &text, &err)) return fail(err);
    Sections merged = ParseSections(text);
    for (const auto& [section, key] : m_setChanged)
        merged[section][key] = m_mapSections[section][key];
    if (!WriteThroughRename(m_strPath, FormatSections(merged), &err)) return fail(err);
    // This object now also holds the keys that other programs wrote since it last read the file.
    m_mapSections = std::move(merged);
    m_setChanged.clear();
    return true;  // the lock goes with its descriptor
}
