/*
 * Builds and refreshes the journal dialog from the window logic it is given. The constructor lays
 * out the trades table, a review strip for the current row, the summary label, the table of
 * unfilled entry orders and the export and close buttons, then calls Refill. Refill reads the
 * journal and the account's removed orders anew, rewrites both tables, records each trade row's
 * ticket and close time in m_arrRows and its excursion text in m_arrExcursions, and resizes the
 * window. Every row lookup (ticket, screenshot path, excursion) goes through those two vectors, so
 * they must stay in step with the table's rows. ShowReview runs whenever the current cell changes
 * and fills the tags, note, excursion and thumbnails, which are cached by path and file time.
 */
#include "app/JournalDlg.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/QtText.h"
#include "app/TradeNoteDlg.h"
#include "window/TarvelloWindow.h"

namespace {

// A header of words on two lines, the last word (or the zone in brackets)
// on the second: the columns are as wide as their values, not their titles.
QString TwoLineHeader(const std::string& column) {
    QString text = ToQString(column);
    // The split falls at the first '(' when it is past position 0, else at the last blank; a title
    // with neither, or with one only at its start, stays on one line. For example "Open time
    // (UTC)" becomes "Open time" over "(UTC)", and "Close price" becomes "Close" over "price", the
    // blank trimmed away.
    qsizetype at = text.indexOf(QLatin1Char('('));
    if (at <= 0) at = text.lastIndexOf(QLatin1Char(' '));
    if (at <= 0) return text;
    return text.left(at).trimmed() + QLatin1Char('\n') + text.mid(at).trimmed();
}

// The width the thumbnails are shown at (half the width they are saved at).
constexpr int kThumbShown = 120;

// Every column as wide as its widest value and its header's longest line,
// with room to spare.
void FitColumns(QTableWidget* table) {
    // Measures values and headers first; the loop below only widens a column, never narrows it.
    table->resizeColumnsToContents();
    const QFontMetrics header = table->horizontalHeader()->fontMetrics();
    for (int c = 0; c < table->columnCount(); ++c) {
        const QTableWidgetItem* title = table->horizontalHeaderItem(c);
        // QFontMetrics::size with flags 0 breaks at the '\n' TwoLineHeader inserts, so a two-line
        // title counts only its longer line, plus 12 pixels. A column without a header item wants
        // 0 and is left as it is.
        const int wanted = title ? header.size(0, title->text()).width() + 12 : 0;
        if (table->columnWidth(c) < wanted) table->setColumnWidth(c, wanted);
    }
}

}  // namespace

