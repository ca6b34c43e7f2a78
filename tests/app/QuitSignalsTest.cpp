// SIGTERM and SIGHUP close the window the way its close box does: the run
// is saved and the program ends normally, also with a box open above it.
#include <signal.h>

#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>

#include "OffscreenTestMain.h"
#include "ProgramFolder.h"
#include "app/QuitSignals.h"
#include "app/TarvelloDlg.h"
#include "desk/RunHistory.h"

namespace {

// A program started in the background by a shell without job control
// ignores SIGINT, and so do the programs it starts; the window keeps it so.
bool Ignored(int signal) {
    struct sigaction current = {};
    return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// What stands above the window when the signal comes.
enum class Above { kNothing, kMessageBox, kMenu };

// The real program in a fresh user's folders: settings, history and runs in
// a temporary folder, no network.
struct ProgramHome {
    QTemporaryDir dir;

    QString DataFolder() const { return dir.path() + "/data/tarvello"; }
    std::string RunFolder() const { return QFile::encodeName(DataFolder() + "/").toStdString(); }

    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", dir.path() + "/home");
        env.insert("XDG_DATA_HOME", dir.path() + "/data");
        env.insert("XDG_CONFIG_HOME", dir.path() + "/config");
        env.insert("TARVELLO_INI", dir.path() + "/tarvello.ini");
        // No probe and no server: no box about the network.
        env.insert("TARVELLO_PROBE_URL", "");
        env.insert("TARVELLO_SERVER_URL", "");
        return env;
    }

    // A sample EURUSD in the history folder the program will use.
    bool ImportSample() const {
        SampleOptions sample;
        sample.bars = 3000;
        std::string error;
        const std::string src = QFile::encodeName(dir.path() + "/s.hst").toStdString();
        QDir().mkpath(DataFolder() + "/history");
        return WriteSampleHistory(src, sample, &error) &&
               BuildPeriodFiles(src, QFile::encodeName(DataFolder() + "/history/").toStdString(),
                                nullptr)
                       .status == ImportResult::Status::kOk;
    }
};

// Runs `tool args` to its end; its standard output, or nothing when it
// failed or did not end in time.
std::optional<QString> RunTool(const QString& tool, const QStringList& args,
                               const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(tool, args);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return std::nullopt;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

}  // namespace

class TestQuitSignals : public QObject {
    Q_OBJECT

private slots:
    void signalClosesTheWindowAndSavesTheRun_data();
    void signalClosesTheWindowAndSavesTheRun();
    void theProgramEndsNormallyOnASignal_data();
    void theProgramEndsNormallyOnASignal();
    void theProgramSavesItsReplayedRunOnSigterm();
};

void TestQuitSignals::signalClosesTheWindowAndSavesTheRun_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("above");
    QTest::newRow("SIGTERM") << SIGTERM << int(Above::kNothing);
    QTest::newRow("SIGHUP with a message box") << SIGHUP << int(Above::kMessageBox);
    QTest::newRow("SIGTERM with a menu") << SIGTERM << int(Above::kMenu);
    QTest::newRow("SIGINT") << SIGINT << int(Above::kNothing);
}

void TestQuitSignals::signalClosesTheWindowAndSavesTheRun() {
    QFETCH(int, signal);
    if (Ignored(signal)) QSKIP("the signal is ignored in this process");
    QFETCH(int, above);
    ProgramFolder folder;
    QVERIFY(folder.ImportSample(3000));
    CTarvelloDlg dlg(folder.Path());
    CQuitSignals quit(dlg);
    QVERIFY(quit.IsInstalled());
    dlg.InitDialog();
    dlg.show();
    for (int i = 0; i < 5; ++i) dlg.Logic().Replay().OnNextBar();
    const std::string runFolder = dlg.Logic().Files().RunFolder();
    QVERIFY(run_history::List(runFolder).empty());

    // The signal comes while the window's loop (or one nested in it) runs.
    bool boxEnded = false;
    QTimer::singleShot(0, &dlg, [&] {
        if (above == int(Above::kNothing)) {
            ::raise(signal);
            return;
        }
        QTimer::singleShot(0, [signal] { ::raise(signal); });
        if (above == int(Above::kMessageBox)) {
            QMessageBox box(QMessageBox::NoIcon, "Tarvello", "box", QMessageBox::Ok, &dlg);
            box.exec();
        } else {
            QMenu menu(&dlg);
            menu.addAction("item");
            menu.exec(dlg.mapToGlobal(QPoint(20, 20)));
        }
        boxEnded = true;
    });
    dlg.exec();

    QCOMPARE(quit.Received(), signal);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(boxEnded, above != int(Above::kNothing));
    // Saved once, where the close box saves it: the pair at its fifth bar.
    const std::vector<run_history::Entry> runs = run_history::List(runFolder);
    QCOMPARE(runs.size(), size_t{1});
    QCOMPARE(runs[0].strPath, dlg.Logic().Files().LastRunPath());
    QCOMPARE(runs[0].strSymbol, std::string("EURUSD"));
    QVERIFY(runs[0].nTime >= 0);
}

