// The spreads of an import's pass: the pair's spread file with the stretch
// of the source, a temporary installed with the period files.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "data/ImportPassState.h"
#include "data/MinuteSpread.h"

void CImportPass::SetSpreads(std::vector<SpreadRun> runs) {
    m_p->spreads = std::move(runs);
}

int CImportPass::WriteSpreads(std::string& path) {
    State& s = *m_p;
    const std::string target = MinuteSpreadPath(s.historyFolder, s.result.symbol);
    path = target;
    // A source that becomes the whole history keeps no spread of the one before.
    const std::vector<SpreadRun> kept =
        s.choices.replace ? std::vector<SpreadRun>{} : ReadSpreadRuns(target);
    const std::int64_t end = std::min<std::int64_t>(std::int64_t{s.lastTaken} + 60,
                                                    std::numeric_limits<std::int32_t>::max());
    const std::vector<SpreadRun> runs =
        SpliceSpreadRuns(kept, s.firstTaken, static_cast<std::int32_t>(end), s.spreads);
    if (runs.empty() && !files::Exists(target)) return 0;  // none before, none now
    path = target + s.id;
    const int opened = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (opened < 0) return errno;
    s.targets.push_back(target);
    s.temps.Add(path);
    files::UniqueFd fd(opened);
    const std::string bytes = EncodeSpreadRuns(runs);
    if (!files::WriteAll(fd.get(), bytes.data(), bytes.size())) return errno;
    int error = 0;
    if (!fd.Close(&error)) return error;
    return 0;
}
