/*
 * Draws each progress plot onto a RecordingCanvas, which keeps every drawing call as a line of
 * text, and then checks those lines. Record builds four runs of nine trades with varied R values,
 * tags and forecasts. ExpectInside parses coordinates out of each call and holds them to the
 * plot's rectangle. The curve test counts calls by colour and pen to see what the running-mean
 * curve is built from, and the last test checks the counts the summary texts report.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "desk/ProgressPlots.h"
#include "platform/RecordingCanvas.h"

namespace {

std::vector<SkillRun> Record() {
    std::vector<SkillRun> runs;
    for (int k = 0; k < 4; ++k) {
        SkillRun run;
        for (int i = 0; i < 9; ++i) {
            SkillTrade t;
            t.strSymbol = k % 2 ? "GBPUSD" : "EURUSD";
            // (i * 7 + k) % 5 cycles through 0 to 4, so R takes the values -1, -0.25, 0.5, 1.25
            // and 2.0. For k = 0 and i = 1, 7 % 5 = 2 gives R 0.5 and a profit of 20.
            t.fR = ((i * 7 + k) % 5) * 0.75 - 1.0;
            t.fProfit = *t.fR * 40.0;
            // "trend" lands on trades 0, 3 and 6 and "news" on trades 0, 4 and 8, so trade 0
            // carries both tags.
            if (i % 3 == 0) t.arrTags = {"trend"};
            if (i % 4 == 0) t.arrTags.push_back("news");
            run.arrTrades.push_back(t);
        }
        run.strChallenge = "target=8";
        run.strOutcome = k == 3 ? "passed" : "failed";
        run.strFailedRule = k == 0 ? "daily" : "max";
        // Each run holds three forecasts, and the first comes true only in even-numbered runs.
        run.arrForecasts = {{0.8, k % 2 == 0}, {0.35, false}, {0.95, true}};
        runs.push_back(run);
    }
    return runs;
}

// Every point a call draws at lies inside `rect`, and every text ends
// inside it (by the canvas's own measure).
void ExpectInside(RecordingCanvas& canvas, const Rect& rect) {
    for (const std::string& call : canvas.Calls()) {
        std::istringstream in(call);
        std::string name;
        in >> name;
        std::vector<int> xy;
        int v = 0;
        // Rectangles carry four numbers, two corners; points and text starts carry two. Any other
        // call is checked for nothing.
        const int count = name == "FillSolidRect" || name == "Rectangle"              ? 4
                          : name == "MoveTo" || name == "LineTo" || name == "TextOut" ? 2
                                                                                      : 0;
        for (int i = 0; i < count && in >> v; ++i) xy.push_back(v);
        if (name == "TextOut") {
            std::string text;
            // getline keeps the space that follows the coordinates, hence the substr(1) before the
            // text is measured.
            std::getline(in, text);
            EXPECT_LE(xy[0] + canvas.GetTextExtent(text.substr(1)).cx, rect.right) << call;
        }
        for (std::size_t i = 0; i < xy.size(); ++i) {
            const bool isX = i % 2 == 0;
            // Right and bottom edges of rectangles are exclusive.
            const int high = (isX ? rect.right : rect.bottom) + (count == 4 && i >= 2 ? 1 : 0);
            EXPECT_GE(xy[i], isX ? rect.left : rect.top) << call;
            EXPECT_LT(xy[i], high) << call;
        }
    }
}

}  // namespace

TEST(ProgressPlots, EveryPlotStaysInItsRectangle) {
    const CSkillProgress record(Record());
    const CSkillProgress empty({});
    // Three rectangles of different sizes, each inside the 700 by 400 canvas, are tried for every
    // plot, with a full record and with an empty one.
    for (const Rect rect : {Rect{10, 20, 230, 170}, Rect{0, 0, 660, 300}, Rect{5, 5, 340, 240}}) {
        for (int p = 0; p < progress_plots::kPlotCount; ++p) {
            SCOPED_TRACE(testing::Message() << "plot " << p << " width " << rect.Width());
            for (const CSkillProgress* progress : {&record, &empty}) {
                RecordingCanvas canvas(700, 400);
                progress_plots::Draw(canvas, rect, *progress, static_cast<progress_plots::Plot>(p));
                ExpectInside(canvas, rect);
                // An empty record says so in every plot, and only then.
                const auto notes = canvas.CallsStartingWith("TextOut");
                const bool saysEmpty =
                    std::any_of(notes.begin(), notes.end(), [](const std::string& call) {
                        // The phrase searched for is the note an empty record prints.
                        return call.find("还没有训练记录") != std::string::npos;
                    });
                EXPECT_EQ(saysEmpty, progress == &empty);
            }
        }
    }
}

TEST(ProgressPlots, CurveDrawsRunsLineBandAndZero) {
    const CSkillProgress record(Record());
    RecordingCanvas canvas(700, 400);
    progress_plots::DrawCurve(canvas, {0, 0, 660, 300}, record, 20);
    const auto& calls = canvas.Calls();
    // Counts calls that start with a call name and end with a colour's text.
    auto count = [&](const std::string& prefix, const std::string& suffix) {
        return std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
            return c.rfind(prefix, 0) == 0 && c.size() >= suffix.size() &&
                   c.compare(c.size() - suffix.size(), suffix.size(), suffix) == 0;
        });
    };
    const std::string run = RecordingCanvas::ColorText(RGB(235, 140, 20));
    const std::string band = RecordingCanvas::ColorText(RGB(205, 222, 248));
    // Four run dots (and the legend's), the band over most columns.
    EXPECT_EQ(count("FillSolidRect", run), 5);
    EXPECT_GT(count("FillSolidRect", band), 400);
    // The running mean: one segment a trade after the first; then the
    // dashed zero, one line.
    auto segments = [&](const std::string& pen) {
        // Takes the calls from this exact SetPen up to the next SetPen and counts the LineTo calls
        // among them. It returns -1 when the pen was never set.
        const auto at = std::find(calls.begin(), calls.end(), pen);
        if (at == calls.end()) return -1;
        const auto end = std::find_if(
            at + 1, calls.end(), [](const std::string& c) { return c.rfind("SetPen", 0) == 0; });
        return static_cast<int>(
            std::count_if(at, end, [](const std::string& c) { return c.rfind("LineTo", 0) == 0; }));
    };
    // 36 trades give 35 segments of the running mean, and the dashed grey zero line is a single
    // LineTo.
    EXPECT_EQ(segments("SetPen 0 2 " + RecordingCanvas::ColorText(RGB(30, 90, 200))), 35);
    EXPECT_EQ(segments("SetPen 1 1 " + RecordingCanvas::ColorText(RGB(90, 90, 90))), 1);
}

TEST(ProgressPlots, TextsOfTheWindow) {
    const CSkillProgress record(Record());
    // Four runs of nine trades each: the summary must report 4 runs and 36 trades.
    EXPECT_NE(progress_plots::SummaryText(record).find("训练 4 次，交易 36 笔"), std::string::npos)
        << progress_plots::SummaryText(record);
    // An empty record must get the note about the trades still needed.
    EXPECT_NE(progress_plots::TradesNeededText(CSkillProgress({})).find("两笔"), std::string::npos);
}
