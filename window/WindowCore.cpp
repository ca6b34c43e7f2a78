/*
 * Builds the window's shared state and the few steps every handler group uses to show an outcome.
 * The constructor picks the program folder (the platform's own when none is given), reads settings
 * from the given path or the default one derived from that folder, and points the run at the
 * history folder. From then on the currency box drives the run's pair. RedrawChart is the path by
 * which a repaint is requested, and it takes the trade shots first. EnsureTrueTimeBars builds
 * missing true-time and custom-period files on demand, showing progress through the port, and then
 * tells the run its files changed.
 */
#include "window/WindowCore.h"

#include <set>

#include "data/BarTime.h"
#include "data/ClockBars.h"
#include "data/CustomPeriodBars.h"
#include "data/HistoryLocation.h"
#include "data/Period.h"
#include "platform/Translate.h"
#include "platform/UserFolders.h"

namespace {

// `folder` ending in "/"; "" stays "".
std::string AsFolder(std::string folder) {
    // A slash is added only when missing, so "a/b" becomes "a/b/" and "a/b/" is unchanged. An
    // empty string stays empty rather than becoming "/".
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

// The initializers depend on the member order in the header. m_strProgramFolder is set before the
// default settings path is derived from it, and m_pSettings exists before m_online receives a
// reference to it.
CWindowCore::CWindowCore(CWindowPort& port, std::string programFolder, std::string historyFolder,
                         std::optional<std::string> settingsPath)
    : m_port(port),
      m_strProgramFolder(AsFolder(programFolder.empty() ? GetProgramFolder() : programFolder)),
      m_pSettings(std::make_unique<CSettings>(
          settingsPath ? *settingsPath : CSettings::DefaultPath(m_strProgramFolder))),
      m_run(AsFolder(std::move(historyFolder))),
      m_online(port, *m_pSettings, ProgramFilesFolder(m_strProgramFolder)) {
    // The run replays whatever pair the currency box has selected.
    m_comboCurrency.SetOnChange([this] { SyncPair(); });
}

std::string CWindowCore::GetSelectedSymbol() const {
    int sel = m_comboCurrency.GetCurSel();
    if (sel < 0) return "";
    return m_comboCurrency.GetLBText(sel);
}

void CWindowCore::SyncPair() {
    // The files are ensured for the newly selected symbol before the run takes it. An honest run
    // opening the pair then finds its files already built.
    EnsureTrueTimeBars(m_run.IsHonest(), GetSelectedSymbol());
    m_run.SetPair(GetSelectedSymbol(), m_comboCurrency.GetCount() > 0);
}

void CWindowCore::UpdateStatistics() {
    m_port.StateChanged(CWindowPort::kStatistics);
}

void CWindowCore::RedrawChart() {
    // Observe compares the account with its last marks. Each redraw that follows a trade or a bar
    // move therefore takes those trades' shots before the chart is repainted.
    m_shots.Observe(m_run.Account());
    m_online.ClearVersionNotice();
    m_port.StateChanged(CWindowPort::kChart);
}

bool CWindowCore::EnsureTrueTimeBars(bool forHonest, const std::string& symbol, int per) {
    // Outside honest replay, or with no pair, there is nothing to build, and this counts as
    // success.
    if (!forHonest || symbol.empty()) return true;
    const std::string folder = HistoryFolder();
    const int dayStart = m_run.DayStart();
    // The custom periods the pair is shown in, or is about to be.
    std::set<int> custom;
    // The set gathers custom periods from `per` and from every chart showing this pair, so a
    // period shown on two charts is listed once. Those whose file already exists for this day
    // start are then dropped.
    if (period::IsCustom(per)) custom.insert(per);
    for (int k = 0; k < m_run.ChartCount(); ++k)
        if (const int shown = m_run.View(k).Cursor().GetPeriod();
            m_run.View(k).Symbol() == symbol && period::IsCustom(shown))
            custom.insert(shown);
    std::erase_if(custom, [&](int p) { return HasCustomPeriodBars(folder, symbol, p, dayStart); });
    const bool hasSet = HasClockBars(folder, symbol, dayStart);
    // When the clock-bar set and every needed custom file already exist, no progress line is
    // shown.
    if (hasSet && custom.empty()) return true;
    // A pair imported before, or another day start: built now from its
    // minutes, with the progress line; a custom period's file the first
    // time the pair is shown in it, from the bars of the set.
    const auto progress = [this](const std::string& text) {
        m_strProgress = text;
        m_port.StateChanged(CWindowPort::kProgress);
        m_port.RepaintNow();
    };
    ImportResult built;
    built.status = ImportResult::Status::kOk;
    // The set is built first because custom periods are built from its bars. The first failure
    // stops the loop, and `built` keeps that failure.
    if (!hasSet) built = BuildClockBars(folder, symbol, dayStart, progress);
    for (int p : custom)
        if (built.status == ImportResult::Status::kOk)
            built = BuildCustomPeriodBars(folder, symbol, p, dayStart, progress);
    // The progress line is cleared on success and on failure alike.
    m_strProgress.clear();
    m_port.StateChanged(CWindowPort::kProgress);
    if (built.status != ImportResult::Status::kOk) {
        if (!built.message.empty()) m_port.MessageBox(built.message);
        return false;
    }
    // One FilesChanged call covers every chart showing the pair. It is skipped when no chart shows
    // it.
    for (int k = 0; k < m_run.ChartCount(); ++k)
        if (m_run.View(k).Symbol() == symbol) {
            m_run.FilesChanged();
            break;
        }
    return true;
}

std::string CWindowCore::ShownTime(std::int64_t time) const {
    return ShownBarTime(static_cast<std::int32_t>(time), m_run.IsBlind());
}

void CWindowCore::StopPlay() {
    if (!m_trainer.m_play.IsPlaying()) return;
    m_trainer.m_play.SetPlaying(false);
    m_port.SetPlayTimer(0);
    m_port.StateChanged(CWindowPort::kTrainer);
}

bool CWindowCore::EnsureChartsTrueTimeBars(bool forHonest) {
    std::set<std::string> pairs;
    for (int k = 0; k < m_run.ChartCount(); ++k) pairs.insert(m_run.View(k).Symbol());
    bool ok = true;
    // The call comes before `&& ok`, so every pair is still ensured after one fails. The result is
    // false if any pair failed.
    for (const std::string& pair : pairs) ok = EnsureTrueTimeBars(forHonest, pair) && ok;
    return ok;
}
