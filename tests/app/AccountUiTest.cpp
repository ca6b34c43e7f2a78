// The account from the window: a new run on a chosen account, the pairs'
// contract sizes, swaps and fixed rates, and the broker account's margin at
// the status line's end.
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>

#include "OffscreenTestMain.h"
#include "ProgramFolder.h"
#include "app/AccountLine.h"
#include "app/DeskBar.h"
#include "app/InstrumentsDlg.h"
#include "app/NewRunDlg.h"
#include "app/QtText.h"
#include "app/TarvelloDlg.h"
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

// What a dialog of the run menu ended with.
struct Outcome {
    int result = -1;  // -1: no such dialog opened
    QString fault;    // what kept it open
};

// Triggers the run menu's entry `action`, with `fill` filling in the dialog
// it opens before OK is pressed.
template <typename Dialog>
Outcome RunDialog(TestDlg& dlg, const char* action, const std::function<void(Dialog&)>& fill) {
    Outcome outcome;
    dlg.DeskBar()->m_execDialog = [&](QDialog& dialog) {
        auto* shown = qobject_cast<Dialog*>(&dialog);
        if (!shown) return int(QDialog::Rejected);
        fill(*shown);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        outcome.result = dialog.result();
        if (!shown->Fault()->isHidden()) outcome.fault = shown->Fault()->text();
        return outcome.result;
    };
    dlg.findChild<QAction*>(QString::fromUtf8(action))->trigger();
    return outcome;
}

AccountTerms Broker(const std::string& currency, double deposit, int leverage, double stopOut) {
    AccountTerms terms;
    terms.bBroker = true;
    terms.strCurrency = currency;
    terms.fDeposit = deposit;
    terms.nLeverage = leverage;
    terms.fStopOut = stopOut;
    return terms;
}

void SetCell(QTableWidget* table, int row, int column, const QString& text) {
    QTableWidgetItem* item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, column, item);
    }
    item->setText(text);
}

int RowOf(const QTableWidget* table, const QString& pair) {
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 0) && table->item(r, 0)->text() == pair) return r;
    return -1;
}

}  // namespace

Q_DECLARE_METATYPE(AccountTerms)

class TestAccountUi : public QObject {
    Q_OBJECT

private slots:
    void newRunDialogMakesTheTerms_data();
    void newRunDialogMakesTheTerms();
    void newRunDialogOffersTheLastTerms();
    void instrumentsDialogSetsTheRunsMoney();
    void marginFiguresFollowTheRun();
};

void TestAccountUi::newRunDialogMakesTheTerms_data() {
    QTest::addColumn<bool>("broker");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("deposit");
    QTest::addColumn<QString>("leverage");
    QTest::addColumn<QString>("stopOut");
    // The terms the run gets, or none: the dialog stays with `fault`.
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<AccountTerms>("terms");
    QTest::addColumn<QString>("fault");
    const AccountTerms none;
    QTest::newRow("classic, broker fields ignored") << false << "EUR"
                                                    << "junk"
                                                    << "junk"
                                                    << "junk" << true << AccountTerms{} << "";
    QTest::newRow("EUR 1:500") << true << "EUR"
                               << "25000"
                               << "1:500"
                               << "30" << true << Broker("EUR", 25000, 500, 30) << "";
    QTest::newRow("leverage typed without 1:") << true << "JPY"
                                               << " 5000000 "
                                               << "777"
                                               << "0" << true << Broker("JPY", 5e6, 777, 0) << "";
    QTest::newRow("deposit too small")
        << true << "USD"
        << "50"
        << "1:100"
        << "50" << false << none << ToQString(AccountTermsFault(Broker("USD", 50, 100, 50)));
    QTest::newRow("deposit no number")
        << true << "USD"
        << "ten"
        << "1:100"
        << "50" << false << none << QStringLiteral("入金应是一个数，如 10000");
    QTest::newRow("leverage too high")
        << true << "USD"
        << "10000"
        << "1:2000"
        << "50" << false << none << ToQString(AccountTermsFault(Broker("USD", 10000, 2000, 50)));
    QTest::newRow("leverage no ratio")
        << true << "USD"
        << "10000"
        << "1:x"
        << "50" << false << none << QStringLiteral("杠杆应写成 1:100 或 100");
    QTest::newRow("stop-out above 100")
        << true << "GBP"
        << "10000"
        << "1:100"
        << "150" << false << none << ToQString(AccountTermsFault(Broker("GBP", 10000, 100, 150)));
}

