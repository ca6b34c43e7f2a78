#include <gtest/gtest.h>

#include "data/HistoryLocation.h"
#include "data/Period.h"
#include "platform/Files.h"
#include "platform/Settings.h"
#include "support/TestSupport.h"
#include "support/ZoneFixtures.h"
#include "window/TarvelloWindow.h"

namespace {

// The import's dialog with its zone choice: what it was offered, and the
// zone the user leaves in it.
class ZonePort : public FakePort {
public:
    std::optional<std::string> ChooseImportFile(const std::string& filter,
                                                const std::string& defaultExt,
                                                std::string& zone) override {
        m_arrOffered.push_back(zone);
        if (m_answer) zone = *m_answer;
        return ChooseOpenFile(filter, defaultExt);
    }
    std::vector<std::string> m_arrOffered;
    std::optional<std::string> m_answer;
};

TEST(ImportZone, TheDialogsZoneIsUsedAndRemembered) {
    TempDir dir;
    const std::vector<BarRecord> minutes = ZoneFixtureMinutes();
    WriteHst(dir / "utc.hst", "GBPUSD", minutes);
    WriteHst(dir / "broker.hst", "GBPUSD", InZone(minutes, *CZone::Parse("NY+7")));
    WriteFileBytes(dir / "tarvello.ini", "[Import]\nZone=NY+7\n");
    const std::string m1 = PeriodFilePath(dir / "history/", "GBPUSD", period::M1);

    const struct {
        std::optional<std::string> answer;  // the zone left in the dialog; none: as offered
        const char* offered;
        const char* remembered;
        const char* inMessage;
    } steps[] = {
        {std::nullopt, "NY+7", "NY+7", "NY+7"},
        {"Mars/Olympus", "NY+7", "NY+7", "Mars/Olympus"},  // refused: the files stay
        {"auto", "NY+7", "auto", "NY+7（自动检测）"},
    };
    ZonePort port;
    CTarvelloWindow wnd(port, dir.Path() + "/");
    wnd.OnInitDialog();
    port.m_arrMessages.clear();
    port.m_choice = 0;  // the pair has a history from the second import on: the file joins it
    for (const auto& s : steps) {
        SCOPED_TRACE(s.answer.value_or("as offered"));
        port.m_answer = s.answer;
        port.m_queueFiles.push_back(dir / "broker.hst");
        wnd.Files().OnLoadHistory();
        wnd.Files().JoinImportWorker();
        port.Drain();
        EXPECT_EQ(port.m_arrOffered.back(), s.offered);
        EXPECT_EQ(CSettings(dir / "tarvello.ini").GetString("Import", "Zone"), s.remembered);
        ASSERT_FALSE(port.m_arrMessages.empty());
        EXPECT_NE(port.m_arrMessages.back().find(s.inMessage), std::string::npos)
            << port.m_arrMessages.back();
        // The files are those of the history in UTC.
        EXPECT_TRUE(ReadFileBytes(m1) == ReadFileBytes(dir / "utc.hst"));
    }
    port.m_queueFiles.push_back(std::nullopt);  // the next dialog, cancelled
    wnd.Files().OnLoadHistory();
    EXPECT_EQ(port.m_arrOffered.back(), "auto");
}

}  // namespace
