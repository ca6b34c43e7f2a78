/*
 * Checks the first-start offer of history on a window that has no imported pair. The fake port's
 * answer picks the bundled sample, a file the user names, or nothing. The import runs on a worker,
 * so each test joins it and drains the port before it reads the currency box. Once a pair is
 * there, a second offer asks nothing.
 */
#include <gtest/gtest.h>

#include "data/HistoryFile.h"
#include "data/Period.h"
#include "platform/Files.h"
#include "support/TestSupport.h"
#include "window/FirstStart.h"
#include "window/TarvelloWindow.h"

namespace {

// Each test's temporary folder and fake port; Program() adds the trailing slash to the folder
// path, the form the window is constructed with.
struct Start {
    TempDir dir;
    FakePort port;
    std::string Program() const { return dir.Path() + "/"; }
};

TEST(FirstStartTest, WithoutAPairTheSampleOrAFileIsOffered) {
    // The sample: written beside the history folder and imported as a file.
    Start s;
    CTarvelloWindow wnd(s.port, s.Program());
    wnd.OnInitDialog();
    s.port.m_choice = 1;
    OfferFirstHistory(wnd);
    ASSERT_EQ(s.port.m_arrChoices.size(), 3u);
    // The currency box is only checked after the import worker is joined and the port drained.
    wnd.Files().JoinImportWorker();
    s.port.Drain();
    EXPECT_EQ(SampleHistoryPath(wnd.HistoryFolder()), s.Program() + "EURUSD-sample.hst");
    EXPECT_EQ(wnd.CurrencyBox().Items(), std::vector<std::string>{"EURUSD"});
    EXPECT_EQ(wnd.GetSelectedSymbol(), "EURUSD");
    EXPECT_GT(GetBarCount(wnd.HistoryFolder(), "EURUSD", period::M1), 300000u);

    // With a pair there, nothing is asked.
    s.port.m_arrQuestions.clear();
    OfferFirstHistory(wnd);
    EXPECT_TRUE(s.port.m_arrQuestions.empty());
}

TEST(FirstStartTest, AFileOfOneselfOrNothing) {
    Start s;
    const std::string file = s.dir / "GBPUSD.hst";
    WriteHst(file, "GBPUSD", MakeBars(50));
    CTarvelloWindow wnd(s.port, s.Program());
    wnd.OnInitDialog();
    s.port.m_choice = 0;
    s.port.m_queueFiles.push_back(file);
    OfferFirstHistory(wnd);
    wnd.Files().JoinImportWorker();
    s.port.Drain();
    EXPECT_EQ(wnd.CurrencyBox().Items(), std::vector<std::string>{"GBPUSD"});

    // Declined (or closed): the empty window, and no file written.
    Start later;
    CTarvelloWindow empty(later.port, later.Program());
    empty.OnInitDialog();
    // Two ways of declining, a third choice (2) and a closed prompt (no value), are each checked:
    // the box stays empty and no sample file is written.
    for (std::optional<int> answer : {std::optional<int>(2), std::optional<int>()}) {
        later.port.m_choice = answer;
        OfferFirstHistory(empty);
        EXPECT_EQ(empty.CurrencyBox().GetCount(), 0);
        EXPECT_FALSE(files::Exists(SampleHistoryPath(empty.HistoryFolder())));
    }
}

}  // namespace
