#include <gtest/gtest.h>

#include <sstream>

#include "cli/CliCommands.h"
#include "desk/SkillRecord.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

namespace {

struct Result {
    int code;
    std::string out, err;
};

Result Cli(const std::vector<std::string>& args) {
    std::istringstream in;
    std::ostringstream out, err;
    const int code = RunCli(args, in, out, err);
    return {code, out.str(), err.str()};
}

SkillTrade Trade(std::optional<double> r) {
    SkillTrade t;
    t.strSymbol = "EURUSD";
    t.fR = r;
    return t;
}

}  // namespace

// R 1, -0.5, 2 (and one without) in a passed challenge, 0.5 in a failed one
// with two forecasts. Mean 0.75, s = sqrt(3.25 / 3) = 1.040833, half width
// t95(3) 3.182446 x s / 2 = 1.656206; Brier (0.04 + 0.09) / 2.
TEST(CliSkill, PrintsTheSummaryOfTheRecord) {
    TempDir dir;
    const std::string db = dir / "skill.sqlite";
    {
        SkillRun a;
        a.arrTrades = {Trade(1.0), Trade(-0.5), Trade(std::nullopt), Trade(2.0)};
        a.strChallenge = "target=8";
        a.strOutcome = "passed";
        SkillRun b;
        b.arrTrades = {Trade(0.5)};
        b.strChallenge = "target=8";
        b.strOutcome = "failed";
        b.strFailedRule = "max";
        b.arrForecasts = {{0.8, true}, {0.3, false}};
        CSkillRecord record;
        ASSERT_TRUE(record.Open(db)) << record.Error();
        ASSERT_TRUE(record.AddRun(a));
        ASSERT_TRUE(record.AddRun(b));
    }
    const Result r = Cli({"skill", "--db", db});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "runs 2\ntrades 5\nmean_r 0.75\nmean_r_low -0.91\nmean_r_high 2.41\n"
              "challenges_passed 1\nchallenges_failed 1\nbrier 0.0650\n");
    EXPECT_EQ(r.err, "");

    // A record that is not there is empty, and is not made by looking.
    const Result none = Cli({"skill", "--db", dir / "none/skill.sqlite"});
    EXPECT_EQ(none.code, 0);
    EXPECT_EQ(none.out,
              "runs 0\ntrades 0\nmean_r -\nmean_r_low -\nmean_r_high -\n"
              "challenges_passed 0\nchallenges_failed 0\nbrier -\n");
    EXPECT_FALSE(files::Exists(dir / "none"));
    // Without --db: the one beside the history folder.
    const Result beside = Cli({"skill", "--history", dir / "history"});
    EXPECT_EQ(beside.out, r.out);

    // A damaged one is set aside with a message, and that fails.
    WriteFileBytes(db, std::string(5000, 'x'));
    const Result damaged = Cli({"skill", "--db", db});
    EXPECT_EQ(damaged.code, 1);
    EXPECT_EQ(damaged.out, "");
    EXPECT_NE(damaged.err.find(db + ".damaged-"), std::string::npos) << damaged.err;
    bool kept = false;
    for (const files::Entry& e : files::ListFolder(dir.Path()))
        kept = kept || (e.name.rfind("skill.sqlite.damaged-", 0) == 0 &&
                        ReadFileBytes(dir / e.name) == std::string(5000, 'x'));
    EXPECT_TRUE(kept);

    EXPECT_EQ(Cli({"skill", "--db"}).code, 2);
    EXPECT_EQ(Cli({"skill", "--bogus", "x"}).code, 2);
}
