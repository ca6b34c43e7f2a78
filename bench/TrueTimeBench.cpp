// The replay in true time on two pairs of 4,000,000 one-minute records each:
// a period switch and a pair change at a clock in the middle of the
// histories, and steps in true time against the same steps in the classic
// replay measured in the same run (the chart rebuilt, no render).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "data/ClockBars.h"
#include "data/DayStart.h"
#include "data/NativeImport.h"
#include "data/Period.h"
#include "data/SampleHistory.h"
#include "window/HeadlessPort.h"
#include "window/TarvelloWindow.h"

namespace {

using bench::Clock;
using bench::Ms;
using bench::Percentile;

// Times the next-bar step alone, with nothing painted, and returns the time of every step in ms.
std::vector<double> StepTimes(CTarvelloWindow& wnd, int steps) {
    std::vector<double> ms;
    for (int i = 0; i < steps; ++i) {
        const auto t0 = Clock::now();
        wnd.Replay().OnNextBar();
        ms.push_back(Ms(Clock::now() - t0));
    }
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    // The record count for each pair comes from the first argument when given, otherwise
    // 4,000,000.
    const std::uint64_t minutes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 4000000;
    char tmpl[] = "/tmp/tarvello-truetimebench-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const std::string dir = tmpl;
    std::filesystem::create_directory(dir + "/history");
    for (const char* symbol : {"EURUSD", "GBPUSD"}) {
        SampleOptions sample;
        sample.bars = minutes;
        sample.symbol = symbol;
        std::string error;
        const std::string src = dir + "/" + symbol + ".hst";
        // If writing fails, the import is skipped, and the error text comes only from the write.
        if (!WriteSampleHistory(src, sample, &error) ||
            BuildPeriodFiles(src, dir + "/history/", nullptr).status != ImportResult::Status::kOk) {
            std::fprintf(stderr, "cannot build the histories: %s\n", error.c_str());
            return 1;
        }
    }

    CHeadlessPort port;
    CTarvelloWindow wnd(port, dir + "/");
    wnd.OnInitDialog();
    // The same layout the other benches give a 1600 × 900 chart: 1600 + 200 by 900 × 4 / 3 + 110.
    wnd.LayoutControls(1800, 1310);
    wnd.Replay().OnZoomOut();
    wnd.Replay().OnZoomOut();  // 300 bars
    // Half-way through the history, in the classic replay, then in true time.
    wnd.Replay().OnPeriod(period::H1);
    std::int64_t middle = 0;
    {
        BarRecord first;
        // The minute at index minutes / 2 (2,000,000 by default) gives the clock at which both
        // replays start.
        wnd.Run().Pair().Read(first, static_cast<int>(minutes / 2), period::M1);
        middle = first.time;
    }
    wnd.Replay().StartAt(middle);
    const std::vector<double> classic = StepTimes(wnd, 200);
    // True time is switched on and the run is restarted at the same clock, so both lists time the
    // same 200 H1 steps.
    wnd.Replay().SetHonestReplay(true, false);
    wnd.Replay().StartAt(middle);
    const std::vector<double> honest = StepTimes(wnd, 200);

    // Five rounds over every period give five samples per period for each median.
    auto switchTimes = [&wnd] {
        std::vector<double> ms;
        for (int round = 0; round < 5; ++round)
            for (int per = 0; per < period::kCount; ++per) {
                const auto t0 = Clock::now();
                wnd.Replay().OnPeriod(per);
                ms.push_back(Ms(Clock::now() - t0));
            }
        return ms;
    };
    const std::vector<double> switchMs = switchTimes();
    // The same switches on the New-York close's days (the set built first,
    // timed against a rebuild of the UTC set).
    const auto tBuild0 = Clock::now();
    BuildClockBars(dir + "/history/", "EURUSD", 0, nullptr);
    const double utcBuild = Ms(Clock::now() - tBuild0);
    const auto tBuild1 = Clock::now();
    wnd.Replay().SetDayStart(ParseDayStart("17:00 America/New_York"), false);
    const double nyBuild = Ms(Clock::now() - tBuild1);
    const std::vector<double> nySwitchMs = switchTimes();
    // Back to UTC days and H1, so that the pair changes are timed under the settings of the first
    // switches.
    wnd.Replay().SetDayStart(0, false);
    wnd.Replay().OnPeriod(period::H1);
    std::vector<double> pairMs;
    for (int round = 0; round < 20; ++round) {
        const auto t0 = Clock::now();
        // Alternates between the two pairs: the first change goes to index 1, and every change is
        // a real switch.
        wnd.Replay().OnSelchangeCurrency(round % 2 == 0 ? 1 : 0);
        pairMs.push_back(Ms(Clock::now() - t0));
    }

    std::printf("true time on two pairs of %llu minutes, 300 bars shown\n",
                static_cast<unsigned long long>(minutes));
    std::printf("  period switch: median %.2f ms, max %.2f ms (goal: under 5 ms)\n",
                Percentile(switchMs, 0.5), Percentile(switchMs, 1.0));
    std::printf("  period switch, New-York close: median %.2f ms, ratio to UTC days %.2f\n",
                Percentile(nySwitchMs, 0.5),
                Percentile(nySwitchMs, 0.5) / Percentile(switchMs, 0.5));
    std::printf("  true-time set built: UTC days %.0f ms, New-York close %.0f ms, ratio %.2f\n",
                utcBuild, nyBuild, nyBuild / utcBuild);
    std::printf("  pair change:   median %.2f ms, max %.2f ms (goal: under 5 ms)\n",
                Percentile(pairMs, 0.5), Percentile(pairMs, 1.0));
    // Example: 0.250 ms classic and 0.500 ms true time print a ratio of 2.00.
    const double c = Percentile(classic, 0.5), h = Percentile(honest, 0.5);
    std::printf("  H1 step: classic %.3f ms, true time %.3f ms, ratio %.2f\n", c, h, h / c);
    std::filesystem::remove_all(dir);
    return 0;
}
