#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>

#include "OffscreenTestMain.h"
#include "ProgramFolder.h"
#include "app/DeskBar.h"
#include "app/JournalDlg.h"
#include "app/OrderEntry.h"
#include "app/OrderListMenu.h"
#include "app/TarvelloDlg.h"
#include "data/NativeImport.h"
#include "data/SampleHistory.h"
#include "platform/Format.h"

namespace {

class TestDlg : public CTarvelloDlg {
public:
    using CTarvelloDlg::CTarvelloDlg;
    QStringList m_messages;

protected:
    void ShowMessageBox(const QString& text) override { m_messages.append(text); }
};

std::unique_ptr<TestDlg> Start(const ProgramFolder& folder) {
    auto dlg = std::make_unique<TestDlg>(folder.Path());
    dlg->InitDialog();
    dlg->show();
    return dlg;
}

double Points(double price) {
    return std::round(price * 10000.0) / 10000.0;
}

// Steps until `done` holds, at most `limit` bars; whether it came.
template <class Done>
bool StepUntil(CTarvelloWindow& logic, Done done, int limit = 3000) {
    for (int i = 0; i < limit && !done(); ++i) logic.Replay().OnNextBar();
    return done();
}

int ColumnNamed(const QTableWidget* table, const QString& name) {
    for (int c = 0; c < table->columnCount(); ++c)
        if (table->horizontalHeaderItem(c)->text() == name) return c;
    return -1;
}

}  // namespace

class TestEntryOrdersUi : public QObject {
    Q_OBJECT

private slots:
    void aBuyLimitFromTheStripDraggedFilledAndTrailed();
    void theRowsMenuTheRemovedOrdersAndRiskSizing();
    void anExpiryIsTypedWithTheReplaysKeys();
};

// A Buy Limit typed in the strip, with a stop: a row after the open ones and
// a dashed line, dragged lower (and refused above the market); it fills, a
// trailing stop set from the row's menu follows and closes it, and the
// journal shows its R multiple.
void TestEntryOrdersUi::aBuyLimitFromTheStripDraggedFilledAndTrailed() {
    ProgramFolder folder;
    QVERIFY(folder.ImportSample(240 * 200));
    auto dlg = Start(folder);
    CTarvelloWindow& logic = dlg->Logic();
    COrderEntry* entry = dlg->DeskBar()->Entry();
    QVERIFY(!entry->PlaceButton()->isEnabled());  // 市价
    for (int i = 0; i < 8; ++i) QTest::keyClick(dlg.get(), Qt::Key_Space);
    const CKbar& chart = logic.Run().Chart();
    double low = chart.Bars().back().close;
    for (const BarRecord& bar : chart.Bars()) low = std::min(low, bar.low);
    const double close = chart.Bars().back().close;
    const double price = Points((low + close) / 2);
    QVERIFY2(price < close - 0.00015, "the sample's bars leave room below the close");

    entry->TypeBox()->setCurrentIndex(1);
    emit entry->TypeBox()->activated(1);
    QVERIFY(entry->PlaceButton()->isEnabled());
    QVERIFY(!entry->Price()->text().isEmpty());  // the market's price to start from
    entry->Price()->setText(QString::fromStdString(FormatString("%.4f", price)));
    dlg->DeskBar()->StopLoss()->setFocus();
    QTest::keyClicks(dlg->DeskBar()->StopLoss(),
                     QString::fromStdString(FormatString("%.4f", price - 0.0030)));
    QTest::mouseClick(entry->PlaceButton(), Qt::LeftButton);
    QCOMPARE(dlg->m_messages, QStringList{});
    QCOMPARE(logic.Run().Account().Pending().size(), std::size_t{1});
    auto* orders = dlg->findChild<QTableWidget*>(QStringLiteral("id1014"));
    QCOMPARE(orders->rowCount(), 1);
    QCOMPARE(orders->item(0, 1)->text(), QStringLiteral("Buy Limit"));

    // Dragged 6 pixels down with the pointer: a lower price on whole points.
    const int x = chart.m_ptOrigin.x + chart.m_nWidth / 3;
    const int y = chart.m_ptOrigin.y + chart.PriceToY(price);
    logic.Charts().OnLButtonDown(x, y);
    logic.Charts().OnMouseMove(x, y + 6);
    logic.Charts().OnLButtonUp(x, y + 6);
    const double moved = logic.Run().Account().Pending()[0].fPrice;
    QVERIFY(moved < price);
    QCOMPARE(moved, Points(moved));
    // Above the market it is refused when let go, and stays where it was.
    const int movedY = chart.m_ptOrigin.y + chart.PriceToY(moved);
    logic.Charts().OnLButtonDown(x, movedY);
    logic.Charts().OnMouseMove(x, chart.m_ptOrigin.y + 2);
    logic.Charts().OnLButtonUp(x, chart.m_ptOrigin.y + 2);
    QCOMPARE(dlg->m_messages.size(), 1);
    QCOMPARE(logic.Run().Account().Pending()[0].fPrice, moved);

    QVERIFY(StepUntil(logic, [&] { return logic.Run().Account().Pending().empty(); }));
    QCOMPARE(logic.Run().Account().Book().GetOpenOrderCount(), 1);
    const OrderRecord filled = logic.Run().Account().Book().GetOpenOrder(0);
    QVERIFY(filled.fOpenPrice <= moved);
    QCOMPARE(orders->item(0, 1)->text(), QStringLiteral("BUY"));

    COrderListMenu* menu = dlg->OrderListMenu();
    menu->m_askTrailPoints = [](int current) {
        return current == 0 ? std::optional<int>(15) : std::nullopt;
    };
    QMenu* rowMenu = menu->MenuFor(0);
    QVERIFY(rowMenu);
    rowMenu->findChild<QAction*>(QStringLiteral("orderTrail"))->trigger();
    QCOMPARE(logic.Run().Account().Book().GetOpenOrder(0).nTrailPoints, 15);
    QVERIFY(
        StepUntil(logic, [&] { return logic.Run().Account().Book().GetOpenOrderCount() == 0; }));
    const OrderRecord closed = logic.Run().Account().Book().GetHstOrder(0);
    QCOMPARE(closed.nCloseReason, static_cast<int>(OrderRecord::kByStopLoss));
    QVERIFY(closed.StopLoss() > filled.StopLoss());  // it followed

    QTest::keyClick(dlg.get(), Qt::Key_J);
    CJournalDlg* journal = dlg->DeskBar()->Journal();
    QVERIFY(journal && journal->isVisible());
    QCOMPARE(journal->Table()->rowCount(), 1);
    const int r = ColumnNamed(journal->Table(), QStringLiteral("R"));
    QVERIFY(r >= 0);
    bool ok = false;
    journal->Table()->item(0, r)->text().toDouble(&ok);
    QVERIFY(ok);
    QVERIFY(journal->RemovedTable()->isHidden());
}

