/*
 * Drives random save-and-load checks of the trainer's command session. MakeRoundTripHistory writes
 * and imports sample histories for the pairs in kPairs. CheckRoundTrips has ScriptMaker draw a
 * script of commands, puts a save and a block of prints after every two to six commands, and runs
 * the whole script in one session. Each saved run is then loaded into a fresh session and given
 * back what the session held (lots and risk). That session prints its state; unless something
 * stepped back, it also runs the commands up to the next save and prints again, and each block
 * must match the full run's. The prints are fenced by mark commands, which the session rejects as
 * unknown, so its rejection lines bound each block.
 */
#include "support/RoundTrip.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

#include "data/BarTime.h"
#include "data/NativeImport.h"
#include "data/SampleHistory.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "support/TestSupport.h"

namespace {

// Shape of one sample history: its symbol, how many bars to write, the base price that Price()
// also draws order levels around, and the first bar's time in Unix seconds.
struct PairShape {
    const char* name;
    std::uint64_t bars;
    double price;
    std::int32_t start;
};

// 2020-01-01 22:00 (a Wednesday), a week later, two days later.
constexpr PairShape kPairs[] = {
    {"EURUSD", 24000, 1.1000, 1577916000},
    {"EURUSD.micro", 9000, 1.1000, 1577916000 + 7 * 86400},
    {"USDJPY", 8000, 99.95, 1577916000 + 2 * 86400},
};

// What a session prints of its state.
const char* const kPrints[] = {
    "print cursor",    "print clock",   "print charts",     "print bars",    "print orders",
    "print pending",   "print removed", "print stats",      "print journal", "print report",
    "print curve",     "print lines",   "print indicators", "print readout", "print markers",
    "print view",      "print account", "print spread",     "print notes",   "print analytics",
    "print challenge", "print drill",
};

// Seeded random draws from a fixed engine, so the same seed gives the same sequence and a failing
// seed can be run again exactly.
class Draw {
public:
    explicit Draw(std::uint64_t seed) : m_rng(seed) {}
    // Both bounds are inclusive: Int(0, 2) yields 0, 1 or 2.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    // Half-open: from lo up to, but not including, hi.
    double Real(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(m_rng);
    }
    // True with probability p: never for p at or below 0, always for p at or above 1.
    bool Chance(double p) { return Real(0.0, 1.0) < p; }
    template <typename T, std::size_t N>
    const T& Pick(const T (&items)[N]) {
        // Uniform over all N entries, indices 0 to N - 1.
        return items[static_cast<std::size_t>(Int(0, static_cast<int>(N) - 1))];
    }

private:
    std::mt19937_64 m_rng;
};

// One command of the script: its lines (a drawing is several), and whether
// it steps back into what came before a load.
struct Unit {
    // Every line of the command, in the order they go into the script.
    std::vector<std::string> arrLines;
    // Set only by the back command; a save whose following commands include one is loaded and
    // compared, but not carried on.
    bool bBack = false;
};

// What the session holds that a run does not: given again to the session
// that loads it.
struct Held {
    // The last lots value drawn, empty until one is; sent again after each load.
    std::string strLots;
    // The last risk value drawn, empty until one is; sent again after each load.
    std::string strRisk;
};

// Draws the script one Unit at a time from two streams: m_draw for ordinary commands, m_skill for
// challenge and drill commands. It also keeps the chosen pair and the held values that reloading
// needs.
class ScriptMaker {
public:
    // The skill stream's seed is derived from the main one, so both follow from the single seed.
    explicit ScriptMaker(std::uint64_t seed) : m_draw(seed), m_skill(seed * 31 + 7) {}

