#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "cli/Session.h"
#include "data/BarTime.h"
#include "data/NativeImport.h"
#include "data/SampleHistory.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "support/TestSupport.h"

namespace {

std::string Price(double v) {
    return FormatString("%.4f", v);
}

// Every order, entry order, left order, trade and figure of the run.
constexpr const char* kPrints =
    "print orders\nprint pending\nprint removed\nprint journal\nprint report\nprint stats\n"
    "print risk\n";

}  // namespace

// Every kind of order a platform takes in one seeded run: entry orders of
// each kind (one sized by risk, one expiring, one cancelled), a trailing
// stop, a partial close, break-even and a commission. Saved and loaded, the
// run prints the same, and goes on the same: the entry orders still fill
// and the trail still follows.
TEST(OrderSessionTest, EveryOrderKindSavedAndLoadedPrintsTheSameAndGoesOnTheSame) {
    TempDir dir;
    SampleOptions sample;
    sample.bars = 240 * 60;
    sample.seed = 25;
    std::string error;
    ASSERT_TRUE(WriteSampleHistory(dir / "s.hst", sample, &error)) << error;
    files::CreateFolder(dir / "history");
    ASSERT_EQ(BuildPeriodFiles(dir / "s.hst", dir / "history/", nullptr).status,
              ImportResult::Status::kOk);
    const std::string history = dir / "history/";
    const std::string prefix = "symbol EURUSD\nperiod H1\nnext 24\n";

    // Where the run stands: the close and the time of the bar.
    const std::string readout = RunScript(history, prefix + "print readout\n");
    const std::size_t at = readout.find("收 ");
    ASSERT_NE(at, std::string::npos) << readout;
    const double close = std::atof(readout.c_str() + at + 4);
    char date[16] = {}, clock[8] = {};
    ASSERT_EQ(std::sscanf(readout.c_str(), "H1 %10s %5s", date, clock), 2) << readout;
    std::int64_t now = 0;
    ASSERT_TRUE(ParseBarTime(date, clock, &now));
    const std::string expiry = FormatBarTime(static_cast<std::int32_t>(now + 3 * 3600));

    const std::string file = dir / "run.tvrun";
    const std::string orders =
        prefix + "commission 3.5\nrisk 1\nsl " + Price(close - 0.0020) + "\n" +
        "pending buylimit " + Price(close - 0.0006) + " tp=" + Price(close + 0.0040) + "\n" +
        "risk 0\nlots 0.5\n" + "pending sellstop " + Price(close - 0.0045) + " expiry=" + expiry +
        "\n" + "pending selllimit " + Price(close + 0.0150) + "\n" + "pending buystop " +
        Price(close + 0.0200) + " sl=" + Price(close + 0.0100) + "\n" + "cancel 2\n" +
        "buy\nselect 0\nclose 0.2\ntrail 0 12\nnext 6\nbreakeven 0\ncommission 2\n" + "sl " +
        Price(close - 0.0030) + "\nrisk 0.5\n";
    const std::string first =
        RunScript(history, orders + "save " + file + "\n" + kPrints + "next 40\n" + kPrints);
    const std::string again =
        RunScript(history, "load " + file + "\nsl " + Price(close - 0.0030) + "\nrisk 0.5\n" +
                               kPrints + "next 40\n" + kPrints);
    // What happened before the save (its event lines) is the first run's only.
    const std::string before = RunScript(history, orders);
    ASSERT_EQ(first.substr(0, before.size()), before);
    EXPECT_EQ(again, first.substr(before.size()));
    // The run had all of it: an entry order filled, one left by expiry and
    // one by cancel, a part closed, commission charged, R multiples, the
    // next order sized by risk.
    EXPECT_NE(first.find("removed 0 selllimit EURUSD 0.5"), std::string::npos) << first;
    EXPECT_NE(first.find("removed 1 sellstop EURUSD 0.5"), std::string::npos) << first;
    EXPECT_NE(first.find(" expired "), std::string::npos) << first;
    EXPECT_NE(first.find(" partial "), std::string::npos) << first;
    EXPECT_NE(first.find(" target "), std::string::npos) << first;
    EXPECT_NE(first.find("risk 0.5 lots 0.1\n"), std::string::npos) << first;
    const std::size_t r = first.rfind("average_r ");
    ASSERT_NE(r, std::string::npos);
    EXPECT_NE(first[r + 10], '-') << first;
    EXPECT_EQ(first.find("error"), std::string::npos) << first;
}
