/*
 * Drives the main training dialog through key presses and named menu actions, and checks what a
 * trainee sees and what a second start on the same folder brings back. Each test imports sample
 * bars into a ProgramFolder and opens a TestDlg through Start. It then presses keys (B and S open
 * orders, J opens the journal, G the jump dialog) or triggers actions found by object name.
 * TestDlg collects message boxes and answers the saved-runs chooser by itself, so resuming a kept
 * run needs no user. Several tests close the window and Start again to see a run, a setting or
 * blind mode come back.
 */
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "OffscreenTestMain.h"
#include "ProgramFolder.h"
#include "app/DeskBar.h"
#include "app/JournalDlg.h"
#include "app/TarvelloDlg.h"
#include "app/TrainerBar.h"
#include "data/NativeImport.h"
#include "data/SampleHistory.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/RecordingCanvas.h"
#include "trainer/TrainerCommands.h"

namespace {

// Overrides the dialog's two interactive hooks so nothing modal stops the test.
class TestDlg : public CTarvelloDlg {
public:
    using CTarvelloDlg::CTarvelloDlg;
    // Texts of every message box the dialog would have shown. An empty list after a resume means
    // the run loaded without complaint.
    QStringList m_messages;

    // One entry per time the chooser is shown. After one closed run, the first test expects
    // exactly {1}: one chooser offering one kept run.
    QList<int> m_chooserRows;  // rows offered by each list of saved runs
    // Overwritten on every chooser call. The blind test flattens these cells to check that the
    // list of kept runs shows no date.
    std::vector<std::vector<std::string>> m_chooserCells;  // the last list's

protected:
    void ShowMessageBox(const QString& text) override { m_messages.append(text); }
    // The newest saved run is picked from the list.
    int ShowRowChooser(const std::string&, const std::vector<std::string>&,
                       const std::vector<std::vector<std::string>>& rows) override {
        m_chooserRows.append(static_cast<int>(rows.size()));
        m_chooserCells = rows;
        // Index 0 is the first row offered; nothing else in the tests chooses.
        return 0;
    }
};

// Returns ownership to the test, which can then close and reset this dialog and Start a second one
// on the same folder to see what was kept.
std::unique_ptr<TestDlg> Start(const ProgramFolder& folder) {
    auto dlg = std::make_unique<TestDlg>(folder.Path());
    dlg->InitDialog();
    dlg->show();
    return dlg;
}

// Reads every statistic control from IDC_TOTAL_MONEY to IDC_LOSS_ORDERS in id order. Two runs'
// vectors can then be compared element by element; this relies on those ids being consecutive.
std::vector<std::string> Stats(CTarvelloWindow& w) {
    std::vector<std::string> out;
    for (int id = CTarvelloWindow::IDC_TOTAL_MONEY; id <= CTarvelloWindow::IDC_LOSS_ORDERS; ++id)
        out.push_back(w.Desk().GetStatText(id));
    return out;
}

}  // namespace

class TestDeskBar : public QObject {
    Q_OBJECT

private slots:
    void stopsFromTheFieldsJournalAndARunThatLasts();
    void exactProfitsFromTheRunMenu();
    void chartLayoutsFromTheRunMenuAndTheTrainersButton();
    void blindTrainingHidesTheDatesUntilSwitchedOff();
    void aResumedBlindRunShowsNoDateOfItsHistory();
};