    // Each call first gives the skill stream a 4% chance. Otherwise m_draw picks what from 0 to
    // 107 and each range below takes its share: below 18 (18 of 108) gives next, 100 and 101 give
    // the blind or markers toggles, and 102 to 107 give Money.
    Unit Next() {
        Unit u;
        auto one = [&u](std::string line) { u.arrLines.push_back(std::move(line)); };
        // Challenges and the drill from a stream of their own, so that the
        // scripts drawn before them stay as they were.
        if (m_skill.Chance(0.04)) {
            Skill(one);
            return u;
        }
        const int what = m_draw.Int(0, 107);
        if (what < 18) {
            // Mostly small steps of 0 to 6 bars; one time in five, a long run of 30 to 600.
            const int n = m_draw.Chance(0.8) ? m_draw.Int(0, 6) : m_draw.Int(30, 600);
            one(FormatString("next %d", n));
        } else if (what < 24) {
            // The nine and the custom ones, which the classic replay refuses.
            static const char* const periods[] = {"M1", "M5", "M15", "M30", "H1", "H4",
                                                  "D1", "W1", "MN",  "M2",  "M3", "M10",
                                                  "H2", "H3", "H6",  "H8",  "H12"};
            one(std::string("period ") + m_draw.Pick(periods));
        } else if (what < 26) {
            // The zoom steps, any count of bars, and scrolling back and on.
            const int how = m_draw.Int(0, 4);
            // how 3 and how 4 both give a counted scroll, so it is twice as likely as each other
            // choice.
            one(how == 0   ? std::string(m_draw.Chance(0.5) ? "zoom in" : "zoom out")
                : how == 1 ? FormatString("zoom %d", m_draw.Int(10, 2000))
                : how == 2 ? std::string("scroll end")
                           : FormatString("scroll %d", m_draw.Int(-400, 100)));
        } else if (what < 27) {
            // Renko (20) with a box size in pips.
            const int type = m_draw.Int(16, 20);
            // Types 16 to 19 take no argument; only 20 gets a box size, of 1 to 40.
            one(type == 20 ? FormatString("charttype 20 %d", m_draw.Int(1, 40))
                           : FormatString("charttype %d", type));
        } else if (what < 31) {
            one(m_draw.Chance(0.6) ? "honest on" : "honest off");
        } else if (what < 34) {
            // Later Price() calls draw around this pair's level.
            m_pair = static_cast<std::size_t>(m_draw.Int(0, 2));
            one(std::string("symbol ") + kPairs[m_pair].name);
        } else if (what < 37) {
            static const char* const layouts[] = {"layout 1", "layout 2", "layout 4"};
            one(m_draw.Pick(layouts));
        } else if (what < 40) {
            one(FormatString("chart %d", m_draw.Int(1, 4)));
        } else if (what < 43) {
            static const char* const lots[] = {"0.1", "0.3", "1", "2.5", "0.05", "12.34", "90"};
            // Kept so the loading session can be given the same lots.
            m_held.strLots = m_draw.Pick(lots);
            one("lots " + m_held.strLots);
        } else if (what < 51) {
            one(m_draw.Chance(0.5) ? "buy" : "sell");
        } else if (what < 56) {
            // k picks one of three: select an order 0 to 3, close it whole, or close an amount of
            // 0.1 to 2.0.
            const int k = m_draw.Int(0, 2);
            if (k == 0) one(FormatString("select %d", m_draw.Int(0, 3)));
            if (k == 1) one("close");
            if (k == 2) one(FormatString("close %.1f", m_draw.Int(1, 20) / 10.0));
        } else if (what < 61) {
            const char* level = m_draw.Chance(0.5) ? "sl" : "tp";
            // Half the time with no order index, half with an index of 0 to 2.
            if (m_draw.Chance(0.5))
                one(FormatString("%s %s", level, Price().c_str()));
            else
                one(FormatString("%s %d %s", level, m_draw.Int(0, 2), Price().c_str()));
        } else if (what < 67) {
            static const char* const types[] = {"buylimit", "selllimit", "buystop", "sellstop"};
            std::string line = FormatString("pending %s %s", m_draw.Pick(types), Price().c_str());
            if (m_draw.Chance(0.4)) line += " sl=" + Price();
            if (m_draw.Chance(0.4)) line += " tp=" + Price();
            if (m_draw.Chance(0.3)) line += " expiry=" + Date();
            // One time in twenty a second, far-off expiry follows, so the line may carry two.
            if (m_draw.Chance(0.05)) line += " expiry=2040-01-01 00:00";
            one(line);
        } else if (what < 69) {
            one(FormatString("cancel %d", m_draw.Int(0, 2)));
        } else if (what < 71) {
            one(FormatString("trail %d %d", m_draw.Int(0, 2), m_draw.Int(0, 400)));
        } else if (what < 72) {
            one(FormatString("breakeven %d", m_draw.Int(0, 2)));
        } else if (what < 74) {
            one(FormatString("spread %d", m_draw.Int(0, 30)));
        } else if (what < 76) {
            one(m_draw.Chance(0.5) ? "exact on" : "exact off");
        } else if (what < 78) {
            // From -0.5 to 10 in halves; %g prints them as -0.5, 0, 3.5 and so on.
            one(FormatString("commission %g", m_draw.Int(-1, 20) / 2.0));
        } else if (what < 79) {
            // Kept, like the lots, to be given again after a load.
            m_held.strRisk = FormatString("%d", m_draw.Int(0, 5));
            one("risk " + m_held.strRisk);
        } else if (what < 81) {
            one("goto " + Date());
        } else if (what < 83) {
            one(m_draw.Chance(0.5) ? FormatString("start random %d", m_draw.Int(0, 1000))
                                   : "start " + Date());
        } else if (what < 85) {
            one(FormatString("play %d", m_draw.Int(1, 40)));
        } else if (what < 88) {
            one(FormatString("back %d", m_draw.Int(1, 8)));
            // Marks the unit, so the save before it is not carried on past its load.
            u.bBack = true;
        } else if (what < 89) {
            one("retrain");
        } else if (what < 92) {
            const int x = m_draw.Int(60, 800), y = m_draw.Int(150, 600);
            // The text tool is placed with a click at a single point, then given its words.
            one("tool text");
            one(FormatString("mouse down %d %d", x, y));
            one(FormatString("mouse up %d %d", x, y));
            one("text " + NoteText());
        } else if (what < 95) {
            static const char* const tools[] = {"horizontal", "vertical", "trend", "fibonacci",
                                                "rectangle",  "channel",  "range", "position"};
            // Each drawing is dragged 40 right and 30 down from its start, then the tool goes back
            // to the pointer.
            const int x = m_draw.Int(60, 800), y = m_draw.Int(150, 600);
            one(std::string("tool ") + m_draw.Pick(tools));
            one(FormatString("mouse down %d %d", x, y));
            one(FormatString("mouse move %d %d", x + 40, y + 30));
            one(FormatString("mouse up %d %d", x + 40, y + 30));
            one("tool pointer");
        } else if (what < 98) {
            static const char* const kinds[] = {"MA", "RSI", "ATR", "SAR", "MACD", "MAX"};
            one(std::string("indicator add ") + m_draw.Pick(kinds));
        } else if (what < 100) {
            one("indicator delete 0");
        } else if (what >= 102) {
            Money(one);
        } else if (m_draw.Chance(0.5)) {
            // Blind or not, the prints of the read-out and the journal tell.
            one(m_draw.Chance(0.7) ? "blind on" : "blind off");
        } else {
            // Shown or not, the print of the markers tells.
            one(m_draw.Chance(0.3) ? "markers on" : "markers off");
        }
        return u;
    }

