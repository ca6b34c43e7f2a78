// A full recompute of the recursive indicators (ATR, ADX, SAR), as a period,
// zoom or pair change makes it (300 bars shown), at the start and at the end
// of a 4,000,000-minute M1 history: its cost must not grow with the cursor.
// Prints, per kind and for the three together, the median at bar 20,000 and
// at bar 3,990,000 and their ratio; the first recompute at the end (the one
// that builds the checkpoints) apart; then the window's period switch (M1 to
// M1) with the three on the chart at those bars. Each with checkpoints and
// without them (every recompute walks from bar 0, as before them).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "data/HistoryFile.h"
#include "data/NativeImport.h"
#include "data/Period.h"
#include "data/SampleHistory.h"
#include "indicators/Indicate.h"
#include "indicators/IndicateCheckpoints.h"
#include "indicators/IndicateDefaults.h"
#include "indicators/IndicateKinds.h"
#include "platform/Files.h"
#include "window/HeadlessPort.h"
#include "window/TarvelloWindow.h"

namespace {

using bench::Clock;
using bench::Ms;
using bench::Percentile;

constexpr int kShown = 300;
constexpr int kRepeats = 15;
const int kKinds[] = {kIndicateATR, kIndicateADX, kIndicateSAR};

CIndicate Make(int type) {
    const IndicateDefaults d = DefaultsOf(type);
    CIndicate ind =
        BuildIndicate(type, d.parTexts, d.option, d.applyTo, d.colors, d.styles, d.widths);
    ind.SetMaxPoints(kShown);
    return ind;
}

struct Times {
    double first = 0;           // the first recompute at the end (checkpoints built)
    double start = 0, end = 0;  // medians at the start and at the end
};

}  // namespace

int main(int argc, char** argv) {
    const std::uint64_t minutes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 4000000;
    char tmpl[] = "/tmp/tarvello-indicatorcursorbench-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const std::string dir = tmpl;
    const std::string history = dir + "/history/";
    const std::string symbol = "EURUSD";
    std::filesystem::create_directory(history);
    SampleOptions sample;
    sample.bars = minutes;
    std::string error;
    const std::string src = dir + "/" + symbol + ".hst";
    if (!WriteSampleHistory(src, sample, &error) ||
        BuildPeriodFiles(src, history, nullptr).status != ImportResult::Status::kOk) {
        std::fprintf(stderr, "cannot build the history: %s\n", error.c_str());
        return 1;
    }
    const auto start = static_cast<std::uint32_t>(std::min<std::uint64_t>(20000, minutes - 1));
    const auto end = static_cast<std::uint32_t>(minutes > 10000 ? minutes - 10000 : minutes - 1);

    // The recompute of `ind` at `cursor`, in ms.
    auto once = [&](CIndicate& ind, std::uint32_t cursor) {
        const auto t0 = Clock::now();
        ind.Recompute(history, symbol, period::M1, cursor);
        return Ms(Clock::now() - t0);
    };
    auto median = [&](CIndicate& ind, std::uint32_t cursor) {
        std::vector<double> ms;
        for (int r = 0; r < kRepeats; ++r) ms.push_back(once(ind, cursor));
        return Percentile(ms, 0.5);
    };
    auto measure = [&](bool checkpoints) {
        SetIndicateCheckpointsUsed(checkpoints);
        ClearIndicateCheckpoints();
        std::vector<Times> times;
        for (int type : kKinds) {
            CIndicate ind = Make(type);
            Times t;
            t.first = once(ind, end);
            t.start = median(ind, start);
            t.end = median(ind, end);
            times.push_back(t);
        }
        return times;
    };

    std::printf(
        "Full recompute of %d bars on a %llu-minute M1 history at bar %u (start) and "
        "bar %u (end), median of %d\n",
        kShown, static_cast<unsigned long long>(minutes), start, end, kRepeats);
    for (bool checkpoints : {false, true}) {
        const std::vector<Times> times = measure(checkpoints);
        std::printf("%s:\n",
                    checkpoints ? "with checkpoints" : "walking from bar 0 (no checkpoints)");
        std::printf("  %-6s %12s %12s %8s %16s\n", "kind", "start", "end", "end/start",
                    "first at the end");
        Times all;
        for (std::size_t k = 0; k < times.size(); ++k) {
            const Times& t = times[k];
            std::printf("  %-6s %9.3f ms %9.3f ms %8.2f %13.3f ms\n", IndicateTypeName(kKinds[k]),
                        t.start, t.end, t.end / t.start, t.first);
            all.first += t.first;
            all.start += t.start;
            all.end += t.end;
        }
        std::printf("  %-6s %9.3f ms %9.3f ms %8.2f %13.3f ms\n", "all 3", all.start, all.end,
                    all.end / all.start, all.first);
        if (checkpoints)
            std::printf(
                "  goal: the three at bar %u within 1.5x of bar %u (%.2fx) and under 5 ms "
                "(%.3f ms)\n",
                end, start, all.end / all.start, all.end);
    }

    // The window's period switch (M1 to M1: every chart and indicator built
    // again) with the three on the chart, 300 bars shown.
    CHeadlessPort port;
    port.m_onMessage = [](const std::string& text) {
        std::fprintf(stderr, "unexpected message: %s\n", text.c_str());
    };
    CTarvelloWindow wnd(port, dir + "/");
    wnd.OnInitDialog();
    wnd.LayoutControls(1800, 1310);
    wnd.Replay().OnZoomOut();
    wnd.Replay().OnZoomOut();
    wnd.Replay().OnPeriod(period::M1);
    auto timeOf = [&](std::uint32_t bar) {
        BarRecord b;
        ReadBar(b, static_cast<int>(bar), history, symbol, period::M1);
        return static_cast<std::int64_t>(b.time);
    };
    auto switches = [&] {
        std::vector<double> ms;
        for (int r = 0; r < kRepeats; ++r) {
            const auto t0 = Clock::now();
            wnd.Replay().OnPeriod(period::M1);
            ms.push_back(Ms(Clock::now() - t0));
        }
        return Percentile(ms, 0.5);
    };
    // A run started at `bar` (a new run has no indicators) with the three
    // added; the time of adding them (the first recompute there) in ms.
    auto place = [&](std::uint32_t bar) {
        wnd.Replay().StartAt(timeOf(bar));
        const auto t0 = Clock::now();
        for (int type : kKinds) {
            const IndicateDefaults d = DefaultsOf(type);
            if (!wnd.Charts().AddIndicator(BuildIndicate(type, d.parTexts, d.option, d.applyTo,
                                                         d.colors, d.styles, d.widths)))
                return -1.0;
        }
        return Ms(Clock::now() - t0);
    };
    std::printf("Period switch M1 to M1 with ATR, ADX and SAR (each full), median of %d\n",
                kRepeats);
    for (bool checkpoints : {false, true}) {
        SetIndicateCheckpointsUsed(checkpoints);
        ClearIndicateCheckpoints();
        if (place(start) < 0) return 1;
        const auto at = static_cast<std::uint32_t>(wnd.Run().Cursor().GetIndex());
        const double atStart = switches();
        const double added = place(end);
        if (added < 0) return 1;
        const auto atEnd = static_cast<std::uint32_t>(wnd.Run().Cursor().GetIndex());
        const double atEndMs = switches();
        std::printf(
            "  %s\n    bar %u: %.3f ms, bar %u: %.3f ms, end/start %.2f; the three "
            "added at the end (their first recompute there) %.1f ms\n",
            checkpoints ? "with checkpoints:" : "walking from bar 0 (no checkpoints):", at, atStart,
            atEnd, atEndMs, atEndMs / atStart, added);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
