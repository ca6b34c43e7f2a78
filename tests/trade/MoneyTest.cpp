// Money as a broker books it: profits converted into the account's
// currency, margins, swaps at the New York rollover.
#include <gtest/gtest.h>

#include "data/NativeImport.h"
#include "platform/Files.h"
#include "support/TestSupport.h"
#include "trade/Money.h"
#include "trade/Order.h"
#include "trade/Rollover.h"

namespace {

constexpr int kStart = 1578268800;  // 2020-01-06 00:00 UTC, a Monday

// A history of three pairs that link currencies, a day of minutes each:
// EURUSD 1.1000 and GBPUSD 1.2500 flat, USDJPY from 110.00 up a point a
// minute (110.10 at the tenth).
class MoneyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new TempDir;
        files::CreateFolder(*s_dir / "history");
        for (const auto& [symbol, price] :
             {std::pair<const char*, double>{"EURUSD", 1.1}, {"USDJPY", 110.0}, {"GBPUSD", 1.25}}) {
            std::vector<BarRecord> minutes;
            for (int i = 0; i < 1440; ++i) {
                BarRecord b;
                b.time = kStart + 60 * i;
                b.open = b.high = b.low = b.close =
                    price + (std::string(symbol) == "USDJPY" ? 0.01 * i : 0.0);
                b.volume = 1;
                minutes.push_back(b);
            }
            const std::string file = *s_dir / (std::string(symbol) + ".hst");
            WriteHst(file, symbol, minutes);
            ASSERT_EQ(BuildPeriodFiles(file, History(), nullptr).status, ImportResult::Status::kOk);
        }
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    static std::string History() { return s_dir->Path() + "/history/"; }

    static CMoney Account(const char* currency) {
        CMoney money;
        money.SetHistoryFolder(History());
        AccountTerms terms;
        terms.bBroker = true;
        terms.strCurrency = currency;
        money.SetTerms(terms);
        // No pair links the yen with the euro or the pound here.
        money.SetFixedRate("EURJPY", 121.0);
        money.SetFixedRate("GBPJPY", 137.5);
        return money;
    }

    static TempDir* s_dir;
};

TempDir* MoneyTest::s_dir = nullptr;

// A lot of each pair moved up; its profit in each account, worked by hand.
TEST_F(MoneyTest, ProfitsConvertIntoTheAccountsCurrency) {
    struct Case {
        const char* symbol;
        double open, close;
        const char* account;
        double profit;
    };
    const Case cases[] = {
        // 100 USD: USD as is, to EUR at the pair's own close, to JPY by USDJPY.
        {"EURUSD", 1.10000, 1.10100, "USD", 100.00},
        {"EURUSD", 1.10000, 1.10100, "EUR", 90.83},     // 100 / 1.101
        {"EURUSD", 1.10000, 1.10100, "JPY", 11010.00},  // at USDJPY 110.10
        // 10,000 JPY: to USD at the pair's own close, to EUR at a fixed rate.
        {"USDJPY", 110.000, 110.100, "USD", 90.83},  // 10000 / 110.1
        {"USDJPY", 110.000, 110.100, "EUR", 82.64},  // 10000 / 121
        {"USDJPY", 110.000, 110.100, "JPY", 10000.00},
        // 100 GBP: by GBPUSD, by the pair itself inverted, by a fixed rate.
        {"EURGBP", 0.85000, 0.85100, "USD", 125.00},
        {"EURGBP", 0.85000, 0.85100, "EUR", 117.51},  // 100 / 0.851
        {"EURGBP", 0.85000, 0.85100, "JPY", 13750.00},
        // 10,000 JPY of a cross.
        {"GBPJPY", 137.500, 137.600, "USD", 90.83},  // 10000 / 110.10
        {"GBPJPY", 137.500, 137.600, "EUR", 82.64},
        {"GBPJPY", 137.500, 137.600, "JPY", 10000.00},
        // Gold: 100 ounces a lot, 100 USD for a dollar.
        {"XAUUSD", 1800.00, 1801.00, "USD", 100.00},
        {"XAUUSD", 1800.00, 1801.00, "EUR", 90.91},  // 100 / 1.1
        {"XAUUSD", 1800.00, 1801.00, "JPY", 11010.00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + " in " + c.account);
        const CMoney money = Account(c.account);
        EXPECT_EQ(money.MissingPair(c.symbol, c.close, kStart + 600), "");
        EXPECT_DOUBLE_EQ(*money.Profit(c.symbol, 1, 1.0, c.open, c.close, kStart + 600), c.profit);
        // A Sell of half a lot loses half as much.
        EXPECT_NEAR(*money.Profit(c.symbol, -1, 0.5, c.open, c.close, kStart + 600), -c.profit / 2,
                    0.0051);
    }
}

