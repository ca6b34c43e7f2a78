/*
 * Checks the momentum indicator, each bar's close less the close n bars before, against values
 * worked by hand from small M1 histories. The fixture writes closes into a temporary history
 * folder and builds the indicator from its type's defaults with a period text and a point cap. It
 * then reads line slot 0 back as (bar index, value) pairs. The tests cover whole recomputes,
 * bar-by-bar steps with a forming bar, and the pane's scale, zero line and caption as recorded by
 * a canvas.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "chart/IndicatePainter.h"
#include "chart/Kbar.h"
#include "chart/PaneCaptions.h"
#include "data/HistoryFile.h"
#include "data/Period.h"
#include "indicators/IndicateDefaults.h"
#include "platform/Files.h"
#include "platform/RecordingCanvas.h"
#include "support/TestSupport.h"

namespace {

// Closes that binary fractions hold exactly, so that differences are exact.
const std::vector<double> kCloses = {1.5, 1.25, 1.75, 2.0, 1.0, 1.5, 2.5};

class MomentumTest : public ::testing::Test {
protected:
    // The type is looked up by name, and a negative result means no indicator answers to it, which
    // the first test asserts against.
    void SetUp() override { m_type = IndicateTypeFromName("MOM"); }
    std::string History() const { return m_dir.Path() + "/"; }
    // Highs and lows far from the closes: momentum reads the closes only.
    std::vector<BarRecord> Write(const std::vector<double>& closes) {
        std::vector<BarRecord> bars;
        for (std::size_t i = 0; i < closes.size(); ++i) {
            BarRecord b;
            b.time = static_cast<int>(i) * 60;
            b.open = b.close = closes[i];
            // Highs vary with i % 3, so they are not a constant shift of the closes, and a
            // momentum taken from them would miss the expected values.
            b.high = closes[i] + 0.5 + 0.125 * (i % 3);
            b.low = closes[i] - 0.5;
            bars.push_back(b);
        }
        files::CreateFolder(m_dir / "S");
        WriteHst(PeriodFilePath(History(), "S", period::M1), "S", bars);
        return bars;
    }
    // applyTo is handed to BuildIndicate unchanged, and max caps how many of the newest points the
    // indicator keeps.
    CIndicate Make(const std::string& n, int max = 120, int applyTo = 0) const {
        const IndicateDefaults d = DefaultsOf(m_type);
        CIndicate ind = BuildIndicate(m_type, {n}, 0, applyTo, d.colors, d.styles, d.widths);
        ind.SetMaxPoints(max);
        return ind;
    }
    static std::vector<std::pair<int, double>> Points(const CIndicate& ind) {
        std::vector<std::pair<int, double>> out;
        for (const BarPoint& p : ind.m_arrLine[0]) out.emplace_back(p.nIndex, p.fValue);
        return out;
    }
    TempDir m_dir;
    int m_type = -1;
};

TEST_F(MomentumTest, CloseLessTheCloseNBarsBefore) {
    Write(kCloses);
    ASSERT_GE(m_type, 0);
    // Worked from kCloses: MOM(3) at bar 4 is 1.0 - 1.25 = -0.25, and MOM(6) has only bar 6, 2.5 -
    // 1.5 = 1.0.
    struct Case {
        const char* n;
        std::vector<std::pair<int, double>> want;
    } cases[] = {
        {"1", {{1, -0.25}, {2, 0.5}, {3, 0.25}, {4, -1.0}, {5, 0.5}, {6, 1.0}}},
        {"3", {{3, 0.5}, {4, -0.25}, {5, -0.25}, {6, 0.5}}},
        {"6", {{6, 1.0}}},
        {"7", {}},  // no bar lies 7 bars back
    };
    for (const Case& c : cases) {
        // The dialog's applied price does not reach it: a line of closes.
        CIndicate ind = Make(c.n, 120, 2);
        EXPECT_EQ(ind.m_nApplyTo, 0);
        // The last argument is the newest bar to compute, here bar 6 of the seven written.
        ind.Recompute(History(), "S", period::M1, 6);
        EXPECT_EQ(Points(ind), c.want) << "MOM(" << c.n << ")";
        // Momentum fills the first line only, and every other slot must stay empty.
        for (int slot = 1; slot < CIndicate::kLineSlots; ++slot)
            EXPECT_TRUE(ind.m_arrLine[slot].empty());
    }
    // The chart's last two bars: bar 5 still reaches back to bar 2.
    CIndicate shown = Make("3", 2);
    shown.Recompute(History(), "S", period::M1, 6);
    EXPECT_EQ(Points(shown), (std::vector<std::pair<int, double>>{{5, -0.25}, {6, 0.5}}));
    // A period below 1 draws nothing.
    for (const char* bad : {"0", "abc", "-2"}) {
        CIndicate ind = Make(bad);
        ind.Recompute(History(), "S", period::M1, 6);
        EXPECT_TRUE(ind.m_arrLine[0].empty()) << bad;
    }
}

TEST_F(MomentumTest, BarByBarEqualsAWholeRecompute) {
    const std::vector<BarRecord> bars = Write(kCloses);
    // Both indicators keep three points, so as the stepped one grows it must drop its oldest
    // points to match the whole recompute.
    CIndicate stepped = Make("2", 3);
    stepped.Recompute(History(), "S", period::M1, 3);
    stepped.Compute(History(), "S", period::M1, 4);
    BarRecord forming = bars[5];
    forming.close = 9.0;  // a close the finished bar does not keep
    // With the forming bar, bar 5's value is 9.0 less bar 3's close of 2.0, not the finished 1.5 -
    // 2.0.
    stepped.Compute(History(), "S", period::M1, 5, &forming);
    EXPECT_EQ(stepped.m_arrLine[0].back().fValue, 9.0 - 2.0);
    // RecomputeLast rereads bar 5 from the file and replaces 7.0 with -0.5. Without it the 7.0
    // would stay and the two lines would differ.
    stepped.RecomputeLast(History(), "S", period::M1, 5);
    stepped.Compute(History(), "S", period::M1, 6);
    stepped.Compute(History(), "S", period::M1, 7);  // past the history: nothing
    CIndicate whole = Make("2", 3);
    whole.Recompute(History(), "S", period::M1, 6);
    EXPECT_EQ(stepped.m_arrLine[0], whole.m_arrLine[0]);
    // MOM(2) from kCloses: 1.0 - 1.75, 1.5 - 2.0 and 2.5 - 1.0.
    EXPECT_EQ(Points(whole),
              (std::vector<std::pair<int, double>>{{4, -0.75}, {5, -0.5}, {6, 1.5}}));
}

// Its pane always takes in the zero line, dotted grey across the chart; the
// caption names its period and the newest value in the pair's decimals.
TEST_F(MomentumTest, PaneKeepsTheZeroLineAndTheCaptionNamesThePeriod) {
    // MOM(2) of the rising closes is 1.5, 1.5, 2.0, 2.0, 1.5, 1.5 for bars 2..7, and the falling
    // ones give the same values negated. The scale therefore runs from the far extreme to zero,
    // not from 1.5 to 2.0.
    struct Case {
        std::vector<double> closes;
        double lo, hi;
        int zeroY;  // the pane spans rows 320 to 400
    } cases[] = {
        {{1.0, 1.5, 2.5, 3.0, 4.5, 5.0, 6.0, 6.5}, 0.0, 2.0, 400},   // rising: all above 0
        {{6.5, 6.0, 5.0, 4.5, 3.0, 2.5, 1.5, 1.0}, -2.0, 0.0, 320},  // falling: all below
    };
    for (const Case& c : cases) {
        const std::vector<BarRecord> bars = Write(c.closes);
        CIndicate ind = Make("2");
        ind.Recompute(History(), "S", period::M1, 7);
        CKbar chart;
        chart.SetChartArea(1000, 1000, 10, 100, 600, 400 + CChartAxis::kHeight);
        for (const BarRecord& b : bars) chart.AddBar(b);
        chart.AddIndicate(ind);
        const CIndicate& placed = chart.GetIndicate(0);
        const CIndicatePainter::PaneScale ps = CIndicatePainter::ScaleOf(placed, {10, 100});
        EXPECT_EQ(ps.lo, c.lo);
        EXPECT_EQ(ps.hi, c.hi);
        RecordingCanvas canvas;
        chart.DrawIndicates(canvas);
        const auto& calls = canvas.Calls();
        ASSERT_GE(calls.size(), 5u);
        // The recorded order is the frame, the dotted grey pen, the zero line across the whole 600
        // width, then the line's own pen. Zero lies on the bottom row when every value is positive
        // and on the top row when every value is negative.
        EXPECT_EQ(calls[0], "Draw3dRect 0 320 600 400 0x0000ff 0x00ff00");
        EXPECT_EQ(calls[1], "SetPen 2 1 0x808080");
        EXPECT_EQ(calls[2], "MoveTo 0 " + std::to_string(c.zeroY));
        EXPECT_EQ(calls[3], "LineTo 600 " + std::to_string(c.zeroY));
        EXPECT_EQ(calls[4], "SetPen 0 1 0x00ffff");
        // One point for each of bars 2..7, inside the pane.
        int points = 0;
        // The scan starts after the five fixed calls and counts only MoveTo and LineTo, skipping
        // any other call.
        for (std::size_t k = 5; k < calls.size(); ++k) {
            int x = 0, y = 0;
            if (std::sscanf(calls[k].c_str(), "MoveTo %d %d", &x, &y) != 2 &&
                std::sscanf(calls[k].c_str(), "LineTo %d %d", &x, &y) != 2)
                continue;
            EXPECT_GE(y, 320) << calls[k];
            EXPECT_LE(y, 400) << calls[k];
            ++points;
        }
        EXPECT_EQ(points, 6);

        const auto parts = CPaneCaptions::CaptionOf(placed, 5);
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(parts[0].text, "MOM(2)");
        // 1.50000 is bar 7's 6.5 - 5.0, or its negation, with five decimals. The 5 passed above is
        // not a bar index, since bar 5's value is 2.0.
        EXPECT_EQ(parts[1].text, c.lo < 0 ? "-1.50000" : "1.50000");
        EXPECT_EQ(parts[1].color, RGB(255, 255, 0));
    }
}

}  // namespace
