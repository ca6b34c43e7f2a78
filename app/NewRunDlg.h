#pragma once

#include <QDialog>
#include <optional>

#include "trade/Money.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The account a new run is traded on: the classic account, or a broker
// account in a currency with its deposit, leverage and stop-out level. OK
// keeps the dialog open with what is wrong while the terms cannot be
// traded on.
class CNewRunDlg : public QDialog {
    Q_OBJECT

public:
    // The fields start from `offered`.
    explicit CNewRunDlg(const AccountTerms& offered, QWidget* parent = nullptr);

    // The terms as filled in; nullopt (with what is wrong in *fault) while
    // they cannot be traded on.
    std::optional<AccountTerms> Terms(QString* fault = nullptr) const;

    QRadioButton* Classic() const { return m_pClassic; }
    QRadioButton* Broker() const { return m_pBroker; }
    QComboBox* Currency() const { return m_pCurrency; }
    QLineEdit* Deposit() const { return m_pDeposit; }
    QComboBox* Leverage() const { return m_pLeverage; }
    QLineEdit* StopOut() const { return m_pStopOut; }
    // What kept OK from closing the dialog; empty until then.
    QLabel* Fault() const { return m_pFault; }

public slots:
    void accept() override;

private:
    void EnableBrokerFields();

    QRadioButton* m_pClassic;
    QRadioButton* m_pBroker;
    QComboBox* m_pCurrency;
    QLineEdit* m_pDeposit;
    QComboBox* m_pLeverage;
    QLineEdit* m_pStopOut;
    QLabel* m_pFault;
};