void TestDeskBar::stopsFromTheFieldsJournalAndARunThatLasts() {
    ProgramFolder folder;
    QVERIFY(folder.ImportSample(240 * 200));
    auto dlg = Start(folder);
    CTarvelloWindow& logic = dlg->Logic();
    CDeskBar* desk = dlg->DeskBar();
    QVERIFY(desk);
    for (int i = 0; i < 5; ++i) QTest::keyClick(dlg.get(), Qt::Key_Space);
    const double price = logic.Run().Chart().GetLastBar().close;
    // Ten points either side, typed as a trainee would.
    const double sl = price - 0.0010, tp = price + 0.0010;
    // The stop-loss field takes focus first so the typed keys land there. The take-profit keys are
    // sent to that widget directly.
    desk->StopLoss()->setFocus();
    QTest::keyClicks(desk->StopLoss(), QString::fromStdString(FormatString("%.4f", sl)));
    QTest::keyClicks(desk->TakeProfit(), QString::fromStdString(FormatString("%.4f", tp)));
    // Typing alone fills the desk's values for the next order, before any order exists.
    QVERIFY(logic.Run().Desk().m_fNextStopLoss > 0.0 && logic.Run().Desk().m_fNextTakeProfit > 0.0);
    QTest::keyClick(dlg.get(), Qt::Key_B);
    QCOMPARE(logic.Run().Account().Book().GetOpenOrderCount(), 1);
    QVERIFY(logic.Run().Account().Book().GetOpenOrder(0).StopLoss() > 0.0);
    QVERIFY(desk->StopLoss()->text().isEmpty());  // for that order only

    // Steps at most 2000 bars and stops at the first closed order. With stops 0.0010 either side
    // of the price, one of them is expected to be hit within that span.
    for (int i = 0; i < 2000 && logic.Run().Account().Book().GetHstOrderCount() == 0; ++i)
        logic.Replay().OnNextBar();
    QCOMPARE(logic.Run().Account().Book().GetHstOrderCount(), 1);
    QCOMPARE(logic.Run().Account().Book().GetOpenOrderCount(), 0);
    // Either stop may have closed the order. The journal check below picks the close-way text that
    // matches whichever one it was.
    const int reason = logic.Run().Account().Book().GetHstOrder(0).nCloseReason;
    QVERIFY(reason == OrderRecord::kByStopLoss || reason == OrderRecord::kByTakeProfit);

    QTest::keyClick(dlg.get(), Qt::Key_J);
    CJournalDlg* journal = desk->Journal();
    QVERIFY(journal && journal->isVisible());
    QCOMPARE(journal->Table()->rowCount(), 1);
    // Column 13 is the close-way column; the header text is compared exactly.
    QCOMPARE(journal->Table()->horizontalHeaderItem(13)->text(), QStringLiteral("平仓方式"));
    QCOMPARE(journal->Table()->item(0, 13)->text(),
             reason == OrderRecord::kByStopLoss ? QStringLiteral("止损") : QStringLiteral("止盈"));
    QVERIFY(journal->Summary()->text().contains(QStringLiteral("交易次数 1")));

    // The close box ends the program as before, and the run is kept.
    const std::vector<std::string> stats = Stats(logic);
    const std::vector<double> curve = logic.Run().Account().Curve().m_arrBalance.ToVector();
    const std::string last = logic.Files().LastRunPath();
    // Closing hides the window, and the last-run file must already exist before the dialog is
    // destroyed.
    dlg->close();
    QVERIFY(!dlg->isVisible());
    QVERIFY(files::Exists(last));
    dlg.reset();

    auto again = Start(folder);
    CTarvelloWindow& next = again->Logic();
    // A new start does not resume on its own: the history is empty until deskLoadLastRun is
    // triggered.
    QCOMPARE(next.Run().Account().Book().GetHstOrderCount(), 0);
    QAction* resume = again->findChild<QAction*>(QStringLiteral("deskLoadLastRun"));
    QVERIFY(resume);
    resume->trigger();
    QCOMPARE(again->m_chooserRows, QList<int>{1});
    QVERIFY(again->m_messages.isEmpty());
    QCOMPARE(Stats(next), stats);
    QCOMPARE(next.Run().Account().Curve().m_arrBalance.ToVector(), curve);
    QCOMPARE(next.Run().Account().Book().GetHstOrderCount(), 1);
}

// The menu's check mark is the run's switch: it changes how the open order
// is shown at once, and the next start finds it as it was left.
void TestDeskBar::exactProfitsFromTheRunMenu() {
    ProgramFolder folder;
    QVERIFY(folder.ImportSample(240 * 20));
    auto dlg = Start(folder);
    CTarvelloWindow& logic = dlg->Logic();
    QAction* exact = dlg->findChild<QAction*>(QStringLiteral("deskExact"));
    QVERIFY(exact && exact->isCheckable() && !exact->isChecked());
    // The open-order table is found by its object name. Its first row appears after B.
    auto* orders = dlg->findChild<QTableWidget*>(QStringLiteral("id1014"));
    QVERIFY(orders);
    for (int i = 0; i < 3; ++i) QTest::keyClick(dlg.get(), Qt::Key_Space);
    QTest::keyClick(dlg.get(), Qt::Key_B);
    // With exact off, the first order's third cell reads "0.1". Triggering exact changes it to
    // "0.10" at once, without a new order or a new bar.
    QCOMPARE(orders->item(0, 2)->text(), QStringLiteral("0.1"));
    exact->trigger();
    QVERIFY(logic.Run().IsExact() && exact->isChecked());
    QCOMPARE(orders->item(0, 2)->text(), QStringLiteral("0.10"));
    dlg->close();
    dlg.reset();

    // The second start reads the switch from the kept run, so the action starts checked.
    // Triggering it again turns both the run and the check mark off.
    auto again = Start(folder);
    QAction* remembered = again->findChild<QAction*>(QStringLiteral("deskExact"));
    QVERIFY(again->Logic().Run().IsExact() && remembered->isChecked());
    remembered->trigger();
    QVERIFY(!again->Logic().Run().IsExact() && !remembered->isChecked());
}

