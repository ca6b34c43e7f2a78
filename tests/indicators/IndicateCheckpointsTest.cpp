#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/HistoryFile.h"
#include "data/Period.h"
#include "indicators/Indicate.h"
#include "indicators/IndicateCheckpoints.h"
#include "indicators/IndicateDefaults.h"
#include "indicators/IndicateKinds.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

namespace {

constexpr std::uint32_t kEvery = kRunningCheckpointSpacing;

// A minute history like a pair's: a random walk on the pip grid with calm
// and busy stretches, flat bars (no range), weekend gaps in time and, with
// `jumps`, opening gaps in price.
std::vector<BarRecord> History(std::uint32_t count, std::uint32_t seed, double price, int digits,
                               bool jumps) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> move(0.0, 1.0);
    const double pip = std::pow(10.0, -digits) * 10;
    auto grid = [&](double v) { return std::round(v / pip * 10) * pip / 10; };
    std::vector<BarRecord> bars;
    std::int64_t time = 1577916000;
    double close = price;
    for (std::uint32_t i = 0; i < count; ++i) {
        BarRecord b;
        if (i % 7200 == 7199) time += 2 * 86400;  // a weekend
        b.time = static_cast<std::int32_t>(time);
        time += 60;
        const double vol = (i / 1500) % 3 == 0 ? 0.3 : 2.0;
        b.open = grid(jumps && rng() % 500 == 0 ? close + 40 * pip * move(rng) : close);
        if (rng() % 50 == 0) {
            b.high = b.low = b.close = b.open;  // a bar without range
        } else {
            b.close = grid(b.open + vol * pip * move(rng));
            b.high = grid(std::max(b.open, b.close) + vol * pip * std::fabs(move(rng)));
            b.low = grid(std::min(b.open, b.close) - vol * pip * std::fabs(move(rng)));
        }
        b.volume = 1 + rng() % 90;
        close = b.close;
        bars.push_back(b);
    }
    return bars;
}

struct Setting {
    int type;
    std::vector<std::string> params;
};
// Each recursive kind with its preset, a short and a long period (longer
// than the spacing of the checkpoints) or other reals.
const Setting kSettings[] = {
    {kIndicateATR, {"14"}},          {kIndicateATR, {"1"}},           {kIndicateATR, {"5000"}},
    {kIndicateADX, {"14"}},          {kIndicateADX, {"2"}},           {kIndicateADX, {"4500"}},
    {kIndicateSAR, {"0.02", "0.2"}}, {kIndicateSAR, {"0.1", "0.05"}},
};

CIndicate Make(const Setting& s, int max) {
    IndicateDefaults d = DefaultsOf(s.type);
    for (std::size_t k = 0; k < s.params.size(); ++k) d.parTexts[k] = s.params[k];
    CIndicate ind =
        BuildIndicate(s.type, d.parTexts, d.option, d.applyTo, d.colors, d.styles, d.widths);
    ind.SetMaxPoints(max);
    return ind;
}

// Walks from bar 0 while it lives, as every recompute did before checkpoints.
struct FromBarZero {
    FromBarZero() { SetIndicateCheckpointsUsed(false); }
    ~FromBarZero() { SetIndicateCheckpointsUsed(true); }
};

class IndicateCheckpointsTest : public ::testing::Test {
protected:
    std::string Folder() const { return m_dir.Path() + "/"; }
    void Write(const std::vector<BarRecord>& bars, std::size_t tail = 0) {
        files::CreateFolder(m_dir / "S");
        WriteHst(PeriodFilePath(Folder(), "S", period::M1), "S", bars, tail);
    }
    // The lines of a fresh indicator recomputed at `cursor` from bar 0.
    CIndicate Reference(const Setting& s, int max, std::uint32_t cursor,
                        const BarRecord* shown = nullptr) {
        FromBarZero plain;
        CIndicate ind = Make(s, max);
        ind.Recompute(Folder(), "S", period::M1, cursor, shown);
        return ind;
    }
    void ExpectSame(const CIndicate& got, const CIndicate& want, std::uint32_t cursor) {
        for (int slot = 0; slot < CIndicate::kLineSlots; ++slot)
            ASSERT_EQ(got.m_arrLine[slot], want.m_arrLine[slot])
                << "cursor " << cursor << " slot " << slot;
    }
    TempDir m_dir;
};

