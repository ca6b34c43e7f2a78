#include <gtest/gtest.h>

#include <sstream>

#include "cli/Session.h"
#include "data/HistoryFile.h"
#include "data/NativeImport.h"
#include "data/Period.h"
#include "indicators/BarPoint.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

namespace {

class MagnetSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string src = m_dir / "EURUSD.hst";
        WriteHst(src, "EURUSD", MakeBars(240 * 130));
        files::CreateFolder(m_dir / "history");
        ASSERT_EQ(BuildPeriodFiles(src, History(), nullptr).status, ImportResult::Status::kOk);
    }
    std::string History() const { return m_dir.Path() + "/history/"; }
    // The first anchor of the first line `print lines` printed: bar and price.
    static BarPoint FirstAnchor(const std::string& out) {
        std::istringstream in(out);
        std::string word;
        BarPoint pt;
        while (in >> word && word != "anchors") {
        }
        int count = 0;
        in >> count >> pt.nIndex >> pt.fValue;
        return pt;
    }
    TempDir m_dir;
};

// A horizontal line drawn at the chart's top edge: with the magnet on it
// lies on the high of the bar under the pointer (the highest of its
// prices); with the magnet off (as a session starts) where the pointer is.
TEST_F(MagnetSessionTest, AnAnchorSnapsToTheHighOfTheBarUnderThePointer) {
    const std::string draw =
        "tool horizontal\n"
        "mouse down 400 101\n"
        "mouse up 400 101\n"
        "print lines\n";
    const std::string on = RunScript(History(), "symbol EURUSD\nnext 120\nmagnet on\n" + draw);
    const BarPoint snapped = FirstAnchor(on);
    BarRecord bar;
    ASSERT_TRUE(ReadBar(bar, snapped.nIndex, History(), "EURUSD", period::H4)) << on;
    EXPECT_EQ(snapped.nIndex, 78) << on;  // 5 pixels a bar from x 10
    EXPECT_DOUBLE_EQ(snapped.fValue, bar.high) << on;

    const BarPoint loose = FirstAnchor(RunScript(History(), "symbol EURUSD\nnext 120\n" + draw));
    EXPECT_EQ(loose.nIndex, 78);
    EXPECT_NE(loose.fValue, bar.high);
    const BarPoint off = FirstAnchor(
        RunScript(History(), "symbol EURUSD\nnext 120\nmagnet on\nmagnet off\n" + draw));
    EXPECT_EQ(off.fValue, loose.fValue);
}

TEST_F(MagnetSessionTest, MagnetTakesOnOrOff) {
    for (const char* script : {"magnet\n", "magnet maybe\n", "magnet on off\n"})
        EXPECT_EQ(RunScript(History(), script), "error: magnet takes on or off\n") << script;
}

}  // namespace
