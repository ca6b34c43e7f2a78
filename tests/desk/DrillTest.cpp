/*
 * Drives CDrill through scripted bar sequences to check how it asks direction questions at seeded
 * gaps, takes probability answers, resolves them against a later close and scores them, and then
 * checks DrillLines' summary and the run file's drill lines. Bars come from Bar and closes from a
 * Closes lambda. After Start, the first question comes from Ask, and each OnBar both resolves
 * earlier answers and moves on to later questions. The run-file test writes a known DrillState,
 * compares the text exactly, reads it back, then edits one line at a time to check that every
 * refused file leaves the target state untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "data/Period.h"
#include "desk/Drill.h"
#include "desk/DrillText.h"
#include "desk/RunFileDrill.h"

namespace {

constexpr std::int64_t kStart = 1104537600;  // 2005-01-01, H1 bars from there

// Bar i of the H1 chart opens i hours after kStart, so bar 26 is at kStart + 93600. Its close is
// closes[index], so index must lie within closes.
DrillBar Bar(int index, const std::vector<double>& closes) {
    return {period::H1, index, kStart + 3600LL * index, closes[static_cast<std::size_t>(index)]};
}

// A run's H1 bars with the closes given; the bars in `unreadable` cannot be
// read.
CDrill::CloseAtFn Closes(const std::vector<double>& closes, std::set<int> unreadable = {}) {
    // The lambda holds its own copies of both containers. Any other period, any index outside
    // closes and any unreadable index give no close, and an answer due there stays unresolved, as
    // bar 24 below shows.
    return [closes, unreadable](int period, int index) -> std::optional<double> {
        if (period != period::H1 || index < 0 || index >= static_cast<int>(closes.size()) ||
            unreadable.count(index))
            return std::nullopt;
        return closes[static_cast<std::size_t>(index)];
    };
}

// Seed 0's gaps come from splitmix64's published sequence (e220a8397b1dcdaf,
// 6e789e6aa1b965f4, 06c45d188009454f, f88bb8a8724c81ec): 1 + the low three
// bits, 8, 5, 8, 5. Questions at bars 0 (asked at the start), 8, 13, 21, 26.
TEST(Drill, ScriptedRunAsksResolvesAndSkips) {
    // Every other bar closes at 1.3, so only the closes set below decide the three answers.
    std::vector<double> closes(30, 1.3);
    closes[0] = 1.2000, closes[3] = 1.2010;    // up, said up at 70 %
    closes[13] = 1.2050, closes[16] = 1.2050;  // equal: not up, said down at 60 %
    closes[21] = 1.2100;                       // said up at 90 %; bar 24 unreadable
    const CDrill::CloseAtFn closeAt = Closes(closes, {24});

    CDrill drill;
    // Seed 0, horizon 3: each answer is resolved by the close three bars after its question's bar.
    drill.Start(0, 3);
    ASSERT_TRUE(drill.IsOn());
    drill.Ask(Bar(0, closes));
    ASSERT_TRUE(drill.Pending());
    EXPECT_EQ(*drill.Pending(), (DrillQuestion{period::H1, 0, kStart, 1.2, 3}));
    // Said up at 70 % becomes a forecast of 0.7 up once bar 3 resolves it.
    ASSERT_TRUE(drill.Answer(true, 70, nullptr));

    struct Step {
        int nBar;
        int nPending;  // the question waiting after the move; -1 none
        int nAnswer;   // then answered: 1 up, -1 down, 0 not
        double fPercent;
        int nSkipped;
        int nResolved;
    };
    // A question left unanswered is counted as skipped when the next bar comes, so question 8
    // raises nSkipped to 1 at bar 9. Question 21 is due at the unreadable bar 24, so the resolved
    // count stays 2 to the end, and question 26 is still waiting when the script stops.
    const Step script[] = {
        {1, -1, 0, 0, 0, 0},  {2, -1, 0, 0, 0, 0},  {3, -1, 0, 0, 0, 1},   {7, -1, 0, 0, 0, 1},
        {8, 8, 0, 0, 0, 1},   {9, -1, 0, 0, 1, 1},  {12, -1, 0, 0, 1, 1},  {13, 13, -1, 60, 1, 1},
        {15, -1, 0, 0, 1, 1}, {16, -1, 0, 0, 1, 2}, {21, 21, 1, 90, 1, 2}, {24, -1, 0, 0, 1, 2},
        {25, -1, 0, 0, 1, 2}, {26, 26, 0, 0, 1, 2},
    };
    int bar = 0;
    for (const Step& s : script) {
        while (bar < s.nBar) drill.OnBar(Bar(++bar, closes), closeAt);
        SCOPED_TRACE(s.nBar);
        const std::optional<DrillQuestion>& pending = drill.Pending();
        EXPECT_EQ(pending ? pending->nIndex : -1, s.nPending);
        if (s.nAnswer) {
            ASSERT_TRUE(drill.Answer(s.nAnswer > 0, s.fPercent, nullptr));
        }
        EXPECT_EQ(drill.State().nSkipped, s.nSkipped);
        EXPECT_EQ(drill.Forecasts().size(), static_cast<std::size_t>(s.nResolved));
    }

    // The answer due at the unreadable bar keeps both bUp and fLaterClose empty.
    const std::vector<DrillAnswer>& answers = drill.State().answers;
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].bUp, true);
    EXPECT_EQ(answers[0].fLaterClose, 1.2010);
    EXPECT_EQ(answers[1].question.nIndex, 13);
    EXPECT_FALSE(answers[1].bSaidUp);
    EXPECT_EQ(answers[1].bUp, false);
    EXPECT_EQ(answers[2].bUp, std::nullopt);
    EXPECT_EQ(answers[2].fLaterClose, std::nullopt);

    // (0.7 - 1)^2 and (0.4 - 0)^2, halved.
    const std::vector<Forecast> expected{{0.7, true}, {0.4, false}};
    ASSERT_EQ(drill.Forecasts().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(drill.Forecasts()[i].fProbUp, expected[i].fProbUp, 1e-12);
        EXPECT_EQ(drill.Forecasts()[i].bUp, expected[i].bUp);
    }
    ASSERT_TRUE(drill.Brier());
    EXPECT_NEAR(*drill.Brier(), 0.125, 1e-12);
    // Brier() matches BrierScore over Forecasts(), so only the two resolved answers are scored.
    EXPECT_EQ(drill.Brier(), BrierScore(drill.Forecasts()));

    // Times print as seconds past kStart; t93600 is bar 26, the question still waiting.
    const auto clock = [](std::int64_t t) { return "t" + std::to_string(t - kStart); };
    // Said down at 60 % and not up lands in the 60-70 bin as a hit, so its hit rate is 100.0.
    EXPECT_EQ(DrillLines(drill, clock),
              (std::vector<std::string>{"drill on horizon 3 question t93600 answered 3 resolved "
                                        "2 skipped 1 brier 0.1250",
                                        "bin 60-70 1 60.0 100.0", "bin 70-80 1 70.0 100.0"}));

    // Off: the question waiting is dropped, none comes, the answers stay.
    drill.Stop();
    // Bars after Stop neither ask a question nor count the dropped one as skipped, so nSkipped
    // stays 1.
    for (int i = 27; i < 30; ++i) drill.OnBar(Bar(i, closes), closeAt);
    EXPECT_FALSE(drill.Pending());
    EXPECT_EQ(drill.State().nSkipped, 1);
    EXPECT_EQ(drill.State().answers.size(), 3u);
    EXPECT_EQ(DrillLines(drill, clock)[0],
              "drill off horizon 3 question - answered 3 resolved 2 skipped 1 brier 0.1250");
    // A new drill is off with horizon 5 and nothing scored, so its score shows as a dash.
    EXPECT_EQ(DrillLines(CDrill(), clock),
              (std::vector<std::string>{
                  "drill off horizon 5 question - answered 0 resolved 0 skipped 0 brier -"}));
}

TEST(Drill, AnswersResolveOnlyInTheirPeriodAndBadInputIsRefused) {
    std::vector<double> closes(20, 1.25);
    closes[9] = 1.2;
    CDrill drill;
    std::string error;
    // Answering with nothing waiting fails and writes the reason into error.
    EXPECT_FALSE(drill.Answer(true, 60, &error));
    EXPECT_EQ(error, "no question is waiting");
    drill.Ask(Bar(4, closes));  // off: nothing asked
    EXPECT_FALSE(drill.Pending());

    // Seed 7, horizon 5: the question asked at bar 4 is due at bar 9, whose close of 1.2 is below
    // bar 4's 1.25.
    drill.Start(7, 5);
    drill.Ask(Bar(4, closes));
    // Below 50, above 100, negative, NaN and infinite percents are each refused, leaving the
    // question waiting and no answer stored.
    for (const double percent : {49.9, 100.01, -60.0, std::nan(""), HUGE_VAL}) {
        error.clear();
        EXPECT_FALSE(drill.Answer(false, percent, &error)) << percent;
        EXPECT_EQ(error, "the probability is from 50 to 100");
    }
    ASSERT_TRUE(drill.Pending());
    EXPECT_TRUE(drill.State().answers.empty());
    ASSERT_TRUE(drill.Answer(false, 100, &error));
    // The percent is kept as a fraction, so 100 becomes 1.0.
    EXPECT_EQ(drill.State().answers[0].fConfidence, 1.0);

    // The H4 chart at an index past the target resolves nothing; back on H1
    // the target's close (lower) decides.
    drill.OnBar({period::H4, 50, kStart, 1.3}, Closes(closes));
    EXPECT_EQ(drill.State().answers[0].bUp, std::nullopt);
    drill.OnBar(Bar(12, closes), Closes(closes));
    EXPECT_EQ(drill.State().answers[0].bUp, false);
    EXPECT_EQ(drill.State().answers[0].fLaterClose, 1.2);
    // Said down at 100 % is a probability up of 0, and it did not go up, so (0 - 0)^2 = 0.
    EXPECT_NEAR(*drill.Brier(), 0.0, 1e-12);

    // Horizons are held to 1..100.
    drill.Start(7, 0);
    // A horizon of 0 is raised to 1 rather than refused.
    EXPECT_EQ(drill.State().nHorizon, 1);
    drill.Start(7, 1000);
    EXPECT_EQ(drill.State().nHorizon, CDrill::kMaxHorizon);
}

// The bars questions are asked at, over `bars` bars of a drill started on
// `seed`; from `restartAt` on, continued by a second drill given the first
// one's state, as a saved run is.
std::vector<int> QuestionBars(std::uint64_t seed, int bars, int restartAt = -1) {
    const std::vector<double> closes(static_cast<std::size_t>(bars), 1.25);
    CDrill drill;
    drill.Start(seed);
    drill.Ask(Bar(0, closes));
    std::vector<int> asked{0};
    for (int i = 1; i < bars; ++i) {
        // Only DrillState is carried into a fresh drill, so the questions after the restart can
        // come only from what the state holds.
        if (i == restartAt) {
            CDrill again;
            again.SetState(drill.State());
            drill = again;
        }
        drill.OnBar(Bar(i, closes), Closes(closes));
        // A question counts as asked at bar i when it is waiting with index i. With no answers
        // given, each is skipped at the next bar.
        if (drill.Pending() && drill.Pending()->nIndex == i) asked.push_back(i);
    }
    return asked;
}

TEST(Drill, GapsOfOneToEightBarsComeAgainFromTheSeed) {
    for (const std::uint64_t seed : {1ULL, 42ULL, 0xFFFFFFFFFFFFFFFFULL}) {
        SCOPED_TRACE(seed);
        // 2000 bars at a mean gap of 4.5 give about 444 questions, about 55 for each gap length.
        const std::vector<int> asked = QuestionBars(seed, 2000);
        // Restarting at bar 777 from the saved state must give the same question bars as the
        // unbroken run.
        EXPECT_EQ(QuestionBars(seed, 2000, 777), asked);
        std::map<int, int> gaps;
        for (std::size_t i = 1; i < asked.size(); ++i) ++gaps[asked[i] - asked[i - 1]];
        // Eight distinct gaps running from 1 to 8 means every length from 1 to 8 occurs and no
        // other.
        ASSERT_EQ(gaps.size(), 8u);
        EXPECT_EQ(gaps.begin()->first, 1);
        EXPECT_EQ(gaps.rbegin()->first, 8);
        // Uniform: each gap near an eighth of the ~444 drawn.
        for (const auto& [gap, count] : gaps) EXPECT_GT(count, 25) << gap;
    }
    EXPECT_NE(QuestionBars(1, 200), QuestionBars(2, 200));
}

// A drill on, with a question waiting and answers resolved up, resolved not
// up (equal) and not yet resolved.
const char kFile[] =
    "drill 1 18446744073709551615 4 3 5 1 3\n"
    "drillpending 4 26 1104631200 1.125 3\n"
    "drillanswer 4 0 1104537600 1.25 3 1 0.75 1 1.375\n"
    "drillanswer 4 13 1104584400 1.5 3 0 0.625 0 1.5\n"
    "drillanswer 4 21 1104613200 1.25 5 1 0.875 - -\n";

// The same state as kFile field for field: the file writes period::H1 as 4, keeps confidences as
// fractions and writes a dash for an empty optional.
DrillState FileState() {
    DrillState s;
    s.bOn = true;
    s.nSeed = 0xFFFFFFFFFFFFFFFFULL;
    s.nDraws = 4;
    s.nHorizon = 3;
    s.nGapLeft = 5;
    s.nSkipped = 1;
    s.pending = DrillQuestion{period::H1, 26, 1104631200, 1.125, 3};
    s.answers = {
        {{period::H1, 0, 1104537600, 1.25, 3}, true, 0.75, true, 1.375},
        {{period::H1, 13, 1104584400, 1.5, 3}, false, 0.625, false, 1.5},
        {{period::H1, 21, 1104613200, 1.25, 5}, true, 0.875, std::nullopt, std::nullopt},
    };
    return s;
}

TEST(RunFileDrill, LinesRoundTripAndValuesTheDrillNeverHoldsAreRefused) {
    run_file::Writer w;
    run_file::PutDrill(w, FileState());
    // PutDrill writes a drill line (on, seed, draws, horizon, gap left, skipped, answer count), a
    // drillpending line and one drillanswer line per answer.
    EXPECT_EQ(w.Out(), kFile);
    DrillState back;
    run_file::Reader r(w.Out());
    ASSERT_TRUE(run_file::GetDrill(r, &back));
    EXPECT_EQ(back, FileState());
    // GetDrill reads all its lines and no further.
    EXPECT_TRUE(r.AtEnd());

    EXPECT_FALSE(run_file::HasDrillLines(DrillState{}));
    EXPECT_TRUE(run_file::HasDrillLines(FileState()));
    run_file::Writer empty;
    run_file::PutDrill(empty, DrillState{});
    // A default state still writes both lines, with horizon 5 and a dash for no question waiting.
    EXPECT_EQ(empty.Out(), "drill 0 0 0 5 0 0 0\ndrillpending -\n");
    run_file::Reader emptyReader(empty.Out());
    back = FileState();
    // Reading the default lines overwrites a full state completely, pending question and answers
    // included.
    ASSERT_TRUE(run_file::GetDrill(emptyReader, &back));
    EXPECT_EQ(back, DrillState{});

    // Each case replaces one line of kFile. rangeKey names the key the reader reports when a value
    // parses but is out of range; malformed lines, lines at odds with the others and a short
    // answer count report none.
    const struct {
        int nLine;
        const char* line;
        const char* rangeKey;  // the line named as out of range; "" when just damaged
    } bad[] = {
        {0, "drill 2 18446744073709551615 4 3 5 1 3", "drill"},
        {0, "drill 1 18446744073709551616 4 3 5 1 3", ""},  // past 64 bits
        {0, "drill 1 -1 4 3 5 1 3", ""},
        {0, "drill 1 18446744073709551615 4 0 5 1 3", "drill"},    // horizon
        {0, "drill 1 18446744073709551615 4 101 5 1 3", "drill"},  // horizon
        {0, "drill 1 18446744073709551615 4 3 9 1 3", "drill"},    // gap
        {0, "drill 1 18446744073709551615 4 3 5 -1 3", "drill"},   // skipped
        {0, "drill 1 18446744073709551615 4 3 5 1 4", ""},         // an answer short
        {0, "drill 0 18446744073709551615 4 3 5 1 3", ""},         // off with a question waiting
        {1, "drillpending 17 26 1104631200 1.125 3", "drillpending"},  // no such period
        {1, "drillpending 4 26 1104631200 1.125", ""},
        {1, "drillpending - 4", ""},
        {2, "drillanswer 4 -1 1104537600 1.25 3 1 0.75 1 1.375", "drillanswer"},
        {2, "drillanswer 4 0 1104537600 1.25 3 2 0.75 1 1.375", "drillanswer"},
        {2, "drillanswer 4 0 1104537600 1.25 3 1 0.49 1 1.375", ""},
        {2, "drillanswer 4 0 1104537600 1.25 3 1 1.01 1 1.375", ""},
        {2, "drillanswer 4 0 1104537600 1.25 3 1 nan 1 1.375", ""},
        {2, "drillanswer 4 0 1104537600 0 3 1 0.75 1 1.375", ""},
        {2, "drillanswer 4 0 1104537600 1.25 3 1 0.75 1 inf", ""},
        {2, "drillanswer 4 0 1104537600 1.25 3 1 0.75 0 1.375", ""},  // it came up
        {2, "drillanswer 4 0 1104537600 1.25 3 1 0.75 1 -", ""},
        {2, "drillanswer 4 0 1104537600 1.25 3 1 0.75 - 1.375", ""},
        {4, "drillanswer 4 21 1104613200 1.25 101 1 0.875 - -", "drillanswer"},
        {4, "drillanswer 4 21 1104613200 1.25 5 1 0.875 - - -", ""},
        {4, "drillpending -", ""},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.line);
        std::istringstream in(kFile);
        std::string edited;
        int n = 0;
        for (std::string line; std::getline(in, line); ++n)
            edited += (n == b.nLine ? std::string(b.line) : line) + "\n";
        run_file::Reader reader(edited);
        // nSkipped 7 differs from the file's 1, so a read that changed part of the state before
        // failing would show in the compare below.
        DrillState kept = FileState();
        kept.nSkipped = 7;
        DrillState out = kept;
        EXPECT_FALSE(run_file::GetDrill(reader, &out));
        EXPECT_EQ(out, kept);
        EXPECT_EQ(reader.Range() ? reader.Range()->strKey : "", b.rangeKey);
    }
}

}  // namespace
