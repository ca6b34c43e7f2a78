/*
 * Shows the run's account as one row of labels: a caption, then four named figures built by a
 * single helper lambda. Update reads the account terms and margin figures from the window logic
 * each time it is called, so the row holds no copy of the account between calls. Place then sets
 * the widget at the right end of a row it is given and reports where it begins.
 */
#include "app/AccountLine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

#include "app/QtText.h"
#include "window/TarvelloWindow.h"

CAccountLine::CAccountLine(QWidget* parent, const CTarvelloWindow& logic)
    : QWidget(parent), m_logic(logic) {
    setObjectName(QStringLiteral("accountLine"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 4, 0);
    row->setSpacing(4);
    m_pCaption = new QLabel(this);
    m_pCaption->setObjectName(QStringLiteral("accountCaption"));
    row->addWidget(m_pCaption);
    // Each figure is a name label and a value label sharing one tooltip. Both go into
    // m_brokerParts so that Update can show or hide them together, and only the value label is
    // named and returned.
    auto figure = [&](const char* name, const QString& title, const QString& tip) {
        auto* label = new QLabel(title, this);
        label->setToolTip(tip);
        // Apart from the figure before it.
        label->setContentsMargins(6, 0, 0, 0);
        auto* value = new QLabel(this);
        value->setObjectName(QString::fromUtf8(name));
        value->setToolTip(tip);
        row->addWidget(label);
        row->addWidget(value);
        m_brokerParts << label << value;
        return value;
    };
    m_pEquity = figure("accountEquity", tr("净值"), tr("余额加上持仓的浮动盈亏"));
    m_pMargin = figure("accountMargin", tr("已用保证金"), tr("持仓占用的保证金"));
    m_pFree = figure("accountFree", tr("可用保证金"), tr("净值减去已用保证金：新订单可用的资金"));
    m_pLevel = figure("accountLevel", tr("保证金水平"),
                      tr("净值除以已用保证金；降到100%时追加保证金，降到强平水平时强制平仓"));
    // Filled at once, so the row already holds the current account when first shown.
    Update();
}

void CAccountLine::Update() {
    const AccountTerms& terms = m_logic.Run().Terms();
    const bool broker = terms.bBroker;
    m_pCaption->setText(
        broker ? tr("账户 %1 1:%2").arg(ToQString(terms.strCurrency)).arg(terms.nLeverage)
               : tr("经典账户"));
    // On a classic account the figures are hidden with their old texts left in them, and only the
    // caption is set.
    for (QLabel* part : m_brokerParts) part->setVisible(broker);
    if (!broker) return;
    // Money counted by a rate the trainee typed is shown as such.
    const std::vector<std::string> fixed = m_logic.Run().FixedRatesInUse();
    if (!fixed.empty()) {
        QStringList rates;
        for (const std::string& rate : fixed) rates << ToQString(rate);
        m_pCaption->setText(m_pCaption->text() +
                            tr(" (固定汇率 %1)").arg(rates.join(QStringLiteral(", "))));
    }
    const MarginStats margin = m_logic.Run().Margin();
    m_pEquity->setText(QString::number(margin.fEquity, 'f', 2));
    m_pMargin->setText(QString::number(margin.fMargin, 'f', 2));
    m_pFree->setText(QString::number(margin.fFree, 'f', 2));
    // With no margin level (fLevel empty) the level shows "-", and the colour test below leaves it
    // uncoloured.
    m_pLevel->setText(margin.fLevel ? QString::number(*margin.fLevel, 'f', 2) + QLatin1Char('%')
                                    : QStringLiteral("-"));
    // Red from the margin call down.
    const bool low = margin.fLevel && *margin.fLevel <= kMarginCallLevel;
    m_pLevel->setStyleSheet(low ? QStringLiteral("color: #c00000") : QString());
}

int CAccountLine::Place(const QRect& row) {
    // The hint's width is capped at the row's width, and right()+1 is the row's exclusive end. For
    // example, a row from x 0 to 799 and a hint 300 wide place the widget from 500, and 500 is
    // returned.
    const int width = std::min(sizeHint().width(), row.width());
    setGeometry(row.right() + 1 - width, row.top(), width, row.height());
    return row.right() + 1 - width;
}
