// Adding a month to a pair of 4,000,000 one-minute records against the import
// of the joined history from one file, measured in the same run (page cache
// warm, each run from the same files), and the ratio of the medians; also
// the time until the files an import replaced are freed. Usage:
// bench_join [MINUTES] [RUNS]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "data/HistoryHeader.h"
#include "data/NativeImport.h"
#include "data/ReleasedFiles.h"
#include "data/SampleHistory.h"

namespace {

using bench::Clock;
using bench::Ms;
using bench::Percentile;

constexpr std::uint64_t kMonth = 33000;  // trading minutes in a month

void WriteBytes(const std::string& path, const char* data, std::size_t size) {
    std::ofstream(path, std::ios::binary).write(data, static_cast<std::streamsize>(size));
}

bool Import(const std::string& source, const std::string& history, bool replace) {
    ImportChoices choices;
    choices.replace = replace;
    const bool ok = BuildPeriodFiles(source, history, nullptr, {}, 0, CZone(), choices).status ==
                    ImportResult::Status::kOk;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::uint64_t minutes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 4000000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
    char tmpl[] = "/tmp/tarvello-joinbench-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const std::string dir = tmpl;

    // The whole history, and the same bytes cut into the pair's history and
    // the month that follows it.
    SampleOptions sample;
    sample.bars = minutes + kMonth;
    std::string error;
    const std::string whole = dir + "/whole.hst";
    if (!WriteSampleHistory(whole, sample, &error)) {
        std::fprintf(stderr, "cannot write the sample: %s\n", error.c_str());
        return 1;
    }
    std::ifstream in(whole, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t cut = HistoryHeader::kSize + minutes * 44;
    WriteBytes(dir + "/base.hst", bytes.data(), cut);
    std::string month = bytes.substr(0, HistoryHeader::kSize) + bytes.substr(cut);
    WriteBytes(dir + "/month.hst", month.data(), month.size());

    // Each import timed to its result and to the replaced files freed (on a
    // thread of their own, after the result).
    struct Times {
        std::vector<double> result, freed;
    } once, added, replaced;
    auto timed = [](Times& times, bool record, const auto& import) {
        ::sync();  // it starts with what came before on the disk
        const auto t0 = Clock::now();
        if (!import()) return false;
        const double result = Ms(Clock::now() - t0);
        WaitForReleases();
        if (record) {
            times.result.push_back(result);
            times.freed.push_back(Ms(Clock::now() - t0));
        }
        return true;
    };
    for (int r = 0; r <= runs; ++r) {  // the first round warms the cache, unmeasured
        const bool record = r > 0;
        std::filesystem::remove_all(dir + "/one");
        if (!timed(once, record, [&] { return Import(whole, dir + "/one/", true); })) return 1;
        std::filesystem::remove_all(dir + "/joined");
        if (!Import(dir + "/base.hst", dir + "/joined/", true)) return 1;
        if (!timed(added, record,
                   [&] { return Import(dir + "/month.hst", dir + "/joined/", false); }))
            return 1;
        // The whole file again over that pair, which replaces the same files.
        if (!timed(replaced, record, [&] { return Import(whole, dir + "/joined/", true); }))
            return 1;
    }
    std::filesystem::remove_all(dir);

    auto median = [](const std::vector<double>& v) { return Percentile(v, 0.5); };
    const double a = median(once.result), b = median(added.result), c = median(replaced.result);
    std::printf("a month (%llu minutes) added to %llu minutes, %d runs each, page cache warm\n",
                static_cast<unsigned long long>(kMonth), static_cast<unsigned long long>(minutes),
                runs);
    std::printf("                                     median   (old files freed)\n");
    std::printf("  joined history at once, new pair: %8.1f ms %8.1f ms\n", a, median(once.freed));
    std::printf("  the same over the pair (replace): %8.1f ms %8.1f ms\n", c,
                median(replaced.freed));
    std::printf("  month added to the pair:          %8.1f ms %8.1f ms\n", b, median(added.freed));
    std::printf("  added/at once:                    %8.2f    (goal: 1.5 or less)\n", b / a);
    std::printf("  added/over the pair:              %8.2f\n", b / c);
    return 0;
}
