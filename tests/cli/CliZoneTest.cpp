/*
 * Imports text and history files with --tz, either given or detected, and checks what the tool
 * prints for each zone and which zones it refuses. The fixture writes one set of minutes as text
 * twice, once in New York time and once in UTC, and importing each one must give the same history
 * bytes.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/CliCommands.h"
#include "data/HistoryLocation.h"
#include "data/Period.h"
#include "platform/Files.h"
#include "support/TestSupport.h"
#include "support/ZoneFixtures.h"

namespace {

struct CliRun {
    int code;
    std::string out, err;
};

// Runs the tool in-process on an empty standard input and returns its code, output and error text.
CliRun Cli(std::vector<std::string> args) {
    std::istringstream in;
    std::ostringstream out, err;
    const int code = RunCli(args, in, out, err);
    return {code, out.str(), err.str()};
}

TEST(CliImportZone, ReadsTheFileInTheZoneGivenOrDetected) {
    TempDir dir;
    const std::vector<BarRecord> minutes = ZoneFixtureMinutes();
    WriteFileBytes(dir / "EURUSD.csv", ZoneFixtureText(minutes, *CZone::Parse("America/New_York")));
    ASSERT_TRUE(files::CreateFolder(dir / "utc"));
    WriteFileBytes(dir / "utc/EURUSD.csv", ZoneFixtureText(minutes, CZone::Utc()));
    // Bars with no weekend give detection nothing to go by, so the import falls back to UTC and
    // says why.
    WriteHst(dir / "flat.hst", "USDJPY", MakeBars(100));  // no weekend

    const struct {
        std::vector<std::string> args;
        int code;
        const char* out;
        const char* inErr;
    } cases[] = {
        {{"EURUSD.csv", "--tz", "auto"}, 0, "EURUSD\nzone: America/New_York (detected)\n", ""},
        {{"EURUSD.csv", "--tz", "America/New_York"}, 0, "EURUSD\nzone: America/New_York\n", ""},
        {{"flat.hst", "--tz", "AUTO"},
         0,
         "USDJPY\nzone: UTC (not detected: no weekend in the file)\n",
         ""},
        {{"EURUSD.csv", "--tz", "Mars/Olympus"},
         2,
         "",
         "'Mars/Olympus' is refused: not a time zone"},
        {{"EURUSD.csv", "--tz", "+15:00"}, 2, "", "'+15:00' is refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[2]);
        // The file name becomes a path in the test folder, and the options after it follow the
        // history folder.
        std::vector<std::string> args{"import", dir / c.args[0], "--history", dir / "h"};
        args.insert(args.end(), c.args.begin() + 1, c.args.end());
        const CliRun r = Cli(args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_NE(r.err.find(c.inErr), std::string::npos) << r.err;
    }
    // Read in New York time, the export gives the bytes of its UTC twin.
    ASSERT_EQ(Cli({"import", dir / "utc/EURUSD.csv", "--history", dir / "h2"}).out, "EURUSD\n");
    // The New York file was imported into h by the cases above; its bytes must match the UTC
    // file's import into h2.
    EXPECT_TRUE(ReadFileBytes(dir / "h/EURUSD/EURUSDM1.hst") ==
                ReadFileBytes(dir / "h2/EURUSD/EURUSDM1.hst"));
}

}  // namespace
