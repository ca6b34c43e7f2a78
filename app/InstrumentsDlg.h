#pragma once

#include <QDialog>
#include <QStringList>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "trade/Money.h"

class QLabel;
class QTableWidget;

// What the instruments dialog changed: the pairs' contract sizes and swaps,
// and the fixed rates (0: the rate taken away).
struct InstrumentChanges {
    std::map<std::string, double> contracts;
    std::map<std::string, SwapRates> swaps;
    std::map<std::string, double> rates;
    bool Empty() const { return contracts.empty() && swaps.empty() && rates.empty(); }
};

// The pairs' contract sizes and swaps, one row a pair, and under them the
// fixed rates with an empty row to add one. OK keeps the dialog open,
// naming the cell, while a value cannot be used.
class CInstrumentsDlg : public QDialog {
    Q_OBJECT

public:
    // A row for each of `pairs` and each pair `money` holds a setting for.
    CInstrumentsDlg(const std::vector<std::string>& pairs, const CMoney& money,
                    QWidget* parent = nullptr);

    // The values that differ from those shown at first; nullopt (with the
    // cell and what is wrong in *fault) while one cannot be used.
    std::optional<InstrumentChanges> Changes(QString* fault = nullptr) const;

    enum Column { kPair, kContract, kLong, kShort };
    QTableWidget* Pairs() const { return m_pPairs; }
    // Pair and rate; the last row is empty.
    QTableWidget* Rates() const { return m_pRates; }
    QLabel* Fault() const { return m_pFault; }

public slots:
    void accept() override;

private:
    QTableWidget* m_pPairs;
    QTableWidget* m_pRates;
    QLabel* m_pFault;
    // The cells' texts as first shown, row by row.
    std::vector<QStringList> m_shownPairs;
    std::map<std::string, double> m_shownRates;
};
