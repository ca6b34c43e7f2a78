// The progress window: opened from the desk's button on the record beside the
// run's history folder, its plots drawn and whole at 1024x700, the CSV
// written, a damaged record reported.
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "OffscreenTestMain.h"
#include "ProgramFolder.h"
#include "app/DeskBar.h"
#include "app/ProgressDlg.h"
#include "app/TarvelloDlg.h"
#include "desk/SkillRecord.h"
#include "desk/TextFile.h"
#include "platform/Files.h"

namespace {

// Replaces the main window's message boxes with nothing, so no modal box can stop the test while
// the window is shown.
class TestDlg : public CTarvelloDlg {
public:
    using CTarvelloDlg::CTarvelloDlg;

protected:
    void ShowMessageBox(const QString&) override {}
};

// Stands in for the user: the export asks this class for its file and gets m_csv, and each warning
// is kept in m_warnings instead of shown, so a test can count warnings and read their text.
class TestProgressDlg : public CProgressDlg {
public:
    using CProgressDlg::CProgressDlg;
    QString m_csv;
    QStringList m_warnings;

protected:
    QString AskCsvFile() override { return m_csv; }
    void ShowWarning(const QString& text) override { m_warnings << text; }
};

// Three runs of eight trades each, 24 trades in all, which the summary label's "训练 3 次，交易 24 笔"
// counts. Only the middle run (k == 1) has passed.
std::vector<SkillRun> FewRuns() {
    std::vector<SkillRun> runs;
    for (int k = 0; k < 3; ++k) {
        SkillRun run;
        run.strSymbol = "EURUSD";
        for (int i = 0; i < 8; ++i) {
            SkillTrade t;
            // Every third trade, at i = 0, 3 and 6, is on USDJPY; the others are on EURUSD.
            t.strSymbol = i % 3 ? "EURUSD" : "USDJPY";
            // Gives R values from the set -0.9, -0.1, 0.7 and 1.5. For example, i = 1 and k = 0
            // give 5 % 4 = 1, so 0.8 - 0.9 = -0.1, and the profit on the next line is -2.5.
            t.fR = ((i * 5 + k) % 4) * 0.8 - 0.9;
            // fR was set on the line above, so the dereference reads that value.
            t.fProfit = *t.fR * 25.0;
            t.arrTags = {i % 2 ? "trend" : "range"};
            run.arrTrades.push_back(t);
        }
        run.strChallenge = "target=8 daily=5 max=10 trailing=0 mindays=4 days=0";
        run.strOutcome = k == 1 ? "passed" : "failed";
        run.strFailedRule = k == 0 ? "daily" : "days";
        run.arrForecasts = {{0.7, true}, {0.2, false}, {0.9, false}, {0.6, true}};
        runs.push_back(run);
    }
    return runs;
}

// How many pixels of `image` have the colour `rgb`.
int Pixels(const QImage& image, QRgb rgb) {
    // Alpha is masked off on both sides, so only the red, green and blue bytes must match.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF);
    return n;
}

}  // namespace

class TestProgressUi : public QObject {
    Q_OBJECT

private slots:
    void openedFromTheDeskOnTheRunsRecord();
    void plotsWholeAtTheSmallScreenAndCsv();
    void damagedRecordIsReported();
};

void TestProgressUi::openedFromTheDeskOnTheRunsRecord() {
    ProgramFolder folder;
    QVERIFY(folder.ImportSample(240 * 5));
    auto dlg = std::make_unique<TestDlg>(folder.Path());
    dlg->InitDialog();
    dlg->show();
    // The record is expected in the program folder itself, not inside its history folder.
    const std::string path = SkillRecordPath(dlg->Logic().Run().HistoryFolder());
    QCOMPARE(QString::fromStdString(path), QDir(folder.dir.path()).filePath("skill.sqlite"));
    {
        CSkillRecord record;
        QVERIFY(record.Open(path));
        for (const SkillRun& run : FewRuns()) QVERIFY(record.AddRun(run));
    }
    QPushButton* button = dlg->DeskBar()->ProgressButton();
    QCOMPARE(button->text(), QStringLiteral("进度"));
    QVERIFY(!button->toolTip().isEmpty());
    QTest::mouseClick(button, Qt::LeftButton);
    CProgressDlg* progress = dlg->DeskBar()->Progress();
    QVERIFY(progress && progress->isVisible());
    QCOMPARE(progress->windowTitle(), QStringLiteral("训练进度"));
    QCOMPARE(progress->Progress().Runs().size(), std::size_t{3});
    QVERIFY(progress->SummaryLabel()->text().startsWith(QStringLiteral("训练 3 次，交易 24 笔")));
    QVERIFY(!progress->NeededLabel()->text().isEmpty());

    // A run added meanwhile shows when the window is brought up again.
    {
        CSkillRecord record;
        QVERIFY(record.Open(path));
        QVERIFY(record.AddRun(FewRuns()[0]));
    }
    // Clicking again brings the same window up and reloads the record, so the run added above is
    // counted.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(progress->Progress().Runs().size(), std::size_t{4});
}

