/*
 * Checks the pending-order and sizing rules one function at a time against hand-built minute bars.
 * PendingFillIn decides whether an entry order fills inside a minute and at what price.
 * PendingPriceFault and PendingExpiredAt guard where an order may be placed and how long it lives.
 * TrailedStop moves an open order's stop after each minute, and RiskSizedLots turns a risk budget
 * into lots. The cases need only a bar's prices and time, so Minute sets volume to 1 and Pending
 * fixes the pair and the lot size.
 */
#include <gtest/gtest.h>

#include "desk/PendingRules.h"
#include "desk/RiskSize.h"

namespace {

// The time defaults to 600, so only the expiry checks pass one of their own.
BarRecord Minute(double open, double high, double low, double close, std::int32_t time = 600) {
    BarRecord b;
    b.time = time;
    b.open = open;
    b.high = high;
    b.low = low;
    b.close = close;
    b.volume = 1;
    return b;
}

PendingOrder Pending(PendingType type, double price) {
    PendingOrder p;
    p.type = type;
    p.strSymbol = "EURUSD";
    p.fLots = 0.3;
    p.fPrice = price;
    return p;
}

TEST(PendingRulesTest, FillsReachedInsideAMinuteOrGappedThroughAtTheOpen) {
    using T = PendingType;
    struct Case {
        const char* name;
        T type;
        double price;
        BarRecord minute;
        int spread;
        std::optional<double> fill;
    };
    // In these cases the spread raises the bar's prices to the ask in steps of 0.0001. With spread
    // 2, a low of 1.1999 puts the ask at 1.2001, still above a 1.2000 Buy Limit, while a low of
    // 1.1998 reaches it exactly. A limit whose level the open has already passed fills at the
    // open, the better price. A stop gapped over fills at the open too, the worse price.
    const Case cases[] = {
        {"buy limit reached", T::kBuyLimit, 1.2000, Minute(1.2010, 1.2015, 1.1995, 1.2000), 0,
         1.2000},
        {"buy limit opens below: better", T::kBuyLimit, 1.2000,
         Minute(1.1990, 1.1995, 1.1985, 1.1990), 0, 1.1990},
        {"buy limit missed", T::kBuyLimit, 1.2000, Minute(1.2010, 1.2015, 1.2001, 1.2005), 0,
         std::nullopt},
        {"buy limit: the ask must reach it", T::kBuyLimit, 1.2000,
         Minute(1.2010, 1.2015, 1.1999, 1.2005), 2, std::nullopt},
        {"buy limit: the ask reaches it", T::kBuyLimit, 1.2000,
         Minute(1.2010, 1.2015, 1.1998, 1.2005), 2, 1.2000},
        {"sell limit reached", T::kSellLimit, 1.2050, Minute(1.2040, 1.2055, 1.2035, 1.2045), 0,
         1.2050},
        {"sell limit opens above: better", T::kSellLimit, 1.2050,
         Minute(1.2060, 1.2065, 1.2045, 1.2050), 0, 1.2060},
        {"buy stop reached", T::kBuyStop, 1.2050, Minute(1.2040, 1.2055, 1.2035, 1.2045), 0,
         1.2050},
        {"buy stop gapped through: worse", T::kBuyStop, 1.2050,
         Minute(1.2060, 1.2065, 1.2055, 1.2060), 0, 1.2060},
        {"buy stop: at the ask", T::kBuyStop, 1.2050, Minute(1.2040, 1.2048, 1.2035, 1.2045), 2,
         1.2050},
        {"sell stop reached", T::kSellStop, 1.1950, Minute(1.1960, 1.1965, 1.1945, 1.1950), 0,
         1.1950},
        {"sell stop gapped through: worse", T::kSellStop, 1.1950,
         Minute(1.1940, 1.1945, 1.1935, 1.1940), 0, 1.1940},
        {"sell stop missed", T::kSellStop, 1.1950, Minute(1.1960, 1.1965, 1.1951, 1.1955), 0,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> fill =
            PendingFillIn(Pending(c.type, c.price), c.minute, c.spread);
        // Comparing presence first ends a case before the dereference below whenever only one side
        // holds a value.
        ASSERT_EQ(fill.has_value(), c.fill.has_value());
        if (fill) {
            EXPECT_NEAR(*fill, *c.fill, 1e-9);
        }
    }
}

TEST(PendingRulesTest, PricesOnTheWrongSideExpiryAndTheFilledOrder) {
    using T = PendingType;
    // An empty text means the price is accepted; anything else is the fault's wording. The last
    // argument is the point, so spread 2 stands for 0.0002.
    EXPECT_EQ(PendingPriceFault(T::kBuyLimit, 1.1990, 1.2000, 0, 0.0001), "");
    EXPECT_NE(PendingPriceFault(T::kBuyLimit, 1.2001, 1.2000, 0, 0.0001), "");
    // The ask is the bid plus the spread: a Buy Limit between them is below the ask.
    EXPECT_EQ(PendingPriceFault(T::kBuyLimit, 1.2001, 1.2000, 2, 0.0001), "");
    // With bid 1.2000 and spread 2 the ask is 1.2002, so a Buy Stop at 1.2001 sits under it and is
    // refused, while one at 1.2003 is taken.
    EXPECT_NE(PendingPriceFault(T::kBuyStop, 1.2001, 1.2000, 2, 0.0001), "");
    EXPECT_EQ(PendingPriceFault(T::kBuyStop, 1.2003, 1.2000, 2, 0.0001), "");
    // Sell orders exactly at the bid are refused, and so is a zero price.
    EXPECT_NE(PendingPriceFault(T::kSellLimit, 1.2000, 1.2000, 0, 0.0001), "");
    EXPECT_NE(PendingPriceFault(T::kSellStop, 1.2000, 1.2000, 0, 0.0001), "");
    EXPECT_NE(PendingPriceFault(T::kSellStop, 0.0, 1.2000, 0, 0.0001), "");
    // Name and parse must round-trip for all four types, while a bare "buy" parses to nothing.
    for (T type : {T::kBuyLimit, T::kSellLimit, T::kBuyStop, T::kSellStop})
        EXPECT_EQ(PendingTypeOf(PendingTypeName(type)), type);
    EXPECT_FALSE(PendingTypeOf("buy"));

    PendingOrder p = Pending(T::kSellStop, 1.1950);
    p.nExpiry = 660;
    // The expiry is 660, so the order lives through the minute stamped 600 and has expired by the
    // one stamped 660, its own time.
    EXPECT_FALSE(PendingExpiredAt(p, Minute(1, 1, 1, 1, 600)));
    EXPECT_TRUE(PendingExpiredAt(p, Minute(1, 1, 1, 1, 660)));
}

// A Buy's stop follows the highs up and never back; a Sell's the lows down,
// with the spread.
TEST(PendingRulesTest, TrailingStopsOnRisingAndFallingSeries) {
    OrderRecord buy;
    buy.nDirection = 1;
    buy.fOpenPrice = 1.2000;
    buy.fReserved1 = 1.1980;
    const double highs[] = {1.2010, 1.2030, 1.2020, 1.2045};
    const double buyStops[] = {1.1990, 1.2010, 1.2010, 1.2025};
    for (int i = 0; i < 4; ++i) {
        // Distance 20, spread 0: a high of 1.2010 gives 1.1990, and 1.2030 gives 1.2010. The dip
        // to 1.2020 would give 1.2000 and is ignored, and 1.2045 gives 1.2025. Each result is
        // written back into fReserved1, which StopLoss() then reports.
        buy.fReserved1 =
            TrailedStop(buy, Minute(highs[i], highs[i], highs[i] - 0.001, highs[i]), 20, 0);
        EXPECT_NEAR(buy.StopLoss(), buyStops[i], 1e-9) << i;
    }
    OrderRecord sell;
    sell.nDirection = -1;
    sell.fOpenPrice = 1.2000;
    const double lows[] = {1.1990, 1.1995, 1.1970};
    const double sellStops[] = {1.2012, 1.2012, 1.1992};
    for (int i = 0; i < 3; ++i) {
        // A Sell trails above the low by the distance plus the spread: 1.1990 + 0.0020 + 0.0002 =
        // 1.2012. The low of 1.1995 would raise the stop to 1.2017 and is ignored, and 1.1970
        // lowers it to 1.1992.
        sell.fReserved1 =
            TrailedStop(sell, Minute(lows[i], lows[i] + 0.001, lows[i], lows[i]), 20, 2);
        EXPECT_NEAR(sell.StopLoss(), sellStops[i], 1e-9) << i;
    }
    // A distance of 0 hands back the stop unchanged.
    EXPECT_EQ(TrailedStop(sell, Minute(1.1, 1.1, 1.1, 1.1), 0, 2), sell.StopLoss());  // off
}

}  // namespace

// Risk sizing at its edges: the largest tenth of a lot within the risk,
// the 90-lot cap, and nothing under 0.1.
TEST(PendingRulesTest, RiskSizedLots) {
    // Every row fits money × percent / 100 / lossPerLot, rounded down to a tenth and then capped.
    // For example, 10000 × 1 % / 300 = 0.333 gives 0.3, and 10000 × 100 % / 10 = 1000 gives 90.
    struct Case {
        double money, percent, lossPerLot, lots;
    } cases[] = {
        {10000, 1, 100, 1.0},    // 1 % of 10000 at 100 a lot: 1 lot exactly
        {10000, 0.5, 100, 0.5},  //
        {10000, 1, 300, 0.3},    // 0.333 rounded down
        {10000, 1, 1000, 0.1},   // the smallest size
        {10000, 1, 1010, 0.0},   // under 0.1: refused
        {10000, 100, 10, 90.0},  // 1000 lots capped
        {10000, 0.7, 70, 1.0},   // 70 / 70 is not lost to the division
        {10000, 1, 0, 0.0},      // no loss at the stop
        {-50, 1, 100, 0.0},      // no money
    };
    // EXPECT_DOUBLE_EQ allows only a few units in the last place, so 0.7 % must come out as 1.0
    // and not drop to 0.9 by rounding just under 1.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RiskSizedLots(c.money, c.percent, c.lossPerLot), c.lots)
            << c.money << " " << c.percent << " " << c.lossPerLot;
    // Both ends of 0 to 100 are accepted; anything above 100 or below 0 is not.
    EXPECT_TRUE(IsRiskPercent(0.0));
    EXPECT_TRUE(IsRiskPercent(100.0));
    EXPECT_FALSE(IsRiskPercent(100.5));
    EXPECT_FALSE(IsRiskPercent(-1.0));
}
