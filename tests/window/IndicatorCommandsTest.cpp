/*
 * Drives the window's indicator commands from start to finish: adding through the property dialog,
 * the limit on indicators with their own pane, editing in place, deleting, and the menu entries of
 * the later kinds. The fixture imports 2000 generated bars, opens the window, switches to M1 and
 * replays 150 bars. Every property dialog goes through the fake port's hook, so a test can record
 * what the dialog showed and answer it. Computed lines are compared with a copy recomputed from
 * the history files at the replay cursor, so an added or edited indicator must equal a fresh
 * computation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "data/NativeImport.h"
#include "data/Period.h"
#include "platform/Files.h"
#include "support/IndicatorCommandIds.h"
#include "support/TestSupport.h"
#include "support/WindowTestAccess.h"
#include "window/Menus.h"
#include "window/TarvelloWindow.h"

namespace {

// The window on an imported pair, replayed 150 one-minute bars, with the
// property dialog answered by `m_answer` (OK with the presets by default).
class IndicatorCommandsTest : public ::testing::Test {
protected:
    // The history folder is created before BuildPeriodFiles writes into it, and the dialog hook is
    // set before the window exists so that any dialog the window opens is recorded.
    void SetUp() override {
        const std::string src = m_dir / "EURUSD.hst";
        WriteHst(src, "EURUSD", MakeBars(2000));
        files::CreateFolder(m_dir / "history");
        ASSERT_EQ(BuildPeriodFiles(src, History(), nullptr).status, ImportResult::Status::kOk);
        // The dialog is copied into m_shown before m_answer can edit it, so m_shown holds the
        // presets as opened; with no m_answer the dialog is accepted unchanged.
        m_port.m_onIndicateProperty = [this](CIndicatePropertyData& dlg) {
            m_shown.push_back(dlg);
            return m_answer ? m_answer(dlg) : true;
        };
        m_wnd = std::make_unique<CTarvelloWindow>(m_port, m_dir.Path() + "/");
        m_wnd->OnInitDialog();
        m_wnd->LayoutControls(939, 766);
        m_wnd->Replay().OnPeriod(period::M1);
        // The cursor index these steps reach is what Cursor() hands to Recompute for every
        // reference line.
        for (int i = 0; i < 150; ++i) m_wnd->Replay().OnNextBar();
    }
    std::string History() const { return m_dir.Path() + "/history/"; }
    // Chart() reaches the run's chart through WindowTestAccess and returns a non-const CKbar&;
    // Cursor() reads the index from the public Run().
    CKbar& Chart() { return WindowTestAccess::Run(*m_wnd).Chart(); }
    std::uint32_t Cursor() const {
        return static_cast<std::uint32_t>(m_wnd->Run().Cursor().GetIndex());
    }
    // The types in chart order; comparing this list shows both what was added and that cancelled
    // or refused commands changed nothing.
    std::vector<int> Kinds() {
        std::vector<int> kinds;
        for (int k = 0; k < Chart().GetIndicateCount(); ++k)
            kinds.push_back(Chart().GetIndicate(k).m_nType);
        return kinds;
    }

    TempDir m_dir;
    FakePort m_port;
    std::vector<CIndicatePropertyData> m_shown;  // the dialog as each use opened it
    // Left empty, the dialog is accepted as shown; set to a lambda, it edits the dialog's fields
    // and returns false to cancel.
    std::function<bool(CIndicatePropertyData&)> m_answer;
    std::unique_ptr<CTarvelloWindow> m_wnd;
};

TEST_F(IndicatorCommandsTest, AddGoesThroughTheDialogAndCancelAddsNothing) {
    // Typed values are built into the indicator: period 30, EMA, blue, dotted, 2.
    m_answer = [](CIndicatePropertyData& dlg) {
        dlg.m_strPar[0] = "30";
        dlg.m_nOption = 1;
        dlg.m_nApplyTo = 3;
        dlg.m_clrLine[0] = RGB(0, 0, 255);
        dlg.m_nStyle[0] = 2;
        dlg.m_nWidth[0] = 2;
        return true;
    };
    m_wnd->OnCommand(ID_ADD_MA);
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_EQ(m_shown[0].m_nType, kIndicateMA);
    // The recorded dialog still shows MA's presets, "12" and yellow, because it was copied before
    // the answer typed 30 and blue.
    EXPECT_EQ(m_shown[0].m_strPar[0], "12");
    EXPECT_EQ(m_shown[0].m_clrLine[0], RGB(255, 255, 0));
    ASSERT_EQ(Kinds(), std::vector<int>{kIndicateMA});
    const CIndicate& ma = Chart().GetIndicate(0);
    EXPECT_EQ(ma.m_arrParam, std::vector<int>{30});
    EXPECT_EQ(ma.m_arrOption, std::vector<int>{1});
    EXPECT_EQ(ma.m_nApplyTo, 3);
    EXPECT_EQ(ma.m_arrColor, std::vector<Color>{RGB(0, 0, 255)});
    EXPECT_EQ(ma.m_arrStyle, std::vector<int>{2});
    EXPECT_EQ(ma.m_arrWidth, std::vector<int>{2});
    // The line is the one a fresh computation of these settings gives.
    CIndicate ref = ma;
    ref.Recompute(History(), "EURUSD", period::M1, Cursor());
    EXPECT_EQ(ma.m_arrLine[0], ref.m_arrLine[0]);
    EXPECT_FALSE(ma.m_arrLine[0].empty());

    // KDJ presets neither the applied price nor the option: the last use's stay.
    m_answer = [](CIndicatePropertyData&) { return false; };
    m_wnd->OnCommand(ID_ADD_KDJ);
    EXPECT_EQ(m_shown.back().m_nApplyTo, 3);
    EXPECT_EQ(m_shown.back().m_nOption, 1);
    EXPECT_EQ(m_shown.back().m_strPar[2], "3");
    EXPECT_EQ(Kinds(), std::vector<int>{kIndicateMA});  // cancelled

    // No symbol: the dialog first, the message only after OK, nothing added.
    m_answer = nullptr;
    // A selection of -1 leaves no symbol chosen.
    m_wnd->CurrencyBox().SetCurSel(-1);
    m_port.m_arrMessages.clear();
    m_answer = [](CIndicatePropertyData&) { return false; };
    // Cancelled: no message at all, since the symbol check comes only after the dialog is
    // accepted.
    m_wnd->OnCommand(ID_ADD_BOLLIN);
    EXPECT_TRUE(m_port.m_arrMessages.empty());
    m_answer = nullptr;
    const std::size_t shown = m_shown.size();
    // Accepted: exactly one more dialog, then the single message, and the count stays at 1.
    m_wnd->OnCommand(ID_ADD_BOLLIN);
    EXPECT_EQ(m_shown.size(), shown + 1);
    EXPECT_EQ(m_port.m_arrMessages, std::vector<std::string>{"请选择货币或者载入货币历史数据！"});
    EXPECT_EQ(Chart().GetIndicateCount(), 1);
}

TEST_F(IndicatorCommandsTest, OwnPaneLimitComesFirstAndSilently) {
    for (int id : {ID_ADD_RSI, ID_ADD_MACD, ID_ADD_KDJ}) m_wnd->OnCommand(id);
    m_wnd->OnCommand(ID_ADD_RSI);  // three own panes: a fourth still fits
    EXPECT_EQ(Chart().GetIndicateCount(), 4);
    const std::size_t shown = m_shown.size();
    // With four own-pane indicators, each of these is refused before any dialog opens and without
    // a message.
    for (int id : {ID_ADD_RSI, ID_ADD_MACD, ID_ADD_KDJ}) m_wnd->OnCommand(id);
    EXPECT_EQ(m_shown.size(), shown);  // no dialog
    EXPECT_TRUE(m_port.m_arrMessages.empty());
    // These kinds are added even past the own-pane limit, each appended after the four own-pane
    // ones.
    for (int id : {ID_ADD_MA, ID_ADD_BOLLIN, ID_ADD_MAX, ID_ADD_MIN}) m_wnd->OnCommand(id);
    EXPECT_EQ(Kinds(),
              (std::vector<int>{kIndicateRSI, kIndicateMACD, kIndicateKDJ, kIndicateRSI,
                                kIndicateMA, kIndicateBOLLIN, kIndicateMAX, kIndicateMIN}));
}

TEST_F(IndicatorCommandsTest, PropertiesChangeTheIndicatorInPlace) {
    for (int id : {ID_ADD_MA, ID_ADD_BOLLIN, ID_ADD_RSI}) m_wnd->OnCommand(id);
    // Saved so the test can show that editing the BOLLIN leaves the RSI pane where it was.
    const Rect rsiPane = Chart().GetIndicate(2).m_rcPane;
    // The BOLLIN's dialog shows its period and deviation; 2 recomputes the bands.
    m_wnd->Charts().ChooseIndicator(1);
    m_answer = [](CIndicatePropertyData& dlg) {
        dlg.m_strPar[1] = "2";
        return true;
    };
    m_wnd->OnCommand(ID_INDICATOR_PROPERTY);
    EXPECT_EQ(m_shown.back().m_nType, kIndicateBOLLIN);
    EXPECT_EQ(m_shown.back().m_strPar[0], "12");
    EXPECT_EQ(m_shown.back().m_strPar[1], "1.7");
    ASSERT_EQ(Kinds(), (std::vector<int>{kIndicateMA, kIndicateBOLLIN, kIndicateRSI}));
    const CIndicate& bands = Chart().GetIndicate(1);
    // The deviation is shown as the text "1.7" and, once edited to "2", is stored as a real
    // parameter, not in m_arrParam.
    EXPECT_EQ(bands.m_arrRealParam, std::vector<double>{2.0});
    CIndicate ref = bands;
    ref.Recompute(History(), "EURUSD", period::M1, Cursor());
    for (int slot = 0; slot < CIndicate::kLineSlots; ++slot)
        EXPECT_EQ(bands.m_arrLine[slot], ref.m_arrLine[slot]);
    // A copy kept at 1.7 gives a different band in slot 1, so the recompute really used the new
    // deviation.
    CIndicate wider = bands;
    wider.m_arrRealParam = {1.7};
    wider.Recompute(History(), "EURUSD", period::M1, Cursor());
    EXPECT_NE(bands.m_arrLine[1], wider.m_arrLine[1]);
    EXPECT_EQ(Chart().GetIndicate(2).m_rcPane, rsiPane);

    // Cancel changes nothing; "abc" reads as 0 and draws nothing, NaN-free.
    m_wnd->Charts().ChooseIndicator(0);
    // Cancelled: the typed "abc" is dropped and the period stays 12.
    m_answer = [](CIndicatePropertyData& dlg) {
        dlg.m_strPar[0] = "abc";
        return false;
    };
    m_wnd->OnCommand(ID_INDICATOR_PROPERTY);
    EXPECT_EQ(Chart().GetIndicate(0).m_arrParam, std::vector<int>{12});
    // Accepted: "abc" reads as period 0, and every value the MA line then holds is finite.
    m_answer = [](CIndicatePropertyData& dlg) {
        dlg.m_strPar[0] = "abc";
        return true;
    };
    m_wnd->OnCommand(ID_INDICATOR_PROPERTY);
    EXPECT_EQ(Chart().GetIndicate(0).m_arrParam, std::vector<int>{0});
    for (const BarPoint& p : Chart().GetIndicate(0).m_arrLine[0])
        EXPECT_TRUE(std::isfinite(p.fValue));
    EXPECT_EQ(Kinds(), (std::vector<int>{kIndicateMA, kIndicateBOLLIN, kIndicateRSI}));
}

TEST_F(IndicatorCommandsTest, DeletesAndAStaleChoice) {
    for (int id : {ID_ADD_MA, ID_ADD_RSI, ID_ADD_MAX}) m_wnd->OnCommand(id);
    m_wnd->Charts().ChooseIndicator(1);
    // Deleting index 1 removes the RSI, and the MAX moves down to index 1.
    m_wnd->OnCommand(ID_INDICATOR_DELETE);
    EXPECT_EQ(Kinds(), (std::vector<int>{kIndicateMA, kIndicateMAX}));
    // The chosen indicator is gone: property and delete do nothing.
    const std::size_t shown = m_shown.size();
    // Index 5 is past the two indicators left, so neither property nor delete opens a dialog or
    // removes anything.
    m_wnd->Charts().ChooseIndicator(5);
    m_wnd->OnCommand(ID_INDICATOR_PROPERTY);
    m_wnd->OnCommand(ID_INDICATOR_DELETE);
    EXPECT_EQ(m_shown.size(), shown);
    EXPECT_EQ(Chart().GetIndicateCount(), 2);

    // A horizontal line: "删除所有指标" keeps it, "删除所有指标线条" removes both.
    m_wnd->OnCommand(ID_TOOL_HLINE);
    // With the horizontal-line tool chosen, this click adds one drawing to the chart.
    m_wnd->Charts().OnLButtonDown(300, 200);
    m_wnd->Charts().OnLButtonUp(300, 200);
    ASSERT_EQ(Chart().m_arrDrawing.size(), 1u);
    m_wnd->Charts().ChooseIndicator(0);
    // This command clears the indicators only; the drawing stays.
    m_wnd->OnCommand(ID_INDICATOR_DELETE_ALL);
    EXPECT_EQ(Chart().GetIndicateCount(), 0);
    EXPECT_EQ(Chart().m_arrDrawing.size(), 1u);
    m_wnd->OnCommand(ID_INDICATOR_PROPERTY);  // its index was 0: stale now
    EXPECT_EQ(m_shown.size(), shown);
    m_wnd->OnCommand(ID_ADD_MA);
    // This one clears indicators and drawings together.
    m_wnd->OnCommand(ID_DELETE_ALL_INDICATORS_AND_LINES);
    EXPECT_EQ(Chart().GetIndicateCount(), 0);
    EXPECT_TRUE(Chart().m_arrDrawing.empty());
}

TEST_F(IndicatorCommandsTest, LaterKindsJoinTheMenuDialogAndPanes) {
    // The menu lists them after the first seven; no id is used twice.
    const MenuDefinition* menu = FindPopupMenu(147);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->items.size(), static_cast<std::size_t>(IndicateKindCount()));
    const int later[] = {ID_ADD_ATR, ID_ADD_CCI, ID_ADD_ADX, ID_ADD_SAR, ID_ADD_STOCH, ID_ADD_WPR};
    const char* texts[] = {"ATR", "CCI", "ADX", "SAR", "STOCH", "WPR"};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(menu->items[7 + k].id, later[k]);
        EXPECT_EQ(std::string(menu->items[7 + k].text), texts[k]);
        // Command and type map both ways: the k-th later command is type kIndicateATR + k, and
        // back again.
        EXPECT_EQ(IndicateTypeOfCommand(later[k]), kIndicateATR + k);
        EXPECT_EQ(AddCommandOfIndicateType(kIndicateATR + k), later[k]);
    }
    // No other command of a menu or the toolbar shares their ids.
    std::vector<int> ids;
    // Every popup item and toolbar button is gathered, so each later id must appear exactly once
    // across them all.
    for (const MenuDefinition& m : PopupMenus())
        for (const auto& item : m.items) ids.push_back(item.id);
    for (const auto& b : kToolbarButtons) ids.push_back(b.id);
    for (int id : later) EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 1) << id;

    // Each is added with its presets and computed as a fresh computation is.
    struct Want {
        int id;
        std::vector<std::string> texts;
        // own is the own-pane flag; params, reals and lines are the expected sizes of the integer
        // parameters, the real parameters and the colours, one colour per line.
        int own, params, reals, lines;
    } wants[] = {{ID_ADD_ATR, {"14"}, 1, 1, 0, 1},
                 {ID_ADD_CCI, {"20"}, 1, 1, 0, 1},
                 {ID_ADD_ADX, {"14"}, 1, 1, 0, 3},
                 {ID_ADD_SAR, {"0.02", "0.2"}, 0, 0, 2, 1},
                 {ID_ADD_STOCH, {"14", "3", "3"}, 1, 3, 0, 2},
                 {ID_ADD_WPR, {"14"}, 1, 1, 0, 1}};
    for (const Want& w : wants) {
        m_wnd->OnCommand(w.id);
        const int type = IndicateTypeOfCommand(w.id);
        // The refusal comes before the dialog, so the last recorded dialog is still the STOCH's.
        if (w.id == ID_ADD_WPR) {
            // Four own panes already (ATR, CCI, ADX, STOCH): silently nothing.
            EXPECT_NE(m_shown.back().m_nType, type);
            EXPECT_NE(Kinds().back(), type);
            continue;
        }
        ASSERT_EQ(m_shown.back().m_nType, type);
        for (std::size_t k = 0; k < w.texts.size(); ++k)
            EXPECT_EQ(m_shown.back().m_strPar[k], w.texts[k]) << type;
        // The newest indicator is the last in chart order, the one this command just added.
        const CIndicate& ind = Chart().GetIndicate(Chart().GetIndicateCount() - 1);
        ASSERT_EQ(ind.m_nType, type);
        EXPECT_EQ(ind.m_bOwnPane, w.own);
        EXPECT_EQ(static_cast<int>(ind.m_arrParam.size()), w.params);
        EXPECT_EQ(static_cast<int>(ind.m_arrRealParam.size()), w.reals);
        EXPECT_EQ(static_cast<int>(ind.m_arrColor.size()), w.lines);
        EXPECT_FALSE(ind.m_arrLine[0].empty()) << type;
        CIndicate ref = ind;
        ref.Recompute(History(), "EURUSD", period::M1, Cursor());
        for (int slot = 0; slot < CIndicate::kLineSlots; ++slot)
            EXPECT_EQ(ind.m_arrLine[slot], ref.m_arrLine[slot]) << type;
    }
    // SAR's properties show its two numbers; a new step is read as a number.
    m_wnd->Charts().ChooseIndicator(3);
    m_answer = [](CIndicatePropertyData& dlg) {
        dlg.m_strPar[0] = "0.05";
        return true;
    };
    m_wnd->OnCommand(ID_INDICATOR_PROPERTY);
    EXPECT_EQ(m_shown.back().m_strPar[0], "0.02");
    EXPECT_EQ(m_shown.back().m_strPar[1], "0.2");
    EXPECT_EQ(Chart().GetIndicate(3).m_arrRealParam, (std::vector<double>{0.05, 0.2}));
    EXPECT_EQ(Kinds(), (std::vector<int>{kIndicateATR, kIndicateCCI, kIndicateADX, kIndicateSAR,
                                         kIndicateSTOCH}));
}

}  // namespace
