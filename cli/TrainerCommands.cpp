/*
 * Handles the replay's commands: mode switches, stepping, playing, jumps by time or by count, day
 * start, display zone, chart layout, the active chart, and three printed reports. Every command
 * word it recognises returns true, with malformed arguments reported through error, and any other
 * word returns false. The mode, day start, zone and layout setters are called with false as their
 * second argument, the form the file's comments say keeps the user's saved choices. Stepping and
 * playing run synchronously, so each command has finished moving the replay before the session
 * reads the next line.
 */
#include "cli/TrainerCommands.h"

#include <cstdlib>
#include <ostream>

#include "cli/Arguments.h"
#include "data/BarTime.h"
#include "data/DayStart.h"
#include "data/HistoryFile.h"
#include "data/Period.h"
#include "platform/Translate.h"
#include "window/TarvelloWindow.h"

bool RunTrainerCommand(CTarvelloWindow& window, const std::vector<std::string>& a,
                       std::ostream& out, std::string* error) {
    const std::string& cmd = a[0];
    if (cmd == "honest") {
        if (a.size() != 2 || (a[1] != "on" && a[1] != "off")) {
            *error = "honest takes on or off";
            return true;
        }
        // A script does not change the user's remembered choice.
        window.Replay().SetHonestReplay(a[1] == "on", false);
        return true;
    }
    if (cmd == "autopause") {
        if (a.size() != 2 || (a[1] != "on" && a[1] != "off")) {
            *error = "autopause takes on or off";
            return true;
        }
        window.Replay().SetAutoPause(a[1] == "on", false);
        return true;
    }
    if (cmd == "magnet") {
        if (a.size() != 2 || (a[1] != "on" && a[1] != "off")) {
            *error = "magnet takes on or off";
            return true;
        }
        window.Charts().SetMagnet(a[1] == "on", false);
        return true;
    }
    // The count defaults to 1 and may be up to 100000000. The loop stops at the first step that
    // OnStepBack refuses.
    if (cmd == "back") {
        int n = 1;
        if (a.size() > 2 || (a.size() == 2 && !ParseRange(a[1], 0, 100000000, &n))) {
            *error = "back takes a count of 0 or more";
            return true;
        }
        for (int i = 0; i < n && window.Replay().OnStepBack(); ++i) {
        }
        return true;
    }
    // Starts play only if it is not already running, then fires the play timer up to n times while
    // play lasts. Play is always stopped at the end, so a script never leaves it running. "play 0"
    // returns before starting anything.
    if (cmd == "play") {
        int n = 0;
        if (a.size() != 2 || !ParseRange(a[1], 0, 100000000, &n)) {
            *error = "play takes a count of 0 or more";
            return true;
        }
        if (n == 0) return true;
        if (!window.Trainer().m_play.IsPlaying()) window.Replay().OnPlay();
        for (int i = 0; i < n && window.Trainer().m_play.IsPlaying(); ++i)
            window.Replay().OnPlayTimer();
        window.Replay().StopPlay();
        return true;
    }
    // The relative form is tried first. Example: "goto +5 days" gives GotoAhead(5, kDays), and
    // "+0" is refused by the lower bound of 1. Anything else must be a date word and a clock word.
    if (cmd == "goto") {
        // "goto +N bars|days": the jump a blind run's dialog asks for.
        int count = 0;
        if (a.size() == 3 && a[1].size() > 1 && a[1][0] == '+' &&
            ParseRange(a[1].substr(1), 1, 100000000, &count) &&
            (a[2] == "bars" || a[2] == "days")) {
            window.Replay().GotoAhead(count, a[2] == "days" ? CTrainingRun::JumpUnit::kDays
                                                            : CTrainingRun::JumpUnit::kBars);
            return true;
        }
        std::int64_t time = 0;
        if (a.size() != 3 || !ParseBarTime(a[1], a[2], &time)) {
            *error = "goto takes YYYY-MM-DD HH:MM or +N bars|days";
            return true;
        }
        window.Replay().GotoTime(time);
        return true;
    }
    // One or two words are joined with a space before parsing. For example, "daystart 17:00 UTC"
    // passes "17:00 UTC". A negative id means the text did not parse.
    if (cmd == "daystart") {
        const int id = a.size() == 2 || a.size() == 3
                           ? ParseDayStart(a.size() == 2 ? a[1] : a[1] + " " + a[2])
                           : -1;
        if (id < 0) {
            *error = "daystart takes HH:MM [ZONE]";
            return true;
        }
        // A script does not change the user's setting.
        window.Replay().SetDayStart(id, false);
        return true;
    }
    if (cmd == "display") {
        const auto zone = a.size() == 2 ? CZone::Parse(a[1]) : std::nullopt;
        if (!zone) {
            *error = "display takes a zone (UTC, +02:00, NY+7, Europe/London, ...)";
            return true;
        }
        window.Replay().SetDisplayZone(*zone, false);
        return true;
    }
    // The seed is read as an unsigned 64-bit number and must fit in 32 bits (at most 4294967295)
    // before it is narrowed to unsigned.
    if (cmd == "start") {
        if (a.size() == 3 && a[1] == "random") {
            std::uint64_t seed = 0;
            if (!ParseUnsigned(a[2], &seed) || seed > 0xffffffffu) {
                *error = "start random takes a seed of 0 or more";
                return true;
            }
            // A history too short says so in its message.
            window.Replay().StartRandom(static_cast<unsigned>(seed));
            return true;
        }
        std::int64_t time = 0;
        if (a.size() != 3 || !ParseBarTime(a[1], a[2], &time)) {
            *error = "start takes YYYY-MM-DD HH:MM or random SEED";
            return true;
        }
        window.Replay().StartAt(time);
        return true;
    }
    if (cmd == "blind") {
        if (a.size() != 2 || (a[1] != "on" && a[1] != "off")) {
            *error = "blind takes on or off";
            return true;
        }
        window.Replay().SetBlind(a[1] == "on");
        return true;
    }
    // The range check allows 1 to 4, and 3 is refused separately.
    if (cmd == "layout") {
        int charts = 0;
        if (a.size() != 2 || !ParseRange(a[1], 1, 4, &charts) || charts == 3) {
            *error = "layout takes 1, 2 or 4";
            return true;
        }
        // A script does not change the user's remembered layout.
        window.Charts().SetChartLayout(charts, false);
        return true;
    }
    // Chart numbers are 1-based for the script and 0-based for ActivateChart. For example, with 4
    // charts, "chart 4" activates index 3. The upper bound is the current chart count.
    if (cmd == "chart") {
        const int count = window.Run().ChartCount();
        int k = 0;
        if (a.size() != 2 || !ParseRange(a[1], 1, count, &k)) {
            *error = "chart takes a chart number from 1 to " + std::to_string(count);
            return true;
        }
        window.Charts().ActivateChart(k - 1);
        return true;
    }
    // The first index is derived from the newest one. Example: newest 120 with 50 bars gives first
    // 71. An empty chart prints -1 for both, and the last field is 1 only for the active chart.
    if (cmd == "print" && a.size() == 2 && a[1] == "charts") {
        for (int k = 0; k < window.Run().ChartCount(); ++k) {
            const CChartView& view = window.Run().View(k);
            const CKbar& chart = view.Chart();
            const int per = view.Cursor().GetPeriod();
            const bool empty = chart.Bars().empty();
            const int newest = empty ? -1 : chart.NewestBarIndex();
            const int first = empty ? -1 : newest - static_cast<int>(chart.Bars().size()) + 1;
            out << "chart " << k + 1 << " " << (view.Symbol().empty() ? "-" : view.Symbol()) << " "
                << period::Name(per) << " " << view.VisibleBars() << " " << chart.GetChartType()
                << " " << first << " " << newest << " " << (k == window.Run().ActiveChart() ? 1 : 0)
                << "\n";
        }
        return true;
    }
    // In the honest replay, the printed time is the run's clock time. Otherwise it is the time of
    // the M1 record at the clock, if that record could be read, and "-" when neither applies.
    if (cmd == "print" && a.size() == 2 && a[1] == "clock") {
        // The one-minute record of the shown pair at the clock, and the
        // clock's time (in the honest replay a time another pair may have
        // set).
        const int clock = window.Replay().GetReplayClock();
        BarRecord minute;
        const bool known = clock >= 0 && ReadBar(minute, clock, window.HistoryFolder(),
                                                 window.Run().Symbol(), period::M1);
        const std::int64_t time = window.Run().IsHonest() ? window.Run().ClockTime()
                                  : known                 ? std::int64_t{minute.time}
                                                          : -1;
        out << "clock " << clock << " "
            << (time >= 0 ? FormatBarTime(static_cast<std::int32_t>(time)) : "-") << "\n";
        return true;
    }
    // asWritten stays alive until the function returns, so the readout text is produced while it
    // exists.
    if (cmd == "print" && a.size() == 2 && a[1] == "readout") {
        // The same line in every language, as the trainer's own texts read.
        const CTextsAsWritten asWritten;
        out << window.Replay().GetReadoutText() << "\n";
        return true;
    }
    return false;
}
