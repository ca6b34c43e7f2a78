/*
 * Tests the drill dialog: its title, its question built from the horizon, a default confidence of
 * 60, a slider and spin box kept in step and clamped to 50..100, and what Ask returns for each
 * answer. Ask is modal, so AskAnswered first queues a zero-delay timer that finds the active
 * CDrillDlg and runs the given action on it. An answer is a pair of direction, true for up, and
 * confidence; Skip and Escape give an empty result.
 */
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <functional>

#include "OffscreenTestMain.h"
#include "app/DrillDlg.h"

namespace {

// Asks with the modal dialog and lets `act` answer it once it is up.
std::optional<std::pair<bool, double>> AskAnswered(int horizon,
                                                   const std::function<void(CDrillDlg*)>& act) {
    // Queued before Ask so it fires inside the modal loop Ask starts.
    QTimer::singleShot(0, [act] {
        auto* dlg = qobject_cast<CDrillDlg*>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        act(dlg);
    });
    return CDrillDlg::Ask(nullptr, horizon);
}

}  // namespace

class TestDrillDlg : public QObject {
    Q_OBJECT

private slots:
    void asksWithTheHorizonAndAConfidenceOf50To100();
    void buttonsAnswerUpOrDownOrSkip();
};

void TestDrillDlg::asksWithTheHorizonAndAConfidenceOf50To100() {
    CDrillDlg dlg(7);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("预测练习"));
    auto* question = dlg.findChild<QLabel*>(QStringLiteral("drillQuestion"));
    QVERIFY(question);
    QCOMPARE(question->text(), QStringLiteral("7 根K线后的收盘价会比现在高还是低？"));
    QCOMPARE(dlg.Spin()->value(), 60);
    QCOMPARE(dlg.Slider()->value(), 60);
    // The slider and the field move together and stay within 50..100.
    dlg.Slider()->setValue(85);
    QCOMPARE(dlg.Spin()->value(), 85);
    dlg.Spin()->setValue(30);
    // 30 is clamped up to 50 by the spin box, and the slider follows.
    QCOMPARE(dlg.Spin()->value(), 50);
    QCOMPARE(dlg.Slider()->value(), 50);
    dlg.Spin()->setValue(120);
    QCOMPARE(dlg.Slider()->value(), 100);
    QCOMPARE(dlg.UpButton()->text(), QStringLiteral("涨"));
    QCOMPARE(dlg.DownButton()->text(), QStringLiteral("跌"));
    QCOMPARE(dlg.SkipButton()->text(), QStringLiteral("跳过"));

    // Enter does not answer for the trainee.
    dlg.show();
    // Return presses no default button, so the dialog stays open without an answer.
    QTest::keyClick(&dlg, Qt::Key_Return);
    QVERIFY(dlg.isVisible());
    QVERIFY(!dlg.Answer());
}

void TestDrillDlg::buttonsAnswerUpOrDownOrSkip() {
    using Result = std::optional<std::pair<bool, double>>;
    QCOMPARE(AskAnswered(5,
                         [](CDrillDlg* d) {
                             d->Slider()->setValue(85);
                             QTest::mouseClick(d->UpButton(), Qt::LeftButton);
                         }),
             Result(std::make_pair(true, 85.0)));
    // Down without touching the slider reports the default confidence of 60.
    QCOMPARE(
        AskAnswered(5, [](CDrillDlg* d) { QTest::mouseClick(d->DownButton(), Qt::LeftButton); }),
        Result(std::make_pair(false, 60.0)));
    QCOMPARE(
        AskAnswered(5, [](CDrillDlg* d) { QTest::mouseClick(d->SkipButton(), Qt::LeftButton); }),
        Result());
    // Escape rejects the dialog, giving the same empty result as Skip.
    QCOMPARE(AskAnswered(5, [](CDrillDlg* d) { QTest::keyClick(d, Qt::Key_Escape); }), Result());
}

TARVELLO_OFFSCREEN_TEST_MAIN(TestDrillDlg)
#include "DrillDlgTest.moc"
