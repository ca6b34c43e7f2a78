#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <memory>

#include "OffscreenTestMain.h"
#include "ProgramFolder.h"
#include "app/BalanceCurvDlg.h"
#include "app/Catalogue.h"
#include "app/ChooseRowDlg.h"
#include "app/DeskBar.h"
#include "app/DlgHelp.h"
#include "app/ImportFileDialog.h"
#include "app/JournalDlg.h"
#include "app/MyButton.h"
#include "app/TarvelloApp.h"
#include "app/TarvelloDlg.h"
#include "app/TrainerBar.h"
#include "chart/types/HeikinAshiChart.h"
#include "chart/types/RenkoChart.h"
#include "data/BarRecord.h"
#include "data/HistoryHeader.h"
#include "data/NativeImport.h"
#include "data/SampleHistory.h"
#include "support/WindowTestAccess.h"
#include "trade/LotSize.h"
#include "trainer/TrainerCommands.h"
#include "window/Commands.h"

namespace {

const char* const kPeriodNames[] = {"M1", "M5", "M15", "M30", "H1", "H4", "D1", "W1", "MN"};

// The dialog with its modal boxes answered in code, and a record of how it
// was ended.
class TestDlg : public CTarvelloDlg {
public:
    using CTarvelloDlg::CTarvelloDlg;

    QStringList m_messages;
    QStringList m_waitBoxes;  // shown for real; each must close by itself
    int m_nWaitBoxesClosed = 0;
    QString m_strFileToOpen;  // "" cancels the file dialog
    QStringList m_filters;
    QString m_strSuffix;
    int m_nAboutBoxes = 0;
    int m_nEndResult = -1;  // as passed to EndDialog by the logic

    void EndDialog(int result) override {
        m_nEndResult = result;
        CTarvelloDlg::EndDialog(result);
    }
    bool m_bQuitRun = false;  // the answer to "end the run and quit?"
    int m_nQuitQuestions = 0;

protected:
    bool AskQuitRun() override {
        ++m_nQuitQuestions;
        return m_bQuitRun;
    }
    void ShowMessageBox(const QString& text) override {
        // A box that would stand beside a wait box still shown is marked.
        bool waitShown = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            waitShown = waitShown || (qobject_cast<QMessageBox*>(w) && w->isVisible());
        m_messages.append(waitShown ? text + " [beside the wait box]" : text);
    }
    void ShowWaitMessageBox(const QString& text) override {
        m_waitBoxes.append(text);
        CTarvelloDlg::ShowWaitMessageBox(text);
        ++m_nWaitBoxesClosed;
    }
    QString GetOpenFileName(const QStringList& filters, const QString& suffix) override {
        m_filters = filters;
        m_strSuffix = suffix;
        return m_strFileToOpen;
    }
    void ShowAboutBox() override { ++m_nAboutBoxes; }
    void ShowHelpDialog() override { ++m_nHelpOpenings; }

public:
    int m_nHelpOpenings = 0;
};

// A program folder that can also hold empty period files of a symbol.
struct DlgFolder : ProgramFolder {
    // A symbol folder holding the first `files` of its nine period files.
    void AddSymbol(const QString& symbol, int files) {
        QDir history(dir.path());
        history.mkpath("history/" + symbol);
        for (int i = 0; i < files; ++i) {
            QFile f(dir.path() + "/history/" + symbol + "/" + symbol + kPeriodNames[i] + ".hst");
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }
};

std::unique_ptr<TestDlg> StartDialog(const DlgFolder& folder) {
    auto dlg = std::make_unique<TestDlg>(folder.Path());
    dlg->InitDialog();
    return dlg;
}

template <typename T>
T* Child(QWidget& dlg, const QString& name) {
    T* widget = dlg.findChild<T*>(name);
    if (widget == nullptr) qWarning() << "no widget" << name;
    return widget;
}

QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items.append(combo->itemText(i));
    return items;
}

bool Near(QColor a, QColor b) {
    return qAbs(a.red() - b.red()) <= 8 && qAbs(a.green() - b.green()) <= 8 &&
           qAbs(a.blue() - b.blue()) <= 8;
}

// Share of the pixels of `rect` that are close to `color`.
double Share(const QImage& image, const QRect& area, QColor color) {
    const QRect rect = area & image.rect();
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) n += Near(image.pixelColor(x, y), color);
    return double(n) / (rect.width() * rect.height());
}

const QColor kDialogColor(128, 184, 223);

}  // namespace

class TestTarvelloDlg : public QObject {
    Q_OBJECT

private slots:
    void startState_data();
    void startState();
    void controlsAtTemplatePlaces_data();
    void controlsAtTemplatePlaces();
    void layoutFollowsClientSize_data();
    void layoutFollowsClientSize();
    void everyControlInsideAndApart_data();
    void everyControlInsideAndApart();
    void backgroundAndControlColours_data();
    void backgroundAndControlColours();
    void progressLineBlackOnWhite();
    void comboEditsReachTheLogic();
    void closing_data();
    void escapeCancelsAToolAndAsksBeforeEndingARun();
    void closing();
    void windowKeepsItsSizeBetweenRuns();
    void importThroughTheDialog();
    void waitBoxClosesWhenTheImportEnds();
    void importDialogTakesNamesAsTyped();
    void importDialogAsksForTheZone();
    void qtDialogsSpeakChinese();
    void aboutFromBackgroundMenuOnly();
    void spaceStepsOnceAndClicksNothing();
    void toolbarButtonsAndStates();
    void customPeriodsDropDownBesideTheNine();
    void tradingKeysActUnlessATextFieldHasTheFocus();
    void tradingKeysActFromTheCurveWindow();
    void helpDialogShowsItsTextOnce();
    void colourButtonShowsItsColour();
    void mouseDrawsSelectsAndDeletesLines();
    void lotBoxEnterConfirmsTheLot();
    void stopFieldEnterKeepsTheWindow();
    void rowChooserTakesTheSelectedRow();
};

void TestTarvelloDlg::startState_data() {
    QTest::addColumn<QStringList>("symbols");  // "NAME:files" folders in the history
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("empty history") << QStringList{} << QStringList{};
    QTest::newRow("one symbol") << QStringList{"EURUSD:9"} << QStringList{"EURUSD"};
    QTest::newRow("incomplete folder skipped, first complete selected")
        << QStringList{"AUDUSD:3", "EURUSD:9", "GBPUSD:9"} << QStringList{"EURUSD", "GBPUSD"};
}

