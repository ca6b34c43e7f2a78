/*
 * Tests the indicator kinds that read bar high, low and close rather than an applied price. A
 * fixture writes high/low/close triples as one-minute bars of symbol "S" into a temporary history
 * folder. It builds each indicator from its defaults, with optional leading parameter texts, and
 * reads back one line's (bar, value) points. Write must come before Recompute, because the
 * indicators read the written file, not the vectors. The cases cover hand-worked values, plain
 * reference loops run from bar 0, replay against a whole recompute, flat bars and bad parameters,
 * and the calls recorded on a canvas.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "chart/Kbar.h"
#include "data/HistoryFile.h"
#include "data/Period.h"
#include "indicators/Indicate.h"
#include "indicators/IndicateDefaults.h"
#include "platform/Files.h"
#include "platform/RecordingCanvas.h"
#include "support/TestSupport.h"

namespace {

// One bar's high, low and close. Write sets the open equal to the close.
struct Hlc {
    double high, low, close;
};

// The kinds that read high, low and close instead of an applied price.
constexpr int kKinds[] = {kIndicateATR, kIndicateCCI,   kIndicateADX,
                          kIndicateSAR, kIndicateSTOCH, kIndicateWPR};

// Six bars worked through by hand below.
const std::vector<Hlc> kSmall = {{10, 8, 9}, {11, 9, 10}, {12, 10, 11},
                                 {11, 7, 8}, {9, 6, 7},   {13, 8, 12}};

class HighLowCloseKindsTest : public ::testing::Test {
protected:
    std::string History() const { return m_dir.Path() + "/"; }
    // Bar i gets time i*60, so bars are exactly one minute apart. Only the M1 file is written, and
    // a second call replaces the first history, as the gap case relies on.
    void Write(const std::vector<Hlc>& hlc) {
        std::vector<BarRecord> bars;
        for (std::size_t i = 0; i < hlc.size(); ++i) {
            BarRecord b;
            b.time = static_cast<int>(i) * 60;
            b.open = hlc[i].close;
            b.high = hlc[i].high;
            b.low = hlc[i].low;
            b.close = hlc[i].close;
            bars.push_back(b);
        }
        files::CreateFolder(m_dir / "S");
        WriteHst(PeriodFilePath(History(), "S", period::M1), "S", bars);
    }
    // The parameter texts replace the defaults from the first slot onward. max caps the points
    // each line keeps, so with the default 120 a line holds at most bars cursor-119..cursor.
    static CIndicate Make(int type, std::vector<std::string> params = {}, int max = 120) {
        IndicateDefaults d = DefaultsOf(type);
        for (std::size_t k = 0; k < params.size(); ++k) d.parTexts[k] = params[k];
        CIndicate ind = BuildIndicate(type, d.parTexts, 0, 0, d.colors, d.styles, d.widths);
        ind.SetMaxPoints(max);
        return ind;
    }
    // Bar index -> value of one line.
    static std::vector<std::pair<int, double>> Points(const CIndicate& ind, int slot) {
        std::vector<std::pair<int, double>> out;
        for (const auto& p : ind.m_arrLine[slot]) out.emplace_back(p.nIndex, p.fValue);
        return out;
    }
    TempDir m_dir;
};

// ASSERT_EQ only leaves this helper, so on a size mismatch the per-point checks are skipped. The
// 1e-3 tolerance suits the four-decimal figures in the cases.
void ExpectPoints(const std::vector<std::pair<int, double>>& got,
                  const std::vector<std::pair<int, double>>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t j = 0; j < want.size(); ++j) {
        EXPECT_EQ(got[j].first, want[j].first) << what << " point " << j;
        EXPECT_NEAR(got[j].second, want[j].second, 1e-3) << what << " bar " << want[j].first;
    }
}

// Worked check for ATR with period 3. The first average is (2+2+4)/3 = 8/3 at bar 3. Then bar 4
// gives (8/3·2+3)/3 = 25/9, and bar 5 gives (25/9·2+6)/3 = 104/27. For WPR at bar 2, the high is
// 12, the low 8 and the close 11, so (12−11)/(12−8)·−100 = −25.
TEST_F(HighLowCloseKindsTest, HandWorkedValuesOnSixBars) {
    Write(kSmall);
    struct Case {
        const char* what;
        int type;
        std::vector<std::string> params;
        int slot;
        std::vector<std::pair<int, double>> want;
    } cases[] = {
        // True ranges 2, 2, 4, 3, 6 at bars 1..5: the mean of three at bar 3,
        // then Wilder's average.
        {"ATR", kIndicateATR, {"3"}, 0, {{3, 8.0 / 3}, {4, 25.0 / 9}, {5, 104.0 / 27}}},
        // Typical prices 9, 10, 11, 26/3, 22/3, 11.
        {"CCI", kIndicateCCI, {"3"}, 0, {{2, 100.0}, {3, -100.0}, {4, -83.3333}, {5, 100.0}}},
        {"WPR", kIndicateWPR, {"3"}, 0, {{2, -25.0}, {3, -80.0}, {4, -83.3333}, {5, -14.2857}}},
        // Raw %K 75, 20, 16.667, 85.714 at bars 2..5.
        {"%K", kIndicateSTOCH, {"3", "2", "2"}, 0, {{3, 47.5}, {4, 18.3333}, {5, 51.1905}}},
        {"%D", kIndicateSTOCH, {"3", "2", "2"}, 1, {{4, 32.9167}, {5, 34.7619}}},
        // +DM 1, 1, 0, 0, 4 and -DM 0, 0, 3, 1, 0 at bars 1..5.
        {"ADX", kIndicateADX, {"2"}, 0, {{3, 75.0}, {4, 70.8333}, {5, 62.6894}}},
        {"+DI", kIndicateADX, {"2"}, 1, {{2, 50.0}, {3, 16.6667}, {4, 8.3333}, {5, 47.2222}}},
        {"-DI", kIndicateADX, {"2"}, 2, {{2, 0.0}, {3, 50.0}, {4, 41.6667}, {5, 13.8889}}},
        // Long from bar 1 (stop 8, extreme 11); bar 3's low 7 turns it short at
        // the extreme 12; bar 5's high 13 turns it long at the low extreme 6.
        {"SAR", kIndicateSAR, {}, 0, {{1, 8}, {2, 8}, {3, 12}, {4, 12}, {5, 6}}},
    };
    for (const Case& c : cases) {
        CIndicate ind = Make(c.type, c.params);
        // The cursor is the last bar index, 5, so points run up to and including bar 5.
        ind.Recompute(History(), "S", period::M1, 5);
        ExpectPoints(Points(ind, c.slot), c.want, c.what);
    }
}

// Plain loops over the whole history, the way the formulas read.
struct Reference {
    std::vector<double> atr, adx, plusDi, minusDi, sar;
};

// Seeds each Wilder average with the mean of n inputs from bar first, then smooths with
// (prev·(n−1)+x)/n. True range starts at bar 1, so with n=14 ATR and the DIs first appear at bar
// 14. ADX seeds from DX at bar 14 and first appears at bar 27.
Reference Plain(const std::vector<Hlc>& b, std::size_t n) {
    const std::size_t count = b.size();
    Reference r;
    // Every bar before its warm-up stays NaN. The comparison only reads bars 2781..2900, where all
    // five series are defined.
    r.atr = r.adx = r.plusDi = r.minusDi = r.sar = std::vector<double>(count, NAN);
    std::vector<double> tr(count, 0), pdm(count, 0), mdm(count, 0), dx(count, 0);
    for (std::size_t i = 1; i < count; ++i) {
        tr[i] = std::max(b[i].high, b[i - 1].close) - std::min(b[i].low, b[i - 1].close);
        const double up = b[i].high - b[i - 1].high, down = b[i - 1].low - b[i].low;
        // A directional move counts only when it beats the opposite move and is positive. Equal up
        // and down moves give zero to both.
        pdm[i] = up > down && up > 0 ? up : 0;
        mdm[i] = down > up && down > 0 ? down : 0;
    }
    auto wilder = [&](const std::vector<double>& x, std::size_t first) {
        std::vector<double> out(count, NAN);
        double sum = 0;
        for (std::size_t i = first; i < first + n; ++i) sum += x[i];
        out[first + n - 1] = sum / n;
        for (std::size_t i = first + n; i < count; ++i) out[i] = (out[i - 1] * (n - 1) + x[i]) / n;
        return out;
    };
    r.atr = wilder(tr, 1);
    const auto str = wilder(tr, 1), sp = wilder(pdm, 1), sm = wilder(mdm, 1);
    for (std::size_t i = n; i < count; ++i) {
        r.plusDi[i] = 100 * sp[i] / str[i];
        r.minusDi[i] = 100 * sm[i] / str[i];
        dx[i] = 100 * std::fabs(r.plusDi[i] - r.minusDi[i]) / (r.plusDi[i] + r.minusDi[i]);
    }
    r.adx = wilder(dx, n);
    // The stop and reverse, with step 0.02 and maximum 0.2.
    bool rising = true;
    // SAR starts long at bar 1. For the six bars that is stop min(8,9)=8 and extreme
    // max(10,11)=11, with step 0.02.
    double stop = std::min(b[0].low, b[1].low), extreme = std::max(b[0].high, b[1].high), af = 0.02;
    r.sar[1] = stop;
    for (std::size_t i = 2; i < count; ++i) {
        double next = stop + af * (extreme - stop);
        if (rising) {
            // While rising, the stop may not pass the two previous lows. At bar 3 of the six bars,
            // 8+0.04·(12−8)=8.16 stays below lows 10 and 9. The low of 7 breaks it, so the stop
            // flips to max(12,11,12)=12 and the extreme becomes 7.
            next = std::min({next, b[i - 1].low, b[i - 2].low});
            if (b[i].low < next) {
                rising = false;
                next = std::max({extreme, b[i].high, b[i - 1].high});
                extreme = b[i].low;
                af = 0.02;
            } else if (b[i].high > extreme) {
                extreme = b[i].high;
                af = std::min(af + 0.02, 0.2);
            }
        } else {
            // While falling, the stop is mirrored against the two previous highs. At bar 5 of the
            // six bars, 12+0.04·(6−12)=11.76. The high of 13 breaks it, so the stop flips to
            // min(6,8,6)=6.
            next = std::max({next, b[i - 1].high, b[i - 2].high});
            if (b[i].high > next) {
                rising = true;
                next = std::min({extreme, b[i].low, b[i - 1].low});
                extreme = b[i].high;
                af = 0.02;
            } else if (b[i].low < extreme) {
                extreme = b[i].low;
                af = std::min(af + 0.02, 0.2);
            }
        }
        stop = next;
        r.sar[i] = stop;
    }
    return r;
}

// A slow sine plus a fast ripple. The high and low offsets vary with i%3 and i%5, so no bar is
// flat and ranges differ from bar to bar.
std::vector<Hlc> Wavy(int count) {
    std::vector<Hlc> bars;
    for (int i = 0; i < count; ++i) {
        const double c = 1.2 + 0.02 * std::sin(i * 0.05) + 0.004 * std::cos(i * 0.9);
        bars.push_back({c + 0.001 + 0.0004 * (i % 3), c - 0.001 - 0.0003 * (i % 5), c});
    }
    return bars;
}

// The recursive kinds' values at a late cursor carry every bar from 0,
// whatever range the chart shows.
TEST_F(HighLowCloseKindsTest, RecursiveKindsMatchPlainLoopsFromTheFirstBar) {
    const std::vector<Hlc> bars = Wavy(3000);
    Write(bars);
    const Reference ref = Plain(bars, 14);
    // With 120 points kept, the shown bars are 2781..2900. The reference is computed from bar 0,
    // so a match shows the smoothing was not restarted at the visible range.
    const std::uint32_t cursor = 2900;
    struct Case {
        int type, slot;
        const std::vector<double>* want;
    } cases[] = {{kIndicateATR, 0, &ref.atr},
                 {kIndicateADX, 0, &ref.adx},
                 {kIndicateADX, 1, &ref.plusDi},
                 {kIndicateADX, 2, &ref.minusDi},
                 {kIndicateSAR, 0, &ref.sar}};
    for (const Case& c : cases) {
        CIndicate ind = Make(c.type);
        ind.Recompute(History(), "S", period::M1, cursor);
        const auto got = Points(ind, c.slot);
        ASSERT_EQ(got.size(), 120u) << c.type;
        EXPECT_EQ(got.front().first, static_cast<int>(cursor) - 119);
        for (const auto& [bar, v] : got)
            ASSERT_NEAR(v, (*c.want)[bar], 1e-9) << c.type << " " << bar;
    }
}

// A chart built all at once equals one that was replayed bar by bar, with the
// newest bar forming and forming again before it completes.
TEST_F(HighLowCloseKindsTest, StepByStepEqualsAWholeRecompute) {
    const std::vector<Hlc> bars = Wavy(400);
    Write(bars);
    for (int type : kKinds) {
        SCOPED_TRACE(IndicateTypeName(type));
        CIndicate stepped = Make(type, {}, 120);
        // Start with a full recompute at bar 150, then advance one bar at a time up to 330.
        stepped.Recompute(History(), "S", period::M1, 150);
        for (std::uint32_t i = 151; i <= 330; ++i) {
            BarRecord forming;
            ReadBar(forming, static_cast<int>(i), History(), "S", period::M1);
            forming.high += 0.01;  // a spike the finished bar does not keep
            forming.close = forming.low;
            // Each step first computes the new bar from a distorted forming copy, with a raised
            // high and the close set to the low. It then recomputes that forming bar again, and
            // finally recomputes from the finished bar read from file. The result must equal the
            // whole recompute, so no trace of the forming values may remain.
            stepped.Compute(History(), "S", period::M1, i, &forming);
            stepped.RecomputeLast(History(), "S", period::M1, i, &forming);
            stepped.RecomputeLast(History(), "S", period::M1, i);
        }
        CIndicate whole = Make(type, {}, 120);
        whole.Recompute(History(), "S", period::M1, 330);
        for (int slot = 0; slot < CIndicate::kLineSlots; ++slot)
            EXPECT_EQ(stepped.m_arrLine[slot], whole.m_arrLine[slot]) << "slot " << slot;
        EXPECT_EQ(whole.m_arrLine[0].size(), 120u);
    }
}

TEST_F(HighLowCloseKindsTest, NoDivisorNoPointAndBadParametersNothing) {
    // Flat bars: no range for CCI, WPR, STOCH or the directional indices; ATR 0,
    // ADX 0 (no movement is no trend), SAR along the flat price.
    Write(std::vector<Hlc>(60, Hlc{1.1, 1.1, 1.1}));
    for (int type : kKinds) {
        CIndicate ind = Make(type);
        ind.Recompute(History(), "S", period::M1, 59);
        for (const auto& line : ind.m_arrLine)
            for (const auto& p : line) EXPECT_TRUE(std::isfinite(p.fValue)) << type;
        // On flat bars only ATR, ADX and SAR give a main line. The other kinds would divide by a
        // zero range, so they give no point rather than a value.
        const bool drawn = type == kIndicateATR || type == kIndicateADX || type == kIndicateSAR;
        EXPECT_EQ(ind.m_arrLine[0].empty(), !drawn) << IndicateTypeName(type);
    }
    CIndicate adx = Make(kIndicateADX);
    adx.Recompute(History(), "S", period::M1, 59);
    // With zero true range the directional index has no divisor, so +DI gets no points. ADX still
    // ends at 0.
    EXPECT_TRUE(adx.m_arrLine[1].empty());
    EXPECT_EQ(adx.m_arrLine[0].back().fValue, 0.0);

    // A flat stretch inside moving prices leaves a gap in WPR, not a zero.
    std::vector<Hlc> gap = Wavy(40);
    // Bars 10..19 are flat. A three-bar WPR window lies wholly inside them only for bars 12..19.
    // Bars 10 and 11 still reach back into moving prices.
    for (int i = 10; i < 20; ++i) gap[i] = {1.3, 1.3, 1.3};
    Write(gap);
    CIndicate wpr = Make(kIndicateWPR, {"3"});
    wpr.Recompute(History(), "S", period::M1, 39);
    std::vector<int> have;
    for (const auto& p : wpr.m_arrLine[0]) have.push_back(p.nIndex);
    EXPECT_EQ(std::count_if(have.begin(), have.end(), [](int k) { return k >= 12 && k < 20; }), 0);
    EXPECT_EQ(have.back(), 39);

    // A zero, non-numeric or negative first parameter must leave every line of every kind empty,
    // not just the main line.
    for (const char* bad : {"0", "abc", "-2"}) {
        for (int type : kKinds) {
            CIndicate ind = Make(type, {bad});
            ind.Recompute(History(), "S", period::M1, 39);
            for (const auto& line : ind.m_arrLine)
                EXPECT_TRUE(line.empty()) << IndicateTypeName(type) << " " << bad;
        }
    }
}

TEST_F(HighLowCloseKindsTest, DrawnAsDotsOverPriceAndInPanesByBar) {
    const std::vector<Hlc> bars = Wavy(60);
    Write(bars);
    CKbar chart;
    chart.SetChartArea(1000, 1000, 10, 100, 600, 400 + CChartAxis::kHeight);
    // Only bars 0..39 are added to the chart, matching the cursor of 39 used for both indicators.
    for (int i = 0; i < 40; ++i) {
        BarRecord b;
        ReadBar(b, i, History(), "S", period::M1);
        chart.AddBar(b);
    }
    CIndicate sar = Make(kIndicateSAR);
    sar.Recompute(History(), "S", period::M1, 39);
    chart.AddIndicate(sar);
    CIndicate stoch = Make(kIndicateSTOCH);
    stoch.Recompute(History(), "S", period::M1, 39);
    chart.AddIndicate(stoch);
    RecordingCanvas canvas;
    chart.DrawIndicates(canvas);
    // SAR: one cyan dot for each of bars 1..39, no line.
    const auto dots = canvas.CallsStartingWith("FillSolidRect");
    // SAR has a value from bar 1, so there are 39 filled rects for bars 1..39.
    ASSERT_EQ(dots.size(), 39u);
    EXPECT_NE(dots[0].find("0xffff00"), std::string::npos) << dots[0];
    // STOCH: the two dotted levels across the chart, then %K from bar 15 and
    // %D from bar 17, each placed at its own bar (spacing 15: x = 15 k + 7).
    const auto& calls = canvas.Calls();
    const auto pane =
        std::find(calls.begin(), calls.end(), "Draw3dRect 0 320 600 400 0x0000ff 0x00ff00");
    ASSERT_NE(pane, calls.end());
    std::vector<std::string> after(pane + 1, calls.end());
    ASSERT_GE(after.size(), 7u);
    EXPECT_EQ(after[0], "SetPen 2 1 0x808080");
    // The 80 level maps to 400−0.8·80 = 336, the next MoveTo.
    EXPECT_EQ(after[1], "MoveTo 0 384");  // 20 of 0..100 in rows 320..400
    EXPECT_EQ(after[2], "LineTo 600 384");
    EXPECT_EQ(after[3], "MoveTo 0 336");
    EXPECT_EQ(after[4], "LineTo 600 336");
    int moves = 0;
    std::vector<int> firstX;
    for (std::size_t j = 5; j < after.size(); ++j) {
        int x = 0, y = 0;
        if (std::sscanf(after[j].c_str(), "MoveTo %d %d", &x, &y) == 2) {
            ++moves;
            firstX.push_back(x);
        }
    }
    // Exactly two MoveTo calls means each of %K and %D is drawn as one unbroken polyline.
    EXPECT_EQ(moves, 2);
    const int s = chart.m_nBarSpacing;
    // Each line starts at its first bar's centre, k·s + s/2. With spacing 15 that is 232 for bar
    // 15 and 262 for bar 17.
    EXPECT_EQ(firstX, (std::vector<int>{15 * s + s / 2, 17 * s + s / 2}));
}

}  // namespace