// The rate of a linking pair is its minute at or before the time, asked in
// the replay's order, back, or between minutes.
TEST_F(MoneyTest, RatesFollowTheLinkingPairsMinutes) {
    const CMoney money = Account("USD");
    for (int i : {10, 11, 12, 20, 40, 39, 5, 1439, 0}) {
        EXPECT_NEAR(*money.Rate("USD", "JPY", kStart + 60 * i), 110.0 + 0.01 * i, 1e-9) << i;
        EXPECT_NEAR(*money.Rate("USD", "JPY", kStart + 60 * i + 59), 110.0 + 0.01 * i, 1e-9);
    }
    EXPECT_NEAR(*money.Rate("JPY", "USD", kStart + 600), 1.0 / 110.1, 1e-12);
    // Before the history, its first minute; after it, its last.
    EXPECT_NEAR(*money.Rate("USD", "JPY", kStart - 3600), 110.0, 1e-9);
    EXPECT_NEAR(*money.Rate("USD", "JPY", kStart + 86400 * 3), 110.0 + 14.39, 1e-9);
}

TEST_F(MoneyTest, MarginsAndWhatIsMissing) {
    // A lot at 1:100: the base currency's value over the leverage.
    EXPECT_DOUBLE_EQ(*Account("USD").Margin("EURUSD", 1.0, 1.1, kStart), 1100.0);
    EXPECT_DOUBLE_EQ(*Account("EUR").Margin("EURUSD", 1.0, 1.1, kStart), 1000.0);
    EXPECT_DOUBLE_EQ(*Account("JPY").Margin("EURUSD", 1.0, 1.1, kStart), 121000.0);  // 1.1 x 110
    EXPECT_DOUBLE_EQ(*Account("USD").Margin("USDJPY", 2.0, 110.0, kStart), 2000.0);
    EXPECT_DOUBLE_EQ(*Account("USD").Margin("XAUUSD", 1.0, 1800.0, kStart), 1800.0);
    CMoney money = Account("USD");
    money.SetContractSize("xauusd", 10.0);  // a broker's smaller gold lot
    EXPECT_DOUBLE_EQ(*money.Margin("XAUUSD", 1.0, 1800.0, kStart), 180.0);
    // Without a pair or a rate that links them the trainee is told which
    // pair to import; a typed rate does instead.
    CMoney bare;
    bare.SetHistoryFolder(History());
    AccountTerms chf;
    chf.bBroker = true;
    chf.strCurrency = "CHF";
    bare.SetTerms(chf);
    EXPECT_EQ(bare.MissingPair("EURGBP", 0.85, kStart), "GBPCHF");
    EXPECT_FALSE(bare.Profit("EURGBP", 1, 1.0, 0.85, 0.851, kStart));
    bare.SetFixedRate("GBPCHF", 1.2);
    EXPECT_EQ(bare.MissingPair("EURGBP", 0.85, kStart), "");
    EXPECT_DOUBLE_EQ(*bare.Profit("EURGBP", 1, 1.0, 0.85, 0.851, kStart), 120.0);
    // The margin's base is counted through the quote: 0.85 GBP a euro.
    EXPECT_DOUBLE_EQ(*bare.Margin("EURGBP", 1.0, 0.85, kStart), 1020.0);
    EXPECT_EQ(bare.MissingPair("DAX-2", 1.0, kStart), "?");
    // The classic account: 10 a point and a lot, whatever the pair.
    EXPECT_DOUBLE_EQ(*CMoney().PointValue("USDJPY", 0.01, 110.0, kStart), 10.0);
}

