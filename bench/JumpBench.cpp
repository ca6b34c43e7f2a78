// A jump over a whole history of 4,000,000 one-minute records per pair with
// orders to watch on the way: (a) one order with a stop on one chart, (b)
// four entry orders on four charts of four pairs; none of them is reached,
// so every minute is played. Each case runs in a process of its own (this
// program started again), so that its peak resident memory is its own.
// Time is given as a ratio to reading the cases' one-minute files once, in
// the same blocks, and peak memory as a ratio to the same jump without
// orders.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "data/HistoryFile.h"
#include "data/HistoryHeader.h"
#include "data/NativeImport.h"
#include "data/Period.h"
#include "data/SampleHistory.h"
#include "platform/Files.h"
#include "run/TrainingRun.h"

namespace {

using bench::Clock;
using bench::Ms;

const char* const kPairs[] = {"EURUSD", "GBPUSD", "AUDUSD", "USDCHF"};

// What a case does: read the files, or jump with or without orders.
enum Case : int { kRead1, kJump1, kStop1, kRead4, kJump4, kEntries4, kCases };

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(2);
}

// The pairs' one-minute files read once, 4,096 records at a time, each
// record decoded.
double ReadFiles(const std::string& history, int pairs) {
    std::vector<unsigned char> raw(4096 * BarRecord::kSize);
    double sum = 0.0;
    for (int k = 0; k < pairs; ++k) {
        const std::string path = PeriodFilePath(history, kPairs[k], period::M1);
        for (std::uint64_t offset = HistoryHeader::kSize;;) {
            const std::size_t got = files::ReadAt(path, offset, raw.data(), raw.size());
            for (std::size_t i = 0; i + BarRecord::kSize <= got; i += BarRecord::kSize)
                sum += BarRecord::Decode(&raw[i]).close;
            if (got < raw.size()) break;
            offset += got;
        }
    }
    return sum;
}

// The run at the history's start, H1 bars, on one chart or four of the four
// pairs; with orders that the history never reaches when `orders`.
void SetUp(CTrainingRun& run, int charts, bool orders) {
    run.SetPair(kPairs[0], true);
    run.StartReplay(false);
    run.ChangePeriod(period::H1);
    run.Step();
    run.Step();
    if (charts > 1) {
        run.SetLayout(charts);
        for (int k = 0; k < charts; ++k) {
            run.SetActiveChart(k);
            run.ChangePair(kPairs[k], true);
        }
        run.SetActiveChart(0);
    }
    if (!orders) return;
    if (charts == 1) {
        const double price = run.Chart().GetLastBar().close;
        run.SetNextStops(price / 2.0, 0.0);
        if (run.Open(1, 0.1).status != CTrainingRun::TradeStatus::kDone) Fail("no order");
        return;
    }
    for (int k = 0; k < charts; ++k) {
        run.SetActiveChart(k);
        const double price = run.Chart().GetLastBar().close;
        if (run.Place(PendingType::kBuyStop, 0.1, price * 2.0, -1).status !=
            CTrainingRun::TradeStatus::kDone)
            Fail("no entry order");
    }
    run.SetActiveChart(0);
}

// One case in this process: prints its time in ms.
int RunCase(int which, const std::string& history) {
    double ms = 0.0;
    if (which == kRead1 || which == kRead4) {
        const auto t0 = Clock::now();
        const double sum = ReadFiles(history, which == kRead1 ? 1 : 4);
        ms = Ms(Clock::now() - t0);
        if (sum == 0.0) Fail("nothing read");
    } else {
        CTrainingRun run(history);
        const int charts = which == kJump1 || which == kStop1 ? 1 : 4;
        SetUp(run, charts, which == kStop1 || which == kEntries4);
        const auto t0 = Clock::now();
        const CTrainingRun::JumpOutcome out = run.Jump(std::int64_t{1} << 40);
        ms = Ms(Clock::now() - t0);
        if (out.status != CTrainingRun::JumpStatus::kJumpedToEnd) Fail("not at the end");
        const std::size_t expected = which == kStop1 ? 1 : which == kEntries4 ? 4 : 0;
        if (run.Account().Book().GetOpenOrderCount() + run.Account().Pending().size() != expected)
            Fail("orders reached");
    }
    std::printf("%.3f\n", ms);
    return 0;
}

struct Measured {
    double ms = 0.0;
    double peakMb = 0.0;
};

// The case in a process of its own: its time and its peak resident memory.
bool Measure(const char* self, int which, const std::string& history, Measured* out) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        const std::string arg = std::to_string(which);
        execl(self, self, "--case", arg.c_str(), history.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string text;
    char buffer[64];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    out->ms = std::atof(text.c_str());
    out->peakMb = usage.ru_maxrss / 1024.0;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--case") return RunCase(std::atoi(argv[2]), argv[3]);
    const std::uint64_t minutes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 4000000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    char tmpl[] = "/tmp/tarvello-jumpbench-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const std::string dir = tmpl;
    const std::string history = dir + "/history/";
    std::filesystem::create_directory(history);
    std::uint64_t seed = 0;
    for (const char* symbol : kPairs) {
        SampleOptions sample;
        sample.bars = minutes;
        sample.symbol = symbol;
        sample.seed = ++seed;
        sample.price = SamplePriceFor(symbol);
        std::string error;
        const std::string src = dir + "/" + symbol + ".hst";
        if (!WriteSampleHistory(src, sample, &error) ||
            BuildPeriodFiles(src, history, nullptr).status != ImportResult::Status::kOk) {
            std::fprintf(stderr, "cannot build the histories: %s\n", error.c_str());
            return 1;
        }
        std::filesystem::remove(src);
    }

    // The best of a few rounds for the times; the peak is the same each round.
    Measured best[kCases];
    for (int round = 0; round < rounds; ++round)
        for (int which = 0; which < kCases; ++which) {
            Measured m;
            if (!Measure(argv[0], which, history, &m)) {
                std::fprintf(stderr, "case %d failed\n", which);
                return 1;
            }
            if (round == 0 || m.ms < best[which].ms) best[which].ms = m.ms;
            best[which].peakMb = std::max(best[which].peakMb, m.peakMb);
        }
    std::filesystem::remove_all(dir);

    std::printf("whole-history jump, %llu one-minute records per pair, best of %d\n",
                static_cast<unsigned long long>(minutes), rounds);
    auto line = [&](const char* what, int read, int bare, int jump, const char* goals) {
        std::printf("  %s\n", what);
        std::printf("    read the M1 files: %8.1f ms, peak %6.1f MB\n", best[read].ms,
                    best[read].peakMb);
        std::printf("    jump, no orders:   %8.1f ms, peak %6.1f MB\n", best[bare].ms,
                    best[bare].peakMb);
        std::printf("    jump with orders:  %8.1f ms, peak %6.1f MB\n", best[jump].ms,
                    best[jump].peakMb);
        std::printf("    time / reading the files %.2f, peak / jump without orders %.2f%s\n",
                    best[jump].ms / best[read].ms, best[jump].peakMb / best[bare].peakMb, goals);
    };
    line("(a) one stop, one chart", kRead1, kJump1, kStop1, "");
    line("(b) four entry orders, four charts of four pairs", kRead4, kJump4, kEntries4,
         " (goals: under 2 and under 60 MB)");
    return 0;
}
