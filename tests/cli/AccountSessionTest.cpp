// The session's account commands: a USD account books a USDJPY trade in
// dollars at the close's rate, calls for margin and stops a 1:500 position
// out on a crafted fall; the commands' grammar.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/Session.h"
#include "data/NativeImport.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

namespace {

// USDJPY from 2005-01-01 00:00, a minute each: up to 110.50, then a fall
// whose lows reach 109.90 at 00:05 and 109.80 at 00:07.
std::string History(const TempDir& dir) {
    // Holds one minute's prices. Each row becomes one bar with a volume of 1.
    struct M {
        double open, high, low, close;
    };
    // Row i is minute i after the start. The stop-out test depends on rows 5 and 7 holding the two
    // deepest lows.
    const M minutes[] = {
        {110.00, 110.00, 110.00, 110.00}, {110.00, 110.00, 110.00, 110.00},
        {110.20, 110.20, 110.20, 110.20}, {110.50, 110.50, 110.50, 110.50},
        {110.50, 110.50, 110.30, 110.40}, {110.40, 110.40, 109.90, 110.00},
        {110.00, 110.00, 109.85, 109.95}, {109.95, 109.95, 109.80, 109.90},
        {109.90, 109.90, 109.90, 109.90}, {109.90, 109.90, 109.90, 109.90},
    };
    std::vector<BarRecord> bars;
    for (const M& m : minutes) {
        BarRecord b;
        // Each bar comes 60 seconds after the one before it. Row 7, for example, is stamped
        // 1104537600 + 420, the 00:07 of the stop-out event.
        b.time = 1104537600 + static_cast<int>(bars.size()) * 60;
        b.open = m.open;
        b.high = m.high;
        b.low = m.low;
        b.close = m.close;
        b.volume = 1;
        bars.push_back(b);
    }
    WriteHst(dir / "uj.hst", "USDJPY", bars);
    files::CreateFolder(dir / "history");
    const std::string history = dir.Path() + "/history/";
    // The minutes go into one .hst file first. That file is then turned into the period files
    // under history/, and the session is given that folder. EXPECT_EQ still returns the path when
    // the build fails, so the session tests then fail on their output.
    EXPECT_EQ(BuildPeriodFiles(dir / "uj.hst", history, nullptr).status, ImportResult::Status::kOk);
    return history;
}

// Runs a whole script through one session with no image writer and returns everything it printed.
// The tests therefore compare the exact text, including errors, events and messages.
std::string Script(const std::string& history, const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    RunSession(history, in, out, ImageWriterFn{});
    return out.str();
}

TEST(AccountSession, DollarsForAYenTradeAndAStopOut) {
    TempDir dir;
    const std::string history = History(dir);
    // The first buy fills at minute 1's close of 110.00, since journal entry 1 opens at 110. The
    // second buy fills at minute 3's 110.50, with 400 of margin for two lots.
    const std::string out = Script(history,
                                   "print account\n"
                                   "account USD 1000 1:500 stopout=50\n"
                                   "symbol USDJPY\nperiod M1\nnext\n"
                                   "print account\n"
                                   "lots 1\nbuy\nprint account\n"
                                   "next 2\nclose\nprint journal\nprint account\n"
                                   "lots 2\nbuy\nnext 4\nprint journal\nprint account\n");
    // The call level comes from equity over margin at the 109.90 low. Equity is 1452.49 − 200,000
    // × 0.60 / 109.90 = 1452.49 − 1091.90 = 360.59, which is 90.15% of the 400 margin. The final
    // balance is 1452.49 − 1275.05 = 177.44.
    EXPECT_EQ(out,
              // A session starts on the classic account.
              "account classic balance 10000.00 equity 10000.00 margin 0.00 free 10000.00 "
              "level -\n"
              "account USD balance 1000.00 equity 1000.00 margin 0.00 free 1000.00 level -\n"
              // A lot of dollars holds 100,000 / 500.
              "account USD balance 1000.00 equity 1000.00 margin 200.00 free 800.00 level "
              "500.00\n"
              // 50,000 yen at the close's 110.50: 452.49 dollars.
              "1 2005-01-01T00:01:00Z 2005-01-01T00:03:00Z BUY 1.00 USDJPY 110 110.5 50.0 "
              "452.49 120 Close 0.00 0.00\n"
              "account USD balance 1452.49 equity 1452.49 margin 0.00 free 1452.49 level -\n"
              // Two lots at 110.50: the call at 00:05 (low 109.90), the stop-out
              // at 00:07 (low 109.80, 44 % of 400).
              "event: margincall 90.15% 2005-01-01 00:05\n"
              "event: stopout BUY 2.00 USDJPY 109.800 2005-01-01 00:07\n"
              "1 2005-01-01T00:01:00Z 2005-01-01T00:03:00Z BUY 1.00 USDJPY 110 110.5 50.0 "
              "452.49 120 Close 0.00 0.00\n"
              "2 2005-01-01T00:03:00Z 2005-01-01T00:07:00Z BUY 2.00 USDJPY 110.5 109.8 -70.0 "
              "-1275.05 240 stopout 0.00 0.00\n"
              "account USD balance 177.44 equity 177.44 margin 0.00 free 177.44 level -\n");
}

TEST(AccountSession, CommandsAndTheirErrors) {
    TempDir dir;
    const std::string history = History(dir);
    // The five account lines are refused in turn: no arguments, an unknown currency, a deposit
    // below 100, a leverage above 1000 and a stop-out above 100. The contract, rate, swap and
    // slippage lines each break one range. The first buy on the EUR account is refused, and only
    // the second one opens.
    const std::string out = Script(history,
                                   "symbol USDJPY\nperiod M1\nnext\n"
                                   "account\naccount XYZ 1000 100\naccount USD 50 100\n"
                                   "account USD 1000 1:2000\naccount USD 1000 100 stopout=120\n"
                                   "contract USDJPY 0\nrate GBPUSD -1\nswap USDJPY 1\n"
                                   "slippage -1 3\nprint spread\nspread 12\nprint spread\n"
                                   "account EUR 5000 30\nprint account\n"
                                   "buy\n"
                                   "rate EURJPY 120\nbuy\nprint account\n");
    // The ask of 110.12 is minute 1's 110.00 close plus the spread of 12 set above, at 0.01 a
    // point. The level is 5000 / 305.89 = 1634.57%. Equity equals the balance because the refused
    // buy left no order.
    EXPECT_EQ(out,
              "error: account takes classic, or CURRENCY (USD EUR GBP JPY CHF AUD CAD) DEPOSIT "
              "(100 to 1e9) LEVERAGE (1 to 1000) [stopout=N (0 to 100)]\n"
              "error: account takes classic, or CURRENCY (USD EUR GBP JPY CHF AUD CAD) DEPOSIT "
              "(100 to 1e9) LEVERAGE (1 to 1000) [stopout=N (0 to 100)]\n"
              "error: account takes classic, or CURRENCY (USD EUR GBP JPY CHF AUD CAD) DEPOSIT "
              "(100 to 1e9) LEVERAGE (1 to 1000) [stopout=N (0 to 100)]\n"
              "error: account takes classic, or CURRENCY (USD EUR GBP JPY CHF AUD CAD) DEPOSIT "
              "(100 to 1e9) LEVERAGE (1 to 1000) [stopout=N (0 to 100)]\n"
              "error: account takes classic, or CURRENCY (USD EUR GBP JPY CHF AUD CAD) DEPOSIT "
              "(100 to 1e9) LEVERAGE (1 to 1000) [stopout=N (0 to 100)]\n"
              "error: contract takes a pair and a size above 0 up to 1e9\n"
              "error: rate takes a pair and its price (0: none)\n"
              "error: swap takes a pair and its long and short swap in points (-10000 to 10000)\n"
              "error: slippage takes points from 0 to 10000 and a seed\n"
              "spread 0.0\nspread 12.0\n"
              "account EUR balance 5000.00 equity 5000.00 margin 0.00 free 5000.00 level -\n"
              // Yen into euros needs EURJPY, or a rate typed.
              "message: USDJPY的盈亏无法换算成EUR：请导入EURJPY的历史数据，或给它设一个固定汇率\n"
              // A tenth of a lot of dollars at the ask of 110.12 yen:
              // 10,000 x 110.12 / 120 / 30.
              "account EUR balance 5000.00 equity 5000.00 margin 305.89 free 4694.11 level "
              "1634.57\n");
}

}  // namespace