// The run menu's layouts and the trainer's button agree; a click in a chart
// makes it active and the currency box follows.
void TestDeskBar::chartLayoutsFromTheRunMenuAndTheTrainersButton() {
    ProgramFolder folder;
    QVERIFY(folder.ImportSample(240 * 20));
    auto dlg = Start(folder);
    CTarvelloWindow& logic = dlg->Logic();
    QAction* one = dlg->findChild<QAction*>(QStringLiteral("deskCharts1"));
    QAction* four = dlg->findChild<QAction*>(QStringLiteral("deskCharts4"));
    QVERIFY(one && four && one->isChecked() && !four->isChecked());
    QTest::keyClick(dlg.get(), Qt::Key_Space);
    four->trigger();
    QCOMPARE(logic.Run().ChartCount(), 4);
    QVERIFY(four->isChecked() && !one->isChecked());
    // ChartRect(3) is the fourth chart in the four-chart layout. A click 20 pixels inside its
    // top-left corner must make that chart active.
    const Rect last = logic.Charts().ChartRect(3);
    QTest::mouseClick(dlg.get(), Qt::LeftButton, {}, QPoint(last.left + 20, last.top + 20));
    QCOMPARE(logic.Run().ActiveChart(), 3);
    // The trainer's button is found by "cmd" plus the command id. Triggering it goes back to one
    // chart, and the menu's one-chart mark follows.
    QAction* button = dlg->findChild<QAction*>(QStringLiteral("cmd%1").arg(ID_TRAINER_LAYOUT));
    QVERIFY(button);
    button->trigger();
    QCOMPARE(logic.Run().ChartCount(), 1);
    QVERIFY(one->isChecked());
}

