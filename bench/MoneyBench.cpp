// H1 steps of the plain replay over 1,200,000 one-minute records of EURUSD
// (about three years) with two positions open: on the classic account with
// neither stops nor margin (the baseline: nothing to watch on the minutes),
// and on a broker account whose margin level is watched on every minute a
// step passes, with swaps charged at each rollover and the spread of each
// minute from the pair's spread file; and on the classic account played as
// a funded-account challenge, whose limits are judged on the worst equity of
// every minute. Each is timed near the history's start and near its end.
// Prints the median step and the ratios: the broker and the challenge step
// over the classic one (what watching the money costs), and the end over the
// start (whether a step grows with the history or the trades behind it).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "data/MinuteSpread.h"
#include "data/NativeImport.h"
#include "data/Period.h"
#include "data/SampleHistory.h"
#include "run/TrainingRun.h"

namespace {

using bench::Clock;
using bench::Ms;
using bench::Percentile;

constexpr int kSteps = 300;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(2);
}

// The median step of `kSteps` H1 steps from `start`, with a Buy and a Sell
// of a lot open, the pair's trades closed and opened again every 20 steps
// so that the journal grows.
enum class Mode { kClassic, kBroker, kChallenge };

double MedianStep(const std::string& history, Mode mode, std::int64_t start) {
    const bool broker = mode == Mode::kBroker;
    CTrainingRun run(history);
    run.SetPair("EURUSD", true);
    if (broker) {
        AccountTerms terms;
        terms.bBroker = true;
        terms.fDeposit = 100000.0;
        run.SetAccountTerms(terms);
        run.Money().SetSwap("EURUSD", SwapRates{-6.5, 1.2});
    }
    run.ChangePeriod(period::H1);
    if (!run.StartAt(start)) Fail("no bar before the start");
    // Limits the hedged positions never reach: every minute is judged.
    if (mode == Mode::kChallenge) run.StartChallenge({50.0, 50.0, 50.0, true, 0, 0});
    std::vector<double> ms;
    for (int i = 0; i < kSteps; ++i) {
        if (i % 20 == 0) {
            while (run.Account().Book().GetOpenOrderCount() > 0) run.Close(0);
            if (run.Open(1, 1.0).status != CTrainingRun::TradeStatus::kDone ||
                run.Open(-1, 1.0).status != CTrainingRun::TradeStatus::kDone)
                Fail("an order was refused");
        }
        const auto t0 = Clock::now();
        if (run.Step().status != CTrainingRun::StepStatus::kStepped) Fail("history ended");
        ms.push_back(Ms(Clock::now() - t0));
    }
    return Percentile(ms, 0.5);
}

}  // namespace

int main() {
    char tmpl[] = "/tmp/tarvello-moneybench-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const std::string dir = tmpl;
    const std::string history = dir + "/history/";
    std::filesystem::create_directory(history);
    SampleOptions sample;
    sample.bars = 1200000;
    std::string error;
    if (!WriteSampleHistory(dir + "/e.hst", sample, &error)) Fail(error.c_str());
    if (BuildPeriodFiles(dir + "/e.hst", history, nullptr).status != ImportResult::Status::kOk)
        Fail("import failed");
    // A spread that changes every hour, as a broker's feed does.
    std::vector<SpreadRun> runs;
    for (std::int64_t t = sample.startTime; t < sample.startTime + 3LL * 366 * 86400; t += 3600)
        runs.push_back({static_cast<std::int32_t>(t), (8 + (t / 3600) % 7) * 0.00001});
    {
        const std::string bytes = EncodeSpreadRuns(runs);
        FILE* f = std::fopen(MinuteSpreadPath(history, "EURUSD").c_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) Fail("spread");
        std::fclose(f);
    }
    BarRecord last;
    const CPairHistory pair(history, "EURUSD");
    if (!pair.Read(last, static_cast<int>(pair.Count(period::M1)) - 1, period::M1))
        Fail("no last minute");
    std::printf("history: %u one-minute records\n", pair.Count(period::M1));
    const std::int64_t early = sample.startTime + 7 * 86400;
    const std::int64_t late = last.time - 40LL * 86400;  // room for the steps

    const double classicStart = MedianStep(history, Mode::kClassic, early);
    const double classicEnd = MedianStep(history, Mode::kClassic, late);
    const double brokerStart = MedianStep(history, Mode::kBroker, early);
    const double brokerEnd = MedianStep(history, Mode::kBroker, late);
    std::printf(
        "H1 step, median ms: classic %.3f (start) %.3f (end), broker %.3f (start) "
        "%.3f (end)\n",
        classicStart, classicEnd, brokerStart, brokerEnd);
    std::printf("broker / classic step: %.2f (start) %.2f (end)\n", brokerStart / classicStart,
                brokerEnd / classicEnd);
    std::printf("end / start: classic %.2f, broker %.2f\n", classicEnd / classicStart,
                brokerEnd / brokerStart);
    const double challengeStart = MedianStep(history, Mode::kChallenge, early);
    const double challengeEnd = MedianStep(history, Mode::kChallenge, late);
    std::printf(
        "challenge step, median ms: %.3f (start) %.3f (end); / classic %.2f (start) "
        "%.2f (end); end / start %.2f\n",
        challengeStart, challengeEnd, challengeStart / classicStart, challengeEnd / classicEnd,
        challengeEnd / challengeStart);
    std::filesystem::remove_all(dir);
    return 0;
}