    // The lots and risk drawn so far; CheckRoundTrips copies them at each save.
    const Held& Holding() const { return m_held; }

private:
    // The account and how its money is counted: a new run on one, the
    // pairs' swaps and contract sizes, fixed rates, slippage.
    template <typename One>
    void Money(One one) {
        static const char* const currencies[] = {"USD", "EUR", "JPY", "GBP"};
        static const char* const leverages[] = {"1:1", "30", "1:100", "500", "1:1000"};
        // The pair is drawn here on its own, apart from m_pair.
        const char* pair = kPairs[m_draw.Int(0, 2)].name;
        // Cases 0 to 6 each have their own command; 7 falls to default and prints the account.
        switch (m_draw.Int(0, 7)) {
            case 0:
                // A quarter of the time the classic account; otherwise a currency, an amount of
                // 100 to 20000, a leverage in either written form and a stop-out of 0 to 100.
                one(m_draw.Chance(0.25)
                        ? std::string("account classic")
                        : FormatString("account %s %d %s stopout=%d", m_draw.Pick(currencies),
                                       m_draw.Int(100, 20000), m_draw.Pick(leverages),
                                       m_draw.Int(0, 100)));
                break;
            case 1:
                // Two swap values, each from -20 to 10 in halves.
                one(FormatString("swap %s %g %g", pair, m_draw.Int(-40, 20) / 2.0,
                                 m_draw.Int(-40, 20) / 2.0));
                break;
            case 2:
                one(FormatString("contract %s %d", pair, m_draw.Chance(0.5) ? 100000 : 10000));
                break;
            case 3:
                one(FormatString("rate %s %.4f", m_draw.Chance(0.5) ? "EURJPY" : "GBPUSD",
                                 m_draw.Real(0.5, 150.0)));
                break;
            case 4:
                one(FormatString("slippage %d %d", m_draw.Int(0, 5), m_draw.Int(0, 1000)));
                break;
            case 5:
                // The trainee's words on a closed trade or an open order.
                one(FormatString("%s %s %s", m_draw.Chance(0.5) ? "note" : "tag",
                                 m_draw.Chance(0.5)
                                     ? FormatString("%d", m_draw.Int(1, 8)).c_str()
                                     : FormatString("open %d", m_draw.Int(0, 2)).c_str(),
                                 NoteText().substr(0, 30).c_str()));
                break;
            case 6:
                one(m_draw.Chance(0.5) ? "print analytics" : "print breakdown weekday");
                break;
            default:
                one("print account");
        }
    }

