// The analytics window: opened by its key, five plots and the metrics, the
// filters counting only the trades they keep, nothing clipped at 1024x700.
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "OffscreenTestMain.h"
#include "ProgramFolder.h"
#include "app/AnalyticsDlg.h"
#include "app/DeskBar.h"
#include "app/QtText.h"
#include "app/TarvelloDlg.h"

namespace {

// A main window whose ShowMessageBox does nothing, so any message raised while the replay steps is
// dropped rather than shown.
class TestDlg : public CTarvelloDlg {
public:
    using CTarvelloDlg::CTarvelloDlg;

protected:
    void ShowMessageBox(const QString&) override {}
};

// Reads the table as one "name=value" string per row from columns 0 and 1, in row order, so it
// compares directly with Expected; every row must hold both items.
QStringList Cells(const QTableWidget* table) {
    QStringList cells;
    for (int r = 0; r < table->rowCount(); ++r)
        cells << table->item(r, 0)->text() + "=" + table->item(r, 1)->text();
    return cells;
}

// Builds the same "name=value" list straight from the review's analytics for `filter`, without the
// dialog, so a match shows the table was filled from that filter's figures.
QStringList Expected(CTarvelloWindow& logic, const AnalyticsFilter& filter) {
    QStringList cells;
    for (const auto& [name, value] : logic.Review().Analytics(filter).Table())
        cells << ToQString(name) + "=" + ToQString(value);
    return cells;
}

}  // namespace

class TestAnalyticsUi : public QObject {
    Q_OBJECT

private slots:
    void plotsTableAndFilters();
};

void TestAnalyticsUi::plotsTableAndFilters() {
    ProgramFolder folder;
    QVERIFY(folder.ImportSample(240 * 20));
    auto dlg = std::make_unique<TestDlg>(folder.Path());
    dlg->InitDialog();
    dlg->show();
    CTarvelloWindow& logic = dlg->Logic();
    // A Buy and a Sell, each closed a few bars on.
    for (const Qt::Key key : {Qt::Key_B, Qt::Key_S}) {
        QTest::keyClick(dlg.get(), Qt::Key_Space);
        QTest::keyClick(dlg.get(), key);
        for (int i = 0; i < 3; ++i) QTest::keyClick(dlg.get(), Qt::Key_Space);
        // Row 0 is the only open order, since each earlier trade was closed before the next was
        // opened.
        logic.Desk().SelectOrderRow(0);
        logic.Desk().OnCloseOrder();
    }
    QCOMPARE(logic.Run().Account().Book().GetHstOrderCount(), 2);

    QTest::keyClick(dlg.get(), Qt::Key_A);
    CAnalyticsDlg* analytics = dlg->DeskBar()->Analytics();
    QVERIFY(analytics && analytics->isVisible());
    QCOMPARE(analytics->findChildren<CAnalyticsPlot*>().size(), 5);
    QVERIFY(analytics->Table()->rowCount() > 0);
    // An empty filter keeps every trade, so the table must equal the unfiltered figures.
    QCOMPARE(Cells(analytics->Table()), Expected(logic, {}));

    // Only the Buy: the table counts one trade.
    analytics->DirectionFilter()->setCurrentIndex(1);
    // Direction 1 matches combo index 1; the inequality below proves the filter changed the table
    // rather than leaving it as before.
    AnalyticsFilter buys;
    buys.nDirection = 1;
    QCOMPARE(Cells(analytics->Table()), Expected(logic, buys));
    QVERIFY(Cells(analytics->Table()) != Expected(logic, {}));
    QCOMPARE(logic.Review().Analytics(buys).Metrics().nTrades, 1);
    // Index 0 brings back all trades before the layout checks.
    analytics->DirectionFilter()->setCurrentIndex(0);
    QCOMPARE(analytics->PairFilter()->count(), 2);  // 全部 and the sample's pair

    // Every control whole inside the window at 1024x700.
    analytics->resize(1024, 700);
    // The short wait lets the resize and relayout be processed before geometries are read.
    QTest::qWait(10);
    const QRect inside = analytics->rect();
    for (QWidget* w : analytics->findChildren<QWidget*>()) {
        // Only visible direct children are checked, because a nested widget's geometry is relative
        // to its own parent, not to the dialog's rect.
        if (!w->isVisible() || w->parentWidget() != analytics) continue;
        QVERIFY2(inside.contains(w->geometry()), qPrintable(w->objectName()));
    }
    for (CAnalyticsPlot* plot : analytics->findChildren<CAnalyticsPlot*>())
        QVERIFY(plot->width() >= 220 && plot->height() >= 150);
    // The export button must be at least as wide as its text, so its label is not clipped.
    QVERIFY(analytics->ExportButton()->width() >=
            analytics->ExportButton()->fontMetrics().horizontalAdvance(
                analytics->ExportButton()->text()));
}

TARVELLO_OFFSCREEN_TEST_MAIN(TestAnalyticsUi)
#include "AnalyticsUiTest.moc"
