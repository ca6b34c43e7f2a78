/*
 * Replays imported history bar by bar through the window and checks that the chart never holds a
 * bar after the replay cursor. The fixture writes a synthetic .hst file, converts it into
 * per-period files under the program's history folder and then starts a window; ExpectHeld
 * compares the held bars one by one with the period file. Further tests cover the window of bars
 * loaded around the cursor, switching between pairs of different lengths, indicators computed
 * without later bars, and the toolbar states that follow commands.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/HistoryFile.h"
#include "data/NativeImport.h"
#include "data/Period.h"
#include "indicators/IndicateDefaults.h"
#include "platform/Files.h"
#include "support/IndicatorCommandIds.h"
#include "support/TestSupport.h"
#include "support/WindowTestAccess.h"
#include "window/TarvelloWindow.h"

namespace {

class ReplayTest : public ::testing::Test {
protected:
    std::string History() const { return m_dir.Path() + "/history/"; }
    void Import(const std::string& symbol, std::size_t records) {
        std::string src = m_dir / (symbol + ".hst");
        WriteHst(src, symbol, MakeBars(records));
        files::CreateFolder(m_dir / "history");
        // The window lists pairs when it starts, so each Import has to come before Start.
        ASSERT_EQ(BuildPeriodFiles(src, History(), nullptr).status, ImportResult::Status::kOk);
    }
    std::unique_ptr<CTarvelloWindow> Start() {
        ChooseClassicReplay(m_dir.Path());
        auto wnd = std::make_unique<CTarvelloWindow>(m_port, m_dir.Path() + "/");
        wnd->OnInitDialog();
        wnd->LayoutControls(939, 766);
        return wnd;
    }
    BarRecord FileBar(const std::string& symbol, int index, int per) {
        BarRecord bar;
        EXPECT_TRUE(ReadBar(bar, index, History(), symbol, per));
        return bar;
    }
    // The held bars are bars first..last of the file, in order.
    void ExpectHeld(CTarvelloWindow& wnd, const std::string& symbol, int first, int last) {
        const auto& bars = wnd.Run().Chart().Bars();
        // The count is checked first so that the loop below never indexes past the held bars.
        ASSERT_EQ(static_cast<int>(bars.size()), last - first + 1);
        const int per = wnd.Run().Cursor().GetPeriod();
        for (int i = first; i <= last; ++i)
            ASSERT_EQ(bars[i - first], FileBar(symbol, i, per)) << "bar " << i;
    }

    TempDir m_dir;
    FakePort m_port;
};

TEST_F(ReplayTest, NextBarFromTheStartToTheEnd) {
    auto wnd = Start();
    // With no history imported nothing is selected, and the step only posts a message.
    wnd->Replay().OnNextBar();
    EXPECT_EQ(m_port.m_arrMessages.back(), "请选择货币或者载入货币历史数据！");
    wnd.reset();

    Import("GBPUSD", 240 * 3 + 7);  // three H4 bars
    wnd = Start();
    ASSERT_EQ(wnd->GetSelectedSymbol(), "GBPUSD");
    m_port.m_arrMessages.clear();
    // The first step moves the cursor from -1 to bar 0, and two more reach bar 2, the last of the
    // three.
    wnd->Replay().OnNextBar();
    EXPECT_EQ(wnd->Run().Cursor().GetIndex(), 0);
    ExpectHeld(*wnd, "GBPUSD", 0, 0);
    wnd->Replay().OnNextBar();
    wnd->Replay().OnNextBar();
    EXPECT_TRUE(m_port.m_arrMessages.empty());
    // Past the last bar each step reports the end and leaves the cursor where it is, yet the chart
    // is still flagged for redrawing.
    for (int i = 0; i < 2; ++i) {
        m_port.m_nChanges = 0;
        wnd->Replay().OnNextBar();
        EXPECT_EQ(m_port.m_arrMessages.back(), "已经到结尾!");
        EXPECT_TRUE(m_port.m_nChanges & CWindowPort::kChart);  // redrawn all the same
    }
    EXPECT_EQ(m_port.m_arrMessages.size(), 2u);
    EXPECT_EQ(wnd->Run().Cursor().GetIndex(), 2);
    ExpectHeld(*wnd, "GBPUSD", 0, 2);
}

TEST_F(ReplayTest, ReloadLoadsTheWindowEndingAtTheCursor) {
    Import("GBPUSD", 600);
    auto wnd = Start();
    struct Case {
        int cursor, first;
    } cases[] = {{50, 0}, {500, 381}, {0, 0}};
    for (const auto& c : cases) {
        WindowTestAccess::Run(*wnd).SetCursor(c.cursor, period::M1);
        wnd->Replay().ReloadChart();
        ExpectHeld(*wnd, "GBPUSD", c.first, c.cursor);
        EXPECT_EQ(wnd->Run().Chart().GetLastIndex(), c.cursor);
    }
    // Nothing replayed: a zoom loads nothing and keeps the cursor.
    WindowTestAccess::Run(*wnd).SetCursor(-1, period::H4);
    wnd->Replay().OnZoomIn();
    EXPECT_TRUE(wnd->Run().Chart().Bars().empty());
    EXPECT_EQ(wnd->Run().Cursor().GetIndex(), -1);
    // Zooming in from 120 leaves 80 visible bars, as the visible count shows.
    EXPECT_EQ(wnd->Run().Chart().GetVisibleCount(), 80);
    // A period switch before any bar starts at bar 0 of the new period.
    wnd->Replay().OnPeriod(period::M1);
    EXPECT_EQ(wnd->Run().Cursor().GetIndex(), 0);
    ExpectHeld(*wnd, "GBPUSD", 0, 0);
    // Nothing selected reads nothing.
    wnd->CurrencyBox().SetCurSel(-1);
    wnd->Replay().ReloadChart();
    EXPECT_TRUE(wnd->Run().Chart().Bars().empty());
}

TEST_F(ReplayTest, APairWithFewerBarsShowsOnlyItsOwnBars) {
    Import("EURUSD", 1000);
    Import("GBPUSD", 100);
    auto wnd = Start();
    ASSERT_EQ(wnd->CurrencyBox().Items(), (std::vector<std::string>{"EURUSD", "GBPUSD"}));
    wnd->Replay().OnPeriod(period::M1);
    // After the switch to M1 puts the cursor at 0, these 150 steps leave it at 150.
    for (int i = 0; i < 150; ++i) wnd->Replay().OnNextBar();
    ASSERT_EQ(wnd->Run().Cursor().GetIndex(), 150);
    wnd->Replay().OnSelchangeCurrency(1);
    EXPECT_EQ(wnd->Run().Cursor().GetIndex(), 150);
    ExpectHeld(*wnd, "GBPUSD", 31, 99);  // the window 31..150, cut at the file's end
    m_port.m_arrMessages.clear();
    // The cursor is already past GBPUSD's last bar, so the step only reports the end.
    wnd->Replay().OnNextBar();
    EXPECT_EQ(m_port.m_arrMessages, std::vector<std::string>{"已经到结尾!"});
    EXPECT_EQ(wnd->Run().Cursor().GetIndex(), 150);
}

TEST_F(ReplayTest, NoBarAfterTheCursorInAnyPeriod) {
    // 86,400 minutes (sixty days) give every period some bars; steps is capped at one below a
    // period's bar count, so the cursor never runs past that period's last bar.
    Import("GBPUSD", 43200 * 2);
    for (int per = 0; per < period::kCount; ++per) {
        auto wnd = Start();
        // From the default 120 bars, two zoom-outs pass 160 and reach 300.
        wnd->Replay().OnZoomOut();
        wnd->Replay().OnZoomOut();  // 300 bars
        wnd->Replay().OnPeriod(per);
        const int steps = std::min<int>(350, GetBarCount(History(), "GBPUSD", per) - 1);
        for (int i = 0; i < steps; ++i) {
            wnd->Replay().OnNextBar();
            const int cursor = wnd->Run().Cursor().GetIndex();
            const auto& bars = wnd->Run().Chart().Bars();
            ASSERT_EQ(bars.back(), FileBar("GBPUSD", cursor, per)) << period::kNames[per];
            // The held count grows with the cursor until it reaches the 300 visible bars.
            ASSERT_EQ(static_cast<int>(bars.size()), std::min(cursor + 1, 300));
        }
        // For the 350 M1 steps the chart ends on bars 51 to 350, 300 of them.
        ExpectHeld(*wnd, "GBPUSD", std::max(0, steps - 299), steps);
    }
}

TEST_F(ReplayTest, IndicatorsSeeNoBarAfterTheCursor) {
    const auto bars = MakeBars(400);
    std::string full = m_dir / "full.hst", cut = m_dir / "cut.hst";
    WriteHst(full, "GBPUSD", bars);
    // GBPCUT holds only bars 0 to 100 of the same data, so indicators computed from it at cursor
    // 100 are what GBPUSD's indicators must show if no later bar leaks in.
    WriteHst(cut, "GBPCUT", std::vector<BarRecord>(bars.begin(), bars.begin() + 101));
    files::CreateFolder(m_dir / "history");
    ASSERT_EQ(BuildPeriodFiles(full, History(), nullptr).status, ImportResult::Status::kOk);
    ASSERT_EQ(BuildPeriodFiles(cut, History(), nullptr).status, ImportResult::Status::kOk);
    auto wnd = Start();
    wnd->Replay().OnSelchangeCurrency(1);  // GBPUSD (listed after GBPCUT)
    ASSERT_EQ(wnd->GetSelectedSymbol(), "GBPUSD");
    wnd->Replay().OnPeriod(period::M1);
    for (int type = 0; type < 7; ++type) {
        IndicateDefaults d = DefaultsOf(type);
        ASSERT_TRUE(wnd->Charts().AddIndicator(
            BuildIndicate(type, d.parTexts, d.option, d.applyTo, d.colors, d.styles, d.widths)));
    }
    for (int i = 0; i < 100; ++i) wnd->Replay().OnNextBar();
    ASSERT_EQ(wnd->Run().Cursor().GetIndex(), 100);
    for (int k = 0; k < 7; ++k) {
        const CIndicate& ind = wnd->Run().Chart().GetIndicate(k);
        CIndicate ref = ind;
        // The copy is recomputed on the cut pair up to index 100, the cursor, and every line slot
        // must match it and name no index past it.
        ref.Recompute(History(), "GBPCUT", period::M1, 100);
        for (int slot = 0; slot < CIndicate::kLineSlots; ++slot) {
            for (const auto& p : ind.m_arrLine[slot]) ASSERT_LE(p.nIndex, 100);
            EXPECT_EQ(ind.m_arrLine[slot], ref.m_arrLine[slot]) << "kind " << k << " slot " << slot;
        }
    }
    // The own-pane limit: KDJ, RSI and MACD make three; one more fits, then none.
    IndicateDefaults rsi = DefaultsOf(kIndicateRSI);
    auto addRsi = [&] {
        return wnd->Charts().AddIndicator(
            BuildIndicate(kIndicateRSI, rsi.parTexts, 0, 0, rsi.colors, rsi.styles, rsi.widths));
    };
    EXPECT_TRUE(addRsi());
    // A second RSI would make a fifth own-pane indicator and is refused, leaving eight.
    EXPECT_FALSE(addRsi());
    EXPECT_EQ(wnd->Run().Chart().GetIndicateCount(), 8);
    // Menu commands, their dialog confirmed with the presets; MA still fits.
    wnd->OnCommand(ID_ADD_MACD);
    wnd->OnCommand(ID_ADD_MA);
    // Only the MA was added: MACD would need an own pane, and those are full, so the count rises
    // from eight to nine.
    ASSERT_EQ(wnd->Run().Chart().GetIndicateCount(), 9);
    EXPECT_EQ(wnd->Run().Chart().GetIndicate(8).m_arrParam, std::vector<int>{12});
    // The new MA, with its single parameter 12, has one point per held bar: cursor 100 gives 101.
    EXPECT_EQ(wnd->Run().Chart().GetIndicate(8).m_arrLine[0].size(), 101u);
    wnd->Charts().ChooseIndicator(0);
    wnd->OnCommand(ID_INDICATOR_DELETE);
    // Deleting the chosen first indicator shifts the rest down, so the one added second, KDJ,
    // becomes index 0.
    EXPECT_EQ(wnd->Run().Chart().GetIndicate(0).m_nType, kIndicateKDJ);
    wnd->OnCommand(ID_INDICATOR_DELETE_ALL);
    EXPECT_EQ(wnd->Run().Chart().GetIndicateCount(), 0);
    // No symbol: the message, nothing added.
    wnd->CurrencyBox().SetCurSel(-1);
    m_port.m_arrMessages.clear();
    wnd->OnCommand(ID_ADD_MA);
    EXPECT_EQ(m_port.m_arrMessages, std::vector<std::string>{"请选择货币或者载入货币历史数据！"});
    EXPECT_EQ(wnd->Run().Chart().GetIndicateCount(), 0);
}

TEST_F(ReplayTest, ToolbarStatesFollowTheCommands) {
    auto wnd = Start();
    auto state = [&](int id) { return wnd->GetCommandState(id); };
    EXPECT_TRUE(state(ID_PERIOD_H4).checked);
    EXPECT_FALSE(state(ID_PERIOD_M1).checked);
    EXPECT_TRUE(state(ID_TOOL_POINTER).checked);
    EXPECT_TRUE(state(ID_CHART_CANDLE).checked);
    // The zoom buttons step from 10 bars through the six levels to 2,000.
    for (int i = 0; i < 5; ++i) wnd->OnCommand(ID_ZOOM_IN);
    EXPECT_EQ(wnd->Run().VisibleBars(), 10);
    EXPECT_FALSE(state(ID_ZOOM_IN).enabled);
    EXPECT_TRUE(state(ID_ZOOM_OUT).enabled);
    std::vector<int> steps;
    for (int i = 0; i < 10; ++i) {
        wnd->OnCommand(ID_ZOOM_OUT);
        steps.push_back(wnd->Run().VisibleBars());
    }
    // The tenth zoom-out repeats 2,000, the largest level, and leaves the zoom-out button
    // disabled.
    EXPECT_EQ(steps, (std::vector<int>{20, 40, 80, 120, 160, 300, 600, 1000, 2000, 2000}));
    EXPECT_FALSE(state(ID_ZOOM_OUT).enabled);
    wnd->OnCommand(ID_TOOL_TREND);
    EXPECT_EQ(wnd->MouseState().nLineTool, 2);
    EXPECT_FALSE(state(ID_TOOL_POINTER).checked);
    wnd->OnCommand(ID_CHART_LINE);
    EXPECT_TRUE(state(ID_CHART_LINE).checked);
    EXPECT_FALSE(state(ID_CHART_CANDLE).checked);
    wnd->OnCommand(ID_PERIOD_D1);
    EXPECT_TRUE(state(ID_PERIOD_D1).checked);
    EXPECT_TRUE(state(ID_INDICATOR_MENU).enabled);
    // An id that no command handles makes OnCommand return false.
    EXPECT_FALSE(wnd->OnCommand(12345));
}

}  // namespace