// m_logic is a reference, so the window logic must outlive the dialog.
CJournalDlg::CJournalDlg(CTarvelloWindow& logic, QWidget* parent)
    : QDialog(parent), m_logic(logic) {
    setObjectName(QStringLiteral("journalWindow"));
    setWindowTitle(tr("交易日志"));
    resize(980, 420);
    auto* layout = new QVBoxLayout(this);
    m_pTable = new QTableWidget(this);
    m_pTable->setObjectName(QStringLiteral("journalTable"));
    // Cells are read-only; notes and tags change only through m_editNote and m_editTags.
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->verticalHeader()->hide();
    QStringList headers;
    // The column count follows CJournal::Columns(); Refill writes CJournal::Cells into the same
    // columns by index.
    for (const std::string& column : CJournal::Columns()) headers << TwoLineHeader(column);
    m_pTable->setColumnCount(static_cast<int>(headers.size()));
    m_pTable->setHorizontalHeaderLabels(headers);
    m_pTable->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pTable, &QWidget::customContextMenuRequested, this, &CJournalDlg::ShowMenu);
    // The buttons, double-click and menu call through these members when clicked, so a function
    // assigned after construction is the one used.
    m_editNote = [this](std::int32_t ticket) { EditTradeNote(m_logic, ticket, this); };
    m_editTags = [this](std::int32_t ticket) { EditTradeTags(m_logic, ticket, this); };
    layout->addWidget(m_pTable, 1);
    // The selected trade's review: its two screenshots, its tags and note.
    auto* review = new QHBoxLayout;
    // Builds the entry button (false) and then the exit button (true) alike; the flag picks the
    // caption, object name and member each lands in, and is captured so a click opens the matching
    // screenshot.
    for (bool exit : {false, true}) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(exit ? tr("平仓图") : tr("开仓图"), this));
        auto* shot = new QPushButton(this);
        shot->setObjectName(exit ? QStringLiteral("journalExitShot")
                                 : QStringLiteral("journalEntryShot"));
        shot->setFlat(true);
        // A 4:3 icon at the shown width, 120 by 90, in a button 8 pixels larger each way for its
        // frame.
        shot->setIconSize(QSize(kThumbShown, kThumbShown * 3 / 4));
        shot->setFixedSize(kThumbShown + 8, kThumbShown * 3 / 4 + 8);
        shot->setToolTip(tr("点击查看整张截图"));
        connect(shot, &QPushButton::clicked, this, [this, exit] { OpenShot(exit); });
        (exit ? m_pExitShot : m_pEntryShot) = shot;
        column->addWidget(shot);
        column->addStretch(1);
        review->addLayout(column);
    }
    auto* words = new QVBoxLayout;
    m_pTags = new QLabel(this);
    m_pTags->setObjectName(QStringLiteral("journalTags"));
    m_pExcursion = new QLabel(this);
    m_pExcursion->setObjectName(QStringLiteral("journalExcursion"));
    m_pNote = new QLabel(this);
    m_pNote->setObjectName(QStringLiteral("journalNote"));
    m_pNote->setWordWrap(true);
    m_pNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* edit = new QHBoxLayout;
    auto* editTags = new QPushButton(tr("标签..."), this);
    editTags->setObjectName(QStringLiteral("journalEditTags"));
    auto* editNote = new QPushButton(tr("备注..."), this);
    editNote->setObjectName(QStringLiteral("journalEditNote"));
    edit->addWidget(editTags);
    edit->addWidget(editNote);
    edit->addStretch(1);
    words->addWidget(m_pExcursion);
    words->addWidget(m_pTags);
    words->addWidget(m_pNote, 1);
    words->addLayout(edit);
    review->addLayout(words, 1);
    layout->addLayout(review);
    // Evaluated at click time, so the buttons act on the row current then; with no current row
    // nothing opens.
    const auto ticket = [this] { return TicketOfRow(m_pTable->currentRow()); };
    connect(editTags, &QPushButton::clicked, this, [this, ticket] {
        if (const auto t = ticket()) m_editTags(*t);
    });
    connect(editNote, &QPushButton::clicked, this, [this, ticket] {
        if (const auto t = ticket()) m_editNote(*t);
    });
    // A double-click on a trade edits its note.
    connect(m_pTable, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (const auto t = TicketOfRow(row)) m_editNote(*t);
    });
    // ShowReview takes no arguments and rereads currentRow itself; Qt drops the signal's cell
    // coordinates.
    connect(m_pTable, &QTableWidget::currentCellChanged, this, &CJournalDlg::ShowReview);
    m_pSummary = new QLabel(this);
    m_pSummary->setObjectName(QStringLiteral("journalSummary"));
    m_pSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_pSummary);
    m_pRemovedTitle = new QLabel(tr("未成交的挂单(已撤销或过期，不计入统计)"), this);
    layout->addWidget(m_pRemovedTitle);
    m_pRemoved = new QTableWidget(this);
    m_pRemoved->setObjectName(QStringLiteral("journalRemoved"));
    m_pRemoved->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pRemoved->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pRemoved->verticalHeader()->hide();
    QStringList removedHeaders;
    for (const std::string& column : CJournal::RemovedColumns())
        removedHeaders << TwoLineHeader(column);
    m_pRemoved->setColumnCount(static_cast<int>(removedHeaders.size()));
    m_pRemoved->setHorizontalHeaderLabels(removedHeaders);
    // Kept short so the trades table takes most of the height.
    m_pRemoved->setMaximumHeight(130);
    layout->addWidget(m_pRemoved);
    auto* buttons = new QHBoxLayout;
    auto* exportButton = new QPushButton(tr("导出CSV..."), this);
    exportButton->setObjectName(QStringLiteral("journalExport"));
    auto* closeButton = new QPushButton(tr("关闭"), this);
    buttons->addStretch(1);
    buttons->addWidget(exportButton);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    // Hides rather than closes, so the dialog, its thumbnail cache and its viewer stay for the
    // next Refill and show.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::hide);
    connect(exportButton, &QPushButton::clicked, this, [this] {
        const QString path = AskExportFile();
        // An empty path means the save dialog was cancelled and nothing is exported.
        if (!path.isEmpty()) m_logic.Desk().ExportJournal(path.toStdString());
    });
    // Fills both tables and sizes the window before the dialog is first shown.
    Refill();
}

QString CJournalDlg::AskExportFile() {
    return QFileDialog::getSaveFileName(this, tr("导出交易日志"), QStringLiteral("journal.csv"),
                                        QStringLiteral("CSV (*.csv);;All Files (*)"));
}

