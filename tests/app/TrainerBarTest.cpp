/*
 * Checks the trainer's controls on the main dialog in an offscreen Qt test. It covers the trainer
 * toolbar's place and actions, the readout above the chart, keyboard shortcuts and the mouse wheel
 * over the chart. It also covers timed playback to the end of the history and the help, about and
 * jump-to-time dialogs. Each dialog test builds a ProgramFolder, often imports a sample, and then
 * calls Start, which initialises and shows a TestDlg whose message boxes are recorded and whose
 * help dialog does nothing. Toolbar actions are found through their cmd<id> object names.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>
#include <ctime>
#include <memory>

#include "OffscreenTestMain.h"
#include "ProgramFolder.h"
#include "app/AboutDlg.h"
#include "app/DlgHelp.h"
#include "app/GotoDlg.h"
#include "app/TarvelloDlg.h"
#include "app/TrainerBar.h"
#include "data/NativeImport.h"
#include "data/Period.h"
#include "data/SampleHistory.h"
#include "platform/Version.h"
#include "trainer/TrainerCommands.h"
#include "trainer/TrainerHelp.h"

namespace {

// The dialog with its boxes answered in code.
class TestDlg : public CTarvelloDlg {
public:
    using CTarvelloDlg::CTarvelloDlg;
    // Texts of the message boxes the dialog would have shown, in order; timerPlaysAndStopsAtTheEnd
    // compares them.
    QStringList m_messages;

protected:
    void ShowMessageBox(const QString& text) override { m_messages.append(text); }
    // Empty, so asking for help during a test opens nothing.
    void ShowHelpDialog() override {}
};

// InitDialog is called before show; the returned pointer owns the dialog for the rest of the test.
std::unique_ptr<TestDlg> Start(const ProgramFolder& folder) {
    auto dlg = std::make_unique<TestDlg>(folder.Path());
    dlg->InitDialog();
    dlg->show();
    return dlg;
}

// Looks up a command's action by the object name cmd followed by the id, and returns null when
// none has that name, which is why callers check the result where it matters.
QAction* Action(QWidget& dlg, int id) {
    return dlg.findChild<QAction*>(QStringLiteral("cmd%1").arg(id));
}

}  // namespace

class TestTrainerBar : public QObject {
    Q_OBJECT

private slots:
    void toolbarBesideTheWindowsToolbar();
    void readoutFollowsTheReplay();
    void keysDriveTheTrainer();
    void backspaceStillEditsTheLotSize();
    void wheelZoomsOverTheChart();
    void timerPlaysAndStopsAtTheEnd();
    void helpHasASecondPage();
    void aboutNamesTheProgramsVersion();
    void jumpDialogKeepsUtc();
};

void TestTrainerBar::jumpDialogKeepsUtc() {
    // A local zone far from UTC must not shift the time typed or shown.
    qputenv("TZ", "Asia/Shanghai");
    tzset();
    CGotoDlg dialog("2005-01-03 20:15");
    QCOMPARE(dialog.Value(), std::string("2005-01-03 20:15"));
    QCOMPARE(dialog.Edit()->text(), QStringLiteral("2005-01-03 20:15"));
    // A UTC QDateTime set on the editor must come back unchanged as text, with no shift by the
    // local offset.
    dialog.Edit()->setDateTime(QDateTime(QDate(2026, 3, 29), QTime(2, 30), Qt::UTC));
    QCOMPARE(dialog.Value(), std::string("2026-03-29 02:30"));
    CGotoDlg fallback("not a time");
    // An unparsable input still gives a value; only its time part, from index 11 of the YYYY-MM-DD
    // HH:MM form, is checked, and it must be midnight.
    QCOMPARE(fallback.Value().substr(11), std::string("00:00"));
    qunsetenv("TZ");
    tzset();
}

void TestTrainerBar::toolbarBesideTheWindowsToolbar() {
    ProgramFolder folder;
    auto dlg = Start(folder);
    QToolBar* bar = dlg->findChild<QToolBar*>(QStringLiteral("trainerToolbar"));
    QVERIFY(bar);
    const QRect mine = bar->geometry();
    const QRect theirs = dlg->ToolBar()->geometry();
    // At the top right, clear of the window's toolbar and of the OK button.
    QCOMPARE(mine.right(), dlg->width() - 1);
    QCOMPARE(mine.top(), 0);
    QVERIFY2(mine.left() > theirs.right(), "the two toolbars overlap");
    auto* ok = dlg->findChild<QPushButton*>(QStringLiteral("id1"));
    QVERIFY(!mine.intersects(ok->geometry()));
    // Every entry in kTrainerButtons must have an action with the entry's tooltip and checkable
    // flag.
    for (const TrainerButton& b : kTrainerButtons) {
        QAction* action = Action(*dlg, b.id);
        QVERIFY(action);
        QCOMPARE(action->toolTip(), QString::fromUtf8(b.tooltip));
        QCOMPARE(action->isCheckable(), b.checkable);
    }
    // A wider window keeps it at the right.
    dlg->resize(1200, 800);
    QCOMPARE(bar->geometry().right(), dlg->width() - 1);
}

void TestTrainerBar::readoutFollowsTheReplay() {
    ProgramFolder folder;
    QVERIFY(folder.ImportSample(240 * 50));
    auto dlg = Start(folder);
    QLabel* readout = dlg->findChild<QLabel*>(QStringLiteral("trainerReadout"));
    QVERIFY(readout);
    // Before any bar is replayed, the readout is empty.
    QCOMPARE(readout->text(), QString());
    dlg->Logic().Replay().OnNextBar();
    // After one step, the label holds exactly the replay's readout text, which starts with the H4
    // period.
    QCOMPARE(readout->text(), QString::fromStdString(dlg->Logic().Replay().GetReadoutText()));
    QVERIFY(readout->text().startsWith("H4 "));
    // The honest button checks and the forming bar shows its minute.
    Action(*dlg, ID_TRAINER_HONEST)->trigger();
    QVERIFY(Action(*dlg, ID_TRAINER_HONEST)->isChecked());
    dlg->Logic().Replay().OnPeriod(8);
    QVERIFY(readout->text().startsWith("MN "));
    QVERIFY(readout->text().contains(QStringLiteral("至 ")));
    // Between the controls and the chart, above it.
    QVERIFY(readout->geometry().bottom() < dlg->Logic().Layout().rcChart.top);
}

void TestTrainerBar::keysDriveTheTrainer() {
    ProgramFolder folder;
    QVERIFY(folder.ImportSample(240 * 50));
    auto dlg = Start(folder);
    // Keys go to the active window, so the test waits until the dialog is active before sending
    // any.
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    CTarvelloWindow& logic = dlg->Logic();
    // Three Spaces leave the cursor at index 2, Left steps back to 1 and Backspace to 0, with one
    // entry left in Steps.
    for (int i = 0; i < 3; ++i) QTest::keyClick(dlg.get(), Qt::Key_Space);
    QCOMPARE(logic.Run().Cursor().GetIndex(), 2);
    QTest::keyClick(dlg.get(), Qt::Key_Left);
    QCOMPARE(logic.Run().Cursor().GetIndex(), 1);
    QTest::keyClick(dlg.get(), Qt::Key_Backspace);
    QCOMPARE(logic.Run().Cursor().GetIndex(), 0);
    QCOMPARE(logic.Run().Steps().Count(), 1);
    QTest::keyClick(dlg.get(), Qt::Key_X);
    QVERIFY(logic.Trainer().m_bCrosshair);
    QVERIFY(Action(*dlg, ID_TRAINER_CROSSHAIR)->isChecked());
    const int speed = logic.Trainer().m_play.GetSpeed();
    // Plus is sent with Shift, as on keyboards where + shares a key; a single Minus brings the
    // speed back to its earlier value.
    QTest::keyClick(dlg.get(), Qt::Key_Plus, Qt::ShiftModifier);
    QVERIFY(logic.Trainer().m_play.GetSpeed() > speed);
    QTest::keyClick(dlg.get(), Qt::Key_Minus);
    QCOMPARE(logic.Trainer().m_play.GetSpeed(), speed);
    QTest::keyClick(dlg.get(), Qt::Key_P);
    QVERIFY(logic.Trainer().m_play.IsPlaying());
    // Playing starts the bar's timer and shows its speed control.
    QVERIFY(dlg->TrainerBar()->Timer()->isActive());
    QVERIFY(dlg->TrainerBar()->Speed()->isVisible());
    // The speed shows beside the desk strip, not under it, also in a
    // narrower window.
    for (int width : {dlg->width(), 900}) {
        dlg->resize(width, dlg->height());
        QApplication::processEvents();
        const QRect speedRect = dlg->TrainerBar()->Speed()->geometry();
        QVERIFY(
            !speedRect.intersects(dlg->findChild<QWidget*>(QStringLiteral("deskBar"))->geometry()));
        // The speed control must get at least its size hint's width.
        QVERIFY(speedRect.width() >= dlg->TrainerBar()->Speed()->sizeHint().width());
        QVERIFY(speedRect.left() >= logic.Layout().rcChart.left);
    }
    // Trading keys keep working while playing.
    QTest::keyClick(dlg.get(), Qt::Key_B);
    QCOMPARE(logic.Run().Account().Book().GetOpenOrderCount(), 1);
    QTest::keyClick(dlg.get(), Qt::Key_P);
    QVERIFY(!logic.Trainer().m_play.IsPlaying());
    QVERIFY(!dlg->TrainerBar()->Timer()->isActive());
    QVERIFY(!dlg->TrainerBar()->Speed()->isVisible());
}

void TestTrainerBar::backspaceStillEditsTheLotSize() {
    ProgramFolder folder;
    QVERIFY(folder.ImportSample(240 * 50));
    auto dlg = Start(folder);
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    CTarvelloWindow& logic = dlg->Logic();
    logic.Replay().OnNextBar();
    logic.Replay().OnNextBar();
    auto* lots = dlg->findChild<QComboBox*>(QStringLiteral("id1015"));
    lots->setFocus();
    QTRY_VERIFY(lots->hasFocus());
    // Selecting all first makes the typed 25 replace whatever lot size was shown.
    lots->lineEdit()->selectAll();
    QTest::keyClicks(lots->lineEdit(), "25");
    // Backspace goes to the focused widget, the combo's line edit here: it deletes the 5, and the
    // cursor stays at index 1 from the two replayed bars instead of stepping back as in
    // keysDriveTheTrainer.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QCOMPARE(lots->lineEdit()->text(), QStringLiteral("2"));
    QCOMPARE(logic.Run().Cursor().GetIndex(), 1);
}

void TestTrainerBar::wheelZoomsOverTheChart() {
    ProgramFolder folder;
    QVERIFY(folder.ImportSample(240 * 50));
    auto dlg = Start(folder);
    CTarvelloWindow& logic = dlg->Logic();
    // Forty bars are stepped so the M15 chart has history to zoom and scroll over.
    for (int i = 0; i < 40; ++i) logic.Replay().StepNextBar();
    logic.Replay().OnPeriod(period::M15);
    const Rect& chart = logic.Layout().rcChart;
    const QPointF inside(chart.left + 50, chart.top + 50);
    // Sends a wheel event at a position in dialog coordinates; 120 is one notch in Qt's angle
    // units, and a positive value means forward.
    auto wheel = [&](QPointF at, int delta, Qt::KeyboardModifiers mods) {
        QWheelEvent event(at, dlg->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(dlg.get(), &event);
    };
    // With Ctrl it zooms: forward a quarter fewer bars, backward more.
    wheel(inside, 120, Qt::ControlModifier);
    QCOMPARE(logic.Run().VisibleBars(), 96);
    wheel(inside, -120, Qt::ControlModifier);
    wheel(inside, -120, Qt::ControlModifier);
    QCOMPARE(logic.Run().VisibleBars(), 150);
    // Not over the chart: nothing.
    wheel(QPointF(5, 5), 120, Qt::ControlModifier);
    QCOMPARE(logic.Run().VisibleBars(), 150);
    // Alone it scrolls: forward back in the history, backward towards now.
    wheel(inside, 120, Qt::NoModifier);
    // One forward notch scrolls 15 bars back; two backward notches would reach -15, but the test
    // expects scrolling to stop at 0 and the zoom to stay unchanged.
    QCOMPARE(logic.Run().Scroll(), 15);
    wheel(inside, -240, Qt::NoModifier);
    QCOMPARE(logic.Run().Scroll(), 0);
    QCOMPARE(logic.Run().VisibleBars(), 150);
}

void TestTrainerBar::timerPlaysAndStopsAtTheEnd() {
    ProgramFolder folder;
    QVERIFY(folder.ImportSample(240 * 6));
    auto dlg = Start(folder);
    CTarvelloWindow& logic = dlg->Logic();
    // Ten speed-ups bring the timer interval to the asserted 20 ms, so the short history plays out
    // well inside the 5000 ms wait.
    for (int i = 0; i < 10; ++i) logic.Replay().OnPlayFaster();
    Action(*dlg, ID_TRAINER_PLAY)->trigger();
    QVERIFY(Action(*dlg, ID_TRAINER_PLAY)->isChecked());
    QCOMPARE(dlg->TrainerBar()->Timer()->interval(), 20);
    QTRY_VERIFY_WITH_TIMEOUT(!logic.Trainer().m_play.IsPlaying(), 5000);
    // Playback ends at index 5, with exactly one end-of-history message recorded and the play
    // action unchecked.
    QCOMPARE(logic.Run().Cursor().GetIndex(), 5);
    QCOMPARE(dlg->m_messages, QStringList{QStringLiteral("已经到结尾!")});
    QVERIFY(!Action(*dlg, ID_TRAINER_PLAY)->isChecked());
}

void TestTrainerBar::helpHasASecondPage() {
    CDlgHelp help;
    // CRLF line ends in the help text are shown as LF.
    help.SetHelp("first\r\npage");
    QCOMPARE(help.Text(), QStringLiteral("first\npage"));
    auto* page = help.findChild<QPushButton*>(QStringLiteral("helpPage"));
    QVERIFY(page);
    page->click();
    QCOMPARE(help.Page(), 1);
    QString second = QString::fromStdString(BuildTrainerHelpText());
    // The second page's expected text is BuildTrainerHelpText with CRLF turned into LF, as SetHelp
    // does for the first page.
    second.replace("\r\n", "\n");
    QCOMPARE(help.Text(), second);
    // Every key and control beyond the classic ones is named.
    for (const char* named :
         {"'P'",    "'G'",  "'X'",    "'J'",      "'←'",          "'+'",          "止损", "止盈",
          "改单",   "日志", "训练",   "保存训练", "继续上次训练", "点差",         "诚实", "手数框",
          "按回车", "线宽", "'Home'", "'End'",    "Shift+←/→",    "Ctrl+鼠标滚轮"})
        QVERIFY2(help.Text().contains(QString::fromUtf8(named)), named);
    QCOMPARE(help.windowTitle(), QStringLiteral("帮助"));
    // A second click returns to the first page.
    page->click();
    QCOMPARE(help.Text(), QStringLiteral("first\npage"));
    // Opening again starts on the first page.
    page->click();
    help.SetHelp("again");
    QCOMPARE(help.Page(), 0);
}

void TestTrainerBar::aboutNamesTheProgramsVersion() {
    CAboutDlg about;
    auto* text = about.findChild<QLabel*>(QStringLiteral("text"));
    QVERIFY(text);
    // The label shows the program name followed by kProgramVersion and .0.
    QCOMPARE(text->text(), QStringLiteral("Tarvello %1.0 版").arg(kProgramVersion));
    QCOMPARE(about.windowTitle(), QStringLiteral("关于 Tarvello"));
}

TARVELLO_OFFSCREEN_TEST_MAIN(TestTrainerBar)
#include "TrainerBarTest.moc"
