#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>

#include "cli/Session.h"
#include "data/NativeImport.h"
#include "data/Period.h"
#include "desk/SavedRun.h"
#include "platform/Files.h"
#include "platform/RecordingCanvas.h"
#include "support/TestSupport.h"
#include "trainer/TrainerCommands.h"
#include "trainer/WalkBars.h"
#include "window/TarvelloWindow.h"

namespace {

// EURUSD from 2005-01-01 for 30 days; GBPUSD from 2005-01-11.
class ChartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The plain replay chosen: several charts go into true time anyway.
        ChooseClassicReplay(m_dir.Path());
        files::CreateFolder(m_dir / "history");
        Import("EURUSD", WalkBars(30 * 1440, 1), 0);
        Import("GBPUSD", WalkBars(20 * 1440, 2), 10 * 86400);
    }
    void Import(const std::string& symbol, std::vector<BarRecord> bars, int shift) {
        for (BarRecord& b : bars) b.time += shift;
        const std::string src = m_dir / (symbol + ".hst");
        WriteHst(src, symbol, bars);
        ASSERT_EQ(BuildPeriodFiles(src, History(), nullptr).status, ImportResult::Status::kOk);
    }
    std::string History() const { return m_dir.Path() + "/history/"; }
    std::unique_ptr<CTarvelloWindow> Start() {
        auto wnd = std::make_unique<CTarvelloWindow>(m_port, m_dir.Path() + "/");
        wnd->OnInitDialog();
        wnd->LayoutControls(1280, 1024);
        return wnd;
    }
    static Point Centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    static int Count(const RecordingCanvas& canvas, const std::string& prefix,
                     const std::string& text) {
        int n = 0;
        for (const std::string& call : canvas.Calls())
            if (call.rfind(prefix, 0) == 0 && call.find(text) != std::string::npos) ++n;
        return n;
    }

    TempDir m_dir;
    FakePort m_port;
};

