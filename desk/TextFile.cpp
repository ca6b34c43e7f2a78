/*
 * Writes files through a temporary file named after the writing process, and reads whole files.
 * Each temporary is named as the path plus ".tmp" plus "<pid>-<start time>". Before each atomic
 * write, RemoveStaleTemporaries deletes any such files next to the path whose writer, matched by
 * process id and start time, is no longer running. files::ReplaceThrough writes the bytes and puts
 * them in place, and errors come back as text.
 */
#include "desk/TextFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Process.h"

namespace text_file {

namespace {

constexpr const char* kTempMarker = ".tmp";

// "<pid>" (as earlier versions wrote) or "<pid>-<start>": the writer of a
// temporary; false for any other text.
bool ParseWriter(const std::string& text, long* pid, std::uint64_t* start) {
    *pid = 0;
    *start = 0;
    std::size_t i = 0;
    auto number = [&](std::uint64_t* v) {
        const std::size_t begin = i;
        *v = 0;
        // At most 19 digits are read, so the value always fits in a uint64 without overflow.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - begin < 19)
            *v = *v * 10 + static_cast<std::uint64_t>(text[i++] - '0');
        return i > begin;
    };
    std::uint64_t id = 0;
    // A pid of zero or one above 0x7fffffff rejects the name.
    if (!number(&id) || id == 0 || id > 0x7fffffff) return false;
    *pid = static_cast<long>(id);
    // A bare "<pid>" is accepted, with start left at 0.
    if (i == text.size()) return true;
    // "123-456" gives pid 123 and start 456. "123-" fails because no digits follow, and any
    // trailing text also fails.
    return text[i++] == '-' && number(start) && i == text.size();
}

}  // namespace

std::string TemporaryName(const std::string& path) {
    return FormatString("%s%s%ld-%llu", path.c_str(), kTempMarker, process::CurrentId(),
                        static_cast<unsigned long long>(process::CurrentStartTime()));
}

void RemoveStaleTemporaries(const std::string& path) {
    const auto slash = path.rfind('/');
    // A path with no slash is looked up in the current folder, and its entries are unlinked by
    // bare name.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string prefix =
        (slash == std::string::npos ? path : path.substr(slash + 1)) + kTempMarker;
    for (const files::Entry& entry : files::ListFolder(folder)) {
        // Folders, and entries whose names do not begin with the path's temporary prefix, are left
        // alone.
        if (entry.isFolder || entry.name.compare(0, prefix.size(), prefix) != 0) continue;
        long pid = 0;
        std::uint64_t start = 0;
        if (!ParseWriter(entry.name.substr(prefix.size()), &pid, &start)) continue;
        // A writer still at work keeps its file; one that is gone left it.
        if (process::IsRunning(pid, start)) continue;
        ::unlink((slash == std::string::npos ? entry.name : folder + entry.name).c_str());
    }
}

bool WriteAtomically(const std::string& path, const std::string& bytes, std::string* error) {
    RemoveStaleTemporaries(path);
    int err = 0;
    // On failure, err holds the code that ReplaceThrough reported.
    if (files::ReplaceThrough(TemporaryName(path), path, bytes, &err)) return true;
    *error = files::ErrorText(err);
    return false;
}

std::optional<std::string> ReadAll(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    // errno after the failed open gives the reason.
    if (!in) {
        *error = files::ErrorText(errno);
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // bad() reports read errors only; reaching the end of the file is not one.
    if (in.bad()) {
        *error = files::ErrorText(errno);
        return std::nullopt;
    }
    return bytes.str();
}

}  // namespace text_file