void TestTarvelloDlg::startState() {
    QFETCH(QStringList, symbols);
    QFETCH(QStringList, listed);
    DlgFolder folder;
    for (const QString& s : symbols)
        folder.AddSymbol(s.section(':', 0, 0), s.section(':', 1).toInt());
    auto dlg = StartDialog(folder);

    QCOMPARE(dlg->windowTitle(), QString("Tarvello_V6.0"));
    auto* lots = Child<QComboBox>(*dlg, "id1015");
    QStringList expectedLots{"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9",
                             "1",   "2",   "3",   "4",   "5",   "6",   "7",   "8",   "9",
                             "10",  "20",  "30",  "40",  "50",  "60",  "70",  "80",  "90"};
    QCOMPARE(Items(lots), expectedLots);
    QCOMPARE(lots->currentIndex(), 0);
    QCOMPARE(lots->currentText(), QString("0.1"));

    // Money to the cent, the return as a per cent.
    const std::pair<const char*, const char*> stats[] = {
        {"id1017", "10000.00"}, {"id1019", "0.00"}, {"id1018", "0.00"},
        {"id1020", "0.00%"},    {"id1021", "0"},    {"id1022", "0"}};
    for (const auto& [name, text] : stats) {
        auto* box = Child<QLineEdit>(*dlg, name);
        QCOMPARE(box->text(), QString(text));
        QVERIFY(box->isReadOnly());
    }

    auto* currency = Child<QComboBox>(*dlg, "id1004");
    QCOMPARE(Items(currency), listed);
    QCOMPARE(currency->currentText(), listed.value(0));
    QCOMPARE(QString::fromStdString(dlg->Logic().GetSelectedSymbol()), listed.value(0));
    QVERIFY(dlg->m_messages.isEmpty());
}

void TestTarvelloDlg::controlsAtTemplatePlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("place");  // height -1: the widget's own
    QTest::newRow("确定") << "id1"
                          << "确定" << QRect(853, 21, 75, 21);
    QTest::newRow("帮助") << "id57670"
                          << "帮助(&H)" << QRect(853, 66, 75, 21);
    QTest::newRow("载入历史数据") << "id1003"
                                  << "载入历史数据" << QRect(21, 61, 84, 21);
    QTest::newRow("下根K线") << "id1008"
                             << "下根K线" << QRect(127, 63, 75, 21);
    QTest::newRow("资金曲线") << "id1024"
                              << "资金曲线" << QRect(775, 36, 70, 25);
    QTest::newRow("currency combo") << "id1004"
                                    << "" << QRect(43, 37, 72, -1);
    QTest::newRow("lot combo") << "id1015"
                               << "0.1" << QRect(243, 64, 72, -1);
    QTest::newRow("总金额 box") << "id1017"
                                << "10000.00" << QRect(453, 37, 60, 21);
    QTest::newRow("亏损单数量 box") << "id1022"
                                    << "0" << QRect(718, 66, 51, 21);
    QTest::newRow("货币 label") << "label_货币"
                                << "货币" << QRect(10, 40, -1, -1);
    QTest::newRow("亏损单数量 label") << "label_亏损单数量"
                                      << "亏损单数量" << QRect(649, 70, -1, -1);
}

void TestTarvelloDlg::controlsAtTemplatePlaces() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, place);
    DlgFolder folder;
    auto dlg = StartDialog(folder);
    // The template's height, and the smallest width that shows every control.
    QCOMPARE(dlg->size(), QSize(1024, 766));
    auto* widget = Child<QWidget>(*dlg, name);
    QVERIFY(widget);
    QCOMPARE(widget->pos(), place.topLeft());
    if (place.width() >= 0) QCOMPARE(widget->width(), place.width());
    if (place.height() >= 0) QCOMPARE(widget->height(), place.height());
    QString shown;
    if (auto* b = qobject_cast<QPushButton*>(widget)) shown = b->text();
    if (auto* l = qobject_cast<QLabel*>(widget)) shown = l->text();
    if (auto* e = qobject_cast<QLineEdit*>(widget)) shown = e->text();
    if (auto* c = qobject_cast<QComboBox*>(widget)) shown = c->currentText();
    QCOMPARE(shown, text);
}

void TestTarvelloDlg::layoutFollowsClientSize_data() {
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("ads");
    QTest::addColumn<QRect>("orderList");
    QTest::addColumn<QRect>("adList");
    // H = height - 110; the order list starts 5 below three quarters of H;
    // both lists end 4 above the status line, the last 20 pixels. The window
    // is no smaller than 1024 x 700. Without an advertisement the list is
    // folded away and the chart and the order list reach 10 from the right.
    QTest::newRow("1024x700") << QSize(1024, 700) << false << QRect(10, 547, 1004, 129) << QRect();
    QTest::newRow("1024x700 with ads")
        << QSize(1024, 700) << true << QRect(10, 547, 824, 129) << QRect(839, 120, 180, 556);
    QTest::newRow("template height")
        << QSize(1024, 766) << true << QRect(10, 597, 824, 145) << QRect(839, 120, 180, 622);
    QTest::newRow("1920x1080") << QSize(1920, 1080) << false << QRect(10, 832, 1900, 224)
                               << QRect();
    QTest::newRow("1920x1080 with ads")
        << QSize(1920, 1080) << true << QRect(10, 832, 1720, 224) << QRect(1735, 120, 180, 936);
}

void TestTarvelloDlg::layoutFollowsClientSize() {
    QFETCH(QSize, client);
    QFETCH(bool, ads);
    QFETCH(QRect, orderList);
    QFETCH(QRect, adList);
    DlgFolder folder;
    auto dlg = StartDialog(folder);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    dlg->resize(client);
    QTRY_COMPARE(dlg->size(), client);
    auto* list = Child<QListWidget>(*dlg, "id1037");
    // No server, no item: folded away.
    QVERIFY(!list->isVisible());
    if (ads) {
        // As the download hands its items over.
        AdvertisementItem item;
        item.m_strTitle = "title";
        item.m_strLink = "https://example.com/";
        item.m_nExpiry = 0x7fffffff;
        dlg->Logic().Online().AdList().SetItems({item});
        dlg->Logic().OnAdListChanged();
        QCOMPARE(list->count(), 1);
        QVERIFY(list->isVisible());
        QCOMPARE(list->geometry(), adList);
    }
    QCOMPARE(Child<QTableWidget>(*dlg, "id1014")->geometry(), orderList);
    // The status line's row: the events, and the account at its right end.
    const QRect status = Child<QLabel>(*dlg, "statusLine")->geometry();
    const QRect account = Child<QWidget>(*dlg, "accountLine")->geometry();
    QCOMPARE(status.topLeft(), QPoint(10, client.height() - 20));
    QCOMPARE(status.height(), 18);
    QCOMPARE(account.top(), status.top());
    QCOMPARE(account.height(), 18);
    QCOMPARE(account.right(), client.width() - 11);
    QVERIFY(status.right() < account.left());
    QVERIFY(status.width() > client.width() / 2);
    const Rect chart = dlg->Logic().Layout().rcChart;
    QCOMPARE(QRect(chart.left, chart.top, chart.Width(), chart.Height()),
             QRect(10, 100, orderList.width(), (client.height() - 110) * 3 / 4));
}

void TestTarvelloDlg::everyControlInsideAndApart_data() {
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("english");
    for (const bool english : {false, true})
        for (const QSize size :
             {QSize(1024, 700), QSize(1280, 800), QSize(1600, 900), QSize(1920, 1080)})
            QTest::newRow(qPrintable(QStringLiteral("%1x%2 %3")
                                         .arg(size.width())
                                         .arg(size.height())
                                         .arg(english ? "en" : "zh")))
                << size << english;
}

