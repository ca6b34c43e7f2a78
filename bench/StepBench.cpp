// 1,000 next-bar steps at zoom level 5 (300 bars) on a 1600 x 900 chart
// area, each step with the full render into an image, as the window paints
// it: one chart bare, with the seven indicators, and with them and ten
// drawing objects; then four charts on one clock (EURUSD M5 and H1, GBPUSD
// M5, USDJPY D1), each with the seven indicators, stepping the M5 chart;
// then one chart with the seven and the six further indicators. Prints the median and 99th
// percentile per step and the ratio of the median to one plain copy of a 1600 x 900 image measured
// in the same run.
#include <sys/resource.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Catalogue.h"
#include "app/QtCanvas.h"
#include "bench/BenchTiming.h"
#include "bench/ImageCopy.h"
#include "data/HistoryFile.h"
#include "data/NativeImport.h"
#include "data/Period.h"
#include "data/SampleHistory.h"
#include "indicators/IndicateDefaults.h"
#include "indicators/IndicateKinds.h"
#include "support/WindowTestAccess.h"
#include "window/HeadlessPort.h"
#include "window/TarvelloWindow.h"

namespace {

using bench::Clock;
using bench::Ms;
using bench::Percentile;

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int steps = argc > 1 ? std::atoi(argv[1]) : 1000;
    constexpr int kWidth = 1600, kHeight = 900;

    // A history long enough for 300 + steps H4 bars.
    char tmpl[] = "/tmp/tarvello-stepbench-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const std::string dir = tmpl;
    std::filesystem::create_directory(dir + "/history");
    std::uint64_t seed = 0;
    for (const auto& [symbol, price] :
         {std::pair<const char*, double>{"EURUSD", 1.1}, {"GBPUSD", 1.3}, {"USDJPY", 107.0}}) {
        SampleOptions sample;
        sample.symbol = symbol;
        sample.price = price;
        sample.seed = ++seed;
        sample.bars = static_cast<std::uint64_t>(300 + steps + 10) * 240;
        std::string error;
        const std::string src = dir + "/" + symbol + ".hst";
        if (!WriteSampleHistory(src, sample, &error)) return 1;
        if (BuildPeriodFiles(src, dir + "/history/", nullptr).status != ImportResult::Status::kOk)
            return 1;
    }

    // Baseline: one plain copy of a 1600 x 900 image.
    const double copy = bench::ImageCopyMs(kWidth, kHeight);
    if (!(copy > 0.0)) return 1;

