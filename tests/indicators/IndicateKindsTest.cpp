// The kind table: every kind keeps its number, name and menu command, has a
// dialog whose rows fit, a step, a caption and a painter; and no code
// outside the table tells kinds apart by their numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "chart/Kbar.h"
#include "chart/PaneCaptions.h"
#include "data/HistoryFile.h"
#include "data/Period.h"
#include "indicators/IndicateDefaults.h"
#include "indicators/IndicateKinds.h"
#include "indicators/IndicatePropertyData.h"
#include "platform/Files.h"
#include "platform/RecordingCanvas.h"
#include "support/TestSupport.h"
#include "window/Commands.h"
#include "window/Menus.h"

namespace {

// What saved runs and the menu hold of each kind.
struct Known {
    int type;
    const char* name;
    int command;
};
constexpr Known kKnown[] = {
    {kIndicateMA, "MA", 32811},         {kIndicateKDJ, "KDJ", 32812},
    {kIndicateRSI, "RSI", 32813},       {kIndicateMACD, "MACD", 32815},
    {kIndicateBOLLIN, "BOLLIN", 32821}, {kIndicateMAX, "MAX", 32822},
    {kIndicateMIN, "MIN", 32823},       {kIndicateATR, "ATR", 32851},
    {kIndicateCCI, "CCI", 32852},       {kIndicateADX, "ADX", 32853},
    {kIndicateSAR, "SAR", 32854},       {kIndicateSTOCH, "STOCH", 32855},
    {kIndicateWPR, "WPR", 32856},       {13, "MOM", 32857},
};

TEST(IndicateKinds, KeepTheirNumbersNamesAndMenuCommands) {
    ASSERT_EQ(static_cast<std::size_t>(IndicateKindCount()), std::size(kKnown));
    for (const Known& k : kKnown) {
        SCOPED_TRACE(k.name);
        ASSERT_NE(FindIndicateKind(k.type), nullptr);
        EXPECT_STREQ(IndicateTypeName(k.type), k.name);
        EXPECT_EQ(IndicateTypeFromName(k.name), k.type);
        EXPECT_EQ(AddCommandOfIndicateType(k.type), k.command);
        EXPECT_EQ(IndicateTypeOfCommand(k.command), k.type);
    }
    EXPECT_EQ(FindIndicateKind(-1), nullptr);
    EXPECT_EQ(FindIndicateKind(IndicateKindCount()), nullptr);
    EXPECT_EQ(IndicateTypeFromName("ma"), -1);
    EXPECT_EQ(IndicateTypeOfCommand(32814), -1);  // the menu's button, no kind

    // The menu lists every kind once, in its classic order first, with the
    // kind's text; no other item of any menu shares an add command's id.
    const MenuDefinition* menu = FindPopupMenu(147);
    ASSERT_NE(menu, nullptr);
    std::vector<int> listed;
    for (const MenuItem& item : menu->items) {
        listed.push_back(IndicateTypeOfCommand(item.id));
        ASSERT_GE(listed.back(), 0) << item.id;
        EXPECT_STREQ(item.text, FindIndicateKind(listed.back())->menuText);
    }
    EXPECT_EQ(listed, (std::vector<int>{kIndicateMA, kIndicateKDJ, kIndicateMACD, kIndicateRSI,
                                        kIndicateBOLLIN, kIndicateMAX, kIndicateMIN, kIndicateATR,
                                        kIndicateCCI, kIndicateADX, kIndicateSAR, kIndicateSTOCH,
                                        kIndicateWPR, 13}));
    std::vector<int> ids;
    for (const MenuDefinition& m : PopupMenus())
        for (const MenuItem& item : m.items) ids.push_back(item.id);
    for (const Known& k : kKnown) EXPECT_EQ(std::count(ids.begin(), ids.end(), k.command), 1);

    // Only the kinds whose value carries every bar before it are recursive.
    for (int t = 0; t < IndicateKindCount(); ++t)
        EXPECT_EQ(CIndicate::IsRecursive(t),
                  t == kIndicateATR || t == kIndicateADX || t == kIndicateSAR)
            << IndicateTypeName(t);
}

TEST(IndicateKinds, DialogShowsTheKindsFieldsInRowsThatFitAndGivesThemBack) {
    for (int t = 0; t < IndicateKindCount(); ++t) {
        const IndicateKind& kind = *FindIndicateKind(t);
        SCOPED_TRACE(kind.name);
        const IndicateDialogLayout l = ArrangeIndicateDialog(t);
        ASSERT_GT(l.width, 0);
        ASSERT_GT(l.height, 0);
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(l.rows[row].visible, row < static_cast<int>(kind.params.size())) << row;
        EXPECT_EQ(l.rows[5].visible, UsesAppliedPrice(t));
        EXPECT_EQ(l.rows[6].visible, !IndicateMethodNames(t).empty());
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(l.rows[7 + k].visible, k < CIndicate::LineSettingCount(t)) << k;
        // Inside the dialog's 20-pixel margins, and apart from the rows on
        // the same line.
        for (int a = 0; a < 10; ++a) {
            const IndicateDialogRow& ra = l.rows[a];
            if (!ra.visible) continue;
            EXPECT_FALSE(ra.captions.empty() || ra.captions[0].empty()) << a;
            EXPECT_LE(20 + ra.x + ra.w, l.width - 20) << a;
            for (int b = a + 1; b < 10; ++b) {
                const IndicateDialogRow& rb = l.rows[b];
                if (rb.visible && rb.y == ra.y) {
                    EXPECT_TRUE(ra.x + ra.w <= rb.x || rb.x + rb.w <= ra.x) << a << " " << b;
                }
            }
        }

        // The add command's presets build the kind, and its property command
        // shows them back as they were typed.
        CIndicatePropertyData dlg;
        dlg.Preset(t);
        const CIndicate built = dlg.Build();
        EXPECT_EQ(built.m_nType, t);
        EXPECT_EQ(built.m_bOwnPane, CIndicate::OwnPaneOf(t));
        EXPECT_EQ(static_cast<int>(built.m_arrParam.size()), IndicateParamCount(t));
        EXPECT_EQ(static_cast<int>(built.m_arrRealParam.size()), IndicateRealParamCount(t));
        EXPECT_EQ(static_cast<int>(built.m_arrColor.size()), CIndicate::LineSettingCount(t));
        CIndicatePropertyData shown;
        shown.PresetFrom(built);
        for (std::size_t k = 0; k < kind.params.size(); ++k)
            EXPECT_EQ(shown.m_strPar[k], kind.params[k].preset) << k;
    }
}

// Every kind computes from its presets, names itself and its newest values,
// and paints: its lines over the price bars, or a frame and its lines in a
// pane of its own.
TEST(IndicateKinds, EveryKindComputesCaptionsAndPaints) {
    TempDir dir;
    std::vector<BarRecord> bars;
    for (int i = 0; i < 60; ++i) {
        BarRecord b;
        b.time = i * 60;
        b.close = b.open = 1.2 + 0.01 * std::sin(i * 0.4) + 0.002 * std::cos(i * 1.3);
        b.high = b.close + 0.001 * (1 + i % 3);
        b.low = b.close - 0.001 * (1 + i % 4);
        bars.push_back(b);
    }
    files::CreateFolder(dir / "S");
    const std::string history = dir.Path() + "/";
    WriteHst(PeriodFilePath(history, "S", period::M1), "S", bars);
    for (int t = 0; t < IndicateKindCount(); ++t) {
        const IndicateKind& kind = *FindIndicateKind(t);
        SCOPED_TRACE(kind.name);
        const IndicateDefaults d = DefaultsOf(t);
        CIndicate ind =
            BuildIndicate(t, d.parTexts, d.option, d.applyTo, d.colors, d.styles, d.widths);
        ind.SetMaxPoints(120);
        ind.Recompute(history, "S", period::M1, 39);
        const IndicateDisplay* display = kind.DisplayOf(ind);
        ASSERT_NE(display, nullptr);
        ASSERT_FALSE(display->plots.empty());
        for (const IndicatePlot& plot : display->plots)
            EXPECT_FALSE(ind.m_arrLine[plot.slot].empty()) << "slot " << plot.slot;

        const auto parts = CPaneCaptions::CaptionOf(ind, 5);
        ASSERT_EQ(parts.size(), 1 + display->values.size());
        EXPECT_EQ(parts[0].text.rfind(kind.name, 0), 0u) << parts[0].text;

        CKbar chart;
        chart.SetChartArea(1000, 1000, 10, 100, 600, 400);
        for (int i = 0; i < 40; ++i) chart.AddBar(bars[i]);
        chart.AddIndicate(ind);
        RecordingCanvas canvas;
        chart.DrawIndicates(canvas);
        const auto& calls = canvas.Calls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0].rfind("Draw3dRect", 0) == 0, kind.OwnPane()) << calls[0];
        EXPECT_GT(canvas.CallsStartingWith("LineTo").size() +
                      canvas.CallsStartingWith("FillSolidRect").size(),
                  10u);
    }
}