// With everything showing (a forming bar's read-out, auto-play's speed, an
// order in the list), every control lies inside the client area, none
// covers another, and each shows its whole text.
namespace {

// What of a table's texts is cut: a header or a cell wider than its
// column, or the columns together wider than the table shows (the last one
// cut); "" when everything shows whole.
QString CutInTable(const QTableWidget* table) {
    const QFontMetrics header = table->horizontalHeader()->fontMetrics();
    const QFontMetrics cells = table->fontMetrics();
    int total = 0;
    for (int c = 0; c < table->columnCount(); ++c) {
        const int width = table->columnWidth(c);
        total += width;
        const QString title = table->horizontalHeaderItem(c)->text();
        // The header's text with its section's margins on both sides.
        if (header.size(0, title).width() + 8 > width)
            return table->objectName() + ": header " + title;
        for (int r = 0; r < table->rowCount(); ++r)
            if (const QTableWidgetItem* item = table->item(r, c);
                item && cells.horizontalAdvance(item->text()) + 6 > width)
                return table->objectName() + ": cell " + item->text();
    }
    if (total > table->viewport()->width())
        return table->objectName() +
               QStringLiteral(": columns %1 wide in %2").arg(total).arg(table->viewport()->width());
    return {};
}

}  // namespace

void TestTarvelloDlg::everyControlInsideAndApart() {
    QFETCH(QSize, client);
    QFETCH(bool, english);
    // Back to the texts as written however the test ends.
    const auto asWritten = qScopeGuard([] { RemoveLanguage(); });
    if (english) QVERIFY(InstallLanguage(Language::English, TARVELLO_BUILD_DIR));
    DlgFolder folder;
    QVERIFY(folder.ImportSample(240 * 300));
    auto dlg = StartDialog(folder);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    dlg->resize(client);
    QTRY_COMPARE(dlg->size(), client);
    CTarvelloWindow& logic = dlg->Logic();
    // A broker account: the status line ends with all the account's figures.
    logic.Desk().NewRun(AccountTerms{true, "USD", 10000.0, 100, 50.0}, false);
    logic.Replay().SetHonestReplay(true, false);
    logic.Replay().OnPeriod(0);
    for (int i = 0; i < 30; ++i) logic.Replay().OnNextBar();
    logic.Replay().OnPeriod(5);  // H4 forming at minute 30: the read-out adds its minute
    logic.Desk().OnBuy();
    logic.Desk().OnCloseOrder();  // a trade for the journal
    logic.Desk().OnBuy();
    logic.Replay().OnPlay();
    // The status line with as many events as it shows, long ones.
    MoveEvent event;
    event.kind = MoveEvent::kTrail;
    event.nDirection = -1;
    event.fLots = 10.0;
    event.strSymbol = "EURUSD";
    event.fPrice = 1.23456;
    event.nTime = 1104537600;
    event.fPoint = 0.00001;
    dlg->EventsHappened({event, event, event}, false);
    QApplication::processEvents();
    const QString readout = dlg->TrainerBar()->Readout()->text();
    // In any language: it ends with the minute replayed so far.
    QVERIFY2(readout.contains(QRegularExpression(QStringLiteral(R"(\d\d:\d\d$)"))),
             qPrintable(readout));

    QList<QWidget*> shown;
    for (QWidget* w : dlg->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && w->isVisible()) shown.append(w);
    QVERIFY(shown.size() > 30);
    const QRect area = dlg->rect();
    for (QWidget* w : shown) {
        QVERIFY2(area.contains(w->geometry()), qPrintable(w->objectName()));
        for (QWidget* other : shown)
            if (other != w && w->geometry().intersects(other->geometry()))
                QFAIL(qPrintable(QStringLiteral("%1 (%2..%3) covers %4 (%5..%6)")
                                     .arg(w->objectName())
                                     .arg(w->geometry().left())
                                     .arg(w->geometry().right())
                                     .arg(other->objectName())
                                     .arg(other->geometry().left())
                                     .arg(other->geometry().right())));
        // Texts shown whole: labels and buttons (also those of the strip).
        QList<QWidget*> parts = w->findChildren<QWidget*>();
        parts.append(w);
        for (QWidget* part : parts) {
            QString text;
            // A tool button that shows only its icon shows no text.
            auto* tool = qobject_cast<QToolButton*>(part);
            const bool iconOnly =
                tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull();
            if (auto* b = qobject_cast<QAbstractButton*>(part); b && !iconOnly) text = b->text();
            if (auto* l = qobject_cast<QLabel*>(part)) text = l->text();
            if (text.isEmpty() || !part->isVisible()) continue;
            text.remove(QLatin1Char('&'));
            QVERIFY2(part->fontMetrics().horizontalAdvance(text) <= part->width(),
                     qPrintable(part->objectName() + ": " + text));
            // And as high as its font: no descender cut off.
            QVERIFY2(part->fontMetrics().height() <= part->height(),
                     qPrintable(part->objectName() +
                                QStringLiteral(" %1 high: ").arg(part->height()) + text));
        }
        // Fields show their text or their placeholder whole, in height too.
        QList<QLineEdit*> edits = w->findChildren<QLineEdit*>();
        edits.append(qobject_cast<QLineEdit*>(w));
        for (QLineEdit* edit : edits) {
            if (!edit || !edit->isVisible()) continue;
            const QString text = edit->text().isEmpty() ? edit->placeholderText() : edit->text();
            const QRect inside = edit->contentsRect();
            QVERIFY2(edit->fontMetrics().horizontalAdvance(text) <= inside.width(),
                     qPrintable(edit->objectName() + ": " + text));
            QVERIFY2(edit->fontMetrics().height() <= inside.height(),
                     qPrintable(edit->objectName() +
                                QStringLiteral(" %1 high inside: ").arg(inside.height()) + text));
        }
    }
    QVERIFY(!dlg->findChild<QLabel*>(QStringLiteral("statusLine"))->text().isEmpty());
    // The account's figures were among the texts checked.
    QVERIFY(Child<QLabel>(*dlg, "accountLevel")->isVisible());
    QVERIFY(Child<QLabel>(*dlg, "accountLevel")->text().endsWith("%"));
    // The order list's columns, and the journal's as it opens over this window.
    const QString orders = CutInTable(Child<QTableWidget>(*dlg, "id1014"));
    QVERIFY2(orders.isEmpty(), qPrintable(orders));
    dlg->ShowJournal();
    CJournalDlg* journal = dlg->DeskBar()->Journal();
    QVERIFY(journal);
    QVERIFY(QTest::qWaitForWindowExposed(journal));
    QVERIFY(journal->Table()->rowCount() == 1);
    QVERIFY2(journal->width() <= client.width(), qPrintable(QString::number(journal->width())));
    const QString trades = CutInTable(journal->Table());
    QVERIFY2(trades.isEmpty(), qPrintable(trades));
    journal->hide();
    logic.Replay().StopPlay();
}

void TestTarvelloDlg::backgroundAndControlColours_data() {
    QTest::addColumn<bool>("picture");
    QTest::newRow("no picture") << false;
    QTest::newRow("200x100 red picture") << true;
}

