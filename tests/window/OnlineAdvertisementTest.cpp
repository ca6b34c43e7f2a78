/*
 * Serves thirty thousand advertisement groups from a loopback server and checks that the window's
 * online probe downloads them with one request, keeps only the first kMaxAdvertisementItems rows,
 * rebuilds the list once and removes the downloaded copy.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "net/OnlineAddresses.h"
#include "platform/Files.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"
#include "window/TarvelloWindow.h"

// A downloaded advertisement file reaches the list in one piece: parsed on
// the job's worker, taken by the window with one rebuild of its rows.
TEST(OnlineAdvertisementTest, AHugeDownloadFillsTheListOnceUpToTheCap) {
    CLoopbackHttpServer server;
    std::string body;
    for (int i = 0; i < 30000; ++i)
        body += "[T" + std::to_string(i) + "][http://a.example/" + std::to_string(i) +
                "][0][2000000000]";
    server.Set(OnlineAddresses::kAdListPath, {200, body});
    ::setenv("TARVELLO_PROBE_URL", server.Url("/").c_str(), 1);
    ::setenv("TARVELLO_SERVER_URL", server.Url().c_str(), 1);

    TempDir dir;
    FakePort port;
    CTarvelloWindow wnd(port, dir.Path() + "/");
    wnd.OnInitDialog();
    CListAdvertisement& list = wnd.Online().AdList();
    int rebuilds = 0;
    list.m_fnRowsChanged = [&] { ++rebuilds; };
    wnd.Online().StartConnectivityProbe();
    // The parsed rows reach the window only through hand-offs queued on the port, so draining
    // while the jobs run stands in for the user-interface thread.
    while (wnd.Online().IsBusy()) {
        port.Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    port.Drain();
    ::unsetenv("TARVELLO_PROBE_URL");
    ::unsetenv("TARVELLO_SERVER_URL");

    EXPECT_EQ(server.Requests(OnlineAddresses::kAdListPath), 1);
    EXPECT_EQ(rebuilds, 1);
    ASSERT_EQ(list.GetCount(), static_cast<int>(kMaxAdvertisementItems));
    // With T0 first and T1999 last, the cap keeps the first 2000 groups in file order.
    EXPECT_EQ(list.m_arrTitle.front(), "T0");
    EXPECT_EQ(list.m_arrTitle.back(), "T1999");
    EXPECT_FALSE(files::Exists(list.m_strLocalFile));
    EXPECT_TRUE(port.m_arrMessages.empty());
}
