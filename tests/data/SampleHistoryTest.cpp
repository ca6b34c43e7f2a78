#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "data/BarRecord.h"
#include "data/HistoryHeader.h"
#include "data/SampleHistory.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

namespace {

constexpr std::uint64_t kBars = 20000;  // about 880 KB
constexpr std::uint64_t kWholeSize = HistoryHeader::kSize + kBars * BarRecord::kSize;

std::vector<std::string> Names(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& e : files::ListFolder(dir.Path())) names.push_back(e.name);
    return names;
}

// WriteSampleHistory in a child whose files may not grow past `limit` bytes:
// the write fails halfway (EFBIG) or, with the default action of SIGXFSZ,
// the child is killed halfway. The child's wait status.
int WriteWithFileLimit(const std::string& path, rlim_t limit, bool killed) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!killed) ::signal(SIGXFSZ, SIG_IGN);
        const rlimit rl{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &rl);
        SampleOptions sample;
        sample.bars = kBars;
        std::string error;
        const bool ok = WriteSampleHistory(path, sample, &error);
        ::_exit(ok ? 0 : error.find("cannot write") == 0 ? 3 : 4);
    }
    int status = -1;
    ::waitpid(pid, &status, 0);
    return status;
}

}  // namespace

TEST(SampleHistoryTest, AWriteThatFailsOrIsKilledHalfwayLeavesNoFileUnderTheName) {
    for (const bool killed : {false, true}) {
        for (const bool existing : {false, true}) {
            SCOPED_TRACE(std::string(killed ? "killed" : "failed") +
                         (existing ? ", over an older file" : ""));
            TempDir dir;
            const std::string path = dir / "EURUSD-sample.hst";
            if (existing) WriteFileBytes(path, "an older sample");
            const int status = WriteWithFileLimit(path, 64 * 1024, killed);
            if (killed) {
                ASSERT_TRUE(WIFSIGNALED(status)) << status;
                EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
            } else {
                ASSERT_TRUE(WIFEXITED(status)) << status;
                EXPECT_EQ(WEXITSTATUS(status), 3);  // false, with the reason
            }
            // The name holds the older file or nothing, never part of a sample.
            if (existing)
                EXPECT_EQ(ReadFileBytes(path), "an older sample");
            else
                EXPECT_FALSE(files::Exists(path));
            // A failed write takes its temporary away; a killed one cannot,
            // and leaves it under a name of its own.
            const std::vector<std::string> names = Names(dir);
            const size_t expected = (existing ? 1u : 0u) + (killed ? 1u : 0u);
            ASSERT_EQ(names.size(), expected);
            for (const std::string& name : names) {
                if (name != "EURUSD-sample.hst") {
                    EXPECT_EQ(name.rfind("EURUSD-sample.hst.part-", 0), 0u) << name;
                }
            }
        }
    }
}

TEST(SampleHistoryTest, AWholeWriteReplacesTheFileAndLeavesNothingElse) {
    TempDir dir;
    SampleOptions sample;
    sample.bars = kBars;
    std::string error;
    const std::string path = dir / "s.hst";
    WriteFileBytes(path, "an older sample");
    ASSERT_TRUE(WriteSampleHistory(path, sample, &error)) << error;
    EXPECT_EQ(files::Length(path), kWholeSize);
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"s.hst"}));

    // Through a link the file it names is replaced; the link stays.
    const std::string link = dir / "link.hst";
    ASSERT_EQ(::symlink("s.hst", link.c_str()), 0);
    sample.bars = 10;
    ASSERT_TRUE(WriteSampleHistory(link, sample, &error)) << error;
    struct stat st;
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(files::Length(path), HistoryHeader::kSize + 10 * BarRecord::kSize);
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"link.hst", "s.hst"}));

    // A pipe is written as it is, not replaced by a file.
    const std::string fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::uint64_t received = 0;
    std::thread reader([&] {
        files::UniqueFd fd(::open(fifo.c_str(), O_RDONLY | O_CLOEXEC));
        char buffer[4096];
        ssize_t n;
        while ((n = files::ReadUpTo(fd.get(), buffer, sizeof buffer)) > 0) received += n;
    });
    const bool written = WriteSampleHistory(fifo, sample, &error);
    reader.join();
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(received, HistoryHeader::kSize + 10 * BarRecord::kSize);
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}