void TestTarvelloDlg::backgroundAndControlColours() {
    QFETCH(bool, picture);
    DlgFolder folder;
    if (picture) {
        QImage red(200, 100, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(folder.dir.path() + "/background.JPG", "JPG"));
    }
    auto dlg = StartDialog(folder);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    const QImage shot = dlg->grab().toImage();
    const int w = dlg->width();
    const int h = dlg->height();

    // The picture fills the top-left 200 x 100 of a 400 x 400 image that is
    // stretched over the client area: the left half and top quarter (the
    // chart covers it from (10, 100) on).
    QCOMPARE(Near(shot.pixelColor(5, 90), picture ? QColor(Qt::red) : kDialogColor), true);
    // (Left of the middle, between the toolbar and the statistics boxes:
    // the strip above the chart reaches there.)
    QCOMPARE(Near(shot.pixelColor(w / 2 - 3, 33), picture ? QColor(Qt::red) : kDialogColor), true);
    QCOMPARE(Near(shot.pixelColor(5, h / 4 - 3), picture ? QColor(Qt::red) : kDialogColor), true);
    QVERIFY(Near(shot.pixelColor(w / 2 + 3, 90), kDialogColor));
    QVERIFY(Near(shot.pixelColor(5, h / 4 + 3), kDialogColor));

    // Labels and statistics boxes stand on the dialog colour even over the picture.
    for (const char* name : {"label_货币", "label_总金额", "id1017", "id1019"}) {
        const QRect r = Child<QWidget>(*dlg, name)->geometry();
        QVERIFY2(Share(shot, r, kDialogColor) > 0.5, name);
    }
    // The editable combos and the lists keep their own colours.
    QVERIFY(Share(shot, Child<QWidget>(*dlg, "id1014")->geometry(), kDialogColor) < 0.1);
}

void TestTarvelloDlg::progressLineBlackOnWhite() {
    DlgFolder folder;
    auto dlg = StartDialog(folder);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    WindowTestAccess::Core(dlg->Logic()).m_strProgress = "FileSize=44Kbyte,ReadSize=44Kbyte,100%";
    dlg->StateChanged(CWindowPort::kProgress);
    const QImage shot = dlg->grab().toImage();
    const QRect line(40, 100, 150, 12);
    QVERIFY(Share(shot, line, Qt::white) > 0.5);
    int dark = 0;
    for (int y = line.top(); y <= line.bottom(); ++y)
        for (int x = line.left(); x <= line.right(); ++x) dark += qGray(shot.pixel(x, y)) < 64;
    QVERIFY2(dark > 50, qPrintable(QString::number(dark)));
    QVERIFY(Near(shot.pixelColor(39, 105), Qt::black));  // the chart around it
    QVERIFY(Near(shot.pixelColor(45, 99), kDialogColor));

    WindowTestAccess::Core(dlg->Logic()).m_strProgress.clear();
    dlg->StateChanged(CWindowPort::kProgress);
    QVERIFY(Share(dlg->grab().toImage(), line, Qt::black) > 0.8);
}

void TestTarvelloDlg::comboEditsReachTheLogic() {
    DlgFolder folder;
    auto dlg = StartDialog(folder);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    auto* lots = Child<QComboBox>(*dlg, "id1015");
    const CComboModel& model = dlg->Logic().LotsBox();

    lots->setFocus();
    QTest::keyClick(lots, Qt::Key_Down);
    QCOMPARE(model.GetCurSel(), 1);
    QCOMPARE(model.GetEditText(), std::string("0.2"));

    lots->lineEdit()->selectAll();
    QTest::keyClicks(lots->lineEdit(), "7.5");
    QCOMPARE(model.GetEditText(), std::string("7.5"));
    QCOMPARE(model.GetCurSel(), -1);

    // Enter keeps the typed text out of the items (and presses "确定").
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(lots->count(), 27);
    QCOMPARE(model.GetCount(), 27);
}

void TestTarvelloDlg::closing_data() {
    QTest::addColumn<QString>("focus");  // widget with the focus
    QTest::addColumn<int>("key");        // 0: click the focus widget instead
    QTest::addColumn<int>("result");     // -1: the dialog stays open
    QTest::newRow("Enter in the pair box chooses the pair typed")
        << "id1004" << int(Qt::Key_Return) << -1;
    QTest::newRow("Enter in a statistics box") << "id1017" << int(Qt::Key_Enter) << 1;
    QTest::newRow("Escape") << "id1015" << int(Qt::Key_Escape) << 2;
    QTest::newRow("确定") << "id1" << 0 << 1;
    QTest::newRow("取消") << "id2" << 0 << 2;
    QTest::newRow("Enter on 取消 presses it") << "id2" << int(Qt::Key_Return) << 2;
    QTest::newRow("Enter on 下根K线 presses it, not 确定") << "id1008" << int(Qt::Key_Return) << -1;
    QTest::newRow("close box") << "" << 0 << 2;
    QTest::newRow("Enter in the lot box confirms the lot") << "id1015" << int(Qt::Key_Return) << -1;
    QTest::newRow("keypad Enter in the lot box") << "id1015" << int(Qt::Key_Enter) << -1;
}

// Escape first puts a chosen drawing tool back; with a run open it asks
// before quitting, and quits only when told to.
void TestTarvelloDlg::escapeCancelsAToolAndAsksBeforeEndingARun() {
    DlgFolder folder;
    QVERIFY(folder.ImportSample(240 * 20));
    auto dlg = StartDialog(folder);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    dlg->Logic().OnCommand(ID_TOOL_TREND);
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    QVERIFY(dlg->isVisible());
    QCOMPARE(dlg->m_nQuitQuestions, 0);
    QVERIFY(dlg->Logic().GetCommandState(ID_TOOL_POINTER).checked);
    QTest::keyClick(dlg.get(), Qt::Key_Space);
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    QCOMPARE(dlg->m_nQuitQuestions, 1);
    QVERIFY(dlg->isVisible());
    dlg->m_bQuitRun = true;
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    QCOMPARE(dlg->m_nEndResult, 2);
}

void TestTarvelloDlg::closing() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, result);
    DlgFolder folder;
    auto dlg = StartDialog(folder);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    if (focus.isEmpty()) {
        dlg->close();
    } else {
        auto* widget = Child<QWidget>(*dlg, focus);
        widget->setFocus();
        QTRY_VERIFY(widget->hasFocus());
        if (key != 0)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        else
            QTest::mouseClick(widget, Qt::LeftButton);
    }
    // The logic ends the dialog, after releasing its workers.
    QCOMPARE(dlg->m_nEndResult, result);
    QCOMPARE(dlg->isVisible(), result == -1);
    if (result != -1) QCOMPARE(dlg->result(), result);
}

// Closed at one size, the window opens at it again, its layout following.
void TestTarvelloDlg::windowKeepsItsSizeBetweenRuns() {
    DlgFolder folder;
    {
        auto dlg = StartDialog(folder);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        dlg->resize(1100, 760);
        QTRY_COMPARE(dlg->size(), QSize(1100, 760));
        dlg->close();
        QCOMPARE(dlg->m_nEndResult, 2);
    }
    auto again = StartDialog(folder);
    QCOMPARE(again->size(), QSize(1100, 760));
    // No advertisement: the chart reaches 10 from the right edge.
    QCOMPARE(again->Logic().Layout().rcChart.right, 1100 - 10);
}

