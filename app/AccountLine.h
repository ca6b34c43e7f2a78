#pragma once

#include <QWidget>

class CTarvelloWindow;
class QLabel;

// The account at the right end of the status line: on a broker account
// its currency and leverage, the equity, the used and free margin and the
// margin level (red at or below 100%); on the classic account only its
// name.
class CAccountLine : public QWidget {
    Q_OBJECT

public:
    CAccountLine(QWidget* parent, const CTarvelloWindow& logic);

    // The run's account and margin as they are now.
    void Update();
    // At the right end of `row`, as wide as its texts; where it begins.
    int Place(const QRect& row);

    QLabel* Caption() const { return m_pCaption; }
    QLabel* Equity() const { return m_pEquity; }
    QLabel* Margin() const { return m_pMargin; }
    QLabel* Free() const { return m_pFree; }
    QLabel* Level() const { return m_pLevel; }

private:
    const CTarvelloWindow& m_logic;
    QLabel* m_pCaption;
    QLabel* m_pEquity;
    QLabel* m_pMargin;
    QLabel* m_pFree;
    QLabel* m_pLevel;
    // The figures and their names, shown on a broker account only.
    QList<QLabel*> m_brokerParts;
};