// Blind training masks the dates of the read-out, the order list and the
// journal, and shows them again when switched off; the day start's entry
// names the day start.
void TestDeskBar::blindTrainingHidesTheDatesUntilSwitchedOff() {
    ProgramFolder folder;
    QVERIFY(folder.ImportSample(240 * 20));
    auto dlg = Start(folder);
    CTarvelloWindow& logic = dlg->Logic();
    QAction* blind = dlg->findChild<QAction*>(QStringLiteral("deskBlind"));
    QAction* dayStart = dlg->findChild<QAction*>(QStringLiteral("deskDayStart"));
    QVERIFY(blind && blind->isCheckable() && dayStart);
    // The menu entry's text carries the current day start, which is compared exactly.
    QCOMPARE(dayStart->text(), QStringLiteral("日线起点: 00:00 UTC..."));
    auto* orders = dlg->findChild<QTableWidget*>(QStringLiteral("id1014"));
    QLabel* readout = dlg->TrainerBar()->Readout();
    for (int i = 0; i < 3; ++i) QTest::keyClick(dlg.get(), Qt::Key_Space);
    QTest::keyClick(dlg.get(), Qt::Key_B);
    QTest::keyClick(dlg.get(), Qt::Key_Space);
    QTest::keyClick(dlg.get(), Qt::Key_B);
    logic.Desk().SelectOrderRow(0);
    // Two orders were opened and the first row closed, so the order list and the journal each have
    // a row, and the total profit is realised.
    logic.Desk().OnCloseOrder();
    // The boxes as a trainee reads them: money to the cent, the return a
    // signed per cent of the realised profit.
    const double profit = logic.Run().Account().Stats().fTotalProfit;
    // The balance box shows 10000 plus the realised profit to two decimals.
    QCOMPARE(dlg->findChild<QLineEdit*>(QStringLiteral("id1017"))->text(),
             QString::number(10000.0 + profit, 'f', 2));
    // The return is profit / 100 as a per cent, that is the profit against 10000. A profit of 37
    // reads "+0.37%". A loss carries its own minus sign, and a zero profit gets no plus.
    QCOMPARE(dlg->findChild<QLineEdit*>(QStringLiteral("id1020"))->text(),
             (profit > 0 ? QStringLiteral("+") : QString()) +
                 QString::number(profit / 100.0, 'f', 2) + QStringLiteral("%"));
    QTest::keyClick(dlg.get(), Qt::Key_J);
    QTableWidget* journal = dlg->DeskBar()->Journal()->Table();
    // What a masked date looks like: asterisks in the date's shape followed by a space, with the
    // time left after it.
    const QString masked = QStringLiteral("****-**-** ");
    QVERIFY(!orders->item(0, 0)->text().startsWith(masked));

    blind->trigger();
    QVERIFY(logic.Replay().IsBlind() && blind->isChecked());
    QVERIFY(readout->text().contains(masked));
    QVERIFY(orders->item(0, 0)->text().startsWith(masked));
    // The journal's columns 4 and 6 hold dates, and both are masked.
    QVERIFY(journal->item(0, 4)->text().startsWith(masked));
    QVERIFY(journal->item(0, 6)->text().startsWith(masked));

    blind->trigger();
    QVERIFY(!logic.Replay().IsBlind() && !blind->isChecked());
    QVERIFY(!readout->text().contains(masked));
    // Revealed dates start with "20", the century of the sample's years.
    QVERIFY(orders->item(0, 0)->text().startsWith(QStringLiteral("20")));
    QVERIFY(journal->item(0, 4)->text().startsWith(QStringLiteral("20")));

    // Another display zone: the list's times move and its header, the
    // read-out and the menu name the zone (a script's choice is not kept).
    const QString utcTime = orders->item(0, 0)->text();
    // CZone::Parse is dereferenced directly, so "NY+7" is expected to parse.
    logic.Replay().SetDisplayZone(*CZone::Parse("NY+7"), false);
    QCOMPARE(orders->horizontalHeaderItem(0)->text(), QStringLiteral("开仓时间(NY+7)"));
    QVERIFY(orders->item(0, 0)->text() != utcTime);
    QVERIFY(readout->text().contains(QStringLiteral(" NY+7 ")));
    QAction* zone = dlg->findChild<QAction*>(QStringLiteral("deskDisplayZone"));
    QVERIFY(zone);
    QCOMPARE(zone->text(), QStringLiteral("显示时区: NY+7..."));
    logic.Replay().SetDisplayZone(CZone::Utc(), false);
    // Back in UTC the cell reads exactly as before, so the zone changes only the display, not the
    // stored times.
    QCOMPARE(orders->item(0, 0)->text(), utcTime);
}

namespace {

// The dates of [first, last] that `text` shows: "YYYY-MM-DD" (also with dots
// or slashes) and the time axis's "MM-DD HH:MM".
QStringList DatesWithin(const QString& text, QDate first, QDate last) {
    QStringList found;
    // Full dates with "-", "." or "/" separators. Each is kept only if the date it parses to lies
    // within [first, last].
    static const QRegularExpression full(QStringLiteral(R"((\d{4})[-./](\d{2})[-./](\d{2}))"));
    for (auto it = full.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (d >= first && d <= last) found.append(m.captured());
    }
    static const QRegularExpression dayOnly(
        QStringLiteral(R"((?<![\d*-])(\d{2})-(\d{2})(?= \d{2}:\d{2}))"));
    for (auto it = dayOnly.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The short form has no year, so both end years are tried. For a run from 2022-12-30 to
        // 2023-01-02, "12-31 00:00" falls in range with 2022. When both years are equal a match is
        // added twice, which does not matter since callers only test for emptiness.
        for (int year : {first.year(), last.year()}) {
            const QDate d(year, m.captured(1).toInt(), m.captured(2).toInt());
            if (d >= first && d <= last) found.append(m.captured());
        }
    }
    return found;
}

// Every text a table shows, its tooltips with it.
QStringList TableTexts(const QTableWidget* table) {
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r)
        for (int c = 0; c < table->columnCount(); ++c)
            if (const QTableWidgetItem* item = table->item(r, c))
                texts << item->text() << item->toolTip();
    return texts;
}