    template <typename One>
    void Skill(One one) {
        // Only m_skill is drawn from here, so a challenge or drill command leaves the m_draw
        // sequence as it was.
        switch (m_skill.Int(0, 1)) {
            case 0:
                // A challenge whose limits a few trades can break.
                one(m_skill.Chance(0.2)
                        ? std::string("challenge practice")
                        : FormatString("challenge target=%d daily=%g max=%d "
                                       "trailing=%d mindays=%d days=%d",
                                       m_skill.Int(1, 10), m_skill.Int(1, 20) / 10.0,
                                       m_skill.Int(1, 10), m_skill.Int(0, 1), m_skill.Int(0, 3),
                                       m_skill.Int(0, 5)));
                break;
            default:
                // Drill on 30% of the time; of the rest, half a prediction at 50 to 100 and half a
                // print of the drill.
                one(m_skill.Chance(0.3) ? std::string("drill on")
                    : m_skill.Chance(0.5)
                        ? FormatString("predict %s %d", m_skill.Chance(0.5) ? "up" : "down",
                                       m_skill.Int(50, 100))
                        : std::string("print drill"));
                break;
        }
    }

    // Near the pair's level, either side.
    std::string Price() {
        // Within 3% of the current pair's price: EURUSD's 1.1 times 1.02 gives 1.12200. USDJPY's
        // 99.95 is above 50, so it gets three decimals.
        const double level = kPairs[m_pair].price * (1.0 + m_draw.Real(-0.03, 0.03));
        return FormatString(kPairs[m_pair].price > 50 ? "%.3f" : "%.5f", level);
    }
    std::string Date() {
        // Always around EURUSD's start, whatever the pair: from one day before to 40 days after,
        // on whole minutes, a span of 59040 minutes.
        const std::int64_t from = kPairs[0].start - 86400;
        const std::int64_t to = kPairs[0].start + 40 * 86400;
        const std::int64_t t = from + m_draw.Int(0, static_cast<int>((to - from) / 60)) * 60;
        return FormatBarTime(static_cast<std::int32_t>(t));
    }
    std::string NoteText() {
        // Notes thus carry ASCII, multibyte UTF-8 and a control byte.
        static const char* const pieces[] = {"breakout", "回踩",   "支撑位", "NFP",
                                             "欧元美元", "a\x01z", "x"};
        std::string text;
        // One note in ten runs to 150 to 260 pieces; the rest have 1 to 6.
        const int words = m_draw.Chance(0.1) ? m_draw.Int(150, 260) : m_draw.Int(1, 6);
        for (int i = 0; i < words; ++i) text += (i ? " " : "") + std::string(m_draw.Pick(pieces));
        return text;
    }

