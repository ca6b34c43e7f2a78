#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "support/TestSupport.h"

namespace {

// A session is a world of its own: the settings the window saved (risk,
// commission, spread, the replay, the layout) change nothing in it, and it
// writes nothing into them; --settings opts in to a file.
TEST(SessionSettings, TheWindowsSettingsDoNotLeakIntoAScript) {
    TempDir dir;
    const std::string history = dir.Path() + "/history/";
    {
        std::istringstream in;
        std::ostringstream out, err;
        ASSERT_EQ(RunCli({"sample", dir / "e.hst", "--bars", "20000", "--seed", "3"}, in, out, err),
                  0);
        ASSERT_EQ(RunCli({"import", dir / "e.hst", "--history", history}, in, out, err), 0)
            << err.str();
    }
    const std::string saved =
        "[Desk]\nRiskPercent=2\nCommission=7\nSpread=15\nExactProfit=1\n"
        "[Trainer]\nHonestReplay=1\nDayStart=17:00 America/New_York\nCharts=4\n";
    WriteFileBytes(dir / "window.ini", saved);
    const std::string script =
        "symbol EURUSD\nnext 5\nbuy\nnext 3\nclose\nprint journal\nprint charts\nprint stats\n";
    auto session = [&](const std::string& ini, std::vector<std::string> extra) {
        ::setenv("TARVELLO_INI", ini.c_str(), 1);
        std::vector<std::string> args = {"session", "--history", history};
        args.insert(args.end(), extra.begin(), extra.end());
        std::istringstream in(script);
        std::ostringstream out, err;
        EXPECT_EQ(RunCli(args, in, out, err), 0) << err.str();
        ::unsetenv("TARVELLO_INI");
        return out.str();
    };
    const std::string plain = session(dir / "none.ini", {});
    EXPECT_EQ(session(dir / "window.ini", {}), plain);
    EXPECT_EQ(ReadFileBytes(dir / "window.ini"), saved);
    // Opted in: the file's commission, spread and layout apply.
    const std::string chosen = session(dir / "none.ini", {"--settings", dir / "window.ini"});
    EXPECT_NE(chosen, plain);
    EXPECT_NE(chosen.find("chart 4 "), std::string::npos) << chosen;
    EXPECT_EQ(plain.find("chart 2 "), std::string::npos) << plain;
}

}  // namespace
