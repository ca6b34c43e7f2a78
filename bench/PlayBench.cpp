// Auto-play at 50 bars a second with the seven indicators on a 1600 x 900
// chart at 300 bars: first the timer's step path (one OnPlayTimer and the
// full paint) timed step by step, plain and honest, against the plain
// next-bar step of the same run; then the real timer at 20 ms driving the
// window for a few seconds, which reports the pace it held.
#include <unistd.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/QtCanvas.h"
#include "bench/BenchTiming.h"
#include "data/NativeImport.h"
#include "data/SampleHistory.h"
#include "indicators/IndicateDefaults.h"
#include "support/WindowTestAccess.h"
#include "window/HeadlessPort.h"
#include "window/TarvelloWindow.h"

namespace {

using bench::Clock;
using bench::Ms;
using bench::Percentile;
constexpr int kWidth = 1600, kHeight = 900;

// The headless port with a real timer, and a repaint whenever the chart changed.
class TimedPort : public CHeadlessPort {
public:
    // A zero or negative interval stops the timer; any other interval (re)starts it as a precise
    // timer, so ticks keep close to the millisecond pace the play asks for instead of being
    // coarsened by Qt.
    void SetPlayTimer(int intervalMs) override {
        if (intervalMs <= 0) {
            m_timer.stop();
        } else {
            m_timer.setTimerType(Qt::PreciseTimer);
            m_timer.start(intervalMs);
        }
    }
    // Only the chart bit raises the flag; the timeout handler in main clears it after it paints,
    // so a tick that changed nothing is not painted.
    void StateChanged(unsigned changes) override {
        if (changes & kChart) m_bDirty = true;
    }
    // Public so that main can connect its handler to the timer's timeout.
    QTimer m_timer;
    bool m_bDirty = false;
};

// The port sits behind a pointer so that its address survives the move out of Open, since the
// window is built on a reference to it; declared first, it is also destroyed after the window.
struct Run {
    std::unique_ptr<TimedPort> port = std::make_unique<TimedPort>();
    std::unique_ptr<CTarvelloWindow> wnd;
};

// Each call builds a fresh window over the same history, so every measured mode starts from the
// same 300 bars with the same seven indicators.
Run Open(const std::string& dir, bool honest) {
    Run run;
    // Any message the window raises goes to stderr, so it shows up among the timings.
    run.port->m_onMessage = [](const std::string& text) {
        std::fprintf(stderr, "message: %s\n", text.c_str());
    };
    run.wnd = std::make_unique<CTarvelloWindow>(*run.port, dir + "/");
    CTarvelloWindow& wnd = *run.wnd;
    wnd.OnInitDialog();
    wnd.Replay().SetHonestReplay(honest, false);
    wnd.LayoutControls(kWidth + 200, kHeight * 4 / 3 + 110);
    WindowTestAccess::Run(wnd).Chart().SetChartArea(kWidth + 10, kHeight + 100, 10, 100, kWidth,
                                                    kHeight);
    wnd.Replay().OnZoomOut();
    wnd.Replay().OnZoomOut();
    // A full window of bars before the indicators are added and the timing begins.
    for (int i = 0; i < 300; ++i) wnd.Replay().OnNextBar();
    for (int type = 0; type < 7; ++type) {
        IndicateDefaults d = DefaultsOf(type);
        wnd.Charts().AddIndicator(
            BuildIndicate(type, d.parTexts, d.option, d.applyTo, d.colors, d.styles, d.widths));
    }
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int steps = argc > 1 ? std::atoi(argv[1]) : 500;

    char tmpl[] = "/tmp/tarvello-playbench-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const std::string dir = tmpl;
    SampleOptions sample;
    // Worked number: with the default 500 steps this is (300 + 2000 + 400) × 240 = 648,000
    // one-minute records.
    sample.bars = static_cast<std::uint64_t>(300 + 4 * steps + 400) * 240;
    std::string error;
    if (!WriteSampleHistory(dir + "/s.hst", sample, &error)) return 1;
    std::filesystem::create_directory(dir + "/history");
    if (BuildPeriodFiles(dir + "/s.hst", dir + "/history/", nullptr).status !=
        ImportResult::Status::kOk)
        return 1;
    ::setenv("TARVELLO_INI", (dir + "/tarvello.ini").c_str(), 1);

    // One image serves every paint, and a new canvas is put on it each step inside the timed span.
    QImage screen(kWidth + 200, kHeight + 200, QImage::Format_RGB32);
    // Play is started once, and then OnPlayTimer is called directly each step instead of waiting
    // on a timer. Only the step and its paint are timed, with no idle time between ticks.
    auto timeSteps = [&](CTarvelloWindow& wnd, bool play) {
        std::vector<double> ms;
        if (play) wnd.Replay().OnPlay();
        for (int i = 0; i < steps; ++i) {
            const auto t0 = Clock::now();
            if (play)
                wnd.Replay().OnPlayTimer();
            else
                wnd.Replay().OnNextBar();
            QtCanvas canvas(&screen);
            wnd.Charts().PaintChart(canvas);
            ms.push_back(Ms(Clock::now() - t0));
        }
        wnd.Replay().StopPlay();
        return ms;
    };

    // The plain next-bar run gives the baseline that both auto-play medians are divided by.
    Run base = Open(dir, false);
    const std::vector<double> next = timeSteps(*base.wnd, false);
    const double baseline = Percentile(next, 0.5);
    std::printf("%d steps, 300 bars, 7 indicators, %d x %d chart, paint included\n", steps, kWidth,
                kHeight);
    std::printf("  baseline next-bar step: median %.3f ms\n", baseline);
    for (bool honest : {false, true}) {
        Run run = Open(dir, honest);
        const std::vector<double> ms = timeSteps(*run.wnd, true);
        // The percentile at 1.0 is the slowest step.
        const double median = Percentile(ms, 0.5), p99 = Percentile(ms, 0.99),
                     worst = Percentile(ms, 1.0);
        // Example: a p99 of 5 ms uses 5 / 20 × 100 = 25% of the 20 ms a bar may take at 50 bars a
        // second.
        std::printf(
            "  auto-play step (%s): median %.3f ms (%.2f x baseline), p99 %.3f ms, "
            "max %.3f ms; budget at 50 bars/s 20 ms, p99 uses %.0f%%\n",
            honest ? "honest" : "plain", median, median / baseline, p99, worst, p99 / 20.0 * 100.0);
    }

    // The real timer: 50 bars a second for `steps` ticks, painting each change.
    for (bool honest : {false, true}) {
        Run run = Open(dir, honest);
        CTarvelloWindow& wnd = *run.wnd;
        // Ten speed-ups before play begins, to bring the pace to the 50 bars a second the printout
        // compares against.
        for (int i = 0; i < 10; ++i) wnd.Replay().OnPlayFaster();
        int ticks = 0;
        QElapsedTimer clock;
        // Each timeout makes one play step and paints only if the chart changed. After `steps`
        // ticks it stops play and leaves the event loop that exec below is running.
        QObject::connect(&run.port->m_timer, &QTimer::timeout, [&] {
            wnd.Replay().OnPlayTimer();
            if (run.port->m_bDirty) {
                QtCanvas canvas(&screen);
                wnd.Charts().PaintChart(canvas);
                run.port->m_bDirty = false;
            }
            if (++ticks == steps) {
                wnd.Replay().StopPlay();
                QCoreApplication::quit();
            }
        });
        // The cursor index before play; the bars played are the difference once the loop ends.
        const int start = wnd.Run().Cursor().GetIndex();
        clock.start();
        wnd.Replay().OnPlay();
        QCoreApplication::exec();
        // Wall time across the whole event loop, the waits between ticks included, so the rate
        // reflects the pace actually held.
        const double seconds = clock.nsecsElapsed() / 1e9;
        // Example: 490 bars in 10 s is 49 bars/s, printed as 98% of the pace.
        const int bars = wnd.Run().Cursor().GetIndex() - start;
        std::printf(
            "  timer at 20 ms (%s): %d bars in %.3f s = %.1f bars/s (goal 50), "
            "%.1f%% of the pace\n",
            honest ? "honest" : "plain", bars, seconds, bars / seconds,
            bars / seconds / 50.0 * 100.0);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
