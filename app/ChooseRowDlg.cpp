/*
 * Shows a modal, read-only table built from the caller's column titles and rows of strings, where
 * one whole row at a time can be selected. The constructor fills the cells, preselects the first
 * row and sizes the dialog to fit the columns. OK or a double click accepts and Cancel rejects;
 * after that the caller reads Chosen() for the picked row's index.
 */
#include "app/ChooseRowDlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/QtText.h"

CChooseRowDlg::CChooseRowDlg(const std::string& title, const std::vector<std::string>& columns,
                             const std::vector<std::vector<std::string>>& rows, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("chooseRow"));
    setWindowTitle(ToQString(title));
    auto* layout = new QVBoxLayout(this);
    m_pTable = new QTableWidget(static_cast<int>(rows.size()), static_cast<int>(columns.size()), this);
    m_pTable->setObjectName(QStringLiteral("chooseRowTable"));
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTable->verticalHeader()->hide();
    QStringList headers;
    for (const std::string& c : columns) headers << ToQString(c);
    m_pTable->setHorizontalHeaderLabels(headers);
    // A row longer than the header loses its extra cells, and a shorter row leaves its last cells
    // empty; e.g. a three-cell row under two columns shows only its first two cells.
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(rows[r].size()) && c < m_pTable->columnCount(); ++c)
            m_pTable->setItem(r, c, new QTableWidgetItem(ToQString(rows[r][c])));
    m_pTable->resizeColumnsToContents();
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    // With the first row preselected, pressing OK without clicking returns 0.
    if (!rows.empty()) m_pTable->selectRow(0);
    layout->addWidget(m_pTable);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pTable, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    // The width is the sum of the column widths plus 40 pixels, and at least 420; e.g. columns of
    // 120 and 200 give 360, which is raised to 420.
    int width = 40;
    for (int c = 0; c < m_pTable->columnCount(); ++c) width += m_pTable->columnWidth(c);
    resize(std::max(width, 420), 320);
}

int CChooseRowDlg::Chosen() const {
    const QList<QTableWidgetItem*> selected = m_pTable->selectedItems();
    // Selection is single and by whole rows, so every selected item is in one row and the first
    // item's row is the answer; with no rows nothing is selected and the result is -1.
    return selected.isEmpty() ? -1 : selected.first()->row();
}

