#include "app/QuitSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdio>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// The pipe's writing end for the handler; -1 while no instance is installed.
volatile sig_atomic_t g_writeFd = -1;
struct sigaction g_previous[kSignalCount];
bool g_replaced[kSignalCount] = {};

// Async-signal-safe: one write, errno kept for the code it interrupted.
void OnSignal(int signal) {
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    const int fd = g_writeFd;
    if (fd >= 0) {
        const ssize_t written = ::write(fd, &number, 1);
        (void)written;  // a full pipe already holds a request to quit
    }
    errno = savedErrno;
}

}  // namespace

CQuitSignals::CQuitSignals(QDialog& window) : m_window(window) {
    if (g_writeFd >= 0) return;
    if (::pipe2(m_fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_fds[0] = m_fds[1] = -1;
        return;
    }
    m_pNotifier = new QSocketNotifier(m_fds[0], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &CQuitSignals::OnReadable);
    g_writeFd = m_fds[1];

    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and waits go on; the second signal takes the default.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int i = 0; i < kSignalCount; ++i) {
        g_replaced[i] = false;
        if (::sigaction(kSignals[i], nullptr, &g_previous[i]) != 0) continue;
        // A program started under nohup keeps ignoring the hang-up.
        if (g_previous[i].sa_handler == SIG_IGN) continue;
        g_replaced[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
    m_bInstalled = true;
}

CQuitSignals::~CQuitSignals() {
    if (m_bInstalled) {
        for (int i = 0; i < kSignalCount; ++i)
            if (g_replaced[i]) ::sigaction(kSignals[i], &g_previous[i], nullptr);
        g_writeFd = -1;
    }
    delete m_pNotifier;
    for (int fd : m_fds)
        if (fd >= 0) ::close(fd);
}

void CQuitSignals::OnReadable() {
    unsigned char numbers[16];
    ssize_t n;
    int last = 0;
    while ((n = ::read(m_fds[0], numbers, sizeof numbers)) > 0) last = numbers[n - 1];
    if (last == 0 || m_nReceived != 0) return;
    m_nReceived = last;
    CloseWindow();
}

void CQuitSignals::CloseWindow() {
    // Boxes and menus above the window first. Each runs an event loop nested
    // in the window's, so the window's exec returns only once they have; a
    // box the interrupted handler opens next goes the same way.
    for (int guard = 0; guard < 64; ++guard) {
        QWidget* top = QApplication::activePopupWidget();
        if (top == nullptr) top = QApplication::activeModalWidget();
        if (top == nullptr || top == &m_window) break;
        // What a box says is not lost with it (a failed save, for one).
        if (auto* box = qobject_cast<QMessageBox*>(top))
            std::fprintf(stderr, "tarvello: %s\n", box->text().toLocal8Bit().constData());
        if (auto* dialog = qobject_cast<QDialog*>(top))
            dialog->done(QDialog::Rejected);
        else
            top->close();
        if (top->isVisible()) break;  // refused; the next sweep tries again
    }
    // The same close as the close box's: the run is saved, workers stop.
    // Once, and once the window is on the screen (a box during its start-up
    // can run the loop that brings the signal).
    if (!m_bWindowClosed && m_window.isVisible()) {
        m_bWindowClosed = true;
        m_window.close();
    }
    QTimer::singleShot(10, this, &CQuitSignals::CloseWindow);
}
