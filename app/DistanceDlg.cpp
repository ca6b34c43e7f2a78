/*
 * Builds the blind-run jump dialog, which asks only for a count and a unit. Value() reads the spin
 * box and the combo back into a CWindowPort::Distance. The combo's item order sets the unit: index
 * 1 maps to days, and every other index maps to bars.
 */
#include "app/DistanceDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/QtCanvas.h"

CDistanceDlg::CDistanceDlg(const std::string& period, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("向前跳"));
    setFont(QtCanvas::DefaultFont());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("盲训不显示日期。回放向前跳过:"), this));
    auto* row = new QHBoxLayout;
    m_pCount = new QSpinBox(this);
    m_pCount->setObjectName(QStringLiteral("distanceCount"));
    // Far enough for any history: its end stops a jump that goes farther.
    m_pCount->setRange(1, 1000000);
    m_pCount->setValue(1);
    row->addWidget(m_pCount);
    m_pUnit = new QComboBox(this);
    m_pUnit->setObjectName(QStringLiteral("distanceUnit"));
    // In the port's order of units.
    m_pUnit->addItem(tr("根 %1 K线").arg(QString::fromStdString(period)));
    m_pUnit->addItem(tr("个交易日"));
    row->addWidget(m_pUnit, 1);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The default 1 is selected and focused, so typing a number replaces it at once.
    m_pCount->selectAll();
    m_pCount->setFocus();
}

CWindowPort::Distance CDistanceDlg::Value() const {
    CWindowPort::Distance d;
    d.nCount = m_pCount->value();
    // Index 1 is the trading-days item, added second. Index 0, and -1 with nothing selected, both
    // give bars.
    d.unit =
        m_pUnit->currentIndex() == 1 ? CWindowPort::Distance::kDays : CWindowPort::Distance::kBars;
    return d;
}
