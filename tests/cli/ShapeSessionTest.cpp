#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "data/NativeImport.h"
#include "data/SampleHistory.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

namespace {

// The numbers of one printed line after its first `skip` words.
std::vector<double> Numbers(const std::string& line, int skip) {
    std::istringstream words(line);
    std::string w;
    std::vector<double> out;
    for (int i = 0; words >> w; ++i)
        if (i >= skip) out.push_back(std::atof(w.c_str()));
    return out;
}

std::string LineStarting(const std::string& text, const std::string& start) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(start, 0) == 0) return line;
    return "";
}

}  // namespace

// Each further tool drawn from a session, a note given its text, saved and
// loaded; a position drawn, chosen, and both of its orders placed with its
// levels.
TEST(ShapeSessionTest, DrawsEveryToolAndPlacesBothOrdersOfAPosition) {
    TempDir dir;
    SampleOptions sample;
    sample.bars = 240 * 30;
    std::string error;
    ASSERT_TRUE(WriteSampleHistory(dir / "s.hst", sample, &error)) << error;
    files::CreateFolder(dir / "history");
    ASSERT_EQ(BuildPeriodFiles(dir / "s.hst", dir / "history/", nullptr).status,
              ImportResult::Status::kOk);
    const std::string history = dir / "history/";
    const std::string draw =
        "symbol EURUSD\nperiod H1\nchartsize 800 500\nnext 40\n"
        "tool rectangle\nmouse down 60 150\nmouse move 90 180\nmouse up 120 200\n"
        "tool range\nmouse down 150 450\nmouse up 200 300\n"
        "tool channel\nmouse down 220 400\nmouse up 280 350\nmouse down 250 450\nmouse up 250 450\n"
        "tool text\nmouse down 300 200\nmouse up 300 200\ntext first high\n"
        // A long position from the middle of the chart down to its bottom
        // (the chart spans 100 to 600).
        "tool position\nmouse down 320 350\nmouse move 330 500\nmouse up 340 598\n";
    const std::string drawn =
        RunScript(history, draw + "print lines\nsave " + (dir / "r.tvrun") + "\nprint lines\n");
    EXPECT_EQ(drawn.find("error"), std::string::npos) << drawn;
    for (const char* type : {"line 0 4 ", "line 1 7 ", "line 2 6 ", "line 3 5 ", "line 4 8 "})
        EXPECT_NE(drawn.find(type), std::string::npos) << type << "\n" << drawn;
    EXPECT_NE(drawn.find(" text first high\n"), std::string::npos) << drawn;
    // Saved and loaded, the objects are the same.
    const std::string loaded = RunScript(history, "load " + (dir / "r.tvrun") + "\nprint lines\n");
    EXPECT_EQ(loaded, drawn.substr(drawn.size() / 2));

    // The position: "line 4 8 <period> <selected> anchors 3 b p b p b p ...".
    const std::vector<double> a = Numbers(LineStarting(drawn, "line 4 8 "), 7);
    ASSERT_GE(a.size(), 6u);
    const double entry = a[1], stop = a[3], target = a[5];
    EXPECT_LT(stop, entry);
    EXPECT_NEAR(target - entry, 2 * (entry - stop), 1e-9);

    // Chosen by a double click and a right click on it, then its orders.
    const std::string orders =
        RunScript(history, draw +
                               "mouse dblclick 330 480\nmouse right 330 480\ncommand 32871\n"
                               "mouse right 330 480\ncommand 32872\nprint orders\nprint pending\n");
    const std::string row = LineStarting(orders, "1");  // the open order's row starts with its time
    ASSERT_NE(row.find("BUY"), std::string::npos) << orders;
    const std::string pending = LineStarting(orders, "pending 0 buy");
    ASSERT_FALSE(pending.empty()) << orders;
    const std::vector<double> p = Numbers(pending, 4);  // lots price sl tp expiry
    ASSERT_GE(p.size(), 4u) << pending;
    // On whole points.
    EXPECT_NEAR(p[1], entry, 0.00005);
    EXPECT_NEAR(p[2], stop, 0.00005);
    EXPECT_NEAR(p[3], target, 0.00005);
    for (double level : {p[1], p[2], p[3]})
        EXPECT_NEAR(level * 10000, std::round(level * 10000), 1e-6) << level;
}

// In true time a period switch moves the anchors to the bars that hold their
// times, and the handles of a rectangle or a channel stay on its anchors
// (the midpoint handles are a trend ray's and Fibonacci levels' only).
TEST(ShapeSessionTest, TrueTimePeriodSwitchKeepsTheHandlesOnTheAnchors) {
    TempDir dir;
    SampleOptions sample;
    sample.bars = 240 * 30;
    std::string error;
    ASSERT_TRUE(WriteSampleHistory(dir / "s.hst", sample, &error)) << error;
    files::CreateFolder(dir / "history");
    ASSERT_EQ(BuildPeriodFiles(dir / "s.hst", dir / "history/", nullptr).status,
              ImportResult::Status::kOk);
    const std::string out = RunScript(
        dir / "history/",
        "symbol EURUSD\nhonest on\nperiod H1\nchartsize 800 500\nnext 40\n"
        "tool rectangle\nmouse down 60 150\nmouse up 120 200\n"
        "tool trend\nmouse down 150 450\nmouse up 200 300\n"
        "tool channel\nmouse down 220 400\nmouse up 280 350\nmouse down 250 450\nmouse up 250 450\n"
        "period H4\nprint lines\n");
    ASSERT_EQ(out.find("error"), std::string::npos) << out;
    for (int k = 0; k < 3; ++k) {
        const std::string line = LineStarting(out, "line " + std::to_string(k) + " ");
        ASSERT_FALSE(line.empty()) << out;
        // "line K TYPE PERIOD SELECTED anchors N (bar price)... handles M
        // (bar price)... pen ...", from N on ("handles" reads as 0).
        const std::vector<double> v = Numbers(line, 6);
        const int anchors = static_cast<int>(v[0]);
        const std::vector<double> a(v.begin() + 1, v.begin() + 1 + 2 * anchors);
        const int handles = static_cast<int>(v[2 + 2 * anchors]);
        const std::vector<double> h(v.begin() + 3 + 2 * anchors,
                                    v.begin() + 3 + 2 * anchors + 2 * handles);
        if (k == 1) {
            // A trend ray: first anchor, midpoint, second anchor.
            ASSERT_EQ(handles, 3);
            EXPECT_EQ(h[0], a[0]);
            EXPECT_EQ(h[4], a[2]);
        } else {
            EXPECT_EQ(h, a) << line;
        }
    }
}
