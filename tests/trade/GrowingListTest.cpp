#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "trade/GrowingList.h"

namespace {

// Lists copied from one another and grown apart, across block boundaries
// and clears: each holds exactly what a plain vector given the same
// operations holds, whatever was appended to the lists it shares blocks with.
TEST(GrowingListTest, CopiesGrowApartAsVectorsWould) {
    constexpr std::size_t kLists = 6;
    std::vector<GrowingList<std::string>> lists(kLists);
    std::vector<std::vector<std::string>> models(kLists);
    std::mt19937 rng(7);
    for (int op = 0; op < 6000; ++op) {
        const std::size_t a = rng() % kLists, b = rng() % kLists;
        const unsigned pick = rng() % 1000;
        if (pick < 60) {
            lists[a] = lists[b];
            models[a] = models[b];
        } else if (pick < 62) {
            lists[a].clear();
            models[a].clear();
        } else {
            const std::string item = std::to_string(op);
            lists[a].push_back(item);
            models[a].push_back(item);
        }
        for (std::size_t k = 0; k < kLists; ++k) {
            ASSERT_EQ(lists[k], models[k]) << "op " << op << ", list " << k;
            if (!models[k].empty()) ASSERT_EQ(lists[k].back(), models[k].back());
        }
    }
    // Long enough to have crossed blocks, and compared without a look at an
    // element only when they are copies.
    std::size_t longest = 0;
    for (const auto& model : models) longest = std::max(longest, model.size());
    EXPECT_GT(longest, 3 * GrowingList<std::string>::kBlock);
    GrowingList<std::string> copy = lists[0];
    EXPECT_TRUE(copy.SharesAll(lists[0]));
    copy.push_back("x");
    EXPECT_FALSE(copy.SharesAll(lists[0]));
    EXPECT_EQ(lists[0], models[0]);
    EXPECT_THROW(lists[0].at(models[0].size()), std::out_of_range);
}

}  // namespace
