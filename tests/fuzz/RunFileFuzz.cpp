// Any bytes as a saved run (closed with the checksum that fits them so that
// the reader gets past it): the reader must stay within its input, what it
// accepts must write back to the same run, and a run the checks let through
// must load into a session over a small pair with finite statistics and a
// cursor within that pair's bars, before and after a step.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "cli/Session.h"
#include "data/HistoryFile.h"
#include "data/NativeImport.h"
#include "data/SampleHistory.h"
#include "desk/RunCheck.h"
#include "desk/SavedRun.h"

namespace {

struct Fixture {
    Fixture() {
        setenv("TARVELLO_PROBE_URL", "http://127.0.0.1:9/", 1);
        setenv("TARVELLO_SERVER_URL", "", 1);
        history = scratch.Path() + "/history/";
        std::filesystem::create_directories(history);
        SampleOptions sample;
        sample.bars = 6000;
        std::string error;
        const std::string source = scratch.Path() + "/EURUSD.hst";
        if (WriteSampleHistory(source, sample, &error)) BuildPeriodFiles(source, history, nullptr);
        bounds = MeasureRunBounds(history, {"EURUSD"});
        runFile = scratch.Path() + "/run.tvrun";
    }
    FuzzScratch scratch;
    std::string history;
    std::string runFile;
    CRunBounds bounds;
};

// Each "print stats" line holds a figure that must be a finite number, and
// each "cursor <n> <period>" line a bar of that period or one past the last.
void CheckSession(const Fixture& fx, const std::string& out) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // An accepted run must load; a step may still find the end.
        if (line.rfind("message: ", 0) == 0) {
            if (line.find("训练") != std::string::npos) __builtin_trap();
            continue;
        }
        if (line.rfind("cursor ", 0) == 0) {
            std::istringstream words(line.substr(7));
            long long index = 0;
            std::string name;
            words >> index >> name;
            const int per = period::FromName(name);
            // A custom period has no counted file: each of its bars holds a minute.
            const int counted = period::IsCustom(per) ? period::M1 : per;
            if (per < 0 || index < -1 ||
                index > static_cast<long long>(GetBarCount(fx.history, "EURUSD", counted)))
                __builtin_trap();
            continue;
        }
        const auto space = line.rfind(' ');
        if (space == std::string::npos) continue;
        const std::string value = line.substr(space + 1);
        char* end = nullptr;
        const double v = std::strtod(value.c_str(), &end);
        if (*end == '\0' && !std::isfinite(v)) __builtin_trap();
        if (value.find("nan") != std::string::npos || value.find("inf") != std::string::npos)
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture fx;
    const std::string body(reinterpret_cast<const char*>(data), size);
    CRunState run;
    int version = 0;
    if (DecodeRun(body + RunChecksumLine(body), &run, &version) != RunFileError::kNone) return 0;
    const std::string again = EncodeRun(run);
    CRunState back;
    if (DecodeRun(again, &back, &version) != RunFileError::kNone || EncodeRun(back) != again)
        __builtin_trap();

    // The pair the fixture has, so that the checks, not the lookup, decide.
    run.strSymbol = "EURUSD";
    if (CheckRun(run, fx.bounds)) return 0;
    const std::string bytes = EncodeRun(run);
    WriteBytes(fx.runFile, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    std::istringstream script("load " + fx.runFile +
                              "\nprint stats\nprint cursor\nnext\nprint stats\nprint cursor\n");
    std::ostringstream out;
    RunSession(fx.history, script, out, ImageWriterFn{});
    CheckSession(fx, out.str());
    return 0;
}
