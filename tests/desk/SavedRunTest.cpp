/*
 * Saves and loads training runs and checks both the file and the session around it. Scripts go
 * through RunScript against the history SetUp builds, and what the print commands show before a
 * save is compared with what they show after a load. The newer fields are checked through
 * EncodeRun and DecodeRun directly. Helpers edit a decoded CRunState or a file body, and Rewritten
 * puts a fitting checksum back, so an edited value reaches the range checks instead of being
 * refused as damage. A refused load must leave the session's output as if nothing had been loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>
#include <tuple>

#include "cli/Session.h"
#include "data/NativeImport.h"
#include "data/Period.h"
#include "desk/RunCheck.h"
#include "desk/SavedRun.h"
#include "indicators/Indicate.h"
#include "platform/Files.h"
#include "support/TestSupport.h"
#include "trainer/WalkBars.h"

namespace {

// Every print command the session has.
const char* const kPrints =
    "print cursor\nprint bars\nprint stats\nprint orders\nprint curve\nprint clock\n"
    "print readout\nprint lines\nprint indicators\nprint indicator 0\nprint indicator 1\n"
    "print journal\n"
    "print report\n";

// A horizontal line drawn with `pen`, appended to the run's objects.
// A copy of the closed orders or the curve's points, edited, put in their place.
template <typename Edit>
void EditClosed(CRunState& run, Edit edit) {
    // Closed orders sit in a GrowingList, so they are copied out, edited as a vector and put back
    // as a new list. EditBalance does the same for the balance curve.
    std::vector<OrderRecord> closed = run.account.arrHstOrders.ToVector();
    edit(closed);
    run.account.arrHstOrders = GrowingList<OrderRecord>(closed);
}
template <typename Edit>
void EditBalance(CRunState& run, Edit edit) {
    std::vector<double> points = run.account.arrBalance.ToVector();
    edit(points);
    run.account.arrBalance = GrowingList<double>(points);
}

void AddLine(CRunState& run, const LineSettings& pen) {
    CRunState::Drawing line;
    line.nType = kLineHorizontal;
    line.arrAnchor = {{3, 1.2}};
    line.settings = pen;
    run.arrLines.push_back(line);
}

// The file with its body changed by `edit` and a checksum that fits again,
// as another program or an editor would leave it.
std::string Rewritten(const std::string& file, const std::function<void(std::string&)>& edit) {
    // The last line is the checksum line. Searching back from size − 2 skips the final newline and
    // finds the one before it. For "A\nB\nend X\n" the body is "A\nB\n", and only "end X\n" is
    // replaced.
    std::string body = file.substr(0, file.rfind('\n', file.size() - 2) + 1);
    edit(body);
    return body + RunChecksumLine(body);
}

// The run's orders with the tickets a file of an earlier version gets when
// it loads: the closed one first (1), then the open one (2), both opened at
// the same time.
void GiveTicketsAsLoaded(CRunState& run) {
    // These asserts hold the shape the tickets assume, one closed and one open order. A run with
    // other counts stops the test here.
    std::vector<OrderRecord> closed = run.account.arrHstOrders.ToVector();
    ASSERT_EQ(closed.size(), 1u);
    ASSERT_EQ(run.account.arrOpenOrders.size(), 1u);
    closed[0].nTicket = 1;
    run.account.arrOpenOrders[0].nTicket = 2;
    run.account.arrHstOrders = GrowingList<OrderRecord>(closed);
}

class SavedRunTest : public ::testing::Test {
protected:
    // Writes 240 × 40 = 9600 generated bars into an .hst file and imports them as period files
    // into history/, which every RunScript below reads.
    void SetUp() override {
        const std::string src = m_dir / "EURUSD.hst";
        WriteHst(src, "EURUSD", WalkBars(240 * 40, 5));
        files::CreateFolder(m_dir / "history");
        ASSERT_EQ(BuildPeriodFiles(src, History(), nullptr).status, ImportResult::Status::kOk);
    }
    std::string History() const { return m_dir.Path() + "/history/"; }
    TempDir m_dir;
};

TEST_F(SavedRunTest, SaveThenLoadGivesTheSameRun) {
    const std::string file = m_dir / "run.tvrun";
    // The replay and the count a run is in, and the lots typed for its orders.
    const struct {
        const char* mode;
        const char* switches;
        const char* lots;
    } modes[] = {
        {"plain", "", ""},
        {"honest", "honest on\n", ""},
        {"exact profits", "exact on\n", "lots 0.05\n"},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        // Every mode runs the same script. It adds four indicators, places orders with levels,
        // closes one, draws two lines with one pen changed and moves a stop at the end, so the
        // saved file holds every kind of line.
        const std::string run = std::string("symbol EURUSD\n") + m.switches + m.lots +
                                "period M15\nzoom in\ncharttype 18\nspread 2\n"
                                "indicator add MA 5\nindicator add MACD\n"
                                "indicator add SAR 0.03 0.25\nindicator add ADX 7\n"
                                "next 30\nsl 1.2\ntp 1.5\nbuy\nsell\nnext 20\nselect 1\nclose\n"
                                "buy\nsl 0 1.1\ntp 1 0\nnext 7\n"
                                "tool horizontal\nmouse down 300 200\nmouse up 300 200\n"
                                "tool fibonacci\nmouse down 100 300\nmouse up 200 250\n"
                                "line property 0 color=0,128,255 style=3 width=4\n"
                                "sl 1.0\n";
        // The prints come before the save, so the output describes exactly the state that was
        // written.
        const std::string before = RunScript(History(), run + kPrints + "save " + file + "\n");
        EXPECT_EQ(before.find("error"), std::string::npos) << before;
        EXPECT_NE(before.find(" Close 0.00 0.00\n"),
                  std::string::npos);  // the journal has the close
        EXPECT_NE(before.find(" pen 0,128,255/3/4\n"), std::string::npos) << before;
        EXPECT_NE(before.find(" pen 255,255,0/0/1\n"), std::string::npos) << before;
        // A 0.05-lot order appears only in the mode that typed those lots.
        EXPECT_EQ(before.find(" 0.05 EURUSD ") != std::string::npos, *m.lots != '\0');
        // Another session, as after a restart: only the file carries the run.
        const std::string after = RunScript(History(), "load " + file + "\n" + kPrints);
        EXPECT_EQ(after, before);
        // And the run goes on the same way from there (the lot box is not the run's).
        const std::string tail = m.lots + std::string("next 40\nbuy\nnext 3\nselect 0\nclose\n");
        // The loaded run and the run replayed from its script must go on identically, so the file
        // lost nothing that later trading depends on.
        EXPECT_EQ(RunScript(History(), "load " + file + "\n" + tail + kPrints),
                  RunScript(History(), run + tail + kPrints));
    }
}

TEST_F(SavedRunTest, BadFilesAreRefusedAndChangeNothing) {
    const std::string file = m_dir / "run.tvrun";
    RunScript(History(), "symbol EURUSD\nnext 12\nbuy\nnext 2\nsave " + file + "\n");
    const std::string whole = WithoutReview(ReadFileBytes(file));
    ASSERT_FALSE(whole.empty());
    CRunState run;
    int version = 0;
    // The saved file decodes cleanly with its one open order. That is the baseline every bad
    // variant below departs from.
    ASSERT_EQ(DecodeRun(whole, &run, &version), RunFileError::kNone);
    EXPECT_EQ(run.account.arrOpenOrders.size(), 1u);

    std::string newer = whole;
    // Only the header's number changes, to one past kRunFileVersion, and the message must name
    // that version.
    newer.replace(0, newer.find('\n'), "TARVELLO-RUN " + std::to_string(kRunFileVersion + 1));
    std::string flipped = whole;
    // Flipping the lowest bit of the middle byte keeps the length but breaks the checksum, so the
    // file reads as damaged.
    flipped[flipped.size() / 2] ^= 1;
    // Encoded fresh, this file's checksum fits, so it is refused only because USDJPY was never
    // imported.
    std::string otherPair = EncodeRun([&] {
        CRunState r = run;
        r.strSymbol = "USDJPY";
        return r;
    }());
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    };
    // The range cases go through Rewritten, so the checksum fits and the value itself is judged.
    // Spread 100001 is one past its top of 100000. 2208988800 is above 2147483647, the largest
    // signed 32-bit value.
    const Case cases[] = {
        {"truncated", whole.substr(0, whole.size() * 2 / 3), "已损坏或不完整"},
        {"last byte gone", whole.substr(0, whole.size() - 1), "已损坏或不完整"},
        {"one bit", flipped, "已损坏或不完整"},
        {"newer", newer, "来自更新的版本(版本 " + std::to_string(kRunFileVersion + 1) + ")"},
        {"not a run", "hello\n", "不是训练文件"},
        {"pair not imported", otherPair, "的货币 USDJPY 没有载入"},
        // Numbers out of their place's range name the line, the place and
        // the bounds.
        {"spread out of range",
         Rewritten(whole,
                   [](std::string& b) { b.replace(b.find("spread 0"), 8, "spread 100001"); }),
         "第5行的“spread”的第1个值（100001）不合规：应在0到100000之间"},
        {"cursor past a 32-bit number",
         Rewritten(
             whole,
             [](std::string& b) { b.replace(b.find("position "), 9, "position 2208988800"); }),
         "第4行的“position”的第1个值（2208988800"},
        {"a direction of 2",
         Rewritten(whole,
                   [](std::string& b) {
                       // eol is the end of the first order line. Its last four characters become "
                       // 2 0", so the next-to-last value, which the message counts as the order's
                       // 11th, becomes 2.
                       const std::size_t eol = b.find('\n', b.find("\norder ") + 1);
                       b.replace(eol - 4, 4, " 2 0");
                   }),
         "第9行的“order”的第11个值（2）不合规：应在-1到1之间"},
    };
    // This starting run is not the saved one, so a load that changed anything would show in the
    // prints.
    const std::string start = "symbol EURUSD\nnext 5\nsell\n";
    const std::string untouched = RunScript(History(), start + kPrints);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bad = m_dir / "bad.tvrun";
        WriteFileBytes(bad, c.bytes);
        // Every bad file is loaded into the same started session and followed by every print.
        const std::string out = RunScript(History(), start + "load " + bad + "\n" + kPrints);
        const auto message = out.find("message: ");
        ASSERT_NE(message, std::string::npos) << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        // Without its message line the output is that of a session that loaded nothing.
        const auto eol = out.find('\n', message);
        // Cutting out just the message line must leave the output of the session with no load at
        // all.
        EXPECT_EQ(out.substr(0, message) + out.substr(eol + 1), untouched);
    }
}

TEST_F(SavedRunTest, LinesOfAFileFromBeforeTheirPenAreDrawnAsThen) {
    const std::string file = m_dir / "run.tvrun";
    const std::string draw =
        "symbol EURUSD\nnext 30\n"
        "tool vertical\nmouse down 400 200\nmouse up 400 200\n"
        "tool fibonacci\nmouse down 100 300\nmouse up 200 250\n"
        "line property 0 color=0,0,255 width=2\nline property 1 style=1\n";
    RunScript(History(), draw + "save " + file + "\n");
    const std::string whole = WithoutReview(ReadFileBytes(file));
    // Saving this run gives a version 3 file, whose lines end in their pens.
    ASSERT_EQ(whole.rfind("TARVELLO-RUN 3\n", 0), 0u);
    // A line's pen closes its line: version 1 wrote none (nor the exact switch).
    const auto without = [](const std::string& from) {
        // The header becomes version 1, and the exact line, which version 1 lacked, is removed.
        // For each " pen " the rest of that line becomes `from`, and the search then steps past
        // what was written.
        return [from](std::string& body) {
            body.replace(0, body.find('\n'), "TARVELLO-RUN 1");
            body.erase(body.find("exact 0\n"), 8);
            for (std::size_t at = 0; (at = body.find(" pen ", at)) != std::string::npos;) {
                body.replace(at, body.find('\n', at) - at, from);
                at += from.size();
            }
        };
    };
    const struct {
        const char* what;
        std::string bytes;
        const char* printed;  // by `print lines` after loading, the pens only; "" when refused
    } cases[] = {
        {"as saved", whole, "pen 0,0,255/0/2 pen 255,255,0/1/1"},
        {"version 1, no pen", Rewritten(whole, without("")), "pen 255,0,0/0/1 pen 255,255,0/0/1"},
        {"a pen cut short", Rewritten(whole, without(" pen 255 0")), ""},
        {"a pen of words", Rewritten(whole, without(" pen red 0 1")), ""},
        {"something else", Rewritten(whole, without(" pan 255 0 1")), ""},
    };
    // Each variant is written to the same path and loaded into a fresh session.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = m_dir / "old.tvrun";
        WriteFileBytes(path, c.bytes);
        const std::string out = RunScript(History(), "load " + path + "\nprint lines\n");
        // An empty expectation means the file is refused, and the whole output is then that single
        // damage message.
        if (*c.printed == '\0') {
            EXPECT_EQ(out, "message: 训练文件 " + path + " 已损坏或不完整，训练没有改变。\n");
            continue;
        }
        std::istringstream lines(out);
        std::string pens;
        for (std::string line; std::getline(lines, line);)
            pens += (pens.empty() ? "" : " ") + line.substr(line.find(" pen ") + 1);
        EXPECT_EQ(pens, c.printed) << out;
    }
}

// Files from before exact profits load with them off, whatever the session
// had; since, the switch is a line of its own after the spread, and orders
// may keep two decimals of lots when it was switched off after they opened.
TEST_F(SavedRunTest, FilesOfEarlierVersionsLoadWithExactProfitsOff) {
    const std::string file = m_dir / "run.tvrun";
    const std::string script = "symbol EURUSD\nnext 12\nbuy\nnext 2\nclose\nbuy\nnext 2\n";
    const std::string check = kPrints + std::string("next 3\nprint orders\nprint stats\n");
    RunScript(History(), script + "save " + file + "\n");
    const std::string whole = WithoutReview(ReadFileBytes(file));
    // In version 3 the exact switch is its own line between spread and lastbar. version2 below
    // removes it and relabels the header.
    ASSERT_NE(whole.find("\nspread 0\nexact 0\nlastbar "), std::string::npos);
    const auto version2 = [](std::string& body) {
        body.replace(0, body.find('\n'), "TARVELLO-RUN 2");
        body.erase(body.find("exact 0\n"), 8);
    };
    CRunState run;
    int version = 0;
    ASSERT_EQ(DecodeRun(whole, &run, &version), RunFileError::kNone);
    ASSERT_EQ(run.account.arrOpenOrders.size(), 1u);
    // 0.25 has two decimals. That is accepted in version 3 with the switch off, but not in version
    // 2.
    run.account.arrOpenOrders[0].fOrderSize = 0.25;
    const std::string quarterLot = WithoutReview(EncodeRun(run));
    // Switched off after a 0.05 order opened: the program's own file.
    const std::string leftover = m_dir / "leftover.tvrun";
    // Opens a 0.05-lot order with exact profits on and then switches them off. The saved run holds
    // a two-decimal order under a switch that is off.
    RunScript(History(), "symbol EURUSD\nexact on\nlots 0.05\nnext 12\nbuy\nexact off\nsave " +
                             leftover + "\n");

    const struct {
        const char* what;
        std::string bytes;
        const char* message;   // "" when it loads
        bool asSaved = false;  // goes on as the saved run did
    } cases[] = {
        {"version 2", Rewritten(whole, version2), "", true},
        {"version 3 with the switch off", whole, "", true},
        {"version 3 holding 0.25 lots", quarterLot, ""},
        {"version 3 with a 0.05 order left from the switch", WithoutReview(ReadFileBytes(leftover)),
         ""},
        {"version 2 holding 0.25 lots", Rewritten(quarterLot, version2),
         "第8行的订单的手数（0.25）不合规：应在0.1到90之间，最多一位小数"},
        {"version 3 holding 0.005 lots",
         Rewritten(quarterLot, [](std::string& b) { b.replace(b.find(" 0.25 "), 6, " 0.005 "); }),
         "第9行的订单的手数（0.005）不合规：应在0.01到90之间，最多两位小数"},
        {"version 2 with the switch's line",
         Rewritten(whole, [](std::string& b) { b.replace(0, b.find('\n'), "TARVELLO-RUN 2"); }),
         "已损坏或不完整"},
        {"version 3 without it",
         Rewritten(whole, [](std::string& b) { b.erase(b.find("exact 0\n"), 8); }),
         "已损坏或不完整"},
    };
    // Every file that loads must end with the switch off, whatever the session held.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = m_dir / "old.tvrun";
        WriteFileBytes(path, c.bytes);
        // The session's own switch is on before the load.
        const std::string out = RunScript(History(), "exact on\nload " + path + "\n" + check);
        if (*c.message != '\0') {
            EXPECT_NE(out.find("message: 训练文件 " + path), std::string::npos) << out;
            EXPECT_NE(out.find(c.message), std::string::npos) << out;
            continue;
        }
        EXPECT_EQ(out.find("message: "), std::string::npos) << out;
        // The run goes on in whole points, as it did when it was saved.
        if (c.asSaved) {
            // The fresh session never switches exact profits on, so equal output shows the load
            // left the switch off.
            EXPECT_EQ(out, RunScript(History(), script + check));
        }
    }
}

// Blind training is kept from version 7 on, which only a blind run is
// written in: a run that is not blind keeps the version it had, and a file
// from before shows its dates.
TEST_F(SavedRunTest, ABlindRunLoadsBlindAndEarlierFilesShowTheirDates) {
    const std::string file = m_dir / "run.tvrun";
    const std::string script = "symbol EURUSD\nnext 12\nbuy\nnext 2\nclose\nbuy\nnext 2\n";
    const std::string check = "print readout\nprint journal\nnext 3\nprint readout\n";
    RunScript(History(), script + "save " + file + "\n");
    const std::string plain = WithoutReview(ReadFileBytes(file));
    ASSERT_EQ(plain.rfind("TARVELLO-RUN 3\n", 0), 0u);
    RunScript(History(), "blind on\n" + script + "save " + file + "\n");
    const std::string blind = WithoutReview(ReadFileBytes(file));
    ASSERT_EQ(blind.rfind("TARVELLO-RUN 7\n", 0), 0u);
    // The blind line sits directly before the checksum line.
    const std::size_t at = blind.find("\nblind 1\nend ");
    ASSERT_NE(at, std::string::npos);
    const long line =
        std::count(blind.begin(), blind.begin() + static_cast<long>(at) + 1, '\n') + 1;
    const auto version6 = [](std::string& b) { b.replace(0, b.find('\n'), "TARVELLO-RUN 6"); };
    // Erases the 8 characters "blind 1\n", the whole line.
    const auto noLine = [](std::string& b) { b.erase(b.find("blind 1\n"), 8); };
    // Version 6 without the line loads as not blind. A missing line in version 7, or a present one
    // in version 6, is damage, and a value of 2 is out of its 0 to 1 range.
    const struct {
        const char* what;
        std::string bytes;
        std::string message;  // "" when it loads
        bool blind = false;   // loads blind
    } cases[] = {
        {"blind, version 7", blind, "", true},
        {"not blind, version 3", plain, ""},
        {"version 6",
         Rewritten(blind,
                   [&](std::string& b) {
                       version6(b);
                       noLine(b);
                   }),
         ""},
        {"version 7 without the line", Rewritten(blind, noLine), "已损坏或不完整"},
        {"version 6 with the line", Rewritten(blind, version6), "已损坏或不完整"},
        {"blind 2",
         Rewritten(blind, [](std::string& b) { b.replace(b.find("blind 1\n"), 7, "blind 2"); }),
         "第" + std::to_string(line) + "行的“blind”的第1个值（2）不合规：应在0到1之间"},
    };
    // A loaded file must go on exactly like the same script run fresh, with blind on where the
    // file was blind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = m_dir / "old.tvrun";
        WriteFileBytes(path, c.bytes);
        const std::string out = RunScript(History(), "load " + path + "\n" + check);
        if (!c.message.empty()) {
            EXPECT_NE(out.find("message: 训练文件 " + path), std::string::npos) << out;
            EXPECT_NE(out.find(c.message), std::string::npos) << out;
            continue;
        }
        // As the run went on where it was saved, blind or not.
        EXPECT_EQ(out, RunScript(History(), (c.blind ? "blind on\n" : "") + script + check));
        // A blind run masks dates as "****-**-**"; one that is not blind shows the 2005 dates of
        // the generated bars.
        EXPECT_EQ(out.find("****-**-**") != std::string::npos, c.blind) << out;
        EXPECT_EQ(out.find("2005-") != std::string::npos, !c.blind) << out;
    }
}

TEST_F(SavedRunTest, RunsWithValuesTheProgramNeverMakesAreRefusedNamingFieldAndLine) {
    const std::string file = m_dir / "run.tvrun";
    RunScript(History(),
              "symbol EURUSD\nnext 12\nsell\nnext 2\nclose\nbuy\nnext 2\nsave " + file + "\n");
    CRunState good;
    int version = 0;
    // This test decodes the file bytes as read from disk; the edits below start from this decoded
    // run.
    ASSERT_EQ(DecodeRun(ReadFileBytes(file), &good, &version), RunFileError::kNone);
    ASSERT_EQ(good.account.arrOpenOrders.size(), 1u);
    ASSERT_EQ(good.account.arrHstOrders.size(), 1u);
    ASSERT_EQ(good.account.arrRows.size(), 1u);  // the list shows open orders
    // Lines: 4 position, 7 the current bar, 9 the open order, 11 the closed
    // one, 12 the totals, 13 the statistics, 14 the curve, 16 the row, 18 an
    // indicator added, 19 the next order's levels.
    const double nan = std::nan(""), inf = HUGE_VAL;
    using Edit = std::function<void(CRunState&)>;
    struct Case {
        const char* expected;
        Edit edit;
    };
    // A line drawn with `pen` added.
    const auto drawn = [](LineSettings pen) {
        return Edit([pen](CRunState& r) { AddLine(r, pen); });
    };
    // A text note with `text` added.
    const auto noted = [](std::string text) {
        return Edit([text](CRunState& r) {
            CRunState::Drawing note;
            note.nType = kLineText;
            note.arrAnchor = {{3, 1.2}};
            note.settings = CLine::DefaultSettings(kLineText);
            note.strText = text;
            r.arrLines.push_back(note);
        });
    };
    // A Buy Limit under the current bar, as the program places one.
    static const auto pend = [](const CRunState& r) {
        PendingOrder p;
        p.type = PendingType::kBuyLimit;
        p.strSymbol = "EURUSD";
        p.fLots = 1.0;
        // Placing the Buy Limit 0.005 under the last close puts it on the side the program
        // accepts, so each case below breaks only the one field it names.
        p.fPrice = r.lastBar.close - 0.005;
        p.nPlacedTime = r.lastBar.time;
        return p;
    };
    const Case cases[] = {
        {"第9行的订单的手数（-5）",
         [](CRunState& r) { r.account.arrOpenOrders[0].fOrderSize = -5; }},
        {"第11行的订单的手数（nan）",
         [&](CRunState& r) { EditClosed(r, [&](auto& v) { v[0].fOrderSize = nan; }); }},
        {"第9行的订单的手数（1e+308）",
         [](CRunState& r) { r.account.arrOpenOrders[0].fOrderSize = 1e308; }},
        {"第9行的订单的手数（0.125）",
         [](CRunState& r) { r.account.arrOpenOrders[0].fOrderSize = 0.125; }},
        {"第4行的光标（999999）", [](CRunState& r) { r.nIndex = 999999; }},
        // A custom period only in true time, its bars counted from the minutes.
        {"第3行的周期（H2）不合规：只在诚实回放", [](CRunState& r) { r.nPeriod = period::H2; }},
        {"第4行的光标（15）不合规：应在-1到14之间（H12周期最多14根K线）",
         [](CRunState& r) {
             // In honest replay, H12 bars counted from the minutes come to at most 14 here, so a
             // cursor of 15 is one past the top.
             r.bHonest = true;
             r.nPeriod = period::H12;
             r.nIndex = 15;
         }},
        {"第4行的时钟（999999）", [](CRunState& r) { r.nClock = 999999; }},
        {"第11行的订单的货币（../../etc）",
         [](CRunState& r) { EditClosed(r, [](auto& v) { v[0].SetSymbol("../../etc"); }); }},
        {"第9行的订单的开仓价（inf）",
         [&](CRunState& r) { r.account.arrOpenOrders[0].fOpenPrice = inf; }},
        {"第9行的订单的开仓价（nan）",
         [&](CRunState& r) { r.account.arrOpenOrders[0].fOpenPrice = nan; }},
        {"第9行的订单的开仓价（-1.1）",
         [](CRunState& r) { r.account.arrOpenOrders[0].fOpenPrice = -1.1; }},
        {"第11行的订单的平仓价（0）",
         [](CRunState& r) { EditClosed(r, [](auto& v) { v[0].fClosePrice = 0; }); }},
        {"第9行的订单的止损价（-1）",
         [](CRunState& r) { r.account.arrOpenOrders[0].fReserved1 = -1; }},
        {"第13行的总金额（1e+308）", [](CRunState& r) { r.account.stats.fTotalMoney = 1e308; }},
        {"第13行的总金额（-1e+308）", [](CRunState& r) { r.account.stats.fTotalMoney = -1e308; }},
        {"第13行的浮动盈亏（nan）", [&](CRunState& r) { r.account.stats.fFloatProfit = nan; }},
        {"第13行的盈利率（inf）", [&](CRunState& r) { r.account.stats.fProfitRate = inf; }},
        {"第12行的平仓盈亏合计（nan）", [&](CRunState& r) { r.account.totals.fHstProfit = nan; }},
        {"第14行的资金曲线的点（-inf）",
         [&](CRunState& r) { EditBalance(r, [&](auto& v) { v.back() = -inf; }); }},
        {"第9行的订单的方向（0）", [](CRunState& r) { r.account.arrOpenOrders[0].nDirection = 0; }},
        {"第9行的订单的开仓时间（-2147483648）",
         [](CRunState& r) { r.account.arrOpenOrders[0].nOpenTime = INT32_MIN; }},
        {"第11行的订单的平仓时间（0）",
         [](CRunState& r) { EditClosed(r, [](auto& v) { v[0].nCloseTime = 0; }); }},
        {"第7行的当前K线的收盘价（nan）", [&](CRunState& r) { r.lastBar.close = nan; }},
        {"第16行的订单列表的行",
         [](CRunState& r) { r.account.arrRows[0] = std::string(1 << 20, 'x'); }},
        {"第16行的订单列表的行", [](CRunState& r) { r.account.arrRows[0] += "\n"; }},
        {"第18行的指标的参数个数（0）",
         [](CRunState& r) {
             CRunState::Indicator ma;
             ma.nType = kIndicateMA;
             ma.arrOption = {0};
             ma.arrColor = {0};
             ma.arrStyle = {0};
             ma.arrWidth = {1};
             r.arrIndicators.push_back(ma);
         }},
        {"第18行的指标的实数参数个数（1）",
         [](CRunState& r) {
             CRunState::Indicator sar;
             sar.nType = kIndicateSAR;
             // The SAR added by script takes two real values (0.03 and 0.25); this one has only
             // one.
             sar.arrRealParam = {0.02};
             sar.arrColor = {0};
             sar.arrStyle = {0};
             sar.arrWidth = {1};
             r.arrIndicators.push_back(sar);
         }},
        {"第19行的下一单的止盈价（nan）", [&](CRunState& r) { r.fNextTakeProfit = nan; }},
        {"第19行的画线的线型（6）", drawn({RGB(1, 2, 3), 6, 1})},
        {"第19行的画线的线宽（-1）", drawn({RGB(1, 2, 3), 0, -1})},
        {"第19行的画线的线宽（6）", drawn({RGB(1, 2, 3), 0, 6})},
        {"第19行的画线的颜色（16777216）", drawn({0x1000000, 0, 1})},
        {"第9行的订单的货币（GBPUSD）不合规：应为已载入的货币",
         [](CRunState& r) { r.account.arrOpenOrders[0].SetSymbol("GBPUSD"); }},
        {"第19行的文字标注的文字（a\\x01b）", noted("a\x01"
                                                    "b")},
        {"第19行的文字标注的文字（\\xE6\\x88）", noted("\xE6\x88")},
        {"第19行的文字标注的文字（", noted(std::string(513, 'x'))},
        {"第26行的每手佣金（-1）", [](CRunState& r) { r.fCommission = -1; }},
        {"第22行的挂单的有效期（",
         [](CRunState& r) {
             PendingOrder p = pend(r);
             // An expiry a minute before the placing time could never be reached.
             p.nExpiry = p.nPlacedTime - 60;
             r.account.arrPending.push_back(p);
         }},
        // An entry order's levels on the wrong side of its price.
        {"第22行的挂单的止损价（",
         [](CRunState& r) {
             PendingOrder p = pend(r);
             // A Buy Limit's stop must sit below its price, and 0.01 above it is on the wrong
             // side.
             p.fStopLoss = p.fPrice + 0.01;
             r.account.arrPending.push_back(p);
         }},
        {"第22行的挂单的止盈价（",
         [](CRunState& r) {
             PendingOrder p = pend(r);
             // The stop here is valid, so the take profit, also below the price, is the only
             // fault.
             p.fStopLoss = p.fPrice - 0.01;
             p.fTakeProfit = p.fPrice - 0.02;
             r.account.arrPending.push_back(p);
         }},
        {"第22行的挂单的货币（GBPUSD）",
         [](CRunState& r) {
             PendingOrder p = pend(r);
             p.strSymbol = "GBPUSD";
             r.account.arrPending.push_back(p);
         }},
        // The money of version 11: the account's terms, the pairs' settings,
        // an order's margin.
        {"第33行的账户（XYZ 10000 100 50）",
         [](CRunState& r) {
             // A broker account in a currency the program does not take.
             r.terms.bBroker = true;
             r.terms.strCurrency = "XYZ";
         }},
        {"第33行的账户（USD 50 100 50）",
         [](CRunState& r) {
             r.terms.bBroker = true;
             // A deposit of 50 is refused, and the message shows the account line's values.
             r.terms.fDeposit = 50;
         }},
        {"第34行的合约大小（EURUSD 0）", [](CRunState& r) { r.contracts["EURUSD"] = 0.0; }},
        {"第36行的库存费（EURUSD 1e+06 0）",
         [](CRunState& r) {
             // A swap rate of 1e6 is refused on the swaps line.
             r.swaps["EURUSD"] = SwapRates{1e6, 0.0};
         }},
        {"第39行的订单的保证金（-5）",
         [](CRunState& r) { r.account.arrOpenOrders[0].fMargin = -5.0; }},
    };
    const std::string start = "symbol EURUSD\nnext 5\nsell\n";
    const std::string untouched = RunScript(History(), start + kPrints);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Each case edits its own copy of good, so faults never add up across cases.
        CRunState bad = good;
        c.edit(bad);
        const std::string path = m_dir / "bad.tvrun";
        // Encoded directly, every file's checksum fits, so any refusal comes from the value
        // checks.
        WriteFileBytes(path, EncodeRun(bad));
        const std::string out = RunScript(History(), start + "load " + path + "\n" + kPrints);
        const auto message = out.find("message: 训练文件 " + path + " " + c.expected);
        ASSERT_NE(message, std::string::npos) << out.substr(0, 400);
        // After the value, the message must go on to state the rule it breaks.
        EXPECT_NE(out.find("不合规：", message), std::string::npos);
        const auto eol = out.find('\n', message);
        EXPECT_EQ(out.substr(0, message) + out.substr(eol + 1), untouched);
    }
    // The run as saved still loads.
    WriteFileBytes(m_dir / "good.tvrun", EncodeRun(good));
    // The unedited run still loads without a message, so each refusal above comes from its single
    // edit.
    EXPECT_EQ(RunScript(History(), "load " + (m_dir / "good.tvrun") + "\n").find("message"),
              std::string::npos);
}

}  // namespace

namespace {

// Which orders a fill opened, the trailing distance of a closed order and
// the markers' switch come back from version 10; a file of version 9 has
// none of them and loads with the markers shown and neither kind of mark.
TEST(SavedRunMarkers, FillsTrailingExitsAndTheSwitchInVersion10) {
    CRunState run;
    run.strSymbol = "EURUSD";
    OrderRecord open;
    open.SetSymbol("EURUSD");
    open.nDirection = 1;
    open.fOrderSize = 0.1;
    open.nOpenTime = 1104537600;
    open.fOpenPrice = open.fCurPrice = 1.1;
    // The fill mark, the trailing distance, the hidden markers and the view values are each
    // written only from version 10 on.
    open.bFromFill = true;
    OrderRecord closed = open;
    closed.nCloseTime = 1104541200;
    closed.fClosePrice = closed.fCurPrice = 1.1016;
    closed.nCloseReason = OrderRecord::kByStopLoss;
    closed.nTrailPoints = 4;
    run.account.arrOpenOrders = {open};
    run.account.arrHstOrders = GrowingList<OrderRecord>({closed});
    run.bMarkers = false;
    run.nZoomLevel = 5;
    run.nVisibleBars = 1500;
    run.nScroll = 40;
    run.fStretch = 2.5;

    // EncodeRun picks the file version from what the run holds, and these fields take it to 10.
    const std::string bytes = EncodeRun(run);
    ASSERT_EQ(bytes.rfind("TARVELLO-RUN 10\n", 0), 0u);
    CRunState back;
    int version = 0;
    ASSERT_EQ(DecodeRun(bytes, &back, &version), RunFileError::kNone);
    // A file of an earlier version numbers its orders by their open times.
    CRunState loaded = run;
    // The orders built here carry no tickets. Decoding numbers them closed one first, so the
    // expectation gets tickets 1 and 2.
    GiveTicketsAsLoaded(loaded);
    EXPECT_EQ(back.account.arrOpenOrders, loaded.account.arrOpenOrders);
    EXPECT_EQ(back.account.arrHstOrders, loaded.account.arrHstOrders);
    EXPECT_FALSE(back.bMarkers);
    EXPECT_EQ(back.nVisibleBars, 1500);
    EXPECT_EQ(back.nScroll, 40);
    EXPECT_EQ(back.fStretch, 2.5);

    // Each alone asks for version 10; none of them keeps an older one.
    const auto versionOf = [](const CRunState& r) {
        const std::string b = EncodeRun(r);
        // Reads the number after the header's first space, so "TARVELLO-RUN 10" gives 10.
        return std::stoi(b.substr(b.find(' ') + 1));
    };
    CRunState each = run;
    // With markers shown and the default view, only the fill mark still calls for version 10.
    each.bMarkers = true;
    each.nVisibleBars = 300;  // the zoom level's
    each.nScroll = 0;
    each.fStretch = 1.0;
    EXPECT_EQ(versionOf(each), 10);
    // Each tuple moves one view value off its default: visible bars, scroll or stretch. Fills and
    // closed orders are gone, and each value alone still calls for version 10.
    for (const auto& view : {std::tuple{1500, 0, 1.0}, {300, 1, 1.0}, {300, 0, 0.5}}) {
        CRunState shown = each;
        shown.account.arrOpenOrders[0].bFromFill = false;
        shown.account.arrHstOrders = GrowingList<OrderRecord>({});
        std::tie(shown.nVisibleBars, shown.nScroll, shown.fStretch) = view;
        EXPECT_EQ(versionOf(shown), 10) << std::get<0>(view);
    }
    each.account.arrOpenOrders[0].bFromFill = false;
    closed.bFromFill = false;
    each.account.arrHstOrders = GrowingList<OrderRecord>({closed});
    EXPECT_EQ(versionOf(each), 10);  // the trailing exit
    closed.nTrailPoints = 0;
    each.account.arrHstOrders = GrowingList<OrderRecord>({closed});
    // With no fill, no trailing distance, markers shown and the default view, an older version is
    // written.
    EXPECT_LT(versionOf(each), 10);

    // The body is everything before the "end " checksum line.
    const std::string body = bytes.substr(0, bytes.rfind("end "));
    const auto rewritten = [](std::string b) { return b + RunChecksumLine(b); };
    std::string older = body;
    older.replace(0, older.find('\n'), "TARVELLO-RUN 9");
    // Erasing from "fills " to the end drops that line and every line after it, leaving what
    // version 9 had.
    older.erase(older.find("fills "));
    ASSERT_EQ(DecodeRun(rewritten(older), &back, &version), RunFileError::kNone);
    EXPECT_TRUE(back.bMarkers);
    EXPECT_FALSE(back.account.arrOpenOrders[0].bFromFill);
    EXPECT_EQ(back.account.arrHstOrders[0].nTrailPoints, 0);
    EXPECT_EQ(back.nVisibleBars, 300);  // its zoom level's, at the newest bar
    EXPECT_EQ(back.nScroll, 0);

    const struct {
        const char* from;
        const char* to;
    } bad[] = {{"markers 0", "markers 2"},    {"exits 1 1 4", "exits 1 1 -4"},
               {"fills 1 1", "fills 1 3"},    {"views 1 1500", "views 1 2001"},
               {"views 1 1500", "views 1 9"}, {"views 1 1500 40", "views 1 1500 -1"}};
    for (const auto& b : bad) {
        std::string edited = body;
        ASSERT_NE(edited.find(b.from), std::string::npos) << body;
        edited.replace(edited.find(b.from), std::string(b.from).size(), b.to);
        // Each edit puts one value past its field's bounds: markers 2, a negative trail, view
        // widths of 2001 or 9 bars, or scroll -1. The decoder must report kOutOfRange, not damage.
        EXPECT_EQ(DecodeRun(rewritten(edited), &back, &version), RunFileError::kOutOfRange) << b.to;
    }
    std::string squeezed = body;
    // A stretch of 0.01 must be refused, with any error.
    squeezed.replace(squeezed.find(" 40 2.5"), 7, " 40 0.01");
    EXPECT_NE(DecodeRun(rewritten(squeezed), &back, &version), RunFileError::kNone);
}

}  // namespace

namespace {

// The account's terms, the pairs' settings, slippage with its draws, the
// margin call and the orders' swaps and margins come back from version 11;
// a file of version 10 is on the classic account.
TEST(SavedRunMoney, TheAccountAndItsMoneyInVersion11) {
    CRunState run;
    run.strSymbol = "USDJPY";
    run.terms.bBroker = true;
    run.terms.strCurrency = "JPY";
    run.terms.fDeposit = 1500000.0;
    run.terms.nLeverage = 30;
    run.terms.fStopOut = 20.0;
    run.contracts = {{"XAUUSD", 10.0}};
    run.rates = {{"EURJPY", 121.5}};
    run.swaps = {{"USDJPY", SwapRates{3.5, -9.25}}};
    run.nSlipPoints = 3;
    // The seed lies above the largest signed 64-bit value, so the round trip has to keep the full
    // unsigned width.
    run.nSlipSeed = 18446744073709551557ull;
    run.account.nSlipDraws = 7;
    run.account.nMarginCalls = 1;
    run.account.nMarginCallTime = 1104541200;
    run.account.bMarginCalled = true;
    run.account.fMarginCallLevel = 87.25;
    OrderRecord open;
    open.SetSymbol("USDJPY");
    open.nDirection = -1;
    open.fOrderSize = 0.5;
    open.nOpenTime = 1104537600;
    open.fOpenPrice = open.fCurPrice = 102.5;
    open.fSwap = -462.5;
    open.nSwapTime = 1104541200;
    open.fMargin = 170833.33;
    OrderRecord out = open;
    out.nCloseTime = 1104541200;
    out.fClosePrice = out.fCurPrice = 103.0;
    out.nCloseReason = OrderRecord::kByStopOut;
    run.account.arrOpenOrders = {open};
    run.account.arrHstOrders = GrowingList<OrderRecord>({out});

    // The broker terms, the pairs' settings and the stop-out close take the file to version 11.
    const std::string bytes = EncodeRun(run);
    ASSERT_EQ(bytes.rfind("TARVELLO-RUN 11\n", 0), 0u);
    CRunState back;
    int version = 0;
    ASSERT_EQ(DecodeRun(bytes, &back, &version), RunFileError::kNone);
    EXPECT_EQ(back.terms, run.terms);
    EXPECT_EQ(back.contracts, run.contracts);
    EXPECT_EQ(back.rates, run.rates);
    EXPECT_EQ(back.swaps, run.swaps);
    EXPECT_EQ(back.nSlipPoints, 3);
    EXPECT_EQ(back.nSlipSeed, run.nSlipSeed);
    EXPECT_EQ(back.account.nSlipDraws, 7);
    EXPECT_EQ(back.account.nMarginCalls, 1);
    EXPECT_TRUE(back.account.bMarginCalled);
    EXPECT_EQ(back.account.fMarginCallLevel, 87.25);
    // Tickets are given as in the markers test before the orders are compared.
    GiveTicketsAsLoaded(run);
    EXPECT_EQ(back.account.arrOpenOrders, run.account.arrOpenOrders);
    EXPECT_EQ(back.account.arrHstOrders, run.account.arrHstOrders);

    const std::string body = bytes.substr(0, bytes.rfind("end "));
    const auto rewritten = [](std::string b) { return b + RunChecksumLine(b); };
    // A leverage of 2000, a slippage of -1 and a margin-call flag of 2 must each be out of range.
    for (const auto& [from, to] : {std::pair<const char*, const char*>{" 30 20\n", " 2000 20\n"},
                                   {"slippage 3", "slippage -1"},
                                   {"margincalls 1 1104541200 1", "margincalls 1 1104541200 2"}}) {
        std::string edited = body;
        ASSERT_NE(edited.find(from), std::string::npos) << body;
        edited.replace(edited.find(from), std::string(from).size(), to);
        EXPECT_EQ(DecodeRun(rewritten(edited), &back, &version), RunFileError::kOutOfRange) << to;
    }
    // Version 10 knew neither the money lines nor a stop-out; without
    // them a run is on the classic account.
    std::string older = body;
    older.replace(0, older.find('\n'), "TARVELLO-RUN 10");
    // Cutting from "account " removes the money lines and everything after them.
    older.erase(older.find("account "));
    // This cut is still refused, because the stop-out close is a reason version 10 could not hold.
    EXPECT_EQ(DecodeRun(rewritten(older), &back, &version), RunFileError::kOutOfRange);
    run.account.arrHstOrders = GrowingList<OrderRecord>({});
    older = EncodeRun(run);
    older = older.substr(0, older.rfind("end "));
    older.replace(0, older.find('\n'), "TARVELLO-RUN 10");
    older.erase(older.find("account "));
    // Without closed orders the same cut loads on the classic account: no broker terms, no swaps
    // and zero margin.
    ASSERT_EQ(DecodeRun(rewritten(older), &back, &version), RunFileError::kNone);
    EXPECT_FALSE(back.terms.bBroker);
    EXPECT_TRUE(back.swaps.empty());
    EXPECT_EQ(back.account.arrOpenOrders[0].fMargin, 0.0);
}

}  // namespace

namespace {

// The orders' tickets and best and worst prices, the equity points and the
// notes and tags come back from version 12; what a run never holds is
// refused as the file is read.
TEST(SavedRunReview, TicketsExcursionsEquityAndNotesInVersion12) {
    CRunState run;
    run.strSymbol = "EURUSD";
    OrderRecord open;
    open.SetSymbol("EURUSD");
    open.nDirection = 1;
    open.nOpenTime = 1104537600;
    open.fOpenPrice = open.fCurPrice = 1.3;
    open.fOrderSize = 0.1;
    open.nTicket = 2;
    open.fBestPrice = 1.3021;
    open.fWorstPrice = 1.2987;
    OrderRecord closed = open;
    closed.nTicket = 1;
    closed.nCloseTime = 1104541200;
    closed.fClosePrice = 1.301;
    run.account.arrOpenOrders = {open};
    run.account.arrHstOrders = GrowingList<OrderRecord>({closed});
    // Next ticket 3 lies past both tickets in use, 1 and 2.
    run.account.nNextTicket = 3;
    run.account.arrEquity = GrowingList<EquityPoint>(
        {{1104537600, 10000.0, 10000.0, 10000.0}, {1104541200, 10010.0, 10004.5, 9990.25}});
    // A newline in a note is accepted; the file holds it as %0A, and a space in a tag as %20,
    // which the edits below search for.
    ASSERT_TRUE(run.notes.SetNote(1, "late\nbut right"));
    ASSERT_TRUE(run.notes.SetTags(1, {"breakout", "london open"}));
    ASSERT_TRUE(run.notes.AddTag(2, "fade"));

    const std::string bytes = EncodeRun(run);
    ASSERT_EQ(bytes.rfind("TARVELLO-RUN 12\n", 0), 0u);
    CRunState back;
    int version = 0;
    ASSERT_EQ(DecodeRun(bytes, &back, &version), RunFileError::kNone);
    EXPECT_EQ(back.account.arrOpenOrders, run.account.arrOpenOrders);
    EXPECT_EQ(back.account.arrHstOrders, run.account.arrHstOrders);
    EXPECT_EQ(back.account.nNextTicket, 3);
    EXPECT_EQ(back.account.arrEquity, run.account.arrEquity);
    EXPECT_EQ(back.notes.All(), run.notes.All());

    const std::string body = bytes.substr(0, bytes.rfind("end "));
    const auto rewritten = [](const std::string& b) { return b + RunChecksumLine(b); };
    // "tickets 2" puts the next ticket at the open order's own number. The other damage cases are
    // two equity points at one time, a tag with a semicolon and a note byte that is not UTF-8. A
    // next ticket of 0 is out of range instead.
    const struct {
        const char* from;
        const char* to;
        RunFileError error;
    } bad[] = {
        // A ticket at or past the next one, two points at one time, a tag
        // with a semicolon, a note that is not UTF-8.
        {"tickets 3", "tickets 2", RunFileError::kDamaged},
        {"point 1104541200", "point 1104537600", RunFileError::kDamaged},
        {"london%20open", "london;open", RunFileError::kDamaged},
        {"late%0Abut", "late%FFbut", RunFileError::kDamaged},
        {"tickets 3", "tickets 0", RunFileError::kOutOfRange},
    };
    for (const auto& b : bad) {
        std::string edited = body;
        ASSERT_NE(edited.find(b.from), std::string::npos) << body;
        edited.replace(edited.find(b.from), std::string(b.from).size(), b.to);
        EXPECT_EQ(DecodeRun(rewritten(edited), &back, &version), b.error) << b.to;
    }
    // Money an equity point never holds is the run check's to name.
    CRunState wild = run;
    // An equity of 1e300 still decodes. CheckRun, with bounds covering the point's time, is what
    // refuses it and names the equity field.
    wild.account.arrEquity = GrowingList<EquityPoint>({{1104537600, 10000.0, 1e300, 10000.0}});
    CRunBounds bounds;
    bounds.nFirstTime = 1104537600;
    bounds.nLastTime = 1104541200;
    const std::optional<RunFault> fault = CheckRun(wild, bounds, 12);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->strField, "净值记录");
}

}  // namespace