    auto addIndicators = [&](CTarvelloWindow& wnd) {
        for (int type = 0; type < 7; ++type) {
            IndicateDefaults d = DefaultsOf(type);
            wnd.Charts().AddIndicator(
                BuildIndicate(type, d.parTexts, d.option, d.applyTo, d.colors, d.styles, d.widths));
        }
    };
    for (int config = 0; config < 6; ++config) {
        const bool withIndicators = config >= 1, withLines = config == 2, four = config == 3;
        // The seven indicators again, with every text looked up in the
        // English catalogue (the read-out, the captions, the order rows).
        const bool english = config == 5;
        if (english && !InstallLanguage(Language::English, GetProgramFolder() + "..")) {
            std::fprintf(stderr, "the English catalogue is not built\n");
            return 1;
        }
        // The seven and every further kind on one chart: more panes of
        // their own than the window lets a trainee add, so added to the
        // chart directly.
        const bool everyKind = config == 4;
        const int kindCount = everyKind ? IndicateKindCount() : 7;
        CHeadlessPort port;
        port.m_onMessage = [](const std::string& text) {
            std::fprintf(stderr, "unexpected message: %s\n", text.c_str());
        };
        CTarvelloWindow wnd(port, dir + "/");
        wnd.OnInitDialog();
        wnd.LayoutControls(kWidth + 200, kHeight * 4 / 3 + 110);
        wnd.Charts().SetChartArea(kWidth + 10, kHeight + 100,
                                  Rect{10, 100, 10 + kWidth, 100 + kHeight});
        wnd.Replay().OnZoomOut();
        wnd.Replay().OnZoomOut();
        if (four) {
            // A hundred days in, so that the longer periods have their bars.
            wnd.Replay().OnPeriod(period::M5);
            wnd.Replay().StartAt(SampleOptions{}.startTime + 100 * 86400LL);
        } else {
            for (int i = 0; i < 300; ++i) wnd.Replay().OnNextBar();  // a full window first
        }
        if (four) {
            wnd.Charts().SetChartLayout(4, false);
            const std::pair<const char*, int> charts[] = {{"EURUSD", period::M5},
                                                          {"EURUSD", period::H1},
                                                          {"GBPUSD", period::M5},
                                                          {"USDJPY", period::D1}};
            for (int k = 0; k < 4; ++k) {
                wnd.Charts().ActivateChart(k);
                for (int i = 0; i < wnd.CurrencyBox().GetCount(); ++i)
                    if (wnd.CurrencyBox().GetLBText(i) == charts[k].first)
                        wnd.Replay().OnSelchangeCurrency(i);
                wnd.Replay().OnPeriod(charts[k].second);
                while (wnd.Run().ZoomLevel() < 5) wnd.Replay().OnZoomOut();
                addIndicators(wnd);
            }
            wnd.Charts().ActivateChart(0);
        }
        if (withLines) {
            // Every kind, some selected (handle squares), around the current
            // price and spread over the bars the steps will show.
            const int last = wnd.Run().Cursor().GetIndex();
            const double price = wnd.Run().Chart().GetLastBar().close;
            for (int k = 0; k < 10; ++k) {
                CLine line;
                const int type = k % 4;
                const int bar = last - 250 + k * steps / 8;
                std::vector<BarPoint> anchors{{bar, price - 0.002 + k * 0.0004}};
                if (type >= kLineTrend) anchors.push_back({bar + 40, price + 0.001});
                line.SetLine(type, anchors, wnd.Run().Cursor().GetPeriod(), k % 2);
                line.SetHandles(CLine::HandlesOf(anchors));
                WindowTestAccess::Run(wnd).Chart().m_arrDrawing.push_back(line);
            }
        }
        if (withIndicators && !four) {
            if (config == 1) std::printf("Recompute over 300 bars, median of 20:\n");
            for (int type = 0; type < kindCount; ++type) {
                IndicateDefaults d = DefaultsOf(type);
                CIndicate ind = BuildIndicate(type, d.parTexts, d.option, d.applyTo, d.colors,
                                              d.styles, d.widths);
                ind.SetMaxPoints(300);
                std::vector<double> ms;
                for (int r = 0; r < 20; ++r) {
                    const auto t0 = Clock::now();
                    ind.Recompute(wnd.HistoryFolder(), wnd.GetSelectedSymbol(),
                                  wnd.Run().Cursor().GetPeriod(),
                                  static_cast<std::uint32_t>(wnd.Run().Cursor().GetIndex()));
                    ms.push_back(Ms(Clock::now() - t0));
                }
                if (config == 1 || (everyKind && type >= 7))
                    std::printf("  %-7s %7.3f ms\n", IndicateTypeName(type), Percentile(ms, 0.5));
                if (everyKind)
                    WindowTestAccess::Run(wnd).Chart().AddIndicate(ind);
                else
                    wnd.Charts().AddIndicator(ind);
            }
            // A full rebuild: the period switch with the seven indicators.
            std::vector<double> rebuildMs;
            for (int r = 0; r < 20; ++r) {
                const auto t0 = Clock::now();
                wnd.Replay().OnPeriod(wnd.Run().Cursor().GetPeriod());
                rebuildMs.push_back(Ms(Clock::now() - t0));
            }
            std::printf(
                "period switch with %d indicators%s: median %.2f ms, max %.2f ms (goal: "
                "under 30 ms)\n",
                kindCount, withLines ? " and 10 lines" : "", Percentile(rebuildMs, 0.5),
                Percentile(rebuildMs, 1.0));
        }

        QImage screen(kWidth + 200, kHeight + 200, QImage::Format_RGB32);
        std::vector<double> stepMs, stepOnly;
        for (int i = 0; i < steps; ++i) {
            const auto t0 = Clock::now();
            wnd.Replay().OnNextBar();
            stepOnly.push_back(Ms(Clock::now() - t0));
            QtCanvas canvas(&screen);
            wnd.Charts().PaintChart(canvas);
            stepMs.push_back(Ms(Clock::now() - t0));
        }
        const double median = Percentile(stepMs, 0.5), p99 = Percentile(stepMs, 0.99);
        std::printf("%d next-bar steps, 300 bars, %d x %d chart area, render included, %s\n", steps,
                    kWidth, kHeight,
                    english          ? "one chart, 7 indicators, English texts"
                    : four           ? "four charts on one clock, 7 indicators each"
                    : everyKind      ? "one chart, the 7 and every further indicator"
                    : withLines      ? "one chart, 7 indicators, 10 drawing objects"
                    : withIndicators ? "one chart, 7 indicators"
                                     : "one chart, no indicators");
        std::printf("  step median: %7.3f ms\n", median);
        std::printf("  of it the step without the render: median %.3f ms, p99 %.3f ms\n",
                    Percentile(stepOnly, 0.5), Percentile(stepOnly, 0.99));
        std::printf("  step p99:    %7.3f ms  (goal: under 8 ms)\n", p99);
        std::printf("  step median / image copy (%.3f ms): %.1f\n", copy, median / copy);
        if (english) RemoveLanguage();
        if (config == 1) {
            // The process's peak so far: the history, Qt and this many steps
            // with the seven indicators.
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("  peak RSS after %d steps: %.1f MB (goal: under 150 MB)\n", steps,
                        usage.ru_maxrss / 1024.0);
        }
    }
    std::filesystem::remove_all(dir);
    return 0;
}
