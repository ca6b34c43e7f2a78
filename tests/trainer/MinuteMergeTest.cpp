#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/NativeImport.h"
#include "platform/Files.h"
#include "support/TestSupport.h"
#include "trainer/MinuteMerge.h"

namespace {

constexpr std::int32_t kStart = 1104537600;  // 2005-01-01 00:00 UTC

// `count` minutes from `first` on, `step` minutes apart; each price is the
// pair's number and the minute's index, to tell the records apart.
std::vector<BarRecord> Minutes(int pair, int first, int step, int count) {
    std::vector<BarRecord> bars;
    for (int i = 0; i < count; ++i) {
        BarRecord b;
        b.time = kStart + 60 * (first + step * i);
        b.open = b.high = b.low = b.close = pair * 1000 + i;
        b.volume = 1;
        bars.push_back(b);
    }
    return bars;
}

// Three pairs on one clock: every minute, every third minute (meeting the
// first on a third of its minutes), and every second minute from later on.
class MinuteMergeTest : public ::testing::Test {
protected:
    void SetUp() override {
        files::CreateFolder(m_dir / "history");
        m_pairs = {{"EURUSD", Minutes(1, 0, 1, 50)},
                   {"GBPUSD", Minutes(2, 0, 3, 20)},
                   {"USDJPY", Minutes(3, 21, 2, 15)}};
        for (const auto& [symbol, bars] : m_pairs) {
            WriteHst(m_dir / (symbol + ".hst"), symbol, bars);
            ASSERT_EQ(BuildPeriodFiles(m_dir / (symbol + ".hst"), History(), nullptr).status,
                      ImportResult::Status::kOk);
        }
    }
    std::string History() const { return m_dir.Path() + "/history/"; }

    TempDir m_dir;
    std::vector<std::pair<std::string, std::vector<BarRecord>>> m_pairs;
};

struct Range {
    int pair;
    int first;
    int last;
};

// In every block size, the records of the ranges once each, in time order,
// a tie in the order the sources were added; a range past the file's end
// stops there; a range without records gives its fallback or nothing.
TEST_F(MinuteMergeTest, TheRangesInTimeOrderInAnyBlockSize) {
    BarRecord fallback;
    fallback.time = kStart + 60 * 30;
    fallback.close = -1.0;
    struct Case {
        std::vector<Range> ranges;
        bool withFallback;
    };
    const std::vector<Case> cases = {
        {{{0, 0, 49}, {1, 0, 19}, {2, 0, 14}}, false},
        {{{1, 2, 17}, {0, 5, 44}, {2, 3, 100}}, false},  // ties: GBPUSD first
        {{{2, 0, 14}, {0, 40, 30}}, true},               // EURUSD: its fallback alone
        {{{0, 48, 60}, {1, 25, 30}}, false},             // GBPUSD: past the end, none
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        // What is to come: the ranges' records in order, stably sorted by time.
        std::vector<std::pair<int, BarRecord>> expected;
        for (std::size_t k = 0; k < cases[c].ranges.size(); ++k) {
            const Range& r = cases[c].ranges[k];
            const std::vector<BarRecord>& bars = m_pairs[static_cast<std::size_t>(r.pair)].second;
            const int last = std::min(r.last, static_cast<int>(bars.size()) - 1);
            for (int i = r.first; i <= last; ++i)
                expected.emplace_back(static_cast<int>(k), bars[static_cast<std::size_t>(i)]);
            if (r.first > last && cases[c].withFallback)
                expected.emplace_back(static_cast<int>(k), fallback);
        }
        std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
            return a.second.time < b.second.time;
        });
        for (int block : {1, 2, 7, std::numeric_limits<int>::max()}) {
            SCOPED_TRACE("case " + std::to_string(c) + ", blocks of " + std::to_string(block));
            CMinuteMerge merge(History(), block);
            std::vector<int> numbers;
            for (std::size_t n = 0; n < cases[c].ranges.size(); ++n) {
                const Range& r = cases[c].ranges[n];
                if (merge.Add(m_pairs[static_cast<std::size_t>(r.pair)].first, r.first, r.last,
                              cases[c].withFallback ? std::optional(fallback) : std::nullopt))
                    numbers.push_back(static_cast<int>(n));
            }
            std::vector<std::pair<int, BarRecord>> given;
            int k = -1;
            while (const BarRecord* minute = merge.Next(&k))
                given.emplace_back(numbers[static_cast<std::size_t>(k)], *minute);
            ASSERT_EQ(given.size(), expected.size());
            for (std::size_t i = 0; i < given.size(); ++i) {
                EXPECT_EQ(given[i].first, expected[i].first) << i;
                EXPECT_TRUE(given[i].second == expected[i].second) << i;
            }
        }
    }
}

// A source dropped after one of its records gives none further, within a
// block or at its end; the others go on.
TEST_F(MinuteMergeTest, ADroppedSourceGivesNoMore) {
    for (int block : {1, 4, 10}) {
        SCOPED_TRACE("blocks of " + std::to_string(block));
        CMinuteMerge merge(History(), block);
        ASSERT_TRUE(merge.Add("EURUSD", 0, 49, std::nullopt));
        ASSERT_TRUE(merge.Add("GBPUSD", 0, 19, std::nullopt));
        int k = -1, eurusd = 0, gbpusd = 0;
        while (const BarRecord* minute = merge.Next(&k)) {
            if (k == 0) {
                ++eurusd;
                if (minute->close == 1000 + 9) merge.Drop(0);
            } else {
                ++gbpusd;
            }
        }
        EXPECT_EQ(eurusd, 10);
        EXPECT_EQ(gbpusd, 20);
    }
}

}  // namespace