void TestProgressUi::plotsWholeAtTheSmallScreenAndCsv() {
    QTemporaryDir dir;
    const std::string history = QFile::encodeName(dir.path() + "/history/").toStdString();
    {
        CSkillRecord record;
        QVERIFY(record.Open(SkillRecordPath(history)));
        for (const SkillRun& run : FewRuns()) QVERIFY(record.AddRun(run));
    }
    TestProgressDlg progress(history, nullptr);
    progress.show();
    progress.resize(1024, 700);
    // Gives the resize time to lay out and paint before geometry and pixels are checked.
    QTest::qWait(20);
    QVERIFY(progress.m_warnings.isEmpty());
    const QRect inside = progress.rect();
    for (QWidget* w : progress.findChildren<QWidget*>()) {
        // Only direct children are checked against the window's rect, because a grandchild's
        // geometry is relative to its own parent.
        if (!w->isVisible() || w->parentWidget() != &progress) continue;
        QVERIFY2(inside.contains(w->geometry()), qPrintable(w->objectName()));
    }
    const auto plots = progress.findChildren<CProgressPlot*>();
    QCOMPARE(plots.size(), progress_plots::kPlotCount);
    for (CProgressPlot* plot : plots) {
        QVERIFY(plot->width() >= 220 && plot->height() >= 150);
        // Drawn: bars or lines in the plots' colours, not a blank panel.
        const QImage image = plot->grab().toImage();
        const int curve = Pixels(image, qRgb(30, 90, 200));
        const int gain = Pixels(image, qRgb(30, 150, 60));
        const int loss = Pixels(image, qRgb(210, 45, 45));
        // A plot passes with more than 50 pixels in any mix of the three colours.
        QVERIFY2(curve + gain + loss > 50, qPrintable(plot->objectName()));
    }
    // The curve's band and the runs' dots.
    const QImage curve =
        progress.findChild<CProgressPlot*>(QStringLiteral("progressPlot0"))->grab().toImage();
    // The band's colour must cover more than 1000 pixels, and the dots' colour at least 147.
    QVERIFY(Pixels(curve, qRgb(205, 222, 248)) > 1000);
    QVERIFY(Pixels(curve, qRgb(235, 140, 20)) >= 3 * 49);
    // The export button must be wide enough that its text is not cut.
    QVERIFY(
        progress.ExportButton()->width() >=
        progress.ExportButton()->fontMetrics().horizontalAdvance(progress.ExportButton()->text()));

    progress.m_csv = dir.path() + "/runs.csv";
    QTest::mouseClick(progress.ExportButton(), Qt::LeftButton);
    std::string error;
    const std::optional<std::string> csv =
        text_file::ReadAll(QFile::encodeName(progress.m_csv).toStdString(), &error);
    QVERIFY2(csv.has_value(), error.c_str());
    QCOMPARE(*csv, progress.Progress().Csv());
    // The file must hold exactly four CRLF line ends.
    QCOMPARE(QString::fromStdString(*csv).count(QStringLiteral("\r\n")), 4);
}

void TestProgressUi::damagedRecordIsReported() {
    QTemporaryDir dir;
    const std::string history = QFile::encodeName(dir.path() + "/history/").toStdString();
    const std::string path = SkillRecordPath(history);
    {
        QFile file(QString::fromStdString(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The record's path holds bytes that do not form a record, so opening it must fail.
        file.write(QByteArray(4096, '\x17'));
    }
    TestProgressDlg progress(history, nullptr);
    progress.show();
    QCOMPARE(progress.m_warnings.size(), 1);
    // The warning names the damaged file's new path, which is the record path followed by
    // ".damaged-".
    QVERIFY2(progress.m_warnings[0].contains(QString::fromStdString(path) + ".damaged-"),
             qPrintable(progress.m_warnings[0]));
    QVERIFY(progress.Progress().Runs().empty());
    QVERIFY(!progress.ExportButton()->isEnabled());
    // Nothing is ever lost: the damaged bytes are still there.
    int kept = 0;
    for (const files::Entry& e : files::ListFolder(QFile::encodeName(dir.path()).toStdString()))
        kept += e.name.rfind("skill.sqlite.damaged-", 0) == 0;
    QCOMPARE(kept, 1);

    // An empty record beside a history folder makes no file by being looked at.
    QTemporaryDir other;
    // The other folder has no record and no history folder. Showing the window must neither warn
    // nor create skill.sqlite.
    TestProgressDlg empty(QFile::encodeName(other.path() + "/history/").toStdString(), nullptr);
    empty.show();
    QVERIFY(empty.m_warnings.isEmpty());
    QVERIFY(!QFile::exists(other.path() + "/skill.sqlite"));
    QVERIFY(empty.Progress().Runs().empty());
}

TARVELLO_OFFSCREEN_TEST_MAIN(TestProgressUi)
#include "ProgressUiTest.moc"
