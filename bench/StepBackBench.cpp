// What step back costs as the journal grows. Sessions of 1,000, 4,000 and
// 8,000 trades on M1, a trade every four steps (opened, closed two steps
// later; every fourth closed in two halves, a step apart), each session in a child process of
// its own whose peak RSS is read when it ends, against a session of as many
// steps without a trade. Then a plain step's time with 5,000 closed orders
// in the journal against the same step in a run without any (no render).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "data/NativeImport.h"
#include "data/Period.h"
#include "data/SampleHistory.h"
#include "run/TrainingRun.h"

namespace {

using bench::Clock;
using bench::Ms;
using bench::Percentile;

constexpr int kStepsPerTrade = 4;
constexpr int kMostTrades = 8000;

// Steps `trades` x kStepsPerTrade times, trading every kStepsPerTrade-th
// step; with `trades` 0, as many steps as the longest session and no trade.
void Session(CTrainingRun& run, int trades, int steps) {
    for (int i = 0; i < steps; ++i) {
        const int phase = i % kStepsPerTrade, trade = i / kStepsPerTrade;
        if (trade < trades) {
            if (phase == 0) run.Open(trade % 2 ? -1 : 1, 0.2);
            if (phase == 1 && trade % 4 == 0) run.ClosePart(0, 0.1);
            if (phase == 2) run.Close(0);
        }
        if (run.Step().status != CTrainingRun::StepStatus::kStepped) {
            std::fprintf(stderr, "the history ended at step %d\n", i);
            std::exit(1);
        }
    }
}

void Open(CTrainingRun& run, const std::string& dir) {
    run.SetHistoryFolder(dir + "/history/");
    run.SetPair("EURUSD", true);
    run.StartReplay(false);
    run.ChangePeriod(period::M1);
}

// The peak RSS in MB of a child that runs `trades` trades.
double PeakOfSession(const std::string& dir, int trades) {
    const pid_t pid = fork();
    if (pid < 0) return -1.0;
    if (pid == 0) {
        CTrainingRun run;
        Open(run, dir);
        Session(run, trades, kMostTrades * kStepsPerTrade);
        std::_Exit(run.Steps().Count() > 0 ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    return usage.ru_maxrss / 1024.0;
}

// The median time of `steps` plain steps after a session of `trades`.
double StepAfter(const std::string& dir, int trades, int steps) {
    CTrainingRun run;
    Open(run, dir);
    Session(run, trades, 5000 * kStepsPerTrade);
    std::vector<double> ms;
    for (int i = 0; i < steps; ++i) {
        const auto t0 = Clock::now();
        run.Step();
        ms.push_back(Ms(Clock::now() - t0));
    }
    return Percentile(ms, 0.5) * 1000.0;
}

}  // namespace

int main() {
    char tmpl[] = "/tmp/tarvello-stepbackbench-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const std::string dir = tmpl;
    std::filesystem::create_directory(dir + "/history");
    SampleOptions sample;
    sample.bars = kMostTrades * kStepsPerTrade + 10000;
    std::string error;
    const std::string src = dir + "/EURUSD.hst";
    if (!WriteSampleHistory(src, sample, &error) ||
        BuildPeriodFiles(src, dir + "/history/", nullptr).status != ImportResult::Status::kOk) {
        std::fprintf(stderr, "cannot build the history: %s\n", error.c_str());
        return 1;
    }

    const double none = PeakOfSession(dir, 0);
    std::printf("peak RSS of %d steps (M1, step history kept), by the trades among them:\n",
                kMostTrades * kStepsPerTrade);
    std::printf("  %5d trades: %8.1f MB\n", 0, none);
    for (int trades : {1000, 4000, kMostTrades}) {
        const double peak = PeakOfSession(dir, trades);
        std::printf("  %5d trades: %8.1f MB  (x%.2f the session without trades)%s\n", trades, peak,
                    peak / none, trades == kMostTrades ? "  (goal: under 150 MB)" : "");
    }

    const int steps = 2000;
    const double plain = StepAfter(dir, 0, steps);
    const double busy = StepAfter(dir, 5000, steps);
    std::printf("plain step, median of %d, after %d steps:\n", steps, 5000 * kStepsPerTrade);
    std::printf("  no closed order:     %7.2f us\n", plain);
    std::printf("  5000 closed orders:  %7.2f us  (x%.2f, goal: within x1.2)\n", busy,
                busy / plain);
    std::filesystem::remove_all(dir);
    return 0;
}