// Rollovers at 17:00 New York: 22:00 UTC in winter, 21:00 in summer, three
// nights on Wednesday, none at the weekend.
TEST(Rollover, NightsBetweenTwoMoments) {
    struct Case {
        std::int64_t from, to;
        int nights;
    };
    const Case cases[] = {
        {1104840000, 1105012800, 4},  // Tue 12:00 to Thu 12:00 (2005): Tue, Wed x3
        {1105099200, 1105358400, 1},  // Fri 12:00 to Mon 12:00: Friday's only
        {1104875940, 1104876000, 1},  // Tue 21:59 to 22:00 UTC: at the rollover
        {1104876000, 1104876060, 0},  // from the rollover itself: passed already
        {1594155540, 1594155600, 1},  // a summer Tuesday (2020): 21:00 UTC
        {1583530200, 1583789400, 2},  // Fri 21:30 to Mon 21:30 across the clock change
        {1105142400, 1105311600, 0},  // Saturday to Sunday night
    };
    for (const Case& c : cases) EXPECT_EQ(RolloverNights(c.from, c.to), c.nights) << c.from;
    EXPECT_EQ(NextRollover(1104840000), 1104876000);
}

// A Buy and a Sell held over Wednesday's rollover pay and earn four nights;
// the swap is part of the floating profit and of the close's.
TEST(Swap, ChargedOverAWednesdayRollover) {
    COrder book;
    book.Money().SetSwap("EURUSD", SwapRates{-5.0, 2.0});
    OrderRecord buy;
    buy.SetSymbol("EURUSD");
    buy.nOpenTime = 1104840000;  // Tue 2005-01-04 12:00
    buy.nDirection = 1;
    buy.fOrderSize = 1.0;
    buy.fOpenPrice = buy.fCurPrice = 1.3000;
    buy.fPoint = 0.0001;
    OrderRecord sell = buy;
    sell.nDirection = -1;
    sell.fOrderSize = 0.5;
    book.AddOpenOrder(buy);
    book.AddOpenOrder(sell);
    book.ChargeSwaps(1105012800);                          // Thu 12:00
    EXPECT_DOUBLE_EQ(book.GetOpenOrder(0).fSwap, -200.0);  // -5 x 4 x 10
    EXPECT_DOUBLE_EQ(book.GetOpenOrder(1).fSwap, 40.0);    // 2 x 4 x 10 x 0.5
    EXPECT_DOUBLE_EQ(book.GetFloatProfit(), -160.0);
    // Charged again up to the same moment: nothing more.
    book.ChargeSwaps(1105012800);
    EXPECT_DOUBLE_EQ(book.GetOpenOrder(0).fSwap, -200.0);
    // Closed on Friday at 12:00, after Thursday's night: the price's 10
    // points and five nights.
    BarRecord bar;
    bar.time = 1105099200;
    bar.open = bar.high = bar.low = bar.close = 1.3010;
    book.MarkToMarket(bar);
    book.CloseOrder(0, bar);
    const OrderRecord closed = book.GetHstOrder(0);
    EXPECT_DOUBLE_EQ(closed.fSwap, -250.0);
    EXPECT_DOUBLE_EQ(closed.fprofit, 100.0 - 250.0);
    EXPECT_DOUBLE_EQ(book.GetHstProfit(), -150.0);
}

}  // namespace