// A click on the chart gives the keys back to the replay from a field. The
// rows' menu cancels an entry order (listed apart in the journal),
// closes a part of an order and moves its stop to the open price; a risk
// set in the run menu sizes the next order, shown beside the lot box, and
// is remembered.
void TestEntryOrdersUi::theRowsMenuTheRemovedOrdersAndRiskSizing() {
    ProgramFolder folder;
    QVERIFY(folder.ImportSample(240 * 200));
    auto dlg = Start(folder);
    CTarvelloWindow& logic = dlg->Logic();
    COrderEntry* entry = dlg->DeskBar()->Entry();
    for (int i = 0; i < 5; ++i) QTest::keyClick(dlg.get(), Qt::Key_Space);
    // A field typed in keeps the keys until the chart is clicked; then
    // Backspace steps back again.
    dlg->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    dlg->DeskBar()->StopLoss()->setFocus();
    QCOMPARE(QApplication::focusWidget(), dlg->DeskBar()->StopLoss());
    QTest::keyClicks(dlg->DeskBar()->StopLoss(), QStringLiteral("1.5"));
    const int bars = logic.Run().Cursor().GetIndex();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QCOMPARE(dlg->DeskBar()->StopLoss()->text(), QStringLiteral("1."));
    const Rect& area = logic.Layout().rcChart;
    QTest::mouseClick(dlg.get(), Qt::LeftButton, {}, QPoint(area.left + 50, area.top + 50));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QCOMPARE(dlg->DeskBar()->StopLoss()->text(), QStringLiteral("1."));
    QCOMPARE(logic.Run().Cursor().GetIndex(), bars - 1);
    dlg->DeskBar()->StopLoss()->clear();
    logic.Desk().SetNextStops(0.0, 0.0);

    const double close = logic.Run().Chart().Bars().back().close;
    entry->TypeBox()->setCurrentIndex(4);  // Sell Stop
    emit entry->TypeBox()->activated(4);
    entry->Price()->setText(QString::fromStdString(FormatString("%.4f", close - 0.0100)));
    entry->Expiry()->setText(QStringLiteral("2099-01-01"));
    QVERIFY(!entry->PlaceOrder());
    QCOMPARE(dlg->m_messages.size(), 1);  // the expiry's form
    entry->Expiry()->clear();
    QVERIFY(entry->PlaceOrder());

    logic.LotsBox().SetCurSel(4);  // 0.5
    QTest::keyClick(dlg.get(), Qt::Key_B);
    auto* orders = dlg->findChild<QTableWidget*>(QStringLiteral("id1014"));
    QCOMPARE(orders->rowCount(), 2);
    QCOMPARE(orders->item(1, 1)->text(), QStringLiteral("Sell Stop"));
    COrderListMenu* menu = dlg->OrderListMenu();
    menu->MenuFor(1)->findChild<QAction*>(QStringLiteral("orderCancel"))->trigger();
    QVERIFY(logic.Run().Account().Pending().empty());
    QCOMPARE(orders->rowCount(), 1);

    menu->m_askPartLots = [](double held, bool) {
        return held == 0.5 ? std::optional<double>(0.2) : std::nullopt;
    };
    menu->MenuFor(0)->findChild<QAction*>(QStringLiteral("orderClosePart"))->trigger();
    QCOMPARE(logic.Run().Account().Book().GetOpenOrder(0).fOrderSize, 0.3);
    QCOMPARE(logic.Run().Account().Book().GetHstOrder(0).nCloseReason,
             static_cast<int>(OrderRecord::kByPartial));
    const double open = logic.Run().Account().Book().GetOpenOrder(0).fOpenPrice;
    QVERIFY(StepUntil(logic, [&] {
        return logic.Run().Account().Book().GetOpenOrderCount() == 0 ||
               logic.Run().Chart().Bars().back().close > open + 0.0005;
    }));
    menu->MenuFor(0)->findChild<QAction*>(QStringLiteral("orderBreakEven"))->trigger();
    QCOMPARE(logic.Run().Account().Book().GetOpenOrder(0).StopLoss(), open);

    QTest::keyClick(dlg.get(), Qt::Key_J);
    CJournalDlg* journal = dlg->DeskBar()->Journal();
    QCOMPARE(journal->Table()->rowCount(), 1);  // the part; the cancelled order apart
    QVERIFY(!journal->RemovedTable()->isHidden());
    QCOMPARE(journal->RemovedTable()->rowCount(), 1);
    QCOMPARE(journal->RemovedTable()->item(0, 0)->text(), QStringLiteral("Sell Stop"));
    QCOMPARE(journal->RemovedTable()->item(0, 8)->text(), QStringLiteral("撤销"));

    QLabel* sized = entry->RiskLots();
    logic.Desk().SetRiskPercent(1.0, true);
    QVERIFY(sized->isHidden());  // no stop for the next order
    entry->TypeBox()->setCurrentIndex(0);
    emit entry->TypeBox()->activated(0);
    const double now = logic.Run().Chart().Bars().back().close;
    logic.Desk().SetNextStops(Points(now - 0.0050), 0.0);
    QVERIFY(!sized->isHidden());
    QVERIFY2(sized->text().contains(QStringLiteral("手")), qPrintable(sized->text()));
    QVERIFY(dlg->DeskBar()->RiskAction()->text().contains(QStringLiteral("1%")));
    dlg->close();
    dlg.reset();
    auto again = Start(folder);
    QCOMPARE(again->Logic().Run().RiskPercent(), 1.0);
}

