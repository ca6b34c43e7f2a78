/*
 * Drives the window's online jobs against a loopback HTTP server: a connectivity probe that, once
 * it succeeds, starts a version job and an advertisement job, whose results reach the window only
 * when the fake port's queue is drained. The fixture builds a fresh window for each run and points
 * it at the server through two environment variables, which ScopedAddresses sets and removes
 * around a test. Cases cover version parsing and painting, advertisement filtering and the local
 * copy, a failed probe, an empty server address, and closing while transfers stall.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "net/OnlineAddresses.h"
#include "platform/Files.h"
#include "platform/RecordingCanvas.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"
#include "support/WindowTestAccess.h"
#include "window/OnlineJobs.h"
#include "window/TarvelloWindow.h"

namespace {

const std::string kVersionPath = OnlineAddresses::kVersionPath;
const std::string kAdPath = OnlineAddresses::kAdListPath;

// The two addresses for one test, as the environment gives them.
class ScopedAddresses {
public:
    // The third argument overwrites any value already set, so each test's addresses replace those
    // of an earlier one.
    ScopedAddresses(const std::string& probe, const std::string& server) {
        ::setenv("TARVELLO_PROBE_URL", probe.c_str(), 1);
        ::setenv("TARVELLO_SERVER_URL", server.c_str(), 1);
    }
    ~ScopedAddresses() {
        ::unsetenv("TARVELLO_PROBE_URL");
        ::unsetenv("TARVELLO_SERVER_URL");
    }
};

class OnlineJobsTest : public ::testing::Test {
protected:
    std::string Program() const { return m_dir.Path() + "/"; }

    // Each call makes an independent window on the same folder and port, so a later window sees
    // files an earlier one left behind.
    std::unique_ptr<CTarvelloWindow> NewWindow() {
        auto wnd = std::make_unique<CTarvelloWindow>(m_port, Program());
        wnd->OnInitDialog();
        wnd->LayoutControls(939, 766);
        return wnd;
    }
    // The probe and both jobs to their end, their hand-offs delivered as
    // the user-interface thread would.
    void RunOnline(CTarvelloWindow& wnd) {
        wnd.Online().StartConnectivityProbe();
        // Drain between polls delivers the hand-offs the jobs post, and the final Drain catches
        // any posted after the last poll.
        while (wnd.Online().IsBusy()) {
            m_port.Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        m_port.Drain();
    }
    // Files in the program folder other than the history.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        // The history folder, which the window creates on start, is skipped so that only
        // downloaded or temporary files count.
        for (const auto& e : files::ListFolder(m_dir.Path()))
            if (e.name != "history") names.push_back(e.name);
        return names;
    }

    TempDir m_dir;
    FakePort m_port;
    CLoopbackHttpServer m_server;
};

}  // namespace

TEST_F(OnlineJobsTest, VersionFilePaintsTheNoticeOnlyForANewerVersion) {
    ScopedAddresses env(m_server.Url("/"), m_server.Url());
    // Each body is served as the version file, and a notice is expected only for a version above
    // the current 6. A leading space or a missing opening bracket still reads as a number, while
    // letters, a minus sign or a value past the integer range give no notice.
    struct Case {
        const char* body;
        const char* notice;
    } cases[] = {
        {"[7]", "目前软件版本为V6.0, 最新版本为V7.0"},
        {"[6]", ""},
        {"[5]", ""},
        {"[ 8]", "目前软件版本为V6.0, 最新版本为V8.0"},
        {"[abc]", ""},
        {"7]", "目前软件版本为V6.0, 最新版本为V7.0"},
        // Never a negative or wrapped version.
        {"[-1]", ""},
        {"[99999999999999999999999]", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        m_server.Set(kVersionPath, {200, c.body});
        auto wnd = NewWindow();
        RunOnline(*wnd);
        EXPECT_EQ(wnd->Online().VersionNotice(), c.notice);
        RecordingCanvas dc(939, 766);
        wnd->Charts().PaintChart(dc);
        // The notice is found as a TextOut at (10, 100) that begins with the expected text; for an
        // empty notice the prefix matches any text there, so only the else branch checks that
        // nothing was drawn.
        const auto texts = dc.CallsStartingWith(std::string("TextOut 10 100 ") + c.notice);
        if (*c.notice) {
            ASSERT_EQ(texts.size(), 1u);
            // Large, magenta, transparent, over everything else.
            const auto& calls = dc.Calls();
            auto at = std::find(calls.begin(), calls.end(), texts[0]);
            EXPECT_EQ(*(at - 3), "SetFont 隶书 40 400 w15");
            EXPECT_EQ(*(at - 2), "SetBkOpaque 0");
            EXPECT_EQ(*(at - 1), "SetTextColor 0xdc0ae6");
            // The next redraw of the chart paints over it.
            WindowTestAccess::Core(*wnd).RedrawChart();
            dc.Clear();
            wnd->Charts().PaintChart(dc);
            EXPECT_TRUE(dc.CallsStartingWith("TextOut 10 100 目前").empty());
        } else {
            EXPECT_TRUE(dc.CallsStartingWith("TextOut 10 100 目前").empty());
        }
    }
    EXPECT_TRUE(m_port.m_arrMessages.empty());
}

TEST_F(OnlineJobsTest, AdvertisementListFilledOnTheUiThreadAndLinksFiltered) {
    // The server address ends in a slash here, and the single request for the list path shows the
    // joined address still reaches it.
    ScopedAddresses env(m_server.Url("/"), m_server.Url() + "/");
    // "外汇" in GBK; the second group has expired, the third links to a script.
    m_server.Set(kAdPath, {200,
                           "[\xCD\xE2\xBB\xE3][https://a.example/x][5][2000000000]"
                           "[Old][http://b.example][1][1000]"
                           "[Bad][javascript:alert(1)][0][2000000000][Half][http://c"});
    auto wnd = NewWindow();
    std::vector<std::string> opened;
    int changes = 0;
    CListAdvertisement& list = wnd->Online().AdList();
    list.m_fnOpenUrl = [&](const std::string& link) { opened.push_back(link); };
    list.m_fnRowsChanged = [&] { ++changes; };
    RunOnline(*wnd);
    // Of the four groups, Old is dropped as expired and the unfinished Half group is dropped; Bad
    // stays listed although its link is never opened.
    EXPECT_EQ(list.m_arrTitle, (std::vector<std::string>{"外汇", "Bad"}));
    EXPECT_EQ(list.m_arrValue, (std::vector<int32_t>{5, 0}));
    EXPECT_EQ(list.m_arrExpiry, (std::vector<int32_t>{2000000000, 2000000000}));
    EXPECT_GT(changes, 0);
    EXPECT_EQ(m_server.Requests(kAdPath), 1);
    // The local copy is gone after loading, and no temporary is left.
    EXPECT_EQ(list.m_strLocalFile, Program() + "money.mon");
    EXPECT_TRUE(Leftovers().empty());

    // OnSelchange returns whether a link was opened: row 0 opens its https link, row 1 holds the
    // refused script link, and row 2 is past the two rows.
    EXPECT_TRUE(list.OnSelchange(0));
    EXPECT_FALSE(list.OnSelchange(1));
    EXPECT_FALSE(list.OnSelchange(2));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://a.example/x"}));
    std::string title = "x", link = "y";
    // A row past the end clears both outputs instead of leaving them unchanged.
    list.GetItem(2, title, link);
    EXPECT_EQ(title + link, "");

    // A failed download still shows (and deletes) a copy left from before.
    m_server.Set(kAdPath, {404, ""});
    // The copy is written under the name the first window reported, so the next window finds it as
    // if an earlier download had left it.
    WriteFileBytes(Program() + "money.mon", "[Left][http://left.example][0][2000000000]");
    auto again = NewWindow();
    RunOnline(*again);
    EXPECT_EQ(again->Online().AdList().m_arrTitle, (std::vector<std::string>{"Left"}));
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(OnlineJobsTest, FailedProbeSaysSoOnceAndStartsNoJob) {
    // DeadUrl makes the probe fail while the server stays ready with both files, and neither file
    // is asked for.
    ScopedAddresses env(CLoopbackHttpServer::DeadUrl("/"), m_server.Url());
    m_server.Set(kVersionPath, {200, "[7]"});
    m_server.Set(kAdPath, {200, "[A][http://a.example][0][2000000000]"});
    auto wnd = NewWindow();
    RunOnline(*wnd);
    EXPECT_EQ(m_port.m_arrMessages, (std::vector<std::string>{COnlineJobs::kOfflineText}));
    EXPECT_EQ(m_server.Requests(kVersionPath) + m_server.Requests(kAdPath), 0);
    EXPECT_EQ(wnd->Online().VersionNotice(), "");
    EXPECT_EQ(wnd->Online().AdList().GetCount(), 0);
}

TEST_F(OnlineJobsTest, WithoutAServerNothingIsFetched) {
    ScopedAddresses env(m_server.Url("/"), "");
    auto wnd = NewWindow();
    RunOnline(*wnd);
    EXPECT_EQ(m_server.Requests("/"), 1);  // the probe
    EXPECT_TRUE(m_port.m_arrMessages.empty());
    EXPECT_EQ(wnd->Online().VersionNotice(), "");
    EXPECT_EQ(wnd->Online().AdList().GetCount(), 0);
}

TEST_F(OnlineJobsTest, ClosingDuringStalledTransfersEndsThem) {
    // A slot's release waits less than a transfer's own timeout, so a
    // release that sees its worker end proves the abort ended it.
    m_server.Set("/probe", {200, "", "", true});
    {
        ScopedAddresses env(m_server.Url("/probe"), m_server.Url());
        auto wnd = NewWindow();
        wnd->Online().StartConnectivityProbe();
        // The window does not wait for the probe.
        EXPECT_TRUE(wnd->Online().IsBusy());
        // Waiting for the request ensures the worker is inside its transfer before ReleaseProbe is
        // called.
        ASSERT_TRUE(m_server.WaitForRequests("/probe", 1));
        EXPECT_TRUE(wnd->Online().ReleaseProbe());
        m_port.Drain();
        EXPECT_TRUE(m_port.m_arrMessages.empty());
        EXPECT_FALSE(wnd->Online().IsBusy());
    }

    m_server.Set(kVersionPath, {200, "", "", true});
    m_server.Set(kAdPath, {200, "", "", true});
    ScopedAddresses env(m_server.Url("/"), m_server.Url());
    auto wnd = NewWindow();
    wnd->Online().StartConnectivityProbe();
    // Loops, draining, until both job slots are set; only then are both transfers known to have
    // started.
    while (!wnd->Online().AdThread().IsSet() || !wnd->Online().VersionThread().IsSet()) {
        m_port.Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(m_server.WaitForRequests(kVersionPath, 1));
    ASSERT_TRUE(m_server.WaitForRequests(kAdPath, 1));
    // Each Release returns true only when its worker ended within the wait, and the aborted
    // download leaves no rows and no files.
    EXPECT_TRUE(wnd->Online().AdThread().Release());
    EXPECT_TRUE(wnd->Online().VersionThread().Release());
    m_port.Drain();
    EXPECT_FALSE(wnd->Online().IsBusy());
    EXPECT_EQ(wnd->Online().AdList().GetCount(), 0);
    EXPECT_TRUE(Leftovers().empty());
}
