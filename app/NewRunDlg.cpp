/*
 * Builds the new-run dialog from the offered terms and turns its fields back into AccountTerms.
 * Two radio buttons choose the account, and EnableBrokerFields, run at start and on each toggle of
 * the broker button, enables the currency, deposit, leverage and stop-out fields only for the
 * broker account. Terms parses the fields in order, stops at the first it cannot use, then lets
 * AccountTermsFault judge the whole; accept shows that text on the fault line and keeps the dialog
 * open until Terms succeeds.
 */
#include "app/NewRunDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>

#include "app/DialogParts.h"
#include "app/QtCanvas.h"
#include "app/QtText.h"

namespace {

constexpr int kLeverages[] = {1, 10, 30, 50, 100, 200, 500, 1000};

QString LeverageText(int leverage) {
    return QStringLiteral("1:%1").arg(leverage);
}

// "1:100" or "100"; nullopt for anything else.
std::optional<int> ParseLeverage(const QString& text) {
    // One to nine digits, optionally after "1:", with blanks allowed around them: "1 : 200" gives
    // 200, while "2:100" or "1e3" gives nullopt. Nine digits stay below the int limit, so toInt
    // cannot overflow.
    static const QRegularExpression re(QStringLiteral(R"(^\s*(?:1\s*:\s*)?(\d{1,9})\s*$)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1).toInt();
}

std::optional<double> ParseAmount(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

}  // namespace

CNewRunDlg::CNewRunDlg(const AccountTerms& offered, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("新训练"));
    setFont(QtCanvas::DefaultFont());
    auto* layout = new QVBoxLayout(this);
    m_pClassic = new QRadioButton(tr("经典账户：每点每手10，起始10000，无保证金"), this);
    m_pClassic->setObjectName(QStringLiteral("newRunClassic"));
    layout->addWidget(m_pClassic);
    m_pBroker = new QRadioButton(tr("经纪商账户：按合约大小和汇率计盈亏，持仓占用保证金"), this);
    m_pBroker->setObjectName(QStringLiteral("newRunBroker"));
    layout->addWidget(m_pBroker);

    auto* form = new QFormLayout;
    form->setContentsMargins(24, 0, 0, 0);
    m_pCurrency = new QComboBox(this);
    m_pCurrency->setObjectName(QStringLiteral("newRunCurrency"));
    for (const char* code : kAccountCurrencies) m_pCurrency->addItem(QString::fromLatin1(code));
    // findText gives -1 for an offered currency missing from the list, and max turns that into the
    // first entry.
    m_pCurrency->setCurrentIndex(
        std::max(0, m_pCurrency->findText(ToQString(offered.strCurrency))));
    form->addRow(tr("账户货币"), m_pCurrency);
    m_pDeposit = new QLineEdit(QString::number(offered.fDeposit, 'f', 2), this);
    m_pDeposit->setObjectName(QStringLiteral("newRunDeposit"));
    form->addRow(tr("入金"), m_pDeposit);
    m_pLeverage = new QComboBox(this);
    m_pLeverage->setObjectName(QStringLiteral("newRunLeverage"));
    // Any leverage may be typed; the list offers the usual ones.
    m_pLeverage->setEditable(true);
    m_pLeverage->setInsertPolicy(QComboBox::NoInsert);
    for (const int leverage : kLeverages) m_pLeverage->addItem(LeverageText(leverage));
    // The offered leverage is shown even when it is not among kLeverages, since the combo is
    // editable and inserts nothing.
    m_pLeverage->setEditText(LeverageText(offered.nLeverage));
    form->addRow(tr("杠杆"), m_pLeverage);
    m_pStopOut = new QLineEdit(QString::number(offered.fStopOut, 'g', 6), this);
    m_pStopOut->setObjectName(QStringLiteral("newRunStopOut"));
    m_pStopOut->setToolTip(
        tr("保证金水平(净值/已用保证金)降到这个百分比时，亏损最大的订单被强制平仓"));
    form->addRow(tr("强平水平 (%)"), m_pStopOut);
    layout->addLayout(form);

    m_pFault = dialog_parts::AddFaultLine(this, layout, QStringLiteral("newRunFault"));
    dialog_parts::AddOkCancel(this, layout, tr("确定"), tr("取消"));

    (offered.bBroker ? m_pBroker : m_pClassic)->setChecked(true);
    connect(m_pBroker, &QRadioButton::toggled, this, &CNewRunDlg::EnableBrokerFields);
    EnableBrokerFields();
}

void CNewRunDlg::EnableBrokerFields() {
    const bool broker = m_pBroker->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(m_pCurrency), static_cast<QWidget*>(m_pDeposit),
                       static_cast<QWidget*>(m_pLeverage), static_cast<QWidget*>(m_pStopOut)})
        w->setEnabled(broker);
}

std::optional<AccountTerms> CNewRunDlg::Terms(QString* fault) const {
    auto refuse = [fault](const QString& text) {
        if (fault) *fault = text;
        // Returns std::nullopt, which the return statements convert into an empty
        // optional<AccountTerms>.
        return std::nullopt;
    };
    AccountTerms terms;
    terms.bBroker = m_pBroker->isChecked();
    // A classic account returns the default AccountTerms with only bBroker set; the broker fields
    // are not read.
    if (!terms.bBroker) return terms;
    // The currency comes from the combo's fixed list and is not checked here.
    terms.strCurrency = m_pCurrency->currentText().toStdString();
    const std::optional<double> deposit = ParseAmount(m_pDeposit->text());
    if (!deposit) return refuse(tr("入金应是一个数，如 10000"));
    terms.fDeposit = *deposit;
    const std::optional<int> leverage = ParseLeverage(m_pLeverage->currentText());
    if (!leverage) return refuse(tr("杠杆应写成 1:100 或 100"));
    terms.nLeverage = *leverage;
    const std::optional<double> stopOut = ParseAmount(m_pStopOut->text());
    if (!stopOut) return refuse(tr("强平水平应是一个百分数，如 50"));
    terms.fStopOut = *stopOut;
    // Only after every field parsed does AccountTermsFault judge the terms as a whole; its
    // non-empty text refuses them.
    if (const std::string wrong = AccountTermsFault(terms); !wrong.empty())
        return refuse(ToQString(wrong));
    return terms;
}

void CNewRunDlg::accept() {
    QString fault;
    // While Terms refuses, the dialog stays open with its text on the fault line.
    if (!Terms(&fault)) {
        m_pFault->setText(fault);
        m_pFault->show();
        return;
    }
    QDialog::accept();
}
