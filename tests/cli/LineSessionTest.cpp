/*
 * A fixture writes 240 * 130 generated EURUSD bars and imports them into a fresh history folder.
 * Each test then scripts drawing tools, mouse events, keys, menu command ids and the line property
 * dialog through RunScript and checks the printed text. On the default chart a pixel column maps
 * to a bar as (x - 10) / 5, so x 100 gives bar 18 and x 400 gives bar 78. Prices depend on the
 * pixel row and the chart's scale, so they are matched by pattern or left unchecked.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "cli/Session.h"
#include "data/NativeImport.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

namespace {

class LineSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string src = m_dir / "EURUSD.hst";
        WriteHst(src, "EURUSD", MakeBars(240 * 130));
        files::CreateFolder(m_dir / "history");
        // An ASSERT failing in SetUp ends the test before its body runs, so no test scripts
        // against a missing history.
        ASSERT_EQ(BuildPeriodFiles(src, History(), nullptr).status, ImportResult::Status::kOk);
    }
    std::string History() const { return m_dir.Path() + "/history/"; }
    TempDir m_dir;
};

TEST_F(LineSessionTest, ToolsMouseDeleteKeyAndPrintLines) {
    // The default chart: 739 pixels for 120 bars, 5 pixels a bar from x 10;
    // after 120 bars the first one is bar 0.
    const std::string out = RunScript(History(),
                                      "symbol EURUSD\n"
                                      "next 120\n"
                                      "tool vertical\n"
                                      "mouse down 400 200\n"
                                      "mouse up 400 200\n"
                                      "tool trend\n"
                                      "mouse down 100 300\n"
                                      "mouse move 300 250\n"
                                      "mouse up 400 200\n"
                                      "print lines\n"
                                      "mouse dblclick 400 200\n"
                                      "mouse right 400 200\n"
                                      "mouse right 200 120\n"
                                      "key delete\n"
                                      "print lines\n");
    // The output order is the two lines of the first print lines, then one menu line per right
    // click. The double click prints nothing, and the last print lines prints nothing once Delete
    // has removed both lines.
    std::istringstream lines(out);
    std::string vertical, trend, menu1, menu2, rest;
    std::getline(lines, vertical);
    std::getline(lines, trend);
    std::getline(lines, menu1);
    std::getline(lines, menu2);
    std::getline(lines, rest, '\0');
    // Prices come from pixel rows, so any signed decimal, with or without an exponent, is accepted
    // in their place.
    const std::string num = R"(-?[0-9.]+(e[-+][0-9]+)?)";
    EXPECT_TRUE(std::regex_match(
        vertical, std::regex("line 0 0 5 0 anchors 1 78 " + num + " handles 0 pen 255,0,0/0/1")))
        << vertical;
    // The trend runs from x 100 to x 400, bars 18 to 78, and its middle handle sits at bar (18 +
    // 78) / 2 = 48. The mouse move to x 300 leaves no trace in the anchors.
    EXPECT_TRUE(std::regex_match(
        trend, std::regex("line 1 2 5 0 anchors 2 18 " + num + " 78 " + num + " handles 3 18 " +
                          num + " 48 " + num + " 78 " + num + " pen 255,0,0/0/1")))
        << trend;
    // The double click selected both (they meet at the trend's second anchor).
    EXPECT_EQ(menu1, "menu 140");
    // Both right clicks open a menu, but with different ids. The one at 400 200 lands on the
    // selected lines; the one at 200 120 is away from both.
    EXPECT_EQ(menu2, "menu 150");
    EXPECT_EQ(rest, "");  // Delete removed both
}

TEST_F(LineSessionTest, LineCommandsByTheirIds) {
    // Two vertical lines; the right click on the selected second one chooses it.
    const std::string out = RunScript(History(),
                                      "symbol EURUSD\n"
                                      "next 120\n"
                                      "tool vertical\n"
                                      "mouse down 100 200\n"
                                      "mouse up 100 200\n"
                                      "tool vertical\n"
                                      "mouse down 400 200\n"
                                      "mouse up 400 200\n"
                                      "mouse dblclick 400 300\n"
                                      "mouse right 400 300\n"
                                      "command 32807\n"
                                      "command 32809\n"
                                      "print lines\n"
                                      "command 32809\n"
                                      "command 32819\n"
                                      "print lines\n"
                                      "command 1\n"
                                      "command x\n");
    std::istringstream lines(out);
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) got.push_back(line);
    // 32807 opens the line's dialog, which nobody answers: nothing changes.
    ASSERT_EQ(got.size(), 4u) << out;
    EXPECT_EQ(got[0], "menu 140");
    EXPECT_EQ(got[1].rfind("line 0 0 5 0 anchors 1 18 ", 0), 0u) << got[1];
    EXPECT_EQ(got[2].rfind("error: ", 0), 0u);
    EXPECT_EQ(got[3].rfind("error: ", 0), 0u);
}

TEST_F(LineSessionTest, LinePropertyAnswersTheDialogOfObjectK) {
    const std::string out = RunScript(History(),
                                      "symbol EURUSD\n"
                                      "next 120\n"
                                      "tool vertical\n"
                                      "mouse down 100 200\n"
                                      "mouse up 100 200\n"
                                      "tool fibonacci\n"
                                      "mouse down 100 300\n"
                                      "mouse up 200 250\n"
                                      "line property 1 color=0,128,255 style=3\n"
                                      "line property 1 width=5 cancel\n"
                                      "line property 0 width=0 style=5\n"
                                      "line property 0\n"
                                      "print lines\n"
                                      "line property 2 width=1\n"
                                      "line property 0 width=6\n"
                                      "line property 0 color=1,2\n"
                                      "line property 0 colour=1,2,3\n"
                                      "line property\n"
                                      "print lines\n");
    std::istringstream lines(out);
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) got.push_back(line);
    const std::vector<std::string> pens = {" pen 255,0,0/5/0", " pen 0,128,255/3/1"};
    // Nine lines: two from the first print lines, five errors, then two from the last print lines.
    ASSERT_EQ(got.size(), 9u) << out;
    for (int i : {0, 1, 7, 8}) {
        const std::string& pen = pens[i < 7 ? i : i - 7];
        ASSERT_GT(got[i].size(), pen.size());
        EXPECT_EQ(got[i].substr(got[i].size() - pen.size()), pen) << got[i];
    }
    EXPECT_EQ(got[2], "error: no line 2");
    // Width stays within 0 to 5; 6 is rejected, and the later listing shows the pen unchanged.
    EXPECT_EQ(got[3], "error: bad width=6 (0 to 5)");
    EXPECT_EQ(got[4], "error: bad color=1,2 (R,G,B from 0 to 255)");
    // A misspelt key such as colour gets the general usage error rather than a specific one.
    EXPECT_EQ(got[5].rfind("error: line property takes ", 0), 0u) << got[5];
    EXPECT_EQ(got[6], "error: line property takes a line number");
}

TEST_F(LineSessionTest, MalformedCommandsAreErrors) {
    const std::string out = RunScript(History(),
                                      "tool hammer\n"
                                      "tool\n"
                                      "mouse down 1\n"
                                      "mouse press 1 2\n"
                                      "mouse up x 2\n"
                                      "key escape\n"
                                      "print lines\n");
    std::istringstream lines(out);
    int errors = 0;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.rfind("error: ", 0), 0u) << line;
        ++errors;
    }
    // Every printed line must be an error line, six in all for these seven commands.
    EXPECT_EQ(errors, 6);
}

}  // namespace
