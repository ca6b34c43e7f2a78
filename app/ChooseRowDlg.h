#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QTableWidget;

// A modal table of rows to pick one from (the saved runs to continue):
// a double click or OK takes the selected row.
class CChooseRowDlg : public QDialog {
    Q_OBJECT

public:
    CChooseRowDlg(const std::string& title, const std::vector<std::string>& columns,
                  const std::vector<std::vector<std::string>>& rows, QWidget* parent = nullptr);

    // The row chosen, -1 for none.
    int Chosen() const;
    QTableWidget* Table() const { return m_pTable; }

private:
    QTableWidget* m_pTable;
};
