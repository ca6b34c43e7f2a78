/*
 * Runs the online jobs in a fixed chain: a probe worker first, then, only if it finds the network,
 * an advertisement worker and a version worker. Each worker posts its result through its gate to a
 * handler on the user-interface thread. The handler returns at once if its slot is no longer set,
 * and otherwise clears the slot before using the result. The three CWorkerSlot members are the
 * shared state: a set slot means busy, and Release empties all three, so any result still queued
 * is dropped.
 */
#include "window/OnlineJobs.h"

#include <memory>
#include <vector>

#include "net/HttpGetText.h"
#include "net/ListAdvertisement.h"
#include "net/OnlineAddresses.h"
#include "net/OnlineParse.h"
#include "platform/Version.h"

// The workers below get copies of what they need and hand their results
// over through their gate: once they have been released, nothing they do
// reaches the user interface any more.

void COnlineJobs::StartConnectivityProbe() {
    // The probe slot stays set until OnProbeResult clears it, so a second call made before the
    // result arrives does nothing.
    if (m_pProbeThread.IsSet()) return;
    // The addresses are read from the settings afresh on each call. The ad paths and the version
    // URL are stored before any worker starts, so the later jobs copy the current ones.
    const OnlineAddresses addresses = OnlineAddresses::Read(m_settings);
    m_listAdvertisement.SetPaths(m_strProgramFolder, addresses.AdListUrl());
    m_strVersionUrl = addresses.VersionUrl();
    CWindowPort& port = m_port;
    m_pProbeThread.StartGated(
        [this, &port, url = addresses.m_strProbeUrl](std::stop_token stop, CWorkerGate& gate) {
            // An empty probe URL counts as connected and skips the check. The stop predicate lets
            // CheckConnection end its wait early.
            const bool connected =
                url.empty() || CheckConnection(url, [&stop] { return stop.stop_requested(); });
            if (stop.stop_requested()) return;
            // Posts only through the gate, so a probe that has been released cannot reach
            // OnProbeResult.
            gate.Pass([&] { port.PostToUi([this, connected] { OnProbeResult(connected); }); });
        });
}

bool COnlineJobs::IsBusy() const {
    // A slot is cleared only in its UI handler, so IsBusy also stays true while a result waits in
    // the queue.
    return m_pProbeThread.IsSet() || m_pAdThread.IsSet() || m_pVersionThread.IsSet();
}

void COnlineJobs::Release() {
    m_pProbeThread.Release();
    m_pVersionThread.Release();
    m_pAdThread.Release();
}

void COnlineJobs::OnProbeResult(bool connected) {
    // Clearing the slot first lets StartConnectivityProbe run again later, even after the offline
    // message.
    if (!m_pProbeThread.IsSet()) return;  // released meanwhile
    m_pProbeThread.Clear();
    CWindowPort& port = m_port;
    if (!connected) {
        port.MessageBox(Tr("CTarvelloWindow", kOfflineText));
        return;
    }
    // Each job starts only if its slot is empty, so a job left over from an earlier probe is not
    // started twice.
    if (!m_pAdThread.IsSet()) {
        const CListAdvertisement& list = m_listAdvertisement;
        m_pAdThread.StartGated(
            [this, &port, url = list.m_strUrl, local = list.m_strLocalFile](std::stop_token stop,
                                                                            CWorkerGate& gate) {
                AdListThread(url, local, port, stop, gate);
            });
    }
    if (!m_pVersionThread.IsSet()) {
        m_pVersionThread.StartGated(
            [this, &port, url = m_strVersionUrl](std::stop_token stop, CWorkerGate& gate) {
                VersionCheckThread(url, port, stop, gate);
            });
    }
}

void COnlineJobs::AdListThread(const std::string& url, const std::string& localFile,
                               CWindowPort& port, std::stop_token stop, CWorkerGate& gate) {
    // The download's outcome is not checked here. Reading the local copy decides whether anything
    // is shown.
    CListAdvertisement::DownloadToFile(url, localFile, [&stop] { return stop.stop_requested(); });
    if (stop.stop_requested()) return;
    // Also when the download failed: a copy left over from an earlier run is
    // shown, and deleted like a fresh one. Parsed here, so that the window
    // only takes the finished items.
    auto items = std::make_shared<std::vector<AdvertisementItem>>();
    // The items sit behind a shared pointer captured by value. The UI handler moves the vector out
    // of it.
    const bool loaded = CListAdvertisement::ReadAndRemoveLocalCopy(localFile, items.get());
    if (stop.stop_requested()) return;
    gate.Pass([&] {
        port.PostToUi([this, loaded, items] { OnAdListDownloaded(loaded, std::move(*items)); });
    });
}

void COnlineJobs::OnAdListDownloaded(bool loaded, std::vector<AdvertisementItem> items) {
    if (!m_pAdThread.IsSet()) return;
    m_pAdThread.Clear();
    // A failed read clears the slot and keeps the list as it was, and the callback is not called.
    if (!loaded) return;
    m_listAdvertisement.SetItems(std::move(items));
    if (m_fnAdListChanged) m_fnAdListChanged();
}

void COnlineJobs::VersionCheckThread(const std::string& url, CWindowPort& port,
                                     std::stop_token stop, CWorkerGate& gate) {
    const long version =
        ParseVersionField(HttpGetText(url, [&stop] { return stop.stop_requested(); }));
    if (stop.stop_requested()) return;
    gate.Pass([&] { port.PostToUi([this, version] { OnVersionChecked(version); }); });
}

void COnlineJobs::OnVersionChecked(long version) {
    if (!m_pVersionThread.IsSet()) return;
    m_pVersionThread.Clear();
    // Only a newer version sets the notice. The chart state change gets it painted.
    if (!IsNewerVersion(version, kProgramVersion)) return;
    m_strVersionNotice = FormatVersionNotice(kProgramVersion, version);
    m_port.StateChanged(CWindowPort::kChart);
}

void COnlineJobs::PaintVersionNotice(Canvas& client, Point at) const {
    // An empty notice paints nothing.
    if (m_strVersionNotice.empty()) return;
    FontDesc font;
    font.face = "隶书";
    font.height = 40;
    font.width = 15;
    client.SetFont(font);
    client.SetBkOpaque(false);
    client.SetTextColor(kNoticeColor);
    client.TextOut(at.x, at.y, m_strVersionNotice);
    // Puts back a default FontDesc, so later text on this canvas is not drawn in the notice's
    // font.
    client.SetFont(FontDesc{});
}
