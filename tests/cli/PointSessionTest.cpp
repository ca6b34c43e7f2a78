/*
 * Checks that a session books profit in each pair's own point: USDJPY in hundredths across the 100
 * level, and DE30 in the point read from a file beside its history, also after a save and load.
 * Each test writes flat minute bars to an .hst file, builds period files into a history folder,
 * then feeds a script to RunSession and compares the printed text.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/Session.h"
#include "data/NativeImport.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

namespace {

// A USDJPY Buy of 0.1 from 99.929 to 100.566: 63.7 pips across 100, booked
// in the yen's point on both sides of it, in whole points and exactly.
TEST(PointSession, AYenTradeAcrossOneHundredCountsInHundredths) {
    TempDir dir;
    std::vector<BarRecord> bars;
    for (double close : {99.929, 100.566, 100.566}) {
        BarRecord b;
        // Bars a minute apart from 1104537600, which the journal prints as 2005-01-01T00:00:00Z.
        b.time = 1104537600 + static_cast<int>(bars.size()) * 60;
        // Every price of a bar is the close, so the bar is flat and the buy fills at that close.
        b.open = b.low = b.high = b.close = close;
        bars.push_back(b);
    }
    WriteHst(dir / "j.hst", "USDJPY", bars);
    files::CreateFolder(dir / "history");
    const std::string history = dir.Path() + "/history/";
    ASSERT_EQ(BuildPeriodFiles(dir / "j.hst", history, nullptr).status, ImportResult::Status::kOk);

    // The optional extra line goes before the buy, so "exact on" applies to the order.
    const auto run = [&](const std::string& exact) {
        std::istringstream in("symbol USDJPY\nperiod M1\nprint point\n" + exact +
                              "buy\nnext\nprint orders\nclose\nprint journal\n");
        std::ostringstream out;
        RunSession(history, in, out, ImageWriterFn{});
        return out.str();
    };
    // Without exact the 63.7-pip gain rounds to 64 whole points and the lot prints as 0.1; with
    // exact it stays 63.7 and lots show two decimals.
    EXPECT_EQ(run(""),
              "point 0.01\n"
              "1104537600 \tBUY \t0.1 \tUSDJPY \t99.929 \t0.000 \t0.000 \t100.566 \t64.0000\n"
              "selected 0\n"
              "1 2005-01-01T00:00:00Z 2005-01-01T00:01:00Z BUY 0.1 USDJPY 99.929 100.566 64 "
              "64.00 60 Close 0.00 0.00\n");
    EXPECT_EQ(run("exact on\n"),
              "point 0.01\n"
              "1104537600 \tBUY \t0.10 \tUSDJPY \t99.929 \t0.000 \t0.000 \t100.566 \t63.7000\n"
              "selected 0\n"
              "1 2005-01-01T00:00:00Z 2005-01-01T00:01:00Z BUY 0.10 USDJPY 99.929 100.566 63.7 "
              "63.70 60 Close 0.00 0.00\n");
}

// A pair its name does not settle counts in the point kept beside its
// files, also for an order of a saved run loaded again.
TEST(PointSession, ALoadedOrderCountsInThePointKeptWithItsPair) {
    TempDir dir;
    std::vector<BarRecord> bars;
    for (double close : {15000.0, 15010.0, 15020.0}) {
        BarRecord b;
        b.time = 1104537600 + static_cast<int>(bars.size()) * 60;
        b.open = b.low = b.high = b.close = close;
        bars.push_back(b);
    }
    WriteHst(dir / "d.hst", "DE30", bars);
    files::CreateFolder(dir / "history");
    const std::string history = dir.Path() + "/history/";
    ASSERT_EQ(BuildPeriodFiles(dir / "d.hst", history, nullptr).status, ImportResult::Status::kOk);
    // Written after the import, into the pair's own folder, so the session reads 0.5 as DE30's
    // point.
    WriteFileBytes(history + "DE30/DE30.point", "0.5\n");

    // The second next runs after the load, so the reloaded order reaches 15020.
    std::istringstream in("symbol DE30\nperiod M1\nprint point\nbuy\nnext\nsave " +
                          dir / "run.txt" + "\nload " + dir / "run.txt" + "\nnext\nprint orders\n");
    std::ostringstream out;
    RunSession(history, in, out, ImageWriterFn{});
    // 20.0 up is 40 points of 0.5: 40.00 at 0.1 lot.
    EXPECT_EQ(out.str(),
              "point 0.5\n"
              "1104537600 \tBUY \t0.1 \tDE30 \t15000.0 \t0.0 \t0.0 \t15020.0 \t40.0000\n"
              "selected 0\n");
}

}  // namespace
