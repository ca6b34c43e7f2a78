// The session's review commands on a crafted EURUSD history: a Buy's
// excursions against the minutes it was open, notes and tags (kept by a
// saved run), the analytics and breakdown lines, and the HTML report.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/Session.h"
#include "support/TestSupport.h"

namespace {

// EURUSD from Monday 2005-01-03 09:00 UTC, a minute each. A Buy at the
// 09:01 close (1.2010) sees highs up to 1.2050 and lows down to 1.1985 in
// the three minutes after, and closes at 1.2030.
std::string History(const TempDir& dir) {
    struct M {
        double high, low, close;
    };
    const M minutes[] = {
        {1.2000, 1.2000, 1.2000}, {1.2030, 1.1990, 1.2010}, {1.2050, 1.1985, 1.2040},
        {1.2045, 1.2020, 1.2030}, {1.2030, 1.2030, 1.2030}, {1.2030, 1.2030, 1.2030},
    };
    std::vector<BarRecord> bars;
    for (const M& m : minutes)
        AddMinute(&bars, 1104742800 + static_cast<int>(bars.size()) * 60, m.high, m.low, m.close);
    return ImportEurUsd(dir, bars);
}

std::string Script(const std::string& history, const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    RunSession(history, in, out, ImageWriterFn{});
    return out.str();
}

std::string LineOf(const std::string& out, const std::string& start) {
    const std::size_t at = out.find("\n" + start);
    if (at == std::string::npos) return "";
    return out.substr(at + 1, out.find('\n', at + 1) - at - 1);
}

TEST(ReviewSession, ExcursionsNotesAnalyticsAndReport) {
    TempDir dir;
    const std::string history = History(dir);
    const std::string csv = dir / "trades.csv";
    const std::string run = dir / "run.tvrun";
    const std::string report = dir / "report.html";
    const std::string out = Script(history,
                                   "symbol EURUSD\nperiod M1\nnext\nbuy\n"
                                   "tag open 0 breakout\nnote open 0 waited for the retest\n"
                                   "next 3\nclose\n"
                                   "tag 1 breakout\ntag 1  london open \ntag 1 a,b\n"
                                   "note 2 nothing\ntag open 0 x\nnote 1\n"
                                   "print notes\n"
                                   "export " +
                                       csv +
                                       "\n"
                                       "save " +
                                       run + "\nretrain\nload " + run +
                                       "\n"
                                       "print notes\nprint analytics\n"
                                       "print breakdown hour\nprint breakdown tag\n"
                                       "print breakdown bogus\nreport " +
                                       report + "\n");
    // The tags kept once each, trimmed; a tag with a comma refused as the
    // window refuses it; the note set on the open order went with it.
    EXPECT_NE(out.find("message: 标签不能含有逗号"), std::string::npos) << out;
    EXPECT_NE(out.find("error: no closed trade 2"), std::string::npos) << out;
    EXPECT_NE(out.find("error: no open order 0"), std::string::npos) << out;
    EXPECT_NE(out.find("error: note takes a trade and a text"), std::string::npos) << out;
    const std::string notes = "1 breakout;london open waited for the retest\n";
    EXPECT_NE(out.find(notes), std::string::npos) << out;
    // ... and came back with the saved run.
    EXPECT_NE(out.find(notes, out.find(notes) + 1), std::string::npos) << out;

    // 40 pips for (1.2050), 25 against (1.1985), 20 kept of them.
    const std::string rows = ReadFileBytes(csv);
    EXPECT_NE(rows.find(",20.00,180,Close,0.00,0.00,,40.0,25.0,breakout;london open,"
                        "waited for the retest\r\n"),
              std::string::npos)
        << rows;

    EXPECT_EQ(LineOf(out, "trades "), "trades 1");
    EXPECT_EQ(LineOf(out, "win_rate "), "win_rate 100.00");
    EXPECT_EQ(LineOf(out, "mean_r "), "mean_r -");
    EXPECT_EQ(LineOf(out, "sharpe "), "sharpe -");
    EXPECT_EQ(LineOf(out, "average_hold_seconds "), "average_hold_seconds 180");
    EXPECT_EQ(LineOf(out, "09 "), "09 1 20.00 -");
    EXPECT_EQ(LineOf(out, "08 "), "08 0 0.00 -");
    EXPECT_EQ(LineOf(out, "london open "), "london open 1 20.00 -");
    EXPECT_NE(out.find("error: print breakdown takes hour"), std::string::npos) << out;

    const std::string page = ReadFileBytes(report);
    EXPECT_NE(page.find("class=\"trade\""), std::string::npos);
    EXPECT_NE(page.find("waited for the retest"), std::string::npos);
    EXPECT_NE(page.find("london open"), std::string::npos);
}

}  // namespace
