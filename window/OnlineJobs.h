#pragma once

#include <functional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "net/ListAdvertisement.h"
#include "platform/Canvas.h"
#include "platform/Settings.h"
#include "platform/Translate.h"
#include "window/WindowPort.h"
#include "window/WorkerSlot.h"

// The online services: the connectivity probe at start, then the
// advertisement download and the version check, each in a worker slot of
// its own. Every network wait runs on a worker; results come back to the
// user-interface thread through the port's queued hand-off, and a worker
// touches nothing of the user interface.
class COnlineJobs {
public:
    // Marked for translation; said through Tr("CTarvelloWindow", kOfflineText).
    static constexpr const char* kOfflineText =
        TrNoop("CTarvelloWindow", "网络没连接上，目前您处于断网状态！");
    static constexpr Color kNoticeColor = RGB(230, 10, 220);

    // The addresses come from `settings`; the advertisement file is
    // downloaded into `programFolder` (ending in "/"): ProgramFilesFolder().
    COnlineJobs(CWindowPort& port, CSettings& settings, std::string programFolder)
        : m_port(port), m_settings(settings), m_strProgramFolder(std::move(programFolder)) {}

    // The last start-up step: probes the network on a worker and returns at
    // once. Connected: the two jobs start; not: the offline box, once, and
    // no job. Ignored while a probe runs.
    void StartConnectivityProbe();
    // Stops the probe and waits for it (the window is closing).
    bool ReleaseProbe() { return m_pProbeThread.Release(); }
    // Stops every job and waits for it.
    void Release();
    // The probe or a job is running or its result is still to be handed over.
    bool IsBusy() const;

    // The version notice, painted at the chart's top-left corner until the
    // next chart redraw takes it away.
    const std::string& VersionNotice() const { return m_strVersionNotice; }
    // At `at`, the chart's top-left corner.
    void PaintVersionNotice(Canvas& client, Point at) const;
    void ClearVersionNotice() { m_strVersionNotice.clear(); }

    // The advertisement list the download fills.
    CListAdvertisement& AdList() { return m_listAdvertisement; }
    const CListAdvertisement& AdList() const { return m_listAdvertisement; }
    CWorkerSlot& AdThread() { return m_pAdThread; }
    CWorkerSlot& VersionThread() { return m_pVersionThread; }

    std::string m_strVersionUrl;
    // Called on the user-interface thread after the download filled the
    // advertisement list (the window lays itself out again).
    std::function<void()> m_fnAdListChanged;

private:
    void OnProbeResult(bool connected);
    // The two jobs, on their workers.
    void AdListThread(const std::string& url, const std::string& localFile, CWindowPort& port,
                      std::stop_token stop, CWorkerGate& gate);
    void VersionCheckThread(const std::string& url, CWindowPort& port, std::stop_token stop,
                            CWorkerGate& gate);
    // On the user-interface thread: the list takes the parsed items at once.
    void OnAdListDownloaded(bool loaded, std::vector<AdvertisementItem> items);
    void OnVersionChecked(long version);

    CWindowPort& m_port;
    CSettings& m_settings;
    std::string m_strProgramFolder;
    CWorkerSlot m_pProbeThread;
    CWorkerSlot m_pVersionThread;
    CWorkerSlot m_pAdThread;
    CListAdvertisement m_listAdvertisement;
    std::string m_strVersionNotice;
};