    Draw m_draw;
    Draw m_skill;
    // Index into kPairs of the last symbol command; it starts at 0, EURUSD, matching the script's
    // first line.
    std::size_t m_pair = 0;
    Held m_held;
};

// Every line gets a newline, the last one included; an empty list gives an empty string.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// mark k, then every print in kPrints, then mark k end. The same block goes into the full script
// and the loaded one, so their output can be compared.
std::vector<std::string> PrintBlock(int k) {
    std::vector<std::string> lines{FormatString("mark %d", k)};
    lines.insert(lines.end(), std::begin(kPrints), std::end(kPrints));
    lines.push_back(FormatString("mark %d end", k));
    return lines;
}

// What a session printed between "mark k" and "mark k end"; nullopt when
// the marks are missing.
std::optional<std::string> Block(const std::string& out, int k) {
    // Both marks end in a newline, so mark 1 matches neither mark 10 nor mark 1 end.
    const std::string open = FormatString("error: unknown or malformed command: mark %d\n", k);
    const std::string close = FormatString("error: unknown or malformed command: mark %d end\n", k);
    const std::size_t from = out.find(open);
    if (from == std::string::npos) return std::nullopt;
    // The close is searched for from the open onward, so a close that comes earlier is never
    // taken.
    const std::size_t to = out.find(close, from);
    if (to == std::string::npos) return std::nullopt;
    // Only the text between the two rejection lines, with both left out.
    return out.substr(from + open.size(), to - from - open.size());
}

// Walks both texts line by line. Returns empty when they match; otherwise the first differing
// line's number and both lines, with (none) for a side that ran out.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream la(a), lb(b);
    std::string x, y;
    for (int n = 1;; ++n) {
        const bool ha = static_cast<bool>(std::getline(la, x));
        const bool hb = static_cast<bool>(std::getline(lb, y));
        if (!ha && !hb) return "";
        if (!ha || !hb || x != y)
            return FormatString("line %d:\n  saved:  %s\n  loaded: %s", n,
                                ha ? x.c_str() : "(none)", hb ? y.c_str() : "(none)");
    }
}

}  // namespace

// Each pair's bar count doubles as its seed, and its source file goes to folder plus its name plus
// .hst. A pair whose sample fails to write or to import is left out, so arrPairs may list fewer
// than all of kPairs.
RoundTripHistory MakeRoundTripHistory(const std::string& folder) {
    RoundTripHistory history;
    history.strFolder = folder + "history/";
    files::CreateFolderPath(history.strFolder);
    for (const PairShape& shape : kPairs) {
        SampleOptions options;
        options.symbol = shape.name;
        options.bars = shape.bars;
        options.price = shape.price;
        options.startTime = shape.start;
        options.seed = shape.bars;
        const std::string source = folder + shape.name + ".hst";
        std::string error;
        if (!WriteSampleHistory(source, options, &error)) continue;
        if (BuildPeriodFiles(source, history.strFolder, nullptr).status ==
            ImportResult::Status::kOk)
            history.arrPairs.push_back(shape.name);
    }
    return history;
}

