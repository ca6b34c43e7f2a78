/*
 * Drives the main dialog through a whole trade review in an offscreen Qt test. A sample history is
 * imported, and a trade is opened and then tagged and noted through the order list's context menu.
 * The trade is then closed so its screenshots are written, and the journal window is checked for
 * its labels, thumbnails, note editing and image viewer. A second test works the tag editor on its
 * own, typing, repeating and removing tags.
 */
#include <QAction>
#include <QCompleter>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "OffscreenTestMain.h"
#include "ProgramFolder.h"
#include "app/DeskBar.h"
#include "app/JournalDlg.h"
#include "app/OrderListMenu.h"
#include "app/PngWriter.h"
#include "app/TarvelloDlg.h"
#include "app/TradeNoteDlg.h"

namespace {

class TestDlg : public CTarvelloDlg {
public:
    using CTarvelloDlg::CTarvelloDlg;
    QStringList m_messages;

protected:
    // Appends each text to m_messages instead of showing a box, so a test can read what the user
    // would have been told.
    void ShowMessageBox(const QString& text) override { m_messages.append(text); }
};

}  // namespace

class TestTradeReview : public QObject {
    Q_OBJECT

private slots:
    void journalShowsTagsNoteAndScreenshots();
    void tagsDialogAddsOfferedTagsAndRemovesThem();
};

void TestTradeReview::journalShowsTagsNoteAndScreenshots() {
    ProgramFolder folder;
    QVERIFY(folder.ImportSample(240 * 20));
    auto dlg = std::make_unique<TestDlg>(folder.Path());
    dlg->InitDialog();
    dlg->show();
    CTarvelloWindow& logic = dlg->Logic();
    // The shot writer and its folder are set before the trade closes, because the screenshots
    // checked below are looked up by ticket and close time after the close.
    logic.Review().SetShotWriter(MakeShotWriter(), folder.Path() + "shots/");
    for (int i = 0; i < 5; ++i) logic.Replay().OnNextBar();
    logic.Desk().OnBuy();
    QCOMPARE(logic.Run().Account().Book().GetOpenOrderCount(), 1);
    const std::int32_t ticket = logic.Run().Account().Book().GetOpenOrder(0).nTicket;

    // The order list's menu tags the open trade.
    COrderListMenu* menu = dlg->OrderListMenu();
    // The menu's callbacks are replaced so that triggering its actions writes a fixed tag and note
    // straight into the review.
    menu->m_editTags = [&](std::int32_t t) { logic.Review().SetTags(t, {"breakout"}); };
    menu->m_editNote = [&](std::int32_t t) {
        logic.Review().SetNote(t, "waited for the retest\nthen bought");
    };
    QMenu* popup = menu->MenuFor(0);
    QVERIFY(popup);
    popup->findChild<QAction*>(QStringLiteral("orderTags"))->trigger();
    popup->findChild<QAction*>(QStringLiteral("orderNote"))->trigger();
    QCOMPARE(logic.Review().NoteOf(ticket).arrTags, std::vector<std::string>{"breakout"});

    logic.Replay().OnNextBar();
    logic.Desk().SelectOrderRow(0);
    logic.Desk().OnCloseOrder();
    QCOMPARE(logic.Run().Account().Book().GetHstOrderCount(), 1);
    // The close time, together with the ticket, names the screenshot files read below.
    const std::int32_t closeTime = logic.Run().Account().Book().GetHstOrder(0).nCloseTime;
    // The whole chart and a thumbnail 240 pixels wide.
    const QImage whole(QString::fromStdString(logic.Review().ShotFile(ticket, closeTime, false)));
    // The last argument picks the thumbnail: the full image must match the chart's size in pixels
    // and the thumbnail must be 240 pixels wide.
    const QImage thumb(QString::fromStdString(logic.Review().ShotFile(ticket, closeTime, true)));
    QCOMPARE(whole.width(), logic.Run().Chart().m_nWidth);
    QCOMPARE(whole.height(), logic.Run().Chart().m_nHeight);
    QCOMPARE(thumb.width(), 240);

    dlg->ShowJournal();
    CJournalDlg* journal = dlg->DeskBar()->Journal();
    QVERIFY(journal && journal->isVisible());
    QCOMPARE(journal->Table()->rowCount(), 1);
    // Row 0 is current, so the tag and note labels describe the one closed trade.
    QCOMPARE(journal->Table()->currentRow(), 0);
    QCOMPARE(journal->TagsLabel()->text(), QStringLiteral("标签: breakout"));
    QCOMPARE(journal->NoteLabel()->text(),
             QStringLiteral("备注: waited for the retest\nthen bought"));
    // Each of the two shot buttons, picked by the exit flag, must be enabled and carry an icon 120
    // pixels wide, half the thumbnail's width.
    for (bool exit : {false, true}) {
        QPushButton* shot = journal->ShotButton(exit);
        QVERIFY(shot->isEnabled());
        QVERIFY(!shot->icon().isNull());
        QCOMPARE(shot->icon().availableSizes().value(0).width(), 120);
    }

    // A tag added anywhere shows at once.
    QVERIFY(logic.Review().AddTag(ticket, "late"));
    // AddTag on the review updates the open journal's label with no refresh call, and the new tag
    // is appended after the existing one.
    QCOMPARE(journal->TagsLabel()->text(), QStringLiteral("标签: breakout, late"));

    // A double-click on the trade edits its note, a thumbnail shows the
    // whole screenshot in a window of its own.
    std::int32_t edited = 0;
    // Replacing m_editNote lets the test record which ticket a double-click on the row hands over.
    journal->m_editNote = [&](std::int32_t t) { edited = t; };
    emit journal->Table()->cellDoubleClicked(0, 2);
    QCOMPARE(edited, ticket);
    // The viewer exists only once a thumbnail has been clicked.
    QVERIFY(!journal->Viewer());
    journal->ShotButton(true)->click();
    QVERIFY(journal->Viewer() && journal->Viewer()->isVisible());
    QVERIFY(journal->Viewer()->HasImage());
    QVERIFY(!journal->Viewer()->Picture()->pixmap().isNull());
    journal->Viewer()->resize(300, 200);
    // After the resize, the shown pixmap must fit the 300-pixel width.
    QVERIFY(journal->Viewer()->Picture()->pixmap().width() <= 300);
}

void TestTradeReview::tagsDialogAddsOfferedTagsAndRemovesThem() {
    // The trade starts with early and breakout, as the final list shows once early is removed.
    CTradeTagsDlg dlg({"early", "breakout"}, {"breakout", "pullback"}, nullptr);
    // Spaces around the typed tag are trimmed, and Return adds it and clears the line.
    QTest::keyClicks(dlg.Line(), QStringLiteral(" pullback "));
    QTest::keyClick(dlg.Line(), Qt::Key_Return);
    QVERIFY(dlg.Line()->text().isEmpty());
    QTest::keyClicks(dlg.Line(), QStringLiteral("breakout"));
    dlg.AddTyped();  // had already: kept once
    dlg.List()->setCurrentRow(0);
    // Row 0 holds early, so removing it leaves breakout and then pullback, in the order they were
    // added.
    dlg.RemoveSelected();
    QCOMPARE(dlg.Tags(), (std::vector<std::string>{"breakout", "pullback"}));
    // The tags used before are offered.
    QVERIFY(dlg.Line()->completer());
    QCOMPARE(dlg.Line()->completer()->model()->rowCount(), 2);
}

TARVELLO_OFFSCREEN_TEST_MAIN(TestTradeReview)
#include "TradeReviewUiTest.moc"
