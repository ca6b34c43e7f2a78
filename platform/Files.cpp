/*
 * Thin POSIX helpers for reading regular files without blocking, listing and creating folders,
 * locking a folder, owning descriptors and writing files whole. OpenRegular is the shared gate
 * behind OpenRegularForRead, Length and ReadAt: it opens without blocking, checks the type on the
 * open descriptor and hands back the descriptor only when the file is regular. ReplaceThrough
 * chains UniqueFd, WriteAll, fsync and rename so a file is swapped in one step.
 */
#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace files {

// readlink neither adds a terminating zero nor reports a cut result, so a result that fills the
// buffer is taken as cut and retried with twice the space: 4096, then 8192.
std::string ModulePath() {
    std::vector<char> buf(4096);
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return "";
        if (static_cast<size_t>(n) < buf.size()) return std::string(buf.data(), n);
        buf.resize(buf.size() * 2);
    }
}

namespace {

// `blocking`: reads behave as usual afterwards. Regular files ignore the
// flag on the local file systems, so the bar reads leave it set and save the
// two calls.
OpenedFile OpenRegular(const std::string& path, bool blocking) {
    OpenedFile f;
    // Non-blocking, so that opening a named pipe without a writer returns at
    // once; the type is then checked on the open file.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        f.error = errno;
        return f;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        f.error = errno;
        ::close(fd);
        return f;
    }
    // A pipe, device or folder is closed here and reported as kNotRegular, with error left at 0.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        f.result = OpenResult::kNotRegular;
        return f;
    }
    // If F_GETFL fails, the descriptor stays non-blocking.
    if (blocking) {
        int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    f.result = OpenResult::kOk;
    f.fd = fd;
    f.size = static_cast<std::uint64_t>(st.st_size);
    return f;
}

}  // namespace

OpenedFile OpenRegularForRead(const std::string& path) {
    return OpenRegular(path, true);
}

std::optional<std::uint64_t> Length(const std::string& path) {
    // The size comes from the fstat at open time.
    OpenedFile f = OpenRegular(path, false);
    if (f.result != OpenResult::kOk) return std::nullopt;
    ::close(f.fd);
    return f.size;
}

// pread leaves the descriptor's file offset where it was. Interrupted reads are retried; a zero
// read ends the loop. Asking for 100 bytes where 60 remain returns 60.
ssize_t ReadAtFd(int fd, std::uint64_t offset, void* buffer, std::size_t size) {
    std::size_t done = 0;
    auto* out = static_cast<char*>(buffer);
    while (done < size) {
        const ssize_t n = ::pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

std::size_t ReadAt(const std::string& path, std::uint64_t offset, void* buffer, std::size_t size) {
    OpenedFile f = OpenRegular(path, false);
    if (f.result != OpenResult::kOk) return 0;
    const ssize_t done = ReadAtFd(f.fd, offset, buffer, size);
    ::close(f.fd);
    // A read error is reported as 0, the same as reading at or past the end.
    return done < 0 ? 0 : static_cast<std::size_t>(done);
}

std::vector<Entry> ListFolder(const std::string& folder) {
    std::vector<Entry> out;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return out;
    while (dirent* d = ::readdir(dir)) {
        std::string name = d->d_name;
        if (name == "." || name == "..") continue;
        std::string full = folder + "/" + name;
        struct stat st {};
        // isLink comes from lstat on the entry itself, while IsFolder follows links, so a link to
        // a folder gets both flags.
        bool link = ::lstat(full.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
        out.push_back(Entry{name, IsFolder(full), link});
    }
    ::closedir(dir);
    std::sort(out.begin(), out.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return out;
}

bool CreateFolder(const std::string& path, std::string* error) {
    // The mode is reduced by the process umask. EEXIST counts as success only when the existing
    // path is a folder.
    if (::mkdir(path.c_str(), 0777) == 0) return true;
    int err = errno;
    if (err == EEXIST && IsFolder(path)) return true;
    if (error) *error = ErrorText(err);
    return false;
}

bool CreateFolderPath(const std::string& path, std::string* error) {
    // Parents first: "a/b/c" recurses to "a/b" and "a", then creates a, a/b and a/b/c. slash > 0
    // stops the recursion before the empty prefix of "/x".
    if (path.empty() || IsFolder(path)) return true;
    auto slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !CreateFolderPath(path.substr(0, slash), error))
        return false;
    return CreateFolder(path, error);
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool IsWritableFolder(const std::string& path) {
    return IsFolder(path) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

std::optional<FolderId> IdOfFolder(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return FolderId{st.st_dev, st.st_ino};
}

// If open fails, m_fd stays negative and no lock is held.
CFolderLock::CFolderLock(const std::string& folder) {
    m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) return;
    while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

CFolderLock::~CFolderLock() {
    if (m_fd >= 0) ::close(m_fd);  // closing drops the lock
}

std::string ErrorText(int err) {
    return std::strerror(err);
}

void UniqueFd::Reset(int fd) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
}

bool UniqueFd::Close(int* err) {
    const int fd = m_fd;
    // Cleared before closing, so the destructor never closes the same number again, even when
    // close fails.
    m_fd = -1;
    if (fd >= 0 && ::close(fd) != 0) {
        if (err) *err = errno;
        return false;
    }
    return true;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    auto p = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // A write of zero bytes becomes EIO rather than looping forever.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReplaceThrough(const std::string& temporary, const std::string& path, const std::string& bytes,
                    int* err) {
    UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) {
        *err = errno;
        return false;
    }
    // fsync comes before rename, so the data is on disk before the name points at it.
    bool ok = WriteAll(fd.get(), bytes.data(), bytes.size()) && ::fsync(fd.get()) == 0;
    if (!ok) *err = errno;
    // Close reports into *err only when nothing failed earlier, so the first error is kept.
    if (!fd.Close(ok ? err : nullptr)) ok = false;
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        *err = errno;
        ok = false;
    }
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

// Unlike ReadAtFd, this moves the descriptor's file offset.
ssize_t ReadUpTo(int fd, void* buffer, std::size_t size) {
    auto p = static_cast<unsigned char*>(buffer);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, p + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

}  // namespace files