void TestQuitSignals::theProgramEndsNormallyOnASignal_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

void TestQuitSignals::theProgramEndsNormallyOnASignal() {
    // A first start: the program makes its history folder once it can take
    // the signal, then offers a history in a box of its own.
    QFETCH(int, signal);
    if (Ignored(signal)) QSKIP("the signal is ignored in this process");
    ProgramHome home;
    QProcess program;
    QProcessEnvironment env = home.Environment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(TARVELLO_PROGRAM, {"--lang", "zh"});
    QVERIFY(program.waitForStarted());
    const QString history = home.DataFolder() + "/history";
    QVERIFY2(QTest::qWaitFor([&] { return QFileInfo(history).isDir(); }, 30000),
             program.readAllStandardError().constData());
    QCOMPARE(::kill(static_cast<pid_t>(program.processId()), signal), 0);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // Nothing was replayed, so there is no run to keep.
    QVERIFY(run_history::List(home.RunFolder()).empty());
}

void TestQuitSignals::theProgramSavesItsReplayedRunOnSigterm() {
    // On a virtual display: a key replays a bar, another opens the date box,
    // whose appearance tells that both have been handled.
    const QString xvfbPath = QStandardPaths::findExecutable("Xvfb");
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    if (xvfbPath.isEmpty() || xdotool.isEmpty()) QSKIP("needs Xvfb and xdotool");
    ProgramHome home;
    QVERIFY(home.ImportSample());

    QProcess xvfb;
    xvfb.start(xvfbPath, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
    QVERIFY(xvfb.waitForStarted());
    auto stopXvfb = qScopeGuard([&] {
        xvfb.terminate();
        if (!xvfb.waitForFinished(10000)) xvfb.kill();
    });
    QVERIFY(QTest::qWaitFor([&] { return xvfb.canReadLine(); }, 30000));
    const QString display = ":" + QString::fromLatin1(xvfb.readLine()).trimmed();

    QProcessEnvironment env = home.Environment();
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(TARVELLO_PROGRAM, {"--lang", "en"});
    QVERIFY(program.waitForStarted());
    auto stopProgram = qScopeGuard([&] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    });

    const QString window =
        RunTool(xdotool, {"search", "--sync", "--onlyvisible", "--name", "^Tarvello_V"}, env)
            .value_or(QString())
            .section('\n', 0, 0);
    QVERIFY2(!window.isEmpty(), program.readAllStandardError().constData());
    QVERIFY(RunTool(xdotool, {"windowfocus", "--sync", window}, env));
    QVERIFY(RunTool(xdotool, {"key", "space", "g"}, env));
    QVERIFY2(RunTool(xdotool, {"search", "--sync", "--onlyvisible", "--name", "^Go to date$"}, env),
             program.readAllStandardError().constData());

    program.terminate();  // SIGTERM
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const std::vector<run_history::Entry> runs = run_history::List(home.RunFolder());
    QCOMPARE(runs.size(), size_t{1});
    QVERIFY(QFileInfo::exists(QString::fromStdString(run_history::PathOf(home.RunFolder(), 0))));
    QCOMPARE(runs[0].strSymbol, std::string("EURUSD"));
    QVERIFY(runs[0].nTime >= 0);
}

TARVELLO_OFFSCREEN_TEST_MAIN(TestQuitSignals)
#include "QuitSignalsTest.moc"