// Recomputes at cursors in a random order, back and forth, near the
// checkpoints' bars and past the file's end, then after a month was
// appended: every time the lines of a walk from bar 0, to the bit.
TEST_F(IndicateCheckpointsTest, AnyCursorInAnyOrderGivesTheWalkFromBarZero) {
    struct Case {
        double price;
        int digits;
        bool jumps;
        std::size_t tail;  // a partial record after the last bar
    } cases[] = {{1.1, 5, false, 0}, {110.0, 3, true, 17}, {0.65, 5, true, 0}};
    std::uint32_t seed = 7;
    for (const Case& c : cases) {
        ++seed;
        const std::uint32_t count = 32000, month = 43200;
        std::vector<BarRecord> bars = History(count + month, seed, c.price, c.digits, c.jumps);
        Write({bars.begin(), bars.begin() + count}, c.tail);
        std::mt19937 rng(seed);
        int shown = 0;
        for (const Setting& s : kSettings) {
            SCOPED_TRACE(std::string(IndicateTypeName(s.type)) + "(" + s.params[0] + ") at " +
                         std::to_string(c.price));
            const int max = std::vector<int>{1, 120, 300, 5000}[shown++ % 4];
            ClearIndicateCheckpoints();
            // Around the checkpoints' bars, the file's ends and at random.
            std::vector<std::uint32_t> cursors = {kEvery - 2, kEvery - 1, kEvery, 2 * kEvery + 1,
                                                  count - 1,  5,          0};
            for (int k = 0; k < 6; ++k) cursors.push_back(rng() % count);
            std::shuffle(cursors.begin(), cursors.end(), rng);
            CIndicate ind = Make(s, max);
            for (std::uint32_t cursor : cursors) {
                ind.Recompute(Folder(), "S", period::M1, cursor);
                ExpectSame(ind, Reference(s, max, cursor), cursor);
            }
            // The replay's bar still forming at the cursor, also past the
            // file's end (a group still filling, the walk passing bar
            // 8 * kEvery - 1 that the file lacks): never kept.
            for (std::uint32_t cursor : {3 * kEvery - 1, 5 * kEvery, count + 1500}) {
                BarRecord forming = bars[cursor];
                forming.high += 0.5;
                forming.low = forming.close = forming.open - 0.3;
                ind.Recompute(Folder(), "S", period::M1, cursor, &forming);
                ExpectSame(ind, Reference(s, max, cursor, &forming), cursor);
                ind.Recompute(Folder(), "S", period::M1, count - 1);
                ExpectSame(ind, Reference(s, max, count - 1), count - 1);
            }
            EXPECT_EQ(CountIndicateCheckpoints().keys, 1u);
            EXPECT_LE(CountIndicateCheckpoints().checkpoints, count / kEvery);
        }
        // A month appended: the file grew, the walks see its new bars.
        Write(bars, c.tail);
        for (const Setting& s : kSettings) {
            CIndicate ind = Make(s, 300);
            for (std::uint32_t cursor : {count + month - 1, count - 1, count + 5000, 7 * kEvery}) {
                ind.Recompute(Folder(), "S", period::M1, cursor);
                ExpectSame(ind, Reference(s, 300, cursor), cursor);
            }
        }
    }
}

// A history rewritten with other bars (a re-import of another source) is
// another file: nothing kept for the old one is resumed from.
TEST_F(IndicateCheckpointsTest, AFileWrittenAgainIsWalkedAgain) {
    const Setting& s = kSettings[3];  // ADX(14)
    Write(History(20000, 1, 1.3, 5, false));
    CIndicate ind = Make(s, 300);
    ind.Recompute(Folder(), "S", period::M1, 19999);
    Write(History(20000, 2, 1.3, 5, true));  // the same size
    for (std::uint32_t cursor : {19999u, 9000u}) {
        ind.Recompute(Folder(), "S", period::M1, cursor);
        ExpectSame(ind, Reference(s, 300, cursor), cursor);
    }
}

// The checkpoints of the bars walked are kept (only of bars in the file),
// for a bounded number of keys; recomputes on several threads share them.
TEST_F(IndicateCheckpointsTest, KeptForABoundedNumberOfKeysAndSharedAcrossThreads) {
    ClearIndicateCheckpoints();
    Write(History(3 * kEvery + 10, 3, 1.1, 5, false));
    CIndicate atr = Make(kSettings[0], 1);
    atr.Recompute(Folder(), "S", period::M1, 10 * kEvery);  // past the end: no bar
    EXPECT_TRUE(atr.m_arrLine[0].empty());
    atr.Recompute(Folder(), "S", period::M1, 3 * kEvery + 9);
    EXPECT_EQ(CountIndicateCheckpoints().keys, 1u);
    EXPECT_EQ(CountIndicateCheckpoints().checkpoints, 3u);
    for (int period = 2; period < 60; ++period) {
        CIndicate other = Make({kIndicateATR, {std::to_string(period)}}, 100);
        other.Recompute(Folder(), "S", period::M1, 3 * kEvery + 9);
    }
    EXPECT_LE(CountIndicateCheckpoints().keys, 32u);
    EXPECT_GT(CountIndicateCheckpoints().keys, 8u);

    ClearIndicateCheckpoints();
    std::vector<CIndicate> got(8, Make(kSettings[6], 200));
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < got.size(); ++t)
        threads.emplace_back(
            [&, t] { got[t].Recompute(Folder(), "S", period::M1, 3 * kEvery - 50 + 20 * t); });
    for (auto& t : threads) t.join();
    for (std::size_t t = 0; t < got.size(); ++t) {
        const std::uint32_t cursor = 3 * kEvery - 50 + 20 * t;
        ExpectSame(got[t], Reference(kSettings[6], 200, cursor), cursor);
    }
}

}  // namespace
