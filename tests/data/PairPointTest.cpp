#include <gtest/gtest.h>

#include "data/PairPoint.h"
#include "data/Period.h"
#include "platform/Files.h"
#include "support/TestSupport.h"
#include "window/HistoryScan.h"

namespace {

// The point of a pair and the classic count of its prices, across the
// powers of ten a pair's history crosses.
TEST(PairPoint, PointAndClassicCountOfPrices) {
    const struct {
        const char* symbol;
        double level;  // the history's level, for a name that settles nothing
        double price;
        double point;
        long long points;
    } cases[] = {
        {"USDJPY", 0, 99.929, 0.01, 9992},        {"USDJPY", 0, 100.566, 0.01, 10056},
        {"usdjpy.micro", 0, 147.12, 0.01, 14712}, {"EURJPYm", 0, 160.005, 0.01, 16000},
        {"EURHUF", 0, 385.12, 0.01, 38512},       {"EURUSD", 0, 0.99995, 0.0001, 9999},
        {"EURUSD", 0, 1.1, 0.0001, 11000},        {"EURUSD", 0, 1.23459, 0.0001, 12345},
        {"USDSEK", 0, 9.9990, 0.0001, 99990},     {"USDSEK", 0, 10.0010, 0.0001, 100010},
        {"usdnok_i", 0, 10.55, 0.0001, 105500},   {"XAUUSD", 0, 1923.47, 0.01, 192347},
        {"XAGUSD", 0, 23.4567, 0.001, 23456},     {"DE30", 15234.5, 9876.5, 1.0, 9876},
        {"DE30", 15234.5, 15234.5, 1.0, 15234},   {"XPTUSD", 950.0, 950.25, 0.01, 95025},
        {"USDXYZ", 1.3, 1.30001, 0.0001, 13000},  {"BTCUSD", 42000.0, 42123.0, 1.0, 42123},
        {"US500", 4500.0, 4501.25, 0.1, 45012},   {"", 0, 1.5, 0.0001, 15000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + " at " + std::to_string(c.price));
        EXPECT_DOUBLE_EQ(PairPoint(c.symbol, c.level), c.point);
        EXPECT_EQ(PointsOf(c.price, c.point), c.points);
    }
    // Only currency and metal names settle a point.
    EXPECT_FALSE(PointOfName("DE30").has_value());
    EXPECT_FALSE(PointOfName("XAUJPY").has_value());
    EXPECT_FALSE(PointOfName("USDKRW").has_value());
}

TEST(PairPoint, DecimalsShownAndPointsMoved) {
    EXPECT_EQ(PriceDecimals(0.0001), 5);
    EXPECT_EQ(PriceDecimals(0.01), 3);
    EXPECT_EQ(PriceDecimals(1.0), 1);
    EXPECT_EQ(PointText(0.0001), "0.0001");
    EXPECT_EQ(PointText(0.01), "0.01");
    EXPECT_EQ(PointText(1.0), "1");
    EXPECT_EQ(PointText(0.5), "0.5");
    EXPECT_EQ(QuotePrice(99.929, 0.01), "99.929");
    EXPECT_EQ(QuotePrice(1.123454, 0.0001), "1.12345");
    EXPECT_DOUBLE_EQ(AddPoints(99.995, 2, 0.01), 100.015);
    EXPECT_DOUBLE_EQ(AddPoints(100.005, -2, 0.01), 99.985);
    EXPECT_NEAR(RoundToPoints(99.9271, 0.01), 99.93, 1e-12);
}

// A pair that its name does not settle keeps the point its history gave
// first: more months imported before it, at another level, change nothing.
TEST(PairPoint, KeptBesideThePairsFilesAndNotCountedAmongThem) {
    TempDir dir;
    const std::string history = dir.Path() + "/";
    files::CreateFolder(dir / "DE30");
    const auto writeMonths = [&](double level) {
        for (int period = 0; period < period::kCount; ++period)
            WriteHst(history + "DE30/DE30" + period::kNames[period] + ".hst", "DE30",
                     MakeBars(5, level));
    };
    writeMonths(15000.0);
    EXPECT_DOUBLE_EQ(HistoryPoint(history, "DE30"), 1.0);
    EXPECT_EQ(ReadFileBytes(history + "DE30/DE30.point"), "1\n");
    writeMonths(8000.0);
    EXPECT_DOUBLE_EQ(HistoryPoint(history, "DE30"), 1.0);
    // The file is not a tenth entry that would hide the pair.
    EXPECT_EQ(ListPairs(history), std::vector<std::string>{"DE30"});

    // A file edited by hand is taken; one that holds no point is replaced.
    WriteFileBytes(history + "DE30/DE30.point", "0.5\n");
    EXPECT_DOUBLE_EQ(HistoryPoint(history, "DE30"), 0.5);
    WriteFileBytes(history + "DE30/DE30.point", "junk");
    EXPECT_DOUBLE_EQ(HistoryPoint(history, "DE30"), 0.1);
    EXPECT_EQ(ReadFileBytes(history + "DE30/DE30.point"), "0.1\n");

    // A named pair needs no file; a pair without bars gets none written.
    EXPECT_DOUBLE_EQ(HistoryPoint(history, "USDJPY"), 0.01);
    files::CreateFolder(dir / "EMPTY1");
    EXPECT_DOUBLE_EQ(HistoryPoint(history, "EMPTY1"), 0.0001);
    EXPECT_FALSE(files::Exists(history + "EMPTY1/EMPTY1.point"));
    EXPECT_TRUE(IsPointFileName("DE30.point-new-12-0"));
    EXPECT_FALSE(IsPointFileName("DE30M1.hst"));
}

}  // namespace