// What is typed becomes the new run's account; terms that cannot be traded
// on keep the dialog open with what is wrong, and the run as it was.
void TestAccountUi::newRunDialogMakesTheTerms() {
    QFETCH(bool, broker);
    QFETCH(QString, currency);
    QFETCH(QString, deposit);
    QFETCH(QString, leverage);
    QFETCH(QString, stopOut);
    QFETCH(bool, accepted);
    QFETCH(AccountTerms, terms);
    QFETCH(QString, fault);
    ProgramFolder folder;
    QVERIFY(folder.ImportSample(240 * 5));
    auto dlg = Start(folder);
    // A run on terms of its own before, to tell a new run from the old one.
    const AccountTerms before = Broker("CHF", 7000, 10, 20);
    dlg->Logic().Desk().NewRun(before, false);
    const Outcome outcome = RunDialog<CNewRunDlg>(*dlg, "deskNewRun", [&](CNewRunDlg& d) {
        (broker ? d.Broker() : d.Classic())->setChecked(true);
        // The broker's fields only count for a broker account.
        QCOMPARE(d.Deposit()->isEnabled(), broker);
        QCOMPARE(d.Leverage()->isEnabled(), broker);
        d.Currency()->setCurrentText(currency);
        d.Deposit()->setText(deposit);
        d.Leverage()->setEditText(leverage);
        d.StopOut()->setText(stopOut);
    });
    QCOMPARE(outcome.result, accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(outcome.fault, fault);
    QCOMPARE(dlg->Logic().Run().Terms(), accepted ? terms : before);
    QVERIFY(dlg->m_messages.isEmpty());
}

// The dialog starts from the account chosen last, also in a window opened
// later; before any, from a broker account of USD 10,000 at 1:100.
void TestAccountUi::newRunDialogOffersTheLastTerms() {
    ProgramFolder folder;
    QVERIFY(folder.ImportSample(240 * 5));
    struct Shown {
        bool broker;
        QString currency, deposit, leverage, stopOut;
    };
    auto shownIn = [](const CNewRunDlg& d) {
        return Shown{d.Broker()->isChecked(), d.Currency()->currentText(), d.Deposit()->text(),
                     d.Leverage()->currentText(), d.StopOut()->text()};
    };
    auto same = [](const Shown& a, const Shown& b) {
        return a.broker == b.broker && a.currency == b.currency && a.deposit == b.deposit &&
               a.leverage == b.leverage && a.stopOut == b.stopOut;
    };
    Shown shown;
    {
        auto dlg = Start(folder);
        RunDialog<CNewRunDlg>(*dlg, "deskNewRun", [&](CNewRunDlg& d) {
            shown = shownIn(d);
            d.Currency()->setCurrentText("GBP");
            d.Deposit()->setText("2500.5");
            d.Leverage()->setEditText("1:30");
            d.StopOut()->setText("80");
        });
        QVERIFY(same(shown, {true, "USD", "10000.00", "1:100", "50"}));
        RunDialog<CNewRunDlg>(*dlg, "deskNewRun", [&](CNewRunDlg& d) { shown = shownIn(d); });
        QVERIFY(same(shown, {true, "GBP", "2500.50", "1:30", "80"}));
    }
    auto again = Start(folder);
    QCOMPARE(again->Logic().Run().Terms(), (AccountTerms{true, "GBP", 2500.5, 30, 80.0}));
    RunDialog<CNewRunDlg>(*again, "deskNewRun", [&](CNewRunDlg& d) {
        shown = shownIn(d);
        d.Classic()->setChecked(true);
    });
    QVERIFY(same(shown, {true, "GBP", "2500.50", "1:30", "80"}));
    QVERIFY(!again->Logic().Run().Terms().bBroker);
    RunDialog<CNewRunDlg>(*again, "deskNewRun", [&](CNewRunDlg& d) {
        QVERIFY(d.Classic()->isChecked() && !d.Deposit()->isEnabled());
    });
}

// The table shows the run's contract sizes, swaps and fixed rates; OK sets
// those edited on the run's money (and keeps them for the next window); a
// value that cannot be used keeps the dialog open, naming its cell, and
// sets nothing.
void TestAccountUi::instrumentsDialogSetsTheRunsMoney() {
    ProgramFolder folder;
    QVERIFY(folder.ImportSample(240 * 5));
    {
        auto dlg = Start(folder);
        const Outcome set =
            RunDialog<CInstrumentsDlg>(*dlg, "deskInstruments", [](CInstrumentsDlg& d) {
                QTableWidget* pairs = d.Pairs();
                const int row = RowOf(pairs, "EURUSD");
                QVERIFY(row >= 0);
                QCOMPARE(pairs->item(row, CInstrumentsDlg::kContract)->text(),
                         QStringLiteral("100000"));
                QCOMPARE(pairs->item(row, CInstrumentsDlg::kLong)->text(), QStringLiteral("0"));
                SetCell(pairs, row, CInstrumentsDlg::kContract, "50000");
                SetCell(pairs, row, CInstrumentsDlg::kLong, "-3.5");
                SetCell(pairs, row, CInstrumentsDlg::kShort, " 1.25");
                // The empty last row takes a new fixed rate.
                QCOMPARE(d.Rates()->rowCount(), 1);
                SetCell(d.Rates(), 0, 0, "gbpusd");
                SetCell(d.Rates(), 0, 1, "1.27");
            });
        QCOMPARE(set.result, int(QDialog::Accepted));
        const CMoney& money = dlg->Logic().Run().Money();
        QCOMPARE(money.ContractSize("EURUSD"), 50000.0);
        QCOMPARE(money.SwapOf("EURUSD"), (SwapRates{-3.5, 1.25}));
        QCOMPARE(money.FixedRates(), (std::map<std::string, double>{{"GBPUSD", 1.27}}));
    }
    auto again = Start(folder);
    const CMoney& money = again->Logic().Run().Money();
    QCOMPARE(money.ContractSize("EURUSD"), 50000.0);
    struct Bad {
        int column;
        QString text;
        QString named;  // what the message names
    };
    for (const Bad& bad : {Bad{CInstrumentsDlg::kContract, "0", "合约大小"},
                           Bad{CInstrumentsDlg::kContract, "1e10", "合约大小"},
                           Bad{CInstrumentsDlg::kShort, "abc", "空头隔夜利息"},
                           Bad{CInstrumentsDlg::kLong, "-20000", "多头隔夜利息"}}) {
        const Outcome refused =
            RunDialog<CInstrumentsDlg>(*again, "deskInstruments", [&](CInstrumentsDlg& d) {
                const int row = RowOf(d.Pairs(), "EURUSD");
                // Shown as set before; the rate too, with an empty row after it.
                QCOMPARE(d.Pairs()->item(row, CInstrumentsDlg::kShort)->text(),
                         QStringLiteral("1.25"));
                QCOMPARE(d.Rates()->rowCount(), 2);
                SetCell(d.Pairs(), row, CInstrumentsDlg::kLong, "-1");
                SetCell(d.Pairs(), row, bad.column, bad.text);
            });
        QCOMPARE(refused.result, int(QDialog::Rejected));
        QVERIFY2(refused.fault.contains("EURUSD") && refused.fault.contains(bad.named) &&
                     refused.fault.contains(bad.text),
                 qPrintable(refused.fault));
        QCOMPARE(money.ContractSize("EURUSD"), 50000.0);
        QCOMPARE(money.SwapOf("EURUSD"), (SwapRates{-3.5, 1.25}));
    }
    // A rate emptied is taken away; a row without a pair's name is refused.
    const Outcome noName = RunDialog<CInstrumentsDlg>(
        *again, "deskInstruments", [](CInstrumentsDlg& d) { SetCell(d.Rates(), 1, 1, "1.1"); });
    QCOMPARE(noName.result, int(QDialog::Rejected));
    QVERIFY2(noName.fault.contains("2"), qPrintable(noName.fault));
    RunDialog<CInstrumentsDlg>(*again, "deskInstruments",
                               [](CInstrumentsDlg& d) { SetCell(d.Rates(), 0, 1, ""); });
    QVERIFY(money.FixedRates().empty());
    QCOMPARE(money.ContractSize("EURUSD"), 50000.0);
}

// On a broker account the status line ends with the account's currency and
// leverage and the run's margin as Margin() has it, the level red from the
// margin call down; on the classic account only its name.
void TestAccountUi::marginFiguresFollowTheRun() {
    ProgramFolder folder;
    QVERIFY(folder.ImportSample(240 * 20));
    auto dlg = Start(folder);
    CTarvelloWindow& logic = dlg->Logic();
    auto* line = dlg->findChild<CAccountLine*>(QStringLiteral("accountLine"));
    QVERIFY(line);
    QCOMPARE(line->Caption()->text(), QStringLiteral("经典账户"));
    for (QLabel* figure : {line->Equity(), line->Margin(), line->Free(), line->Level()})
        QVERIFY(figure->isHidden());

    auto figuresAre = [&](const MarginStats& m) {
        QCOMPARE(line->Equity()->text(), QString::number(m.fEquity, 'f', 2));
        QCOMPARE(line->Margin()->text(), QString::number(m.fMargin, 'f', 2));
        QCOMPARE(line->Free()->text(), QString::number(m.fFree, 'f', 2));
        QCOMPARE(line->Level()->text(),
                 m.fLevel ? QString::number(*m.fLevel, 'f', 2) + "%" : QStringLiteral("-"));
        QCOMPARE(line->Level()->styleSheet().contains("color"), m.fLevel && *m.fLevel <= 100.0);
    };
    RunDialog<CNewRunDlg>(*dlg, "deskNewRun", [](CNewRunDlg& d) {
        d.Broker()->setChecked(true);
        d.Currency()->setCurrentText("USD");
        d.Deposit()->setText("10000");
        d.Leverage()->setEditText("1:100");
    });
    QCOMPARE(line->Caption()->text(), QStringLiteral("账户 USD 1:100"));
    for (QLabel* figure : {line->Equity(), line->Margin(), line->Free(), line->Level()})
        QVERIFY(!figure->isHidden());
    QCOMPARE(line->Level()->text(), QStringLiteral("-"));
    figuresAre(logic.Run().Margin());
    for (int i = 0; i < 5; ++i) QTest::keyClick(dlg.get(), Qt::Key_Space);
    QTest::keyClick(dlg.get(), Qt::Key_B);
    QCOMPARE(logic.Run().Account().Book().GetOpenOrderCount(), 1);
    QVERIFY(logic.Run().Margin().fMargin > 0.0 && *logic.Run().Margin().fLevel > 100.0);
    figuresAre(logic.Run().Margin());
    for (int i = 0; i < 30; ++i) QTest::keyClick(dlg.get(), Qt::Key_Space);
    figuresAre(logic.Run().Margin());

    // A position holding all the margin there is, bought at a spread that
    // costs a quarter of the deposit: the level falls below 100% with the
    // next minute.
    logic.Desk().NewRun(AccountTerms{true, "USD", 100.0, 1000, 50.0}, false);
    logic.Desk().SetExactProfit(true, false);
    logic.Desk().SetSpread(3, false);
    logic.Replay().OnPeriod(0);
    for (int i = 0; i < 5; ++i) QTest::keyClick(dlg.get(), Qt::Key_Space);
    const double price = logic.Run().Chart().GetLastBar().close;
    const double lots = std::floor(100.0 * 1000 / (100000.0 * price) * 100.0) / 100.0;
    logic.LotsBox().SetEditText(FormatString("%.2f", lots));
    QTest::keyClick(dlg.get(), Qt::Key_B);
    QTest::keyClick(dlg.get(), Qt::Key_Space);
    QCOMPARE(logic.Run().Account().Book().GetOpenOrderCount(), 1);
    QVERIFY(*logic.Run().Margin().fLevel <= 100.0);
    figuresAre(logic.Run().Margin());

    // Counted by a rate typed by the trainee: said beside the account.
    logic.Desk().NewRun(AccountTerms{true, "JPY", 1000000.0, 100, 50.0}, false);
    logic.Desk().SetFixedRate("USDJPY", 110.0, false);
    for (int i = 0; i < 5; ++i) QTest::keyClick(dlg.get(), Qt::Key_Space);
    QTest::keyClick(dlg.get(), Qt::Key_B);
    QCOMPARE(logic.Run().Account().Book().GetOpenOrderCount(), 1);
    QCOMPARE(line->Caption()->text(), QStringLiteral("账户 JPY 1:100 (固定汇率 USDJPY 110)"));

    logic.Desk().NewRun(AccountTerms{}, false);
    QCOMPARE(line->Caption()->text(), QStringLiteral("经典账户"));
    QVERIFY(line->Equity()->isHidden() && line->Level()->isHidden());
}

TARVELLO_OFFSCREEN_TEST_MAIN(TestAccountUi)
#include "AccountUiTest.moc"
