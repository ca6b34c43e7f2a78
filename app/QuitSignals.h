#pragma once

#include <QObject>

class QDialog;
class QSocketNotifier;

// SIGTERM, SIGHUP and SIGINT (a logout, `kill`, a session manager, Ctrl+C in
// the terminal it was started from) end the program the way closing its
// window does, so the run is saved first. The handler
// only writes the signal's number into a pipe; a notifier on the
// user-interface thread reads it there and closes the window: first every
// modal box or menu above it (their event loops have to unwind before the
// window's own can end), then the window itself through its close event.
//
// One instance at a time. The handler resets itself once it has fired, so a
// second signal while the run is being saved ends the program at once.
class CQuitSignals : public QObject {
    Q_OBJECT

public:
    explicit CQuitSignals(QDialog& window);
    // Gives the signals their previous handling back.
    ~CQuitSignals() override;
    CQuitSignals(const CQuitSignals&) = delete;
    CQuitSignals& operator=(const CQuitSignals&) = delete;

    // False when the pipe or a handler could not be set up; the signals then
    // keep their default of ending the program.
    bool IsInstalled() const { return m_bInstalled; }
    // The signal that asked the window to close, 0 before one came.
    int Received() const { return m_nReceived; }

private:
    void OnReadable();
    void CloseWindow();

    QDialog& m_window;
    QSocketNotifier* m_pNotifier = nullptr;
    int m_fds[2] = {-1, -1};
    bool m_bInstalled = false;
    int m_nReceived = 0;
    bool m_bWindowClosed = false;
};