// G pressed: the texts of the dialog it opens (title, labels, fields,
// choices, buttons), then `answer` closes it.
QStringList JumpDialogTexts(QWidget* window, const std::function<void(QDialog*)>& answer) {
    QStringList texts;
    // The timer is queued before the key press. G opens a modal dialog whose own event loop fires
    // it, so the lambda finds that dialog as the active modal widget. answer then closes it, and
    // keyClick returns with texts filled. If no modal dialog is up, texts stays empty.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        texts << dialog->windowTitle();
        for (const QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
        for (const QAbstractSpinBox* field : dialog->findChildren<QAbstractSpinBox*>())
            texts << field->text();
        for (const QComboBox* box : dialog->findChildren<QComboBox*>())
            for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
        for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            texts << button->text();
        answer(dialog);
    });
    QTest::keyClick(window, Qt::Key_G);
    return texts;
}

}  // namespace

// A blind run kept when the window closed and resumed in a new one is blind
// again, and none of its surfaces shows a date of the history: the list of
// kept runs it is picked from, the read-out, the chart's axis and crosshair,
// the order list, the journal and its CSV, and G's dialog, which asks how
// far to go instead. Revealed, the dates are back.
void TestDeskBar::aResumedBlindRunShowsNoDateOfItsHistory() {
    ProgramFolder folder;
    QVERIFY(folder.ImportSample(240 * 60));
    {
        auto first = Start(folder);
        CTarvelloWindow& logic = first->Logic();
        // Blind is switched on before any trading, so the whole kept run is blind.
        first->findChild<QAction*>(QStringLiteral("deskBlind"))->trigger();
        for (int i = 0; i < 5; ++i) QTest::keyClick(first.get(), Qt::Key_Space);
        QTest::keyClick(first.get(), Qt::Key_B);
        QTest::keyClick(first.get(), Qt::Key_Space);
        QTest::keyClick(first.get(), Qt::Key_S);
        logic.Desk().SelectOrderRow(0);
        // B and S each opened an order, and row 0 was closed, so one order stays open when the run
        // is kept.
        logic.Desk().OnCloseOrder();
        // An entry order waiting until tomorrow, and one cancelled.
        const double price = logic.Run().Chart().GetLastBar().close;
        // A buy limit 0.0050 below the price that expires one day (86400 seconds) after the last
        // bar, so it is still pending after the resume.
        QVERIFY(logic.Desk().PlacePending(PendingType::kBuyLimit, price - 0.0050,
                                          logic.Run().Chart().GetLastBar().time + 86400));
        // A sell limit given -1 as its time and then cancelled, so one pending order remains. The
        // removed one gives the journal's removed table something to show.
        QVERIFY(logic.Desk().PlacePending(PendingType::kSellLimit, price + 0.0050, -1));
        QVERIFY(logic.Desk().CancelPending(1));
        // Closing inside the block destroys the first dialog before the second starts on the same
        // folder.
        first->close();
    }
    auto dlg = Start(folder);
    CTarvelloWindow& logic = dlg->Logic();
    // A fresh window is not blind; blind mode comes back only with the loaded run.
    QVERIFY(!logic.Replay().IsBlind());
    dlg->findChild<QAction*>(QStringLiteral("deskLoadLastRun"))->trigger();
    QVERIFY(dlg->m_messages.isEmpty());
    QVERIFY(logic.Replay().IsBlind());
    QVERIFY(dlg->findChild<QAction*>(QStringLiteral("deskBlind"))->isChecked());
    QCOMPARE(logic.Run().Account().Book().GetOpenOrderCount(), 1);
    QCOMPARE(logic.Run().Account().Pending().size(), std::size_t{1});
    QStringList kept;
    for (const auto& row : dlg->m_chooserCells)
        for (const std::string& cell : row) kept << QString::fromStdString(cell);

    const auto utcDate = [](std::int64_t t) {
        return QDateTime::fromSecsSinceEpoch(t, Qt::UTC).date();
    };
    // The run's first and last minutes, as UTC dates, bound the dates that count as dates of the
    // history.
    const QDate firstDay = utcDate(logic.Run().FirstMinuteTime());
    const QDate lastDay = utcDate(logic.Run().LastMinuteTime());
    QTest::keyClick(dlg.get(), Qt::Key_J);
    QTest::keyClick(dlg.get(), Qt::Key_X);  // the crosshair and the time axis
    const Rect& chart = logic.Layout().rcChart;
    // The mouse is moved to the chart's centre so the crosshair draws its labels.
    logic.Charts().OnMouseMove((chart.left + chart.right) / 2, (chart.top + chart.bottom) / 2);
    const QString csvPath = QString::fromStdString(folder.Path()) + "journal.csv";
    const auto noAnswer = [](QDialog* dialog) { dialog->reject(); };
    // Each surface's texts are produced on demand, so the revealed pass reads the current state
    // again.
    const struct Surface {
        const char* name;
        std::function<QStringList()> texts;
        // False for the kept runs: that list was built before the run was opened, and a run kept
        // blind keeps its date hidden.
        bool datedWhenRevealed;
    } surfaces[] = {
        // Picked from before the run was open: a run kept blind keeps its date.
        {"kept runs", [&] { return kept; }, false},
        {"read-out", [&] { return QStringList{dlg->TrainerBar()->Readout()->text()}; }, true},
        {"chart",
         [&] {
             RecordingCanvas canvas(dlg->width(), dlg->height());
             // RecordingCanvas logs the paint calls as strings. Only the TextOut calls are kept as
             // the chart's texts.
             logic.Charts().PaintChart(canvas);
             QStringList texts;
             for (const std::string& call : canvas.Calls())
                 if (call.find("TextOut") != std::string::npos)
                     texts << QString::fromStdString(call);
             return texts;
         },
         true},
        {"order list",
         [&] { return TableTexts(dlg->findChild<QTableWidget*>(QStringLiteral("id1014"))); }, true},
        {"journal",
         [&] {
             CJournalDlg* journal = dlg->DeskBar()->Journal();
             // Both tables and the summary are read, so a date in the removed pending order's row
             // is caught too.
             return TableTexts(journal->Table()) + TableTexts(journal->RemovedTable()) +
                    QStringList{journal->Summary()->text()};
         },
         true},
        {"journal CSV",
         [&] {
             // A failed export or read gives an empty list, which the non-empty check below
             // reports.
             if (!logic.Desk().ExportJournal(csvPath.toStdString())) return QStringList{};
             QFile csv(csvPath);
             if (!csv.open(QIODevice::ReadOnly)) return QStringList{};
             return QStringList{QString::fromUtf8(csv.readAll())};
         },
         true},
        {"jump dialog", [&] { return JumpDialogTexts(dlg.get(), noAnswer); }, true},
    };
    for (const bool revealed : {false, true}) {
        for (const Surface& surface : surfaces) {
            const QStringList texts = surface.texts();
            const QString all = texts.join(QStringLiteral("\n"));
            // Each surface must show something, so a missing date cannot come from a surface left
            // empty.
            QVERIFY2(!all.trimmed().isEmpty(), surface.name);
            const QStringList dates = DatesWithin(all, firstDay, lastDay);
            const bool dated = !dates.isEmpty();
            // Dates must appear exactly when the dates are revealed and the surface is one that
            // shows them; they never appear on the kept runs.
            QVERIFY2(dated == (revealed && surface.datedWhenRevealed),
                     qPrintable(QStringLiteral("%1 (%2): %3")
                                    .arg(surface.name, revealed ? "revealed" : "blind", all)));
        }
        // The jump and the reveal happen only between the blind pass and the revealed pass.
        if (revealed) break;
        // G's dialog takes a distance: three bars of the shown period on.
        const int cursor = logic.Run().Cursor().GetIndex();
        JumpDialogTexts(dlg.get(), [](QDialog* dialog) {
            auto* count = dialog->findChild<QSpinBox*>(QStringLiteral("distanceCount"));
            if (count) count->setValue(3);
            dialog->accept();
        });
        // Three in the distance field moves the cursor three bars on, and the run stays blind
        // after the jump.
        QCOMPARE(logic.Run().Cursor().GetIndex(), cursor + 3);
        QVERIFY(logic.Replay().IsBlind());
        // The trainee reveals the dates.
        dlg->findChild<QAction*>(QStringLiteral("deskBlind"))->trigger();
        QVERIFY(!logic.Replay().IsBlind());
    }
}

TARVELLO_OFFSCREEN_TEST_MAIN(TestDeskBar)
#include "DeskBarTest.moc"