void TestTarvelloDlg::importThroughTheDialog() {
    DlgFolder folder;
    QTemporaryDir source;
    const QString hst = source.path() + "/GBPUSD.hst";
    {
        HistoryHeader header;
        header.SetSymbol("GBPUSD");
        header.SetPeriod(1);
        QFile f(hst);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(header.bytes.data()), HistoryHeader::kSize);
        for (int i = 0; i < 2000; ++i) {
            BarRecord bar{1'000'000 + 60 * i, 1.5, 1.4, 1.6, 1.55, 10};
            unsigned char bytes[BarRecord::kSize];
            bar.Encode(bytes);
            f.write(reinterpret_cast<const char*>(bytes), BarRecord::kSize);
        }
    }
    auto dlg = StartDialog(folder);
    dlg->show();
    auto* load = Child<QPushButton>(*dlg, "id1003");
    auto* currency = Child<QComboBox>(*dlg, "id1004");

    QTest::mouseClick(load, Qt::LeftButton);  // cancelled
    // All files, also those without an extension.
    QCOMPARE(dlg->m_filters,
             (QStringList{"外汇历史数据(*.hst)", "K线数据(*.csv *.txt)", "All Files (*)"}));
    QCOMPARE(dlg->m_strSuffix, QString("hst"));
    QVERIFY(dlg->m_messages.isEmpty());
    QVERIFY(!dlg->Logic().Files().IsImporting());

    dlg->m_strFileToOpen = hst;
    // The wait box is modal: the click returns when the import has closed it.
    QTimer::singleShot(10000, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->reject();
    });
    QTest::mouseClick(load, Qt::LeftButton);
    QCOMPARE(dlg->m_waitBoxes, QStringList{"正载入数据,请稍等!"});
    QCOMPARE(dlg->m_nWaitBoxesClosed, 1);
    QTRY_COMPARE(Items(currency), QStringList{"GBPUSD"});
    // After the wait box, what the import brought.
    QCOMPARE(dlg->m_messages,
             QStringList{QStringLiteral("已载入GBPUSD：2000根一分钟K线，从1970-01-12 13:46到"
                                        "1970-01-13 23:05(UTC)。")});
    QCOMPARE(currency->currentText(), QString("GBPUSD"));
    QVERIFY(!dlg->Logic().Files().IsImporting());
    QVERIFY(QFile::exists(folder.dir.path() + "/history/GBPUSD/GBPUSDH4.hst"));

    // A second pair: the box shows it, as it is the one that trades now.
    {
        QFile in(hst);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
        bytes.replace(68, 6, "EURUSD");
        QFile out(source.path() + "/EURUSD.hst");
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    dlg->m_strFileToOpen = source.path() + "/EURUSD.hst";
    QTimer::singleShot(10000, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->reject();
    });
    QTest::mouseClick(load, Qt::LeftButton);
    QTRY_COMPARE(Items(currency), (QStringList{"GBPUSD", "EURUSD"}));
    QTRY_COMPARE(dlg->Logic().GetSelectedSymbol(), std::string("EURUSD"));
    QCOMPARE(currency->currentText(), QString("EURUSD"));
}

void TestTarvelloDlg::waitBoxClosesWhenTheImportEnds() {
    DlgFolder folder;
    QTemporaryDir source;
    // A file the import refuses: its failure message follows the wait box.
    const QString bad = source.path() + "/bad.hst";
    {
        HistoryHeader header;
        header.SetSymbol("..");
        header.SetPeriod(1);
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(header.bytes.data()), HistoryHeader::kSize);
    }
    auto dlg = StartDialog(folder);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    dlg->m_strFileToOpen = bad;
    bool timedOut = false;
    QTimer::singleShot(10000, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            timedOut = true;
            box->reject();
        }
    });
    QTest::mouseClick(Child<QPushButton>(*dlg, "id1003"), Qt::LeftButton);
    QVERIFY(!timedOut);
    QCOMPARE(dlg->m_waitBoxes, QStringList{"正载入数据,请稍等!"});
    QCOMPARE(dlg->m_nWaitBoxesClosed, 1);
    QCOMPARE(dlg->m_messages.size(), 1);
    QVERIFY2(dlg->m_messages[0].contains("\"..\"") &&
                 !dlg->m_messages[0].contains("beside the wait box"),
             qPrintable(dlg->m_messages[0]));
    QVERIFY(!dlg->Logic().Files().IsImporting());
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!(qobject_cast<QMessageBox*>(w) && w->isVisible()));
}

void TestTarvelloDlg::importDialogTakesNamesAsTyped() {
    QTemporaryDir dir;
    for (const char* name : {"plain", "data.hst"}) {
        QFile f(dir.path() + "/" + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QStringList filters = CTarvelloDlg::ToQtFilters(CTarvelloWindow::kImportFilter);
    struct Case {
        const char* typed;
        const char* opened;  // "" when the dialog stays open
    } cases[] = {
        {"plain", "plain"}, {"data", "data.hst"}, {"data.hst", "data.hst"}, {"missing", ""}};
    for (const Case& c : cases) {
        CImportFileDialog dialog(nullptr, filters, "hst");
        dialog.setDirectory(dir.path());
        dialog.SetTypedName(c.typed);
        QCOMPARE(dialog.TypedName(), QString(c.typed));
        // A name that is not there: Qt says so in a box of its own; take it away.
        if (!*c.opened)
            QTimer::singleShot(100, [] {
                if (QWidget* box = QApplication::activeModalWidget()) box->close();
            });
        dialog.accept();
        if (*c.opened) {
            QVERIFY2(dialog.result() == QDialog::Accepted, c.typed);
            QCOMPARE(dialog.selectedFiles().value(0), dir.path() + "/" + c.opened);
        } else {
            QVERIFY2(dialog.result() != QDialog::Accepted, c.typed);
        }
    }
    // Under "All Files" the dialog lists a file without an extension.
    CImportFileDialog dialog(nullptr, filters, "hst");
    dialog.setDirectory(dir.path());
    dialog.selectNameFilter(filters.constLast());  // All Files
    dialog.show();
    auto* view = dialog.findChild<QAbstractItemView*>("listView");
    QVERIFY(view);
    auto listed = [&] {
        QStringList names;
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < view->model()->rowCount(root); ++r)
            names.append(view->model()->index(r, 0, root).data().toString());
        return names;
    };
    QTRY_VERIFY2(listed().contains("plain"), qPrintable(listed().join(",")));
    QVERIFY(listed().contains("data.hst"));
}

void TestTarvelloDlg::importDialogAsksForTheZone() {
    const QStringList filters = {"All Files (*)"};
    const struct {
        const char* offered;
        const char* typed;  // nullptr: left as offered
        const char* chosen;
    } cases[] = {{"auto", nullptr, "auto"},
                 {"NY+7", nullptr, "NY+7"},
                 {"Asia/Tokyo", nullptr, "Asia/Tokyo"},
                 {"UTC", "+03:00", "+03:00"},
                 {"UTC", "自动检测", "auto"}};
    for (const auto& c : cases) {
        CImportFileDialog dialog(nullptr, filters, "hst");
        dialog.AddZoneChoice(c.offered);
        auto* combo = dialog.findChild<QComboBox*>("importZone");
        QVERIFY(combo);
        if (c.typed) combo->setEditText(QString::fromUtf8(c.typed));
        QCOMPARE(dialog.ZoneChoice(), QString(c.chosen));
    }
    // The auto choice shows what it finds in the current file, and stays auto.
    QTemporaryDir dir;
    SampleOptions flat;
    flat.bars = 100;  // no weekend
    std::string error;
    QVERIFY(WriteSampleHistory((dir.path() + "/flat.hst").toStdString(), flat, &error));
    CImportFileDialog dialog(nullptr, filters, "hst");
    dialog.AddZoneChoice("auto");
    emit dialog.currentChanged(dir.path() + "/flat.hst");
    auto* combo = dialog.findChild<QComboBox*>("importZone");
    QCOMPARE(combo->currentText(), QString("自动检测：未检测到，按UTC"));
    QCOMPARE(dialog.ZoneChoice(), QString("auto"));
}

void TestTarvelloDlg::qtDialogsSpeakChinese() {
    // Qt's own dialogs follow the program's language.
    auto texts = [] {
        CImportFileDialog dialog(nullptr, {"All Files (*)"}, "hst");
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        const QString open = buttons && buttons->button(QDialogButtonBox::Open)
                                 ? buttons->button(QDialogButtonBox::Open)->text()
                                 : (buttons ? buttons->buttons().value(0)->text() : QString());
        QColorDialog colours;
        colours.setOption(QColorDialog::DontUseNativeDialog);
        QStringList labels;
        for (QLabel* label : colours.findChildren<QLabel*>()) labels.append(label->text());
        return open + "|" + labels.join("|");
    };
    QVERIFY2(InstallLanguage(Language::Chinese, ""),
             "Qt's Chinese translations are not installed (qt6-translations-l10n)");
    QString shown = texts();
    QVERIFY2(shown.contains("打开") && shown.contains("基本颜色") && !shown.contains("Open"),
             qPrintable(shown));
    QVERIFY(InstallLanguage(Language::English, TARVELLO_BUILD_DIR));
    shown = texts();
    QVERIFY2(shown.contains("Open") && shown.contains("Basic colors"), qPrintable(shown));
    RemoveLanguage();
}

void TestTarvelloDlg::aboutFromBackgroundMenuOnly() {
    DlgFolder folder;
    auto dlg = StartDialog(folder);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));

    QStringList menuTexts;
    auto rightClick = [&](QPoint pos) {
        // A menu that opens runs its own loop; read it and choose its first item.
        QTimer::singleShot(50, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* a : menu->actions()) menuTexts.append(a->text());
                QTest::keyClick(menu, Qt::Key_A);
                if (menu->isVisible()) menu->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, dlg->mapToGlobal(pos));
        QApplication::sendEvent(dlg.get(), &event);
        QTest::qWait(100);
    };

    rightClick(QPoint(400, 300));  // in the chart area: its general menu, no about item
    QCOMPARE(menuTexts, (QStringList{"删除所有指标", "删除所有线条", "删除所有指标线条"}));
    QCOMPARE(dlg->m_nAboutBoxes, 0);
    menuTexts.clear();

    rightClick(QPoint(5, 90));  // on the background
    QCOMPARE(menuTexts, QStringList{"关于 Tarvello(&A)..."});
    QCOMPARE(dlg->m_nAboutBoxes, 1);
}

