#include <gtest/gtest.h>

#include <optional>

#include "chart/Magnet.h"

namespace {

BarRecord Bar(double open, double low, double high, double close) {
    BarRecord b;
    b.open = open;
    b.low = low;
    b.high = high;
    b.close = close;
    return b;
}

// 120 bars replayed into 100 visible ones, so that the first shown bar is
// bar 20; bar 70 spreads its four prices far apart.
class MagnetTest : public ::testing::Test {
protected:
    static constexpr int kBar = 70;

    void SetUp() override {
        m_chart.SetChartArea(1000, 1000, 10, 100, 600, 400);
        m_chart.SetVisibleCount(100);
        for (int i = 0; i < 120; ++i)
            m_chart.AddBar(i == kBar ? Bar(1.30, 1.10, 1.40, 1.20) : Bar(1.25, 1.24, 1.26, 1.25));
        m_chart.SetLastIndex(119);
        m_chart.RecalcLayout();
        ASSERT_EQ(m_chart.FirstVisibleIndex(), 20);
    }

    // Client y of a price, `dy` pixels off.
    int Y(double price, int dy) const { return 100 + m_chart.PriceToY(price) + dy; }
    // Client x of the middle of bar k's slot.
    int X(int k) const { return m_chart.m_ptOrigin.x + m_chart.BarX(k); }

    CKbar m_chart;
};

TEST_F(MagnetTest, SnapsToTheNearestPriceOfTheBarUnderThePointer) {
    struct Case {
        const char* name;
        int x;                         // client x
        double near;                   // the pointer lies near this price...
        int dy;                        // ...this many pixels off
        bool on, ctrl;                 // the switch and Ctrl
        std::optional<double> expect;  // the anchor's price; nullopt: unchanged
    };
    const int inSlot = X(kBar);
    const int slotLeft = 10 + static_cast<int>((kBar - 20) * m_chart.BarSpacing());
    const Case cases[] = {
        {"open, above it", inSlot, 1.30, -3, true, false, 1.30},
        {"high, below it", inSlot, 1.40, 4, true, false, 1.40},
        {"high, far above the bar", inSlot, 1.40, -60, true, false, 1.40},
        {"low, above it", inSlot, 1.10, -5, true, false, 1.10},
        {"low, far below the bar", inSlot, 1.10, 200, true, false, 1.10},
        {"close, below it", inSlot, 1.20, 2, true, false, 1.20},
        {"the slot's left edge", slotLeft, 1.20, 0, true, false, 1.20},
        {"left of the chart", 5, 1.20, 2, true, false, std::nullopt},
        {"past the newest bar", X(119) + 60, 1.20, 2, true, false, std::nullopt},
        {"magnet on, Ctrl held", inSlot, 1.20, 2, true, true, std::nullopt},
        {"magnet off", inSlot, 1.20, 2, false, false, std::nullopt},
        {"magnet off, Ctrl held", inSlot, 1.20, 2, false, true, 1.20},
    };
    for (const Case& c : cases) {
        const int y = Y(c.near, c.dy);
        const BarPoint raw = m_chart.PointToBarPoint(c.x, y);
        const BarPoint got = magnet::Acts(c.on, c.ctrl) ? magnet::Snap(m_chart, c.x, y, raw) : raw;
        if (c.expect) {
            EXPECT_EQ(got.nIndex, kBar) << c.name;
            EXPECT_EQ(got.fValue, *c.expect) << c.name;
        } else {
            EXPECT_EQ(got, raw) << c.name;
        }
    }
}

TEST(Magnet, NearestPriceByPixelsFirstOnATie) {
    // One pixel a thousandth, y growing downward from 2.0.
    auto toY = [](double price) { return static_cast<int>((2.0 - price) * 1000.0 + 0.5); };
    const BarRecord bar = Bar(1.5, 1.4, 1.6, 1.5);  // open and close equal
    EXPECT_EQ(magnet::NearestPrice(bar, toY(1.51), toY), 1.5);
    EXPECT_EQ(magnet::NearestPrice(bar, toY(1.57), toY), 1.6);
    EXPECT_EQ(magnet::NearestPrice(bar, toY(1.43), toY), 1.4);
    // Between open (1.5) and high (1.6) at equal distance: the open.
    EXPECT_EQ(magnet::NearestPrice(bar, toY(1.55), toY), 1.5);
}

TEST_F(MagnetTest, AnEmptyChartLeavesThePoint) {
    CKbar empty;
    empty.SetChartArea(1000, 1000, 10, 100, 600, 400);
    const BarPoint raw = empty.PointToBarPoint(100, 200);
    EXPECT_EQ(magnet::Snap(empty, 100, 200, raw), raw);
}

}  // namespace
