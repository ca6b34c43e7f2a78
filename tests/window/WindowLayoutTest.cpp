#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "window/TarvelloWindow.h"
#include "window/WindowLayout.h"

namespace {

TEST(WindowLayout, TheChartTakesTheAdvertisementColumnWhileTheListIsFolded) {
    struct Case {
        int w, h;
        bool ads;
        Rect chart, orders, ads_, status;
    } cases[] = {
        // The list's column: the chart and the order list end 190 pixels
        // from the right edge.
        {1000,
         700,
         true,
         {10, 100, 810, 542},
         {10, 547, 810, 676},
         {815, 120, 995, 676},
         {10, 680, 990, 698}},
        // Folded: they end a margin from the edge; no list anywhere.
        {1000, 700, false, {10, 100, 990, 542}, {10, 547, 990, 676}, {}, {10, 680, 990, 698}},
        {1024, 700, false, {10, 100, 1014, 542}, {10, 547, 1014, 676}, {}, {10, 680, 1014, 698}},
        {600, 110, false, {10, 100, 590, 100}, {10, 105, 590, 105}, {}, {10, 90, 590, 108}},
    };
    for (const Case& c : cases) {
        const WindowLayout l = WindowLayout::Compute(c.w, c.h, c.ads);
        EXPECT_EQ(l.rcChart, c.chart) << c.w << "x" << c.h << " " << c.ads;
        EXPECT_EQ(l.rcOrderList, c.orders) << c.w << "x" << c.h << " " << c.ads;
        EXPECT_EQ(l.rcAdList, c.ads_) << c.w << "x" << c.h << " " << c.ads;
        EXPECT_EQ(l.rcStatus, c.status) << c.w << "x" << c.h << " " << c.ads;
        EXPECT_EQ(l.bAdList, c.ads);
        EXPECT_EQ(l.nChartWidth, c.chart.Width());
        EXPECT_EQ(l.nChartHeight, c.h - 110);
    }
}

AdvertisementItem Item(const std::string& title) {
    AdvertisementItem item;
    item.m_strTitle = title;
    item.m_nTitleBytes = static_cast<int>(title.size());
    item.m_strLink = "https://example.com/" + title;
    item.m_nExpiry = 0x7fffffff;
    return item;
}

// The window's view folds the list: empty at start (no server), the chart
// has the whole width; items arrive and it comes back; emptied, it folds
// again. The charts follow the chart area each time.
TEST(WindowLayout, TheListFoldsAndComesBackWithItsItems) {
    TempDir dir;
    FakePort port;
    CTarvelloWindow wnd(port, dir.Path() + "/");
    wnd.SetAdListFolds(true);
    wnd.LayoutControls(1024, 700);
    EXPECT_FALSE(wnd.Layout().bAdList);
    EXPECT_EQ(wnd.Layout().rcChart.right, 1014);
    EXPECT_EQ(wnd.Run().Chart().m_nWidth, 1004);

    wnd.Online().AdList().SetItems({Item("a"), Item("b")});
    port.m_nChanges = 0;
    wnd.OnAdListChanged();
    EXPECT_TRUE(wnd.Layout().bAdList);
    EXPECT_EQ(wnd.Layout().rcChart.right, 834);
    EXPECT_EQ(wnd.Layout().rcAdList, (Rect{839, 120, 1019, 676}));
    EXPECT_EQ(wnd.Run().Chart().m_nWidth, 824);
    EXPECT_TRUE(port.m_nChanges & CWindowPort::kLayout);

    wnd.Online().AdList().SetItems({});
    wnd.OnAdListChanged();
    EXPECT_FALSE(wnd.Layout().bAdList);
    EXPECT_EQ(wnd.Layout().rcChart.right, 1014);

    // A window that does not fold (a script's) keeps the column, empty.
    CTarvelloWindow script(port, dir.Path() + "/");
    script.LayoutControls(1024, 700);
    EXPECT_TRUE(script.Layout().bAdList);
    EXPECT_EQ(script.Layout().rcChart.right, 834);
}

}  // namespace