void CJournalDlg::Refill() {
    // The journal is fetched anew on every call; both row vectors are cleared before the loop so
    // that index r in them is table row r.
    const CJournal journal = m_logic.Desk().GetJournal();
    const auto& entries = journal.Entries();
    m_pTable->setRowCount(static_cast<int>(entries.size()));
    m_arrRows.clear();
    m_arrExcursions.clear();
    for (int r = 0; r < static_cast<int>(entries.size()); ++r) {
        const std::vector<std::string> cells =
            CJournal::Cells(entries[r], m_logic.Replay().IsBlind());
        for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
            auto* item = new QTableWidgetItem(ToQString(cells[c]));
            // A profit of exactly 0 counts as won and shows green.
            if (c == 11) {  // the profit: green won, red lost
                item->setForeground(entries[r].order.fprofit >= 0.0 ? QColor(0, 128, 0)
                                                                    : QColor(192, 0, 0));
            }
            m_pTable->setItem(r, c, item);
        }
        // ShotOf reads this pair: the ticket for both screenshots, the close time for the exit
        // one.
        m_arrRows.emplace_back(entries[r].order.nTicket, entries[r].order.nCloseTime);
        m_arrExcursions.push_back(ToQString(CJournal::ExcursionText(entries[r])));
    }
    FitColumns(m_pTable);
    // The newest trade is at the bottom.
    if (!entries.empty()) m_pTable->scrollToBottom();
    // The trade reviewed stays selected; the last one at first.
    if (m_pTable->currentRow() < 0 && !entries.empty())
        m_pTable->setCurrentCell(static_cast<int>(entries.size()) - 1, 0);
    // Called directly because setCurrentCell emits currentCellChanged only when the cell changes;
    // where the selection is kept, the review would otherwise still show the old tags, note and
    // thumbnails after a refill.
    ShowReview();
    QStringList lines;
    for (const std::string& line : journal.ReportText()) lines << ToQString(line);
    m_pSummary->setText(lines.join(QLatin1Char('\n')));

    const GrowingList<RemovedPending>& removed = m_logic.Run().Account().Removed();
    m_pRemoved->setRowCount(static_cast<int>(removed.size()));
    for (int r = 0; r < static_cast<int>(removed.size()); ++r) {
        const std::vector<std::string> cells =
            CJournal::RemovedCells(removed[static_cast<std::size_t>(r)], m_logic.Run().IsExact(),
                                   m_logic.Replay().IsBlind());
        for (int c = 0; c < static_cast<int>(cells.size()); ++c)
            m_pRemoved->setItem(r, c, new QTableWidgetItem(ToQString(cells[c])));
    }
    FitColumns(m_pRemoved);
    // Title and table are both hidden while no entry order has been removed.
    m_pRemovedTitle->setVisible(!removed.empty());
    m_pRemoved->setVisible(!removed.empty());
    // Runs last, after both tables' columns are sized, since the width is taken from them.
    FitWidth();
}

void CJournalDlg::FitWidth() {
    // As wide as the trades' columns, but no wider than the screen (or the
    // main window, where it is wider): the last column is not cut.
    int columns = 0;
    // The wanted width is the sum of the trades table's columns only; the removed table does not
    // count.
    for (int c = 0; c < m_pTable->columnCount(); ++c) columns += m_pTable->columnWidth(c);
    const QMargins margins = layout()->contentsMargins();
    // Around the columns: the layout's left and right margins, the table's frame on both sides and
    // a vertical scroll bar.
    const int chrome = margins.left() + margins.right() + 2 * m_pTable->frameWidth() +
                       m_pTable->verticalScrollBar()->sizeHint().width();
    // With no screen the cap equals the wanted width, so it limits nothing.
    int most = screen() ? screen()->availableGeometry().width() : columns + chrome;
    if (parentWidget()) most = std::max(most, parentWidget()->window()->width());
    // For example columns of 1800 and chrome of 40 on a 1366-pixel screen under a 1600-pixel main
    // window: the cap is 1600 and the width becomes min(1842, 1600) = 1600. The height is left as
    // it is.
    resize(std::min(columns + chrome + 2, most), height());
}

QString CJournalDlg::ShotOf(int row, bool exit, bool thumb) const {
    // An empty path is what callers take as no screenshot, for a row out of range as for a trade
    // without one.
    if (row < 0 || row >= static_cast<int>(m_arrRows.size())) return {};
    const auto [ticket, closeTime] = m_arrRows[static_cast<std::size_t>(row)];
    // The entry shot is asked for with close time 0, the exit shot with the row's close time.
    // ShowReview asks with thumb true; OpenShot and the menu ask with false.
    return ToQString(m_logic.Review().ShotFile(ticket, exit ? closeTime : 0, thumb));
}