// Four charts share the chart area; a click makes one active and does no
// more; the controls act on the active chart and the currency box shows its
// pair; the layout is remembered.
TEST_F(ChartsTest, LayoutsTheActiveChartAndWhatActsOnIt) {
    auto wnd = Start();
    wnd->Replay().OnNextBar();
    wnd->Charts().SetChartLayout(4, true);
    ASSERT_EQ(wnd->Run().ChartCount(), 4);
    EXPECT_TRUE(wnd->Run().IsHonest());
    const Rect area = wnd->Layout().rcChart;
    for (int k = 0; k < 4; ++k) {
        const Rect r = wnd->Charts().ChartRect(k);
        EXPECT_TRUE(r.left >= area.left && r.right <= area.right && r.top >= area.top &&
                    r.bottom <= area.bottom)
            << k;
        EXPECT_EQ(wnd->Charts().ChartAt(Centre(r).x, Centre(r).y), k);
        const CKbar& chart = wnd->Run().View(k).Chart();
        EXPECT_EQ(chart.m_ptOrigin.x, r.left);
        EXPECT_EQ(chart.m_nWidth, r.Width());
        EXPECT_GT(r.Width(), area.Width() / 2 - 10);
    }
    EXPECT_LT(wnd->Charts().ChartRect(0).right, wnd->Charts().ChartRect(1).left);
    EXPECT_LT(wnd->Charts().ChartRect(0).bottom, wnd->Charts().ChartRect(2).top);

    // With a drawing tool chosen, the first click only activates.
    wnd->OnCommand(ID_TOOL_HLINE);
    const Point third = Centre(wnd->Charts().ChartRect(2));
    wnd->Charts().OnLButtonDown(third.x, third.y);
    wnd->Charts().OnLButtonUp(third.x, third.y);
    EXPECT_EQ(wnd->Run().ActiveChart(), 2);
    EXPECT_TRUE(wnd->Run().View(2).Chart().m_arrDrawing.empty());
    wnd->Charts().OnLButtonDown(third.x, third.y);
    wnd->Charts().OnLButtonUp(third.x, third.y);
    EXPECT_EQ(wnd->Run().View(2).Chart().m_arrDrawing.size(), 1u);
    EXPECT_TRUE(wnd->Run().View(0).Chart().m_arrDrawing.empty());

    // The pair and the period of the active chart only.
    wnd->Replay().OnSelchangeCurrency(1);
    wnd->Replay().OnPeriod(period::M5);
    EXPECT_EQ(wnd->Run().View(2).Symbol(), "GBPUSD");
    EXPECT_EQ(wnd->Run().View(2).Cursor().GetPeriod(), period::M5);
    EXPECT_EQ(wnd->Run().View(0).Symbol(), "EURUSD");
    EXPECT_EQ(wnd->Run().View(0).Cursor().GetPeriod(), period::H4);
    wnd->Charts().ActivateChart(0);
    EXPECT_EQ(wnd->GetSelectedSymbol(), "EURUSD");
    EXPECT_TRUE(wnd->GetCommandState(ID_PERIOD_H4).checked);
    wnd->Charts().ActivateChart(2);
    EXPECT_EQ(wnd->GetSelectedSymbol(), "GBPUSD");
    EXPECT_TRUE(wnd->GetCommandState(ID_PERIOD_M5).checked);
    // Several charts are in true time: the honest button waits for one.
    EXPECT_FALSE(wnd->GetCommandState(ID_TRAINER_HONEST).enabled);

    // A saved run brings its charts back, each in its place.
    const std::string file = m_dir / "four.tvrun";
    ASSERT_TRUE(wnd->Files().SaveRun(file));
    wnd->Charts().SetChartLayout(1, false);
    ASSERT_TRUE(wnd->Files().LoadRun(file));
    ASSERT_EQ(wnd->Run().ChartCount(), 4);
    EXPECT_EQ(wnd->Run().ActiveChart(), 2);
    EXPECT_EQ(wnd->GetSelectedSymbol(), "GBPUSD");
    EXPECT_EQ(wnd->Run().View(2).Chart().m_arrDrawing.size(), 1u);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(wnd->Run().View(k).Chart().m_ptOrigin.y, wnd->Charts().ChartRect(k).top) << k;

    // A chart of a pair that is not imported: refused, nothing changes.
    CRunState other;
    int version = 0;
    ASSERT_EQ(DecodeRun(ReadFileBytes(file), &other, &version), RunFileError::kNone);
    other.arrMoreCharts[2].strSymbol = "USDJPY";
    WriteFileBytes(m_dir / "usdjpy.tvrun", EncodeRun(other));
    wnd->Charts().ActivateChart(1);
    EXPECT_FALSE(wnd->Files().LoadRun(m_dir / "usdjpy.tvrun"));
    EXPECT_NE(m_port.m_arrMessages.back().find("USDJPY 没有载入"), std::string::npos);
    EXPECT_EQ(wnd->Run().ActiveChart(), 1);

    // The trainer's button goes round the layouts; the last one is kept.
    wnd->OnCommand(ID_TRAINER_LAYOUT);
    EXPECT_EQ(wnd->Run().ChartCount(), 1);
    // Back to one chart in true time: a layout never moves the clock.
    EXPECT_TRUE(wnd->Run().IsHonest());
    wnd->OnCommand(ID_TRAINER_LAYOUT);
    EXPECT_EQ(wnd->Run().ChartCount(), 2);
    auto again = Start();
    EXPECT_EQ(again->Run().ChartCount(), 2);
    EXPECT_EQ(again->Charts().ChartRect(0).Width(), wnd->Charts().ChartRect(0).Width());
}

