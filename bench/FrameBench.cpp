// Frames while the trainee finds their way about a chart of 2,000 H1 bars
// with the seven indicators on a 1600 x 900 chart area: a drag on empty chart
// space that scrolls it back and on, a few bars a frame, and Ctrl+wheel zooms
// between 1,000 and 2,000 bars. Each frame is the mouse event and the full
// render into an image, as the window paints it. Prints the median and the
// 99th percentile per frame and their ratios to one plain copy of a
// 1600 x 900 image measured in the same run (goal: p99 under 16 ms, one
// frame at 60 Hz).
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/QtCanvas.h"
#include "bench/BenchTiming.h"
#include "bench/ImageCopy.h"
#include "data/NativeImport.h"
#include "data/Period.h"
#include "data/SampleHistory.h"
#include "indicators/IndicateDefaults.h"
#include "indicators/IndicateKinds.h"
#include "window/HeadlessPort.h"
#include "window/TarvelloWindow.h"

namespace {

using bench::Clock;
using bench::Ms;
using bench::Percentile;

void Report(const char* what, const std::vector<double>& ms, double copy) {
    const double median = Percentile(ms, 0.5), p99 = Percentile(ms, 0.99);
    std::printf("%-34s median %6.2f ms (%6.1fx copy), p99 %6.2f ms (%6.1fx copy)%s\n", what, median,
                median / copy, p99, p99 / copy, p99 < 16.0 ? "" : "  over 16 ms");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int frames = argc > 1 ? std::atoi(argv[1]) : 400;
    constexpr int kWidth = 1600, kHeight = 900;

    char tmpl[] = "/tmp/tarvello-framebench-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const std::string dir = tmpl;
    std::filesystem::create_directory(dir + "/history");
    SampleOptions sample;
    sample.symbol = "EURUSD";
    sample.bars = 200 * 1440;  // two hundred days of minutes
    std::string error;
    const std::string src = dir + "/EURUSD.hst";
    if (!WriteSampleHistory(src, sample, &error) ||
        BuildPeriodFiles(src, dir + "/history/", nullptr).status != ImportResult::Status::kOk) {
        std::fprintf(stderr, "cannot build the history: %s\n", error.c_str());
        return 1;
    }

    // Baseline: one plain copy of a 1600 x 900 image.
    const double copy = bench::ImageCopyMs(kWidth, kHeight);
    if (!(copy > 0.0)) return 1;

    CHeadlessPort port;
    CTarvelloWindow wnd(port, dir + "/");
    wnd.OnInitDialog();
    wnd.LayoutControls(kWidth + 200, kHeight * 4 / 3 + 110);
    wnd.Charts().SetChartArea(kWidth + 10, kHeight + 100,
                              Rect{10, 100, 10 + kWidth, 100 + kHeight});
    wnd.Replay().OnPeriod(period::H1);
    // A hundred and eighty days in: some 3,000 H1 bars behind the clock.
    wnd.Replay().StartAt(sample.startTime + 180 * 86400LL);
    for (int type = 0; type < 7; ++type) {
        IndicateDefaults d = DefaultsOf(type);
        wnd.Charts().AddIndicator(
            BuildIndicate(type, d.parTexts, d.option, d.applyTo, d.colors, d.styles, d.widths));
    }
    wnd.Charts().Navigation().ZoomTo(2000);
    std::printf("history: %d H1 bars to the clock, %d shown, %d indicators\n",
                wnd.Run().Cursor().GetIndex() + 1, wnd.Run().VisibleBars(),
                wnd.Run().Chart().GetIndicateCount());

    QImage screen(kWidth + 200, kHeight + 200, QImage::Format_RGB32);
    auto frame = [&](std::vector<double>& ms, auto&& event) {
        const auto t0 = Clock::now();
        event();
        QtCanvas canvas(&screen);
        wnd.Charts().PaintChart(canvas);
        ms.push_back(Ms(Clock::now() - t0));
    };

    // Still frames: the render alone, after a few that warm the caches.
    std::vector<double> warmMs, stillMs;
    for (int i = 0; i < 5; ++i) frame(warmMs, [] {});
    for (int i = 0; i < 50; ++i) frame(stillMs, [] {});
    Report("render at 2,000 bars", stillMs, copy);

    // A drag on empty space: right (back) then left (on), 3 px a frame.
    const int y = 100 + kHeight / 3, x0 = 10 + kWidth / 2;
    std::vector<double> dragMs;
    wnd.Charts().OnLButtonDown(x0, y);
    for (int i = 0; i < frames; ++i) {
        const int step = i < frames / 2 ? i : frames - i;
        frame(dragMs, [&] { wnd.Charts().OnMouseMove(x0 + 3 * step, y); });
    }
    wnd.Charts().OnLButtonUp(x0, y);
    Report("drag (scroll) frame", dragMs, copy);

    // Ctrl+wheel: out to 2,000 and in to about 1,000 bars, a notch a frame.
    std::vector<double> zoomMs;
    for (int i = 0; i < frames; ++i) {
        const int delta = (i / 3) % 2 == 0 ? 120 : -120;
        frame(zoomMs, [&] { wnd.Charts().OnMouseWheel(delta, x0, y, true); });
    }
    Report("Ctrl+wheel (zoom) frame", zoomMs, copy);
    std::printf("one 1600 x 900 image copy: %.3f ms\n", copy);
    std::filesystem::remove_all(dir);
    return 0;
}