TARVELLO_OFFSCREEN_TEST_MAIN(TestEntryOrdersUi)
#include "EntryOrdersUiTest.moc"

// A date is typed with '-' and a blank, the replay's keys elsewhere: in the
// expiry field they are text, and a date past what a history holds is
// refused when placed.
void TestEntryOrdersUi::anExpiryIsTypedWithTheReplaysKeys() {
    ProgramFolder folder;
    QVERIFY(folder.ImportSample(240 * 200));
    auto dlg = Start(folder);
    CTarvelloWindow& logic = dlg->Logic();
    for (int i = 0; i < 5; ++i) QTest::keyClick(dlg.get(), Qt::Key_Space);
    const int cursor = logic.Run().Cursor().GetIndex();
    COrderEntry* entry = dlg->DeskBar()->Entry();
    entry->TypeBox()->setCurrentIndex(1);
    emit entry->TypeBox()->activated(1);
    entry->Price()->setText(QString::fromStdString(
        FormatString("%.4f", Points(logic.Run().Chart().GetLastBar().close - 0.0050))));
    entry->Expiry()->setFocus();
    QTest::keyClicks(entry->Expiry(), QStringLiteral("2040-01-01 00:00"));
    QCOMPARE(entry->Expiry()->text(), QStringLiteral("2040-01-01 00:00"));
    QCOMPARE(logic.Run().Cursor().GetIndex(), cursor);  // no step, no speed change
    QTest::mouseClick(entry->PlaceButton(), Qt::LeftButton);
    QVERIFY(!dlg->m_messages.isEmpty());
    QVERIFY2(dlg->m_messages.back().contains(QStringLiteral("2038-01-19 03:14")),
             qPrintable(dlg->m_messages.back()));
    QVERIFY(logic.Run().Account().Pending().empty());
    // The keys are the replay's again once the field lets go of the focus.
    dlg->setFocus();
    QTest::keyClick(dlg.get(), Qt::Key_Space);
    QCOMPARE(logic.Run().Cursor().GetIndex(), cursor + 1);
}