RoundTripResult CheckRoundTrips(const RoundTripHistory& history, const std::string& scratch,
                                std::uint64_t seed, int commands) {
    RoundTripResult result;
    ScriptMaker maker(seed);
    // A second stream, seeded from the seed XORed with a constant, spaces the saves so that the
    // spacing never shifts the commands drawn.
    Draw draw(seed ^ 0x5eedULL);

    // The session's script, and at each save what follows it until the next.
    std::vector<std::string> script{"symbol EURUSD"};
    // One save: its file, what the session held then, the commands up to the next save, and
    // whether any of them stepped back.
    struct Saved {
        std::string strFile;
        Held held;
        std::vector<std::string> arrAfter;  // the commands up to the next save
        bool bBack = false;
    };
    std::vector<Saved> saves;
    int sinceSave = 0, nextSave = draw.Int(2, 6);
    for (int i = 0; i < commands; ++i) {
        const Unit unit = maker.Next();
        script.insert(script.end(), unit.arrLines.begin(), unit.arrLines.end());
        // The current unit goes to the commands after the last save, even a unit that itself
        // triggers the next save.
        if (!saves.empty()) {
            Saved& last = saves.back();
            last.arrAfter.insert(last.arrAfter.end(), unit.arrLines.begin(), unit.arrLines.end());
            last.bBack = last.bBack || unit.bBack;
        }
        // Saves once 2 to 6 units have passed, and always after the final unit. With commands 0
        // nothing is saved and only the full session runs.
        if (++sinceSave < nextSave && i + 1 < commands) continue;
        sinceSave = 0;
        nextSave = draw.Int(2, 6);
        // k numbers the saves from 0 and names both the file and its mark block.
        const int k = static_cast<int>(saves.size());
        Saved saved;
        saved.strFile =
            scratch + FormatString("rt-%llu-%d.tvrun", static_cast<unsigned long long>(seed), k);
        // The held values as of this save, since the run file does not hold them.
        saved.held = maker.Holding();
        script.push_back("save " + saved.strFile);
        const std::vector<std::string> block = PrintBlock(k);
        script.insert(script.end(), block.begin(), block.end());
        saves.push_back(saved);
    }

    // The script beside its saved runs, to replay a failure by hand.
    std::ofstream(scratch + FormatString("rt-%llu.script", static_cast<unsigned long long>(seed)))
        << Join(script);
    // The whole script in one session; every load is held to its print blocks.
    const std::string whole = RunScript(history.strFolder, Join(script));
    ++result.nSessions;
    for (int k = 0; k < static_cast<int>(saves.size()); ++k) {
        const Saved& saved = saves[static_cast<std::size_t>(k)];
        std::vector<std::string> loading{"load " + saved.strFile};
        // Lots and risk are sent again only if they were drawn before this save.
        if (!saved.held.strLots.empty()) loading.push_back("lots " + saved.held.strLots);
        if (!saved.held.strRisk.empty()) loading.push_back("risk " + saved.held.strRisk);
        std::vector<std::string> again = loading;
        const std::vector<std::string> block = PrintBlock(k);
        again.insert(again.end(), block.begin(), block.end());
        // The last save has no next block to compare, and one whose following commands step back
        // cannot be replayed from its load alone.
        const bool goesOn = k + 1 < static_cast<int>(saves.size()) && !saved.bBack;
        if (goesOn) {
            again.insert(again.end(), saved.arrAfter.begin(), saved.arrAfter.end());
            const std::vector<std::string> next = PrintBlock(k + 1);
            again.insert(again.end(), next.begin(), next.end());
        }
        const std::string loaded = RunScript(history.strFolder, Join(again));
        ++result.nSessions;
        ++result.nStates;

        std::string fault;
        // Any output before the first mark, such as a load error, fails the state; with no mark at
        // all, firstMark is npos and the whole output counts.
        const std::size_t firstMark = loaded.find("error: unknown or malformed command: mark");
        const std::string before = loaded.substr(0, firstMark);
        if (!before.empty()) fault = "loading said: " + before;
        // Checks block k, then k + 1 when the run is carried on, and stops at the first fault; a
        // mark missing on either side counts as no print.
        for (int at = k; fault.empty() && at <= (goesOn ? k + 1 : k); ++at) {
            const std::optional<std::string> a = Block(whole, at), b = Block(loaded, at);
            if (!a || !b)
                fault = FormatString("state %d: no print", at);
            else if (*a != *b)
                fault = FormatString("state %d ", at) + (at == k ? "as loaded, " : "gone on, ") +
                        FirstDifference(*a, *b);
        }
        if (fault.empty()) continue;
        // The script up to this save, for the report.
        std::string upTo;
        // The reported script stops at this save's line and leaves out marks, saves and every line
        // beginning with print, drawn print commands included.
        for (const std::string& line : script) {
            if (line == "save " + saved.strFile) break;
            if (line.rfind("mark", 0) == 0 || line.rfind("print", 0) == 0 ||
                line.rfind("save", 0) == 0)
                continue;
            upTo += "  " + line + "\n";
        }
        result.arrFailures.push_back(FormatString("seed %llu save %d: %s\nscript:\n%s",
                                                  static_cast<unsigned long long>(seed), k,
                                                  fault.c_str(), upTo.c_str()));
    }
    return result;
}
