#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/ListAdvertisement.h"
#include "net/OnlineParse.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

namespace {

// An advertisement file of `count` items titled T0, T1, ..., all current.
std::string AdFile(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "[T" + std::to_string(i) + "][http://a.example/" + std::to_string(i) + "][" +
                std::to_string(i) + "][2000000000]";
    return text;
}

std::vector<AdvertisementItem> Items(int count) {
    std::vector<AdvertisementItem> items(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) items[static_cast<size_t>(i)].m_strTitle = std::to_string(i);
    return items;
}

}  // namespace

TEST(AdvertisementCapTest, AHugeFileFillsTheListOnceUpToTheCap) {
    TempDir dir;
    CListAdvertisement list;
    list.m_strLocalFile = dir / "money.mon";
    int rebuilds = 0;
    list.m_fnRowsChanged = [&] { ++rebuilds; };
    WriteFileBytes(list.m_strLocalFile, AdFile(30000));
    ASSERT_TRUE(list.LoadFromFile());
    // One rebuild for the whole file: the view's work grows with the rows,
    // not with their square.
    EXPECT_EQ(rebuilds, 1);
    ASSERT_EQ(list.GetCount(), static_cast<int>(kMaxAdvertisementItems));
    EXPECT_EQ(list.m_arrLink.size(), kMaxAdvertisementItems);
    EXPECT_EQ(list.m_arrValue.size(), kMaxAdvertisementItems);
    EXPECT_EQ(list.m_arrExpiry.size(), kMaxAdvertisementItems);
    // The first items of the file, in its order, each with its own fields.
    EXPECT_EQ(list.m_arrTitle.front(), "T0");
    EXPECT_EQ(list.m_arrTitle.back(), "T1999");
    EXPECT_EQ(list.m_arrLink.back(), "http://a.example/1999");
    EXPECT_EQ(list.m_arrValue.back(), 1999);

    // A smaller file replaces the list with one more rebuild.
    WriteFileBytes(list.m_strLocalFile, AdFile(3));
    ASSERT_TRUE(list.LoadFromFile());
    EXPECT_EQ(rebuilds, 2);
    EXPECT_EQ(list.m_arrTitle, (std::vector<std::string>{"T0", "T1", "T2"}));
}

TEST(AdvertisementCapTest, TheCapCountsKeptItemsAndHoldsForEveryWayIn) {
    // Expired groups and groups with unusable links do not take places.
    const std::string text =
        "[Old][http://a][0][10][A][http://a][0][2000][Bad][http://a b][0][2000]"
        "[B][http://b][0][2000][C][http://c][0][2000][D][http://d][0][2000]";
    struct Case {
        size_t cap;
        std::vector<std::string> titles;
    } cases[] = {
        {0, {}},
        {1, {"A"}},
        {3, {"A", "B", "C"}},
        {9, {"A", "B", "C", "D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cap);
        std::vector<std::string> titles;
        for (const AdvertisementItem& item : ParseAdvertisementFile(text, 100, c.cap))
            titles.push_back(item.m_strTitle);
        EXPECT_EQ(titles, c.titles);
    }

    CListAdvertisement list;
    int rebuilds = 0;
    list.m_fnRowsChanged = [&] { ++rebuilds; };
    list.SetItems(Items(static_cast<int>(kMaxAdvertisementItems) + 500));
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(list.GetCount(), static_cast<int>(kMaxAdvertisementItems));
    EXPECT_EQ(list.m_arrTitle.back(), std::to_string(kMaxAdvertisementItems - 1));
    // A full list takes no more single items either.
    list.AddItem("more", "http://m.example", 0, 2000000000);
    EXPECT_EQ(list.GetCount(), static_cast<int>(kMaxAdvertisementItems));
    EXPECT_EQ(list.m_arrLink.size(), kMaxAdvertisementItems);
    EXPECT_EQ(rebuilds, 1);
    std::string title, link;
    list.GetItem(static_cast<int>(kMaxAdvertisementItems), title, link);
    EXPECT_EQ(title + link, "");

    list.SetItems({});
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(rebuilds, 2);
}

TEST(AdvertisementCapTest, TheWorkersReadLeavesTheListAloneAndRemovesTheCopy) {
    TempDir dir;
    const std::string copy = dir / "money.mon";
    std::vector<AdvertisementItem> items = Items(2);
    // No copy: nothing read, nothing to show.
    EXPECT_FALSE(CListAdvertisement::ReadAndRemoveLocalCopy(copy, &items));
    EXPECT_TRUE(items.empty());

    WriteFileBytes(copy, AdFile(30000));
    ASSERT_TRUE(CListAdvertisement::ReadAndRemoveLocalCopy(copy, &items));
    EXPECT_EQ(items.size(), kMaxAdvertisementItems);
    EXPECT_EQ(items.back().m_strTitle, "T1999");
    EXPECT_FALSE(files::Exists(copy));
}