// Each chart draws its own pair's orders and stops, a pair that begins
// later says so on its chart, and the crosshair over one chart puts a line
// with the bar at that time on every other.
TEST_F(ChartsTest, WhatEachChartPaints) {
    auto wnd = Start();
    wnd->Charts().SetChartLayout(4, false);
    wnd->Charts().ActivateChart(1);
    wnd->Replay().OnSelchangeCurrency(1);  // GBPUSD, from a later day
    wnd->Charts().ActivateChart(0);
    wnd->Replay().OnPeriod(period::M15);
    for (int i = 0; i < 40; ++i) wnd->Replay().OnNextBar();
    RecordingCanvas before;
    wnd->Charts().PaintChart(before);
    EXPECT_EQ(Count(before, "@", "GBPUSD 的历史从 2005-01-11 00:00(UTC)开始"), 1);
    // Only the active chart's note tells how to start it.
    EXPECT_EQ(Count(before, "@", "按空格键"), 0);

    const double price = wnd->Run().Chart().GetLastBar().close;
    wnd->Desk().SetNextStops(price - 0.01, 0.0);
    wnd->Desk().OnBuy();
    ASSERT_EQ(wnd->Run().Account().Book().GetOpenOrderCount(), 1);
    const std::string open =
        CKbar::PriceText(wnd->Run().Account().Book().GetOpenOrder(0).fOpenPrice);
    RecordingCanvas painted;
    wnd->Charts().PaintChart(painted);
    // Three EURUSD charts (the order's label at the left of each image, the
    // stop on screen).
    int labels = 0;
    for (const std::string& call : painted.CallsStartingWith("@"))
        labels += std::regex_search(call, std::regex("^@[0-9]+ TextOut 10 -?[0-9]+ " + open + "$"));
    EXPECT_EQ(labels, 3);
    EXPECT_EQ(Count(painted, "TextOut", "SL " + CKbar::PriceText(price - 0.01)), 3);

    // The linked crosshair, from a bar of chart 1.
    wnd->OnCommand(ID_TRAINER_CROSSHAIR);
    const Rect first = wnd->Charts().ChartRect(0);
    const Point at{first.left + 30, first.top + 60};
    wnd->Charts().OnMouseMove(at.x, at.y);
    RecordingCanvas linked;
    wnd->Charts().PaintChart(linked);
    for (int k = 1; k < 4; ++k) {
        const CChartView& view = wnd->Run().View(k);
        const Rect r = wnd->Charts().ChartRect(k);
        // Each chart's read-out in its image: of the bar at the linked time,
        // the newest where none is (GBPUSD then has no bar at all).
        const std::string readout =
            "TextOut 4 3 " + view.Symbol() + " " +
            period::kNames[static_cast<std::size_t>(view.Cursor().GetPeriod())] + " ";
        EXPECT_EQ(Count(linked, "@", readout) > 0, k != 1) << k;
        (void)r;
    }
}

TEST_F(ChartsTest, SessionCommands) {
    std::istringstream in(
        "symbol EURUSD\n"
        "chartsize 600 400\n"
        "period H1\n"
        "next 30\n"
        "layout 4\n"
        "chart 3\n"
        "symbol GBPUSD\n"
        "chart 2\n"
        "print charts\n"
        "print clock\n"
        "chart 3\n"
        "print clock\n"
        "layout 3\n"
        "chart 5\n"
        "layout 1\n"
        "print charts\n");
    std::ostringstream out;
    RunSession(History(), in, out, ImageWriterFn{});
    EXPECT_EQ(out.str(),
              "chart 1 EURUSD H1 120 16 0 30 0\n"
              "chart 2 EURUSD H4 120 16 0 7 1\n"
              "chart 3 GBPUSD D1 120 16 -1 -1 0\n"
              "chart 4 EURUSD W1 120 16 0 1 0\n"
              "clock 1859 2005-01-02 06:59\n"
              "clock -1 2005-01-02 06:59\n"
              "error: layout takes 1, 2 or 4\n"
              "error: chart takes a chart number from 1 to 4\n"
              "chart 1 EURUSD H1 120 16 0 30 1\n");
}

}  // namespace