void CJournalDlg::ShowReview() {
    const int row = m_pTable->currentRow();
    const std::optional<std::int32_t> ticket = TicketOfRow(row);
    // With no current trade the labels still show their titles with empty values, and a default
    // TradeNote supplies them.
    const TradeNote note = ticket ? m_logic.Review().NoteOf(*ticket) : TradeNote{};
    QStringList tags;
    for (const std::string& tag : note.arrTags) tags << ToQString(tag);
    m_pTags->setText(tr("标签") + QStringLiteral(": ") + tags.join(QStringLiteral(", ")));
    m_pNote->setText(tr("备注") + QStringLiteral(": ") + ToQString(note.strNote));
    // The excursion is cleared when the row has no entry in m_arrExcursions.
    m_pExcursion->setText(row >= 0 && row < static_cast<int>(m_arrExcursions.size())
                              ? m_arrExcursions[static_cast<std::size_t>(row)]
                              : QString());
    for (bool exit : {false, true}) {
        QPushButton* button = ShotButton(exit);
        const QPixmap picture = Thumbnail(ShotOf(row, exit, true));
        button->setIcon(QIcon(picture));
        // A button is enabled only when its thumbnail was read: an empty path, a missing file or
        // an unreadable image all give a null pixmap.
        button->setEnabled(!picture.isNull());
    }
}

QPixmap CJournalDlg::Thumbnail(const QString& path) {
    if (path.isEmpty()) return {};
    // The cache entry is reused only while the file's modification time matches the one stored
    // with it; for a missing file lastModified is an invalid QDateTime, which is stored and
    // compared the same way.
    const QDateTime written = QFileInfo(path).lastModified();
    const auto it = m_thumbnails.constFind(path);
    if (it != m_thumbnails.constEnd() && it->first == written) return it->second;
    QImage image(path);
    QPixmap picture;
    // Only images wider than 120 pixels are scaled, keeping their proportions, so 240 by 180
    // becomes 120 by 90; narrower ones keep their size.
    if (!image.isNull())
        picture = QPixmap::fromImage(
            image.width() > kThumbShown ? image.scaledToWidth(kThumbShown, Qt::SmoothTransformation)
                                        : image);
    // A failed read is stored too, as a null pixmap, until the file's time changes.
    m_thumbnails.insert(path, {written, picture});
    return picture;
}

std::optional<std::int32_t> CJournalDlg::TicketOfRow(int row) const {
    // The bound check is shared by every path from a row to a ticket, so row -1 (no current row)
    // gives nullopt.
    if (row < 0 || row >= static_cast<int>(m_arrRows.size())) return std::nullopt;
    return m_arrRows[static_cast<std::size_t>(row)].first;
}

void CJournalDlg::OpenShot(bool exit) {
    const QString path = ShotOf(m_pTable->currentRow(), exit, false);
    if (path.isEmpty()) return;
    // Each call makes a new viewer owned by the dialog; m_pViewer, a QPointer, holds only the
    // latest and turns null when it is destroyed.
    m_pViewer = new CShotViewer(path, this);
    m_pViewer->show();
}

void CJournalDlg::ShowMenu(const QPoint& pos) {
    // rowAt gives -1 below the last row; TicketOfRow rejects it and no menu is shown.
    const int row = m_pTable->rowAt(pos.y());
    const std::optional<std::int32_t> ticket = TicketOfRow(row);
    if (!ticket) return;
    // Making the clicked row current updates the review through currentCellChanged before the menu
    // appears.
    m_pTable->setCurrentCell(row, 0);
    auto* menu = new QMenu(this);
    // The menu deletes itself once closed, so popping up a new one each time does not pile them
    // up.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The ticket is captured by value: the action works on the clicked trade even if the current
    // row changes meanwhile.
    menu->addAction(tr("备注..."), this, [this, t = *ticket] { m_editNote(t); });
    menu->addAction(tr("标签..."), this, [this, t = *ticket] { m_editTags(t); });
    for (bool exit : {false, true}) {
        QAction* action = menu->addAction(exit ? tr("查看平仓图") : tr("查看开仓图"), this,
                                          [this, exit] { OpenShot(exit); });
        // The screenshot entries are disabled when ShotOf gives no path; the row here is the
        // clicked one, made current above, so OpenShot opens the same trade's file.
        action->setEnabled(!ShotOf(row, exit, false).isEmpty());
    }
    // customContextMenuRequested gives the position in the viewport's coordinates, hence the
    // viewport's mapping to global.
    menu->popup(m_pTable->viewport()->mapToGlobal(pos));
}
