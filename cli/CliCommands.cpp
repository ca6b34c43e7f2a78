/*
 * Dispatches tarvello-cli's commands by their first word to one function each, writing results to
 * `out` and messages to `err`. Each function reads its options through Options, refuses unknown or
 * malformed ones with the usage and exit code 2, returns 1 when the work itself fails and 0
 * otherwise. --help, -h and --version are looked for first in every word, so they win wherever
 * they stand.
 */
#include "cli/CliCommands.h"

#include <cerrno>
#include <cstdlib>
#include <ostream>

#include "cli/Arguments.h"
#include "cli/Session.h"
#include "data/BarTime.h"
#include "data/HistoryFile.h"
#include "data/HistoryLocation.h"
#include "data/NativeImport.h"
#include "data/SampleHistory.h"
#include "data/SourceFormats.h"
#include "data/SourceZone.h"
#include "desk/SkillProgress.h"
#include "desk/SkillRecord.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Version.h"
#include "window/HistoryScan.h"
#include "window/ImportReport.h"

namespace {

// Printed on standard error after every usage error, and on standard output for help.
const char* const kUsage =
    "usage:\n"
    "  tarvello-cli sample OUT.hst [--symbol EURUSD] [--bars N] [--seed S] [--price P]\n"
    "  tarvello-cli import FILE [--history DIR] [--symbol NAME] [--tz ZONE|auto]\n"
    "                     [--replace] [--on-conflict keep|take]\n"
    "  tarvello-cli history                   (prints the trainer's history folder)\n"
    "  tarvello-cli pairs [--history DIR]     (prints the pairs the trainer lists)\n"
    "  tarvello-cli session [--history DIR] [--settings FILE] [--db FILE]\n"
    "                     (commands on standard input; --db: the record ended runs go into)\n"
    "  tarvello-cli skill [--db FILE | --history DIR]   (the summary of the record of runs)\n"
    "  tarvello-cli --help | --version\n";

// Parses "--name value" options after the positional arguments; the names
// in `flags` take no value.
class Options {
public:
    // From `first` on, each word must be a named flag, kept with an empty value, or a "--name"
    // followed by its value; the first word that is neither is kept as Bad and parsing stops
    // there, and a "--name" with no word left after it is such a word. E.g. "--symbol EURUSD
    // --replace", with replace a flag, gives (symbol, EURUSD) and (replace, "").
    Options(const std::vector<std::string>& args, std::size_t first,
            std::initializer_list<const char*> flags = {}) {
        for (std::size_t i = first; i < args.size(); ++i) {
            bool flag = false;
            for (const char* f : flags) flag = flag || args[i] == std::string("--") + f;
            if (flag) {
                m_values.emplace_back(args[i].substr(2), "");
            } else if (args[i].rfind("--", 0) == 0 && i + 1 < args.size()) {
                m_values.emplace_back(args[i].substr(2), args[i + 1]);
                ++i;
            } else {
                m_bad = args[i];
                return;
            }
        }
    }
    const std::string& Bad() const { return m_bad; }
    // A name given twice yields its last value, since the loop goes on past the first match; the
    // pointer points into m_values and lives as long as the Options.
    const std::string* Get(const std::string& name) const {
        const std::string* found = nullptr;
        for (const auto& [k, v] : m_values)
            if (k == name) found = &v;
        return found;
    }
    // Names not in `known`, or "".
    std::string Unknown(std::initializer_list<const char*> known) const {
        // Only the first unknown name is reported, with its dashes put back.
        for (const auto& [k, v] : m_values) {
            bool ok = false;
            for (const char* n : known) ok = ok || k == n;
            if (!ok) return std::string("--").append(k);
        }
        return "";
    }

private:
    std::vector<std::pair<std::string, std::string>> m_values;
    std::string m_bad;
};

// A command's file comes first; an option in its place is no file name
// (`sample --bars 10 out.hst` would otherwise write a file named "--bars").
bool FileArgument(const std::vector<std::string>& args, const char* what, std::ostream& err) {
    // The file must be a second word that does not start with '-'; with no second word only the
    // usage is printed.
    if (args.size() >= 2 && !args[1].starts_with('-')) return true;
    if (args.size() >= 2)
        err << "tarvello-cli " << args[0] << ": the " << what << " comes first, not the option '"
            << args[1] << "' (name such a file ./" << args[1] << ")\n";
    err << kUsage;
    return false;
}

int Sample(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Usage errors return 2, failures of the work 1.
    if (!FileArgument(args, "output file", err)) return 2;
    Options opts(args, 2);
    std::string unknown = opts.Unknown({"symbol", "bars", "seed", "price"});
    if (!opts.Bad().empty() || !unknown.empty()) {
        err << "tarvello-cli sample: unexpected argument "
            << (unknown.empty() ? opts.Bad() : unknown) << "\n"
            << kUsage;
        return 2;
    }
    SampleOptions sample;
    if (auto* v = opts.Get("symbol")) sample.symbol = *v;
    // Another pair is another walk at its own price level, unless told.
    sample.seed = SampleSeedFor(sample.symbol);
    sample.price = SamplePriceFor(sample.symbol);
    // Checked only when the option is given; a given value that is not a whole number fails with
    // 2, an absent one keeps the count SampleOptions starts with.
    if (auto* v = opts.Get("bars"); v && !ParseUnsigned(*v, &sample.bars)) {
        err << "tarvello-cli sample: --bars needs a whole number, not '" << *v << "'\n";
        return 2;
    }
    if (auto* v = opts.Get("seed"); v && !ParseUnsigned(*v, &sample.seed)) {
        err << "tarvello-cli sample: --seed needs a whole number, not '" << *v << "'\n";
        return 2;
    }
    if (auto* v = opts.Get("price")) {
        char* end = nullptr;
        // The negated test refuses 0, negatives and NaN; empty text is tested on its own because
        // strtod stops at once on its terminator, which passes the end test.
        sample.price = std::strtod(v->c_str(), &end);
        if (v->empty() || *end || !(sample.price > 0.0)) {
            err << "tarvello-cli sample: --price needs a number above 0, not '" << *v << "'\n";
            return 2;
        }
    }
    std::string error;
    // A failed write returns 1, not 2, since the arguments themselves were good.
    if (!WriteSampleHistory(args[1], sample, &error)) {
        err << "tarvello-cli sample: " << args[1] << ": " << error << "\n";
        return 1;
    }
    out << args[1] << ": " << sample.symbol << ", " << sample.bars << " one-minute bars";
    // The time range is printed only when the file has bars; both times are narrowed to 32 bits
    // for FormatBarTime.
    if (sample.bars > 0)
        out << " from " << FormatBarTime(static_cast<std::int32_t>(SampleFirstBarTime(sample)))
            << " to " << FormatBarTime(static_cast<std::int32_t>(SampleLastBarTime(sample)))
            << " UTC";
    out << ", seed " << sample.seed << ", starting price " << FormatString("%g", sample.price)
        << "\n";
    return 0;
}

// An empty --history value means the current folder; any other gets a trailing '/' for file names
// to be appended. The empty case becomes "./" first, so back() always has a character to read.
std::string HistoryOption(const Options& opts) {
    // The folder the trainer beside this tool uses.
    std::string history = DefaultHistoryFolder(GetProgramFolder());
    if (auto* v = opts.Get("history")) {
        history = v->empty() ? std::string("./") : *v;
        if (history.back() != '/') history.push_back('/');
    }
    return history;
}

int Import(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (!FileArgument(args, "file to import", err)) return 2;
    // replace is the only flag here: --replace takes no value, and only its presence counts.
    Options opts(args, 2, {"replace"});
    std::string unknown = opts.Unknown({"history", "symbol", "tz", "replace", "on-conflict"});
    if (!opts.Bad().empty() || !unknown.empty()) {
        err << "tarvello-cli import: unexpected argument "
            << (unknown.empty() ? opts.Bad() : unknown) << "\n"
            << kUsage;
        return 2;
    }
    const std::string* symbol = opts.Get("symbol");
    // A pair with a history takes the file into it, unless told otherwise.
    ImportChoices choices;
    choices.replace = opts.Get("replace") != nullptr;
    if (const std::string* v = opts.Get("on-conflict")) {
        if (*v != "keep" && *v != "take") {
            err << "tarvello-cli import: --on-conflict takes keep or take, not '" << *v << "'\n";
            return 2;
        }
        choices.onConflict =
            *v == "keep" ? ImportChoices::OnConflict::kKeep : ImportChoices::OnConflict::kTake;
    }
    // The zone the file's times are written in; without --tz they are UTC.
    const std::string* tz = opts.Get("tz");
    // Without --tz the zone stays as SourceZoneChoice starts and no zone line is printed.
    SourceZoneChoice zone;
    std::string zoneLine;
    if (tz) {
        std::string why;
        const std::optional<SourceZoneChoice> choice = ParseSourceZone(*tz, &why);
        if (!choice) {
            err << "tarvello-cli import: --tz '" << *tz << "' is refused: " << why
                << " (give UTC, an offset such as +02:00, a name such as America/New_York, "
                   "NY+7, or auto)\n";
            return 2;
        }
        zone = *choice;
        zoneLine = "zone: " + zone.zone.Name() + "\n";
        // With auto, the file is scanned for its zone; when none is found UTC is used and the line
        // tells which of the two causes it was.
        if (zone.automatic) {
            const ZoneDetection found = DetectSourceZone(args[1]);
            zone.zone = found.zone.value_or(CZone::Utc());
            zoneLine = found.zone ? "zone: " + found.zone->Name() + " (detected)\n"
                       : found.weekends == 0
                           ? "zone: UTC (not detected: no weekend in the file)\n"
                           : "zone: UTC (not detected: no weekend falls on the market's hours)\n";
        }
    }
    // Without --symbol an empty name is passed.
    ImportResult result = ImportHistorySource(args[1], HistoryOption(opts), nullptr, {},
                                              symbol ? *symbol : "", 0, zone.zone, choices);
    switch (result.status) {
        case ImportResult::Status::kOk:
            // Only the symbol and the zone line go to standard output; the join report or the
            // message go to standard error.
            out << result.symbol << "\n" << zoneLine;
            if (result.join.joined)  // what the file added to the history
                err << "tarvello-cli import: " << ImportReport(HistoryOption(opts), result) << "\n";
            else if (!result.message.empty())
                err << "tarvello-cli import: " << result.message << "\n";
            return 0;
        case ImportResult::Status::kCannotOpen:
            err << "tarvello-cli import: cannot open " << args[1] << "\n";
            return 1;
        // A conflict fails with 1 and names the two options that settle it.
        case ImportResult::Status::kConflict:
            err << "tarvello-cli import: " << result.message << "\n"
                << "tarvello-cli import: say which side wins with --on-conflict keep|take, or "
                   "replace the whole history with --replace\n";
            return 1;
        // Every other status is a failure with exit code 1.
        default:
            err << "tarvello-cli import: " << result.message << "\n";
            // Times a message names were read in this zone.
            if (!zoneLine.empty()) err << "tarvello-cli import: " << zoneLine;
            return 1;
    }
}

// The history folder, and the pairs a trainer started on it would list (after
// finishing or undoing what killed imports left).
int History(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool pairs) {
    Options opts(args, 1);
    std::string unknown = opts.Unknown({"history"});
    // history takes no options at all, so even --history is reported as unexpected for it.
    if (!opts.Bad().empty() || !unknown.empty() || (!pairs && opts.Get("history"))) {
        err << "tarvello-cli " << args[0] << ": unexpected argument "
            << (unknown.empty() ? (opts.Bad().empty() ? "--history" : opts.Bad()) : unknown) << "\n"
            << kUsage;
        return 2;
    }
    const std::string history = HistoryOption(opts);
    if (!pairs) {
        out << history << "\n";
        return 0;
    }
    // What a trainer lists, without one.
    const std::string failure = PrepareHistoryFolder(history);
    if (!failure.empty()) {
        err << "tarvello-cli pairs: " << failure << "\n";
        return 1;
    }
    // One pair a line, in the order ListPairs gives.
    for (const std::string& pair : ListPairs(history)) out << pair << "\n";
    return 0;
}

int Session(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err, const ImageWriterFn& writer) {
    Options opts(args, 1);
    std::string unknown = opts.Unknown({"history", "settings", "db"});
    if (!opts.Bad().empty() || !unknown.empty()) {
        err << "tarvello-cli session: unexpected argument "
            << (unknown.empty() ? opts.Bad() : unknown) << "\n"
            << kUsage;
        return 2;
    }
    const std::string* settings = opts.Get("settings");
    // Options always takes the next word as a value, so an empty value here can only come from an
    // empty word after --settings; the same holds for --db below.
    if (settings && settings->empty()) {
        err << "tarvello-cli session: --settings takes a file\n" << kUsage;
        return 2;
    }
    const std::string* db = opts.Get("db");
    if (db && db->empty()) {
        err << "tarvello-cli session: --db takes a file\n" << kUsage;
        return 2;
    }
    // An absent --settings or --db is passed to RunSession as an empty string.
    return RunSession(HistoryOption(opts), in, out, writer, settings ? *settings : "",
                      db ? *db : "");
}

// The summary of the record of runs, one "<name> <value>" a line. A record
// that is not there is an empty one (and is not made); a damaged one is set
// aside as the trainer would, and that is a failure here.
int Skill(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options opts(args, 1);
    std::string unknown = opts.Unknown({"db", "history"});
    // --db and --history together are refused, and since neither is then unknown or bad, the
    // message names --history.
    if (!opts.Bad().empty() || !unknown.empty() || (opts.Get("db") && opts.Get("history"))) {
        err << "tarvello-cli skill: unexpected argument "
            << (unknown.empty() ? (opts.Bad().empty() ? "--history" : opts.Bad()) : unknown) << "\n"
            << kUsage;
        return 2;
    }
    const std::string* db = opts.Get("db");
    if (db && db->empty()) {
        err << "tarvello-cli skill: --db takes a file\n" << kUsage;
        return 2;
    }
    // --db names the record itself; otherwise its path comes from the history folder.
    const std::string path = db ? *db : SkillRecordPath(HistoryOption(opts));
    std::vector<SkillRun> runs;
    // A missing file leaves the list of runs empty, and no file is made.
    if (files::Exists(path)) {
        CSkillRecord record;
        if (!record.Open(path)) {
            err << "tarvello-cli skill: " << record.Error() << "\n";
            return 1;
        }
        // A notice is printed but is no failure; a record set aside fails with 1 and no summary is
        // printed.
        if (!record.Notice().empty()) err << "tarvello-cli skill: " << record.Notice() << "\n";
        if (!record.SetAside().empty()) return 1;
        std::optional<std::vector<SkillRun>> read = record.Runs();
        if (!read) {
            err << "tarvello-cli skill: " << record.Error() << "\n";
            return 1;
        }
        runs = std::move(*read);
    }
    // The summary is printed even for no runs, one name and value a line.
    const CSkillProgress progress(std::move(runs));
    for (const auto& [name, value] : CSkillProgress::SummaryLines(progress.Summary()))
        out << name << " " << value << "\n";
    return 0;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err, const ImageWriterFn& writer) {
    // No words at all is a usage error.
    if (args.empty()) {
        err << kUsage;
        return 2;
    }
    // Help and the version before anything runs, wherever they stand.
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            out << kUsage;
            return 0;
        }
        if (a == "--version") {
            out << "tarvello-cli " << ProgramVersionText() << "\n";
            return 0;
        }
    }
    if (args[0] == "sample") return Sample(args, out, err);
    if (args[0] == "import") return Import(args, out, err);
    if (args[0] == "session") return Session(args, in, out, err, writer);
    if (args[0] == "history") return History(args, out, err, false);
    if (args[0] == "pairs") return History(args, out, err, true);
    if (args[0] == "skill") return Skill(args, out, err);
    // "help" as a command word prints the usage on standard output, as --help does.
    if (args[0] == "help") {
        out << kUsage;
        return 0;
    }
    // An unknown first word is a usage error with code 2.
    err << "tarvello-cli: unknown command '" << args[0] << "'\n" << kUsage;
    return 2;
}
