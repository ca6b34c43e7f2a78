#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "trade/PendingOrder.h"

class CTarvelloWindow;
class QComboBox;
class QFont;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The desk's entry-order controls, in a small block right of the window's
// buttons (the strip above the chart has no room left at the smallest
// window): the order type (市价 or one of the four entry orders), its price,
// its expiry and the button that places it; and under the lot box, the lots
// risk sizing gives the next order.
class COrderEntry : public QObject {
    Q_OBJECT

public:
    // On `window` in `font`; the sized lots' label under the lot box `lots`.
    COrderEntry(QWidget* window, const QFont& font, QWidget* lots, CTarvelloWindow& logic);

    // The block from `left` at `top`, no wider than up to `right`.
    void Place(int left, int top, int right);

    // The sized lots shown again, the fields enabled for the chosen type.
    void Update();
    // The chosen type; nullopt for a market order.
    std::optional<PendingType> Type() const;
    // Places the entry order the fields describe; false (with a message)
    // when they do not describe one or it is refused.
    bool PlaceOrder();

    QComboBox* TypeBox() const { return m_pType; }
    QLineEdit* Price() const { return m_pPrice; }
    QLineEdit* Expiry() const { return m_pExpiry; }
    QPushButton* PlaceButton() const { return m_pPlace; }
    QLabel* RiskLots() const { return m_pRiskLots; }

protected:
    // The price and expiry fields select all they hold when they get the
    // focus, so that what is typed replaces the price put there.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TypeChosen();

    CTarvelloWindow& m_logic;
    QWidget* m_pLots;
    QWidget* m_pPanel;
    QComboBox* m_pType;
    QLineEdit* m_pPrice;
    QLineEdit* m_pExpiry;
    QPushButton* m_pPlace;
    QLabel* m_pRiskLots;
};