// A kind compared by its number, or a switch over the kinds.
bool TellsKindsApart(const std::string& line) {
    static const std::regex patterns[] = {
        std::regex(R"(switch\s*\([^)]*\b(m_)?nType\s*\))"),
        std::regex(R"(\bcase\s+(kIndicate|ID_ADD_)\w+)"),
        // Operators stand between spaces, templates' brackets do not.
        std::regex(R"(\bkIndicate\w+\s+(==|!=|<=|>=|<|>)\s)"),
        std::regex(R"(\s(==|!=|<=|>=|<|>)\s+kIndicate\w+)"),
        std::regex(R"(\bm_nType\s+(==|!=|<=|>=|<|>)\s)"),
        std::regex(R"(\s(==|!=|<=|>=|<|>)\s+[\w.>-]*\bm_nType\b)"),
    };
    const std::string code = line.substr(0, line.find("//"));
    return std::any_of(std::begin(patterns), std::end(patterns),
                       [&](const std::regex& re) { return std::regex_search(code, re); });
}

TEST(IndicateKinds, NoCodeOutsideTheTableTellsKindsApartByNumber) {
    // The check itself finds what it looks for, and passes what it must.
    for (const char* bad :
         {"    switch (ind.m_nType) {", "        case kIndicateMA:", "if (type == kIndicateRSI)",
          "} else if (ind.m_nType >= kIndicateATR) {", "return t <= kIndicateMIN;",
          "if (m_nType == 3) return;", "        case ID_ADD_WPR:"})
        EXPECT_TRUE(TellsKindsApart(bad)) << bad;
    for (const char* good :
         {"const IndicateKind* kind = FindIndicateKind(ind.m_nType);", "out << ind.m_nType;",
          "void OnAddMA() { OnAddIndicator(kIndicateMA); }", "std::vector<int> m_nType;",
          "if (kind->OwnPane()) return;  // not m_nType == kIndicateRSI"})
        EXPECT_FALSE(TellsKindsApart(good)) << good;

    namespace fs = std::filesystem;
    const fs::path root = TARVELLO_SOURCE_DIR;
    int files = 0;
    for (const char* folder :
         {"indicators", "chart", "window", "desk", "run", "trainer", "cli", "app"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            ++files;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n)
                EXPECT_FALSE(TellsKindsApart(line))
                    << fs::relative(entry.path(), root).string() << ":" << n << ": " << line;
        }
    }
    EXPECT_GT(files, 100);
}

}  // namespace