void TestTarvelloDlg::spaceStepsOnceAndClicksNothing() {
    DlgFolder folder;
    QVERIFY(folder.ImportSample(240 * 20));
    auto dlg = StartDialog(folder);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));

    // Focus on "重新训练": space must step the replay and must not press it.
    auto* retrain = Child<QPushButton>(*dlg, "id1023");
    int clicks = 0;
    connect(retrain, &QPushButton::clicked, [&clicks] { ++clicks; });
    retrain->setFocus();
    QTest::keyClick(retrain, Qt::Key_Space);
    QCOMPARE(dlg->Logic().Run().Cursor().GetIndex(), 0);
    QCOMPARE(clicks, 0);
    // In the pair box's edit field a blank is typed, not a step; Enter
    // chooses the pair typed and gives the keys back, the window stays.
    auto* combo = Child<QComboBox>(*dlg, "id1004");
    combo->lineEdit()->setFocus();
    QTest::keyClick(combo->lineEdit(), Qt::Key_Space);
    QCOMPARE(dlg->Logic().Run().Cursor().GetIndex(), 0);
    QVERIFY(combo->currentText().contains(' '));
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QVERIFY(dlg->isVisible());
    QCOMPARE(combo->currentText(), QString("EURUSD"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(dlg->Logic().Run().Cursor().GetIndex(), 1);
    // "下根K线" itself steps once per click.
    QTest::mouseClick(Child<QPushButton>(*dlg, "id1008"), Qt::LeftButton);
    QCOMPARE(dlg->Logic().Run().Cursor().GetIndex(), 2);
    QCOMPARE(int(dlg->Logic().Run().Chart().Bars().size()), 3);
    QVERIFY(dlg->m_messages.isEmpty());
}

void TestTarvelloDlg::toolbarButtonsAndStates() {
    DlgFolder folder;
    auto dlg = StartDialog(folder);
    QToolBar* bar = dlg->ToolBar();
    QVERIFY(bar);
    // The template's 20, Heikin-Ashi and Renko after its chart types, then
    // the further drawing tools; each found by its command.
    QCOMPARE(bar->actions().size(), 23);
    const auto action = [&](int id) {
        QAction* a = bar->findChild<QAction*>(QStringLiteral("cmd%1").arg(id));
        return a && bar->actions().contains(a) ? a : nullptr;
    };
    for (int id : {int{ID_PERIOD_M1}, int{ID_TOOL_POINTER}, int{ID_CHART_CANDLE},
                   int{ID_INDICATOR_MENU}, CHeikinAshiChart().Command(), CRenkoChart().Command()})
        QVERIFY2(action(id), qPrintable(QString::number(id)));
    QCOMPARE(action(ID_PERIOD_M1)->toolTip(), QString("1分钟"));
    QCOMPARE(action(ID_TOOL_POINTER)->toolTip(), QString());
    QCOMPARE(action(ID_CHART_CANDLE)->toolTip(), QString());
    QCOMPARE(action(ID_INDICATOR_MENU)->toolTip(), QString("指标"));
    QCOMPARE(action(CHeikinAshiChart().Command())->toolTip(), QString("平均K线图"));
    QCOMPARE(action(CRenkoChart().Command())->toolTip(), QString("砖形图"));
    QVERIFY(action(ID_PERIOD_H4)->isChecked());
    QVERIFY(action(ID_CHART_CANDLE)->isChecked());
    action(ID_PERIOD_M1)->trigger();
    QVERIFY(action(ID_PERIOD_M1)->isChecked());
    QVERIFY(!action(ID_PERIOD_H4)->isChecked());
    action(ID_CHART_LINE)->trigger();
    QCOMPARE(dlg->Logic().Run().Chart().GetChartType(), 18);
    QVERIFY(action(ID_CHART_LINE)->isChecked() && !action(ID_CHART_CANDLE)->isChecked());
    action(CHeikinAshiChart().Command())->trigger();
    QCOMPARE(dlg->Logic().Run().Chart().GetChartType(), 19);
    QVERIFY(action(CHeikinAshiChart().Command())->isChecked() &&
            !action(ID_CHART_LINE)->isChecked());
    for (int i = 0; i < 4; ++i) action(ID_ZOOM_IN)->trigger();  // 120 bars in to 10
    QVERIFY(!action(ID_ZOOM_IN)->isEnabled());
    QVERIFY(action(ID_ZOOM_OUT)->isEnabled());
    QVERIFY(bar->geometry().right() < Child<QWidget>(*dlg, "id1")->geometry().left());
}

void TestTarvelloDlg::tradingKeysActUnlessATextFieldHasTheFocus() {
    DlgFolder folder;
    QVERIFY(folder.ImportSample(240 * 5));
    auto dlg = StartDialog(folder);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    // A text field keeps the keys typed into it: no trade from the lot box.
    auto* lots = Child<QComboBox>(*dlg, "id1015");
    lots->lineEdit()->setFocus();
    QTest::keyClick(lots->lineEdit(), Qt::Key_B);
    QCOMPARE(dlg->Logic().Run().Account().Book().GetOpenOrderCount(), 0);
    QVERIFY(lots->currentText().contains('b'));
    QTest::keyClick(lots->lineEdit(), Qt::Key_Backspace);  // an edit, no step back
    QVERIFY(!lots->currentText().contains('b'));
    // From a button the keys are the trainer's.
    auto* button = Child<QPushButton>(*dlg, "id1023");
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);  // a first bar to trade at
    QTest::keyClick(button, Qt::Key_B);
    QTest::keyClick(button, Qt::Key_S, Qt::ShiftModifier);
    auto* orders = Child<QTableWidget>(*dlg, "id1014");
    QCOMPARE(orders->rowCount(), 2);
    QCOMPARE(orders->currentRow(), 1);
    // A table with a header; the row keeps its own text for scripts.
    QCOMPARE(orders->horizontalHeaderItem(0)->text(), QStringLiteral("开仓时间(UTC)"));
    QCOMPARE(orders->horizontalHeaderItem(5)->text(), QStringLiteral("止损"));
    QCOMPARE(orders->item(0, 1)->text(), QStringLiteral("BUY"));
    QCOMPARE(orders->item(0, 3)->text(), QStringLiteral("EURUSD"));
    QVERIFY(orders->item(0, 0)->text().contains(
        QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$")));
    QVERIFY(orders->item(0, 4)->text().contains(QRegularExpression("^\\d\\.\\d{5}$")));
    QCOMPARE(orders->item(0, 5)->text(), QStringLiteral("—"));
    QVERIFY(orders->item(0, 0)->data(Qt::UserRole).toString().contains("\tBUY \t0.1 \tEURUSD"));
    QTest::keyClick(button, Qt::Key_C);
    QCOMPARE(orders->rowCount(), 1);
    QCOMPARE(dlg->Logic().Run().Account().Book().GetHstOrderCount(), 1);
    QCOMPARE(Child<QLineEdit>(*dlg, "id1021")->text(), QString("1"));  // closed at 0.0: a win

    // Z shows the curve window and hides it again; the main window keeps the keys.
    QVERIFY(!dlg->BalanceCurveWindow()->isVisible());
    QTest::keyClick(button, Qt::Key_Z);
    QVERIFY(dlg->BalanceCurveWindow()->isVisible());
    QTest::keyClick(dlg.get(), Qt::Key_Z);
    QVERIFY(!dlg->BalanceCurveWindow()->isVisible());
    QTest::mouseClick(Child<QPushButton>(*dlg, "id1024"), Qt::LeftButton);
    QVERIFY(dlg->BalanceCurveWindow()->isVisible());
    // Escape in the curve window hides it and does not destroy it.
    QTest::keyClick(dlg->BalanceCurveWindow(), Qt::Key_Escape);
    QVERIFY(!dlg->BalanceCurveWindow()->isVisible());
    QVERIFY(dlg->isVisible());
    QVERIFY(dlg->m_messages.isEmpty());
}

void TestTarvelloDlg::tradingKeysActFromTheCurveWindow() {
    DlgFolder folder;
    QVERIFY(folder.ImportSample(240 * 5));
    auto dlg = StartDialog(folder);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    QTest::mouseClick(Child<QPushButton>(*dlg, "id1024"), Qt::LeftButton);
    QWidget* curve = dlg->BalanceCurveWindow();
    QVERIFY(curve->isVisible());
    // As after a drag: the curve window has the focus.
    curve->activateWindow();
    curve->setFocus();
    QTest::keyClick(curve, Qt::Key_Space);
    QCOMPARE(dlg->Logic().Run().Cursor().GetIndex(), 0);
    QTest::keyClick(curve, Qt::Key_B);
    QTest::keyClick(curve, Qt::Key_S);
    QCOMPARE(dlg->Logic().Run().Account().Book().GetOpenOrderCount(), 2);
    QTest::keyClick(curve, Qt::Key_C);
    QCOMPARE(dlg->Logic().Run().Account().Book().GetHstOrderCount(), 1);
    QCOMPARE(dlg->Logic().Run().Account().Curve().m_arrBalance.size(), std::size_t{2});
    QTest::keyClick(curve, Qt::Key_Delete);
    QTest::keyClick(curve, Qt::Key_Z);
    QVERIFY(!curve->isVisible());
    QVERIFY(dlg->m_messages.isEmpty());
}

void TestTarvelloDlg::helpDialogShowsItsTextOnce() {
    DlgFolder folder;
    auto dlg = StartDialog(folder);
    auto* help = Child<QPushButton>(*dlg, "id57670");
    QTest::mouseClick(help, Qt::LeftButton);
    QTest::mouseClick(help, Qt::LeftButton);
    QCOMPARE(dlg->m_nHelpOpenings, 2);
    const QString text = dlg->HelpDialog()->Text();
    QVERIFY(text.startsWith("<软件帮助>\n本软件"));
    QCOMPARE(text.count("<软件帮助>"), 1);
    QVERIFY(text.contains("      BUY\t\t- 'B'"));
    QVERIFY(text.endsWith("    要允许本软件运行!"));
}

void TestTarvelloDlg::colourButtonShowsItsColour() {
    CMyButton button;
    button.setText("caption");
    button.resize(40, 20);
    button.SetColor(RGB(255, 0, 0));
    QImage shot = button.grab().toImage();
    QCOMPARE(shot.pixelColor(20, 10), QColor(255, 0, 0));
    QCOMPARE(shot.pixelColor(0, 0), QColor(0, 0, 0));  // the thin black border
    button.SetColor(RGB(0, 0, 255));
    shot = button.grab().toImage();
    QCOMPARE(shot.pixelColor(20, 10), QColor(0, 0, 255));
    QCOMPARE(button.GetColor(), RGB(0, 0, 255));
}

void TestTarvelloDlg::mouseDrawsSelectsAndDeletesLines() {
    DlgFolder folder;
    QVERIFY(folder.ImportSample(240 * 150));
    auto dlg = StartDialog(folder);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    for (int i = 0; i < 120; ++i) dlg->Logic().Replay().OnNextBar();
    const QList<QAction*> tools = dlg->ToolBar()->actions();
    const std::vector<CLine>& lines = dlg->Logic().Run().Chart().m_arrDrawing;

    // One click with the vertical tool: a red line where the mouse was.
    tools[10]->trigger();
    QTest::mouseClick(dlg.get(), Qt::LeftButton, {}, QPoint(300, 200));
    QCOMPARE(int(lines.size()), 1);
    QCOMPARE(lines[0].GetLineType(), 0);
    QVERIFY(tools[9]->isChecked() && !tools[10]->isChecked());
    const Point at =
        WindowTestAccess::Run(dlg->Logic()).Chart().BarPointToPoint(lines[0].m_arrAnchor[0]);
    const QImage shot = dlg->grab().toImage();
    const QRect column(10 + at.x, 110, 1, 250);
    QVERIFY2(Share(shot, column, QColor(255, 0, 0)) > 0.3, "no red vertical line on screen");

    // Press, drag and release with the trend tool.
    tools[12]->trigger();
    QTest::mousePress(dlg.get(), Qt::LeftButton, {}, QPoint(100, 300));
    QTest::mouseMove(dlg.get(), QPoint(200, 250));
    QTest::mouseRelease(dlg.get(), Qt::LeftButton, {}, QPoint(250, 220));
    QCOMPARE(int(lines.size()), 2);
    QCOMPARE(int(lines[1].m_arrAnchor.size()), 2);
    QCOMPARE(int(lines[1].m_arrHandle.size()), 3);
    QCOMPARE(lines[1].m_arrAnchor[1],
             WindowTestAccess::Run(dlg->Logic()).Chart().PointToBarPoint(250, 220));
    QVERIFY(tools[9]->isChecked());

    // A press over a child control is the control's: nothing is drawn.
    tools[10]->trigger();
    auto* orders = Child<QTableWidget>(*dlg, "id1014");
    QTest::mouseClick(orders->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    QCOMPARE(int(lines.size()), 2);
    QVERIFY(tools[10]->isChecked());
    tools[9]->trigger();

    // A double click selects the vertical line; the right click on it opens
    // menu 140, whose first item removes it.
    QTest::mouseDClick(dlg.get(), Qt::LeftButton, {}, QPoint(300, 330));
    QCOMPARE(lines[0].IsSelected(), 1);
    QStringList menuTexts;
    QTimer::singleShot(50, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            menuTexts.append(menu->objectName());
            menu->close();
            menu->actions().first()->trigger();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(301, 330),
                            dlg->mapToGlobal(QPoint(301, 330)));
    QApplication::sendEvent(dlg.get(), &event);
    QTRY_COMPARE(menuTexts, QStringList{"menu140"});
    QCOMPARE(int(lines.size()), 1);
    QCOMPARE(lines[0].GetLineType(), 2);
    QVERIFY(dlg->m_messages.isEmpty());
}

// A lot typed and confirmed with Enter picks its entry (or is refused with
// the lot message); the program stays open either way.
void TestTarvelloDlg::lotBoxEnterConfirmsTheLot() {
    DlgFolder folder;
    auto dlg = StartDialog(folder);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    auto* lots = Child<QComboBox>(*dlg, "id1015");
    lots->lineEdit()->setFocus();
    QTRY_VERIFY(lots->lineEdit()->hasFocus());
    lots->lineEdit()->selectAll();
    QTest::keyClicks(lots->lineEdit(), "0.3");
    QTest::keyClick(lots->lineEdit(), Qt::Key_Return);
    QCOMPARE(dlg->m_nEndResult, -1);
    QVERIFY(dlg->isVisible());
    QCOMPARE(dlg->Logic().LotsBox().GetCurSel(), 2);
    QCOMPARE(lots->currentText(), QString("0.3"));
    QVERIFY(dlg->m_messages.isEmpty());
    lots->lineEdit()->selectAll();
    QTest::keyClicks(lots->lineEdit(), "0.35");
    QTest::keyClick(lots->lineEdit(), Qt::Key_Enter);
    QCOMPARE(dlg->m_nEndResult, -1);
    QCOMPARE(dlg->m_messages, QStringList{QString::fromStdString(LotRangeMessage(false))});
}

// Enter in the stop-loss field keeps its price for the next order and the
// window open: it is not the OK button's.
void TestTarvelloDlg::stopFieldEnterKeepsTheWindow() {
    DlgFolder folder;
    auto dlg = StartDialog(folder);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    auto* stop = Child<QLineEdit>(*dlg, "deskStopLoss");
    stop->setFocus();
    QTRY_VERIFY(stop->hasFocus());
    QTest::keyClicks(stop, "1.2345");
    QTest::keyClick(stop, Qt::Key_Return);
    QCOMPARE(dlg->m_nEndResult, -1);
    QVERIFY(dlg->isVisible());
    QCOMPARE(dlg->Logic().Run().Desk().m_fNextStopLoss, 1.2345);
    QVERIFY(!stop->hasFocus());
}

// The custom periods drop down from the arrow beside MN: none to choose in
// the classic replay; chosen in true time and checked there, none on the
// nine's buttons; back in the classic replay the chart shows the longest of
// the nine that nests in H2.
void TestTarvelloDlg::customPeriodsDropDownBesideTheNine() {
    DlgFolder folder;
    QVERIFY(folder.ImportSample(240 * 5));
    auto dlg = StartDialog(folder);
    QToolBar* bar = dlg->ToolBar();
    const auto action = [&](int id) {
        return dlg->findChild<QAction*>(QStringLiteral("cmd%1").arg(id));
    };
    auto* mn = qobject_cast<QToolButton*>(bar->widgetForAction(action(ID_PERIOD_MN)));
    QVERIFY(mn && mn->menu());
    QCOMPARE(mn->popupMode(), QToolButton::MenuButtonPopup);
    const QList<QAction*> more = mn->menu()->actions();
    QStringList names;
    for (QAction* a : more) names << a->text();
    QCOMPARE(names, QStringList({"M2", "M3", "M10", "H2", "H3", "H6", "H8", "H12"}));
    CTarvelloWindow& logic = dlg->Logic();
    QVERIFY(!logic.Run().IsHonest());
    for (QAction* a : more) QVERIFY(!a->isEnabled());
    action(ID_TRAINER_HONEST)->trigger();
    QVERIFY(logic.Run().IsHonest());
    for (QAction* a : more) QVERIFY(a->isEnabled());
    logic.Replay().OnNextBar();
    more[3]->trigger();
    QCOMPARE(logic.Run().Cursor().GetPeriod(), 12);
    QVERIFY(more[3]->isChecked() && !more[2]->isChecked());
    for (int id : {ID_PERIOD_H4, ID_PERIOD_MN}) QVERIFY(!action(id)->isChecked());
    QVERIFY(dlg->TrainerBar()->Readout()->text().startsWith("H2 "));
    action(ID_TRAINER_HONEST)->trigger();
    QCOMPARE(logic.Run().Cursor().GetPeriod(), 4);
    QVERIFY(action(ID_PERIOD_H1)->isChecked());
    for (QAction* a : more) QVERIFY(!a->isEnabled() && !a->isChecked());
}

// The list of saved runs: its columns, the newest selected first, and the
// row picked is the one taken.
void TestTarvelloDlg::rowChooserTakesTheSelectedRow() {
    CChooseRowDlg dialog("继续上次训练", {"货币", "交易数"}, {{"EURUSD", "3"}, {"GBPUSD", "0"}});
    QTableWidget* table = dialog.Table();
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("交易数"));
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("GBPUSD"));
    QCOMPARE(dialog.Chosen(), 0);
    table->selectRow(1);
    QCOMPARE(dialog.Chosen(), 1);
    table->clearSelection();
    QCOMPARE(dialog.Chosen(), -1);
}

TARVELLO_OFFSCREEN_TEST_MAIN(TestTarvelloDlg)
#include "TarvelloDlgTest.moc"
