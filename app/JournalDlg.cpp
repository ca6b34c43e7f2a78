#include "app/JournalDlg.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/QtText.h"
#include "window/TarvelloWindow.h"

namespace {

// A header of words on two lines, the last word (or the zone in brackets)
// on the second: the columns are as wide as their values, not their titles.
QString TwoLineHeader(const std::string& column) {
    QString text = ToQString(column);
    qsizetype at = text.indexOf(QLatin1Char('('));
    if (at <= 0) at = text.lastIndexOf(QLatin1Char(' '));
    if (at <= 0) return text;
    return text.left(at).trimmed() + QLatin1Char('\n') + text.mid(at).trimmed();
}

// Every column as wide as its widest value and its header's longest line,
// with room to spare.
void FitColumns(QTableWidget* table) {
    table->resizeColumnsToContents();
    const QFontMetrics header = table->horizontalHeader()->fontMetrics();
    for (int c = 0; c < table->columnCount(); ++c) {
        const QTableWidgetItem* title = table->horizontalHeaderItem(c);
        const int wanted = title ? header.size(0, title->text()).width() + 12 : 0;
        if (table->columnWidth(c) < wanted) table->setColumnWidth(c, wanted);
    }
}

}  // namespace

CJournalDlg::CJournalDlg(CTarvelloWindow& logic, QWidget* parent)
    : QDialog(parent), m_logic(logic) {
    setObjectName(QStringLiteral("journalWindow"));
    setWindowTitle(tr("交易日志"));
    resize(980, 420);
    auto* layout = new QVBoxLayout(this);
    m_pTable = new QTableWidget(this);
    m_pTable->setObjectName(QStringLiteral("journalTable"));
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->verticalHeader()->hide();
    QStringList headers;
    for (const std::string& column : CJournal::Columns()) headers << TwoLineHeader(column);
    m_pTable->setColumnCount(static_cast<int>(headers.size()));
    m_pTable->setHorizontalHeaderLabels(headers);
    layout->addWidget(m_pTable, 1);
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
    connect(closeButton, &QPushButton::clicked, this, &QDialog::hide);
    connect(exportButton, &QPushButton::clicked, this, [this] {
        const QString path = AskExportFile();
        if (!path.isEmpty()) m_logic.Desk().ExportJournal(path.toStdString());
    });
    Refill();
}

QString CJournalDlg::AskExportFile() {
    return QFileDialog::getSaveFileName(this, tr("导出交易日志"), QStringLiteral("journal.csv"),
                                        QStringLiteral("CSV (*.csv);;All Files (*)"));
}

void CJournalDlg::Refill() {
    const CJournal journal = m_logic.Desk().GetJournal();
    const auto& entries = journal.Entries();
    m_pTable->setRowCount(static_cast<int>(entries.size()));
    for (int r = 0; r < static_cast<int>(entries.size()); ++r) {
        const std::vector<std::string> cells =
            CJournal::Cells(entries[r], m_logic.Replay().IsBlind());
        for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
            auto* item = new QTableWidgetItem(ToQString(cells[c]));
            if (c == 11) {  // the profit: green won, red lost
                item->setForeground(entries[r].order.fprofit >= 0.0 ? QColor(0, 128, 0)
                                                                    : QColor(192, 0, 0));
            }
            m_pTable->setItem(r, c, item);
        }
    }
    FitColumns(m_pTable);
    if (!entries.empty()) m_pTable->scrollToBottom();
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
    m_pRemovedTitle->setVisible(!removed.empty());
    m_pRemoved->setVisible(!removed.empty());
    FitWidth();
}

void CJournalDlg::FitWidth() {
    // As wide as the trades' columns, but no wider than the screen (or the
    // main window, where it is wider): the last column is not cut.
    int columns = 0;
    for (int c = 0; c < m_pTable->columnCount(); ++c) columns += m_pTable->columnWidth(c);
    const QMargins margins = layout()->contentsMargins();
    const int chrome = margins.left() + margins.right() + 2 * m_pTable->frameWidth() +
                       m_pTable->verticalScrollBar()->sizeHint().width();
    int most = screen() ? screen()->availableGeometry().width() : columns + chrome;
    if (parentWidget()) most = std::max(most, parentWidget()->window()->width());
    resize(std::min(columns + chrome + 2, most), height());
}
