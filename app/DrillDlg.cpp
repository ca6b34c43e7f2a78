/*
 * Shows the prediction drill's question in a modal dialog. It has a bold question naming the
 * horizon, a slider and a spin box kept in step over 50 to 100 %, and up, down and skip buttons.
 * Up and down store (direction, per cent) in m_answer and accept. Skip, or closing the window,
 * rejects and leaves m_answer empty. Ask wraps building the dialog, exec and reading the answer
 * into one call.
 */
#include "app/DrillDlg.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/DialogUnits.h"
#include "app/QtCanvas.h"

namespace {

// The confidence both controls start at.
constexpr int kDefaultPercent = 60;

}  // namespace

CDrillDlg::CDrillDlg(int horizon, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("drillDialog"));
    setWindowTitle(tr("预测练习"));
    setFont(QtCanvas::DefaultFont());
    auto* layout = new QVBoxLayout(this);
    auto* question = new QLabel(tr("%1 根K线后的收盘价会比现在高还是低？").arg(horizon), this);
    question->setObjectName(QStringLiteral("drillQuestion"));
    question->setWordWrap(true);
    QFont bold = question->font();
    bold.setBold(true);
    question->setFont(bold);
    layout->addWidget(question);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("把握:"), this));
    m_pSlider = new QSlider(Qt::Horizontal, this);
    m_pSlider->setObjectName(QStringLiteral("drillSlider"));
    m_pSlider->setRange(50, 100);
    m_pSlider->setPageStep(10);
    m_pSlider->setTickInterval(10);
    m_pSlider->setTickPosition(QSlider::TicksBelow);
    m_pSpin = new QSpinBox(this);
    m_pSpin->setObjectName(QStringLiteral("drillPercent"));
    m_pSpin->setRange(50, 100);
    m_pSpin->setSuffix(QStringLiteral(" %"));
    m_pSlider->setValue(kDefaultPercent);
    m_pSpin->setValue(kDefaultPercent);
    // Each control's change sets the other. The exchange stops because setting an unchanged value
    // emits no further valueChanged.
    connect(m_pSlider, &QSlider::valueChanged, m_pSpin, &QSpinBox::setValue);
    connect(m_pSpin, &QSpinBox::valueChanged, m_pSlider, &QSlider::setValue);
    row->addWidget(m_pSlider, 1);
    row->addWidget(m_pSpin);
    layout->addLayout(row);

    auto* buttons = new QHBoxLayout;
    m_pUp = new QPushButton(tr("涨"), this);
    m_pUp->setObjectName(QStringLiteral("drillUp"));
    m_pDown = new QPushButton(tr("跌"), this);
    m_pDown->setObjectName(QStringLiteral("drillDown"));
    m_pSkip = new QPushButton(tr("跳过"), this);
    m_pSkip->setObjectName(QStringLiteral("drillSkip"));
    // Enter must not answer for the trainee: only a click or a key on a
    // button does.
    for (QPushButton* button : {m_pUp, m_pDown, m_pSkip}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    // Passing stands apart from the two answers.
    buttons->insertSpacing(2, DluToPixels(12));
    layout->addLayout(buttons);
    connect(m_pUp, &QPushButton::clicked, this, [this] { Answered(true); });
    connect(m_pDown, &QPushButton::clicked, this, [this] { Answered(false); });
    connect(m_pSkip, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(DluToPixels(180));
}

void CDrillDlg::Answered(bool up) {
    // The spin box is read rather than the slider. The connections keep the two equal.
    m_answer = std::make_pair(up, static_cast<double>(m_pSpin->value()));
    accept();
}

std::optional<std::pair<bool, double>> CDrillDlg::Ask(QWidget* parent, int horizon) {
    CDrillDlg dlg(horizon, parent);
    // Only Answered accepts, and it sets m_answer first. A rejection, from skip or from closing,
    // gives nullopt.
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.Answer();
}
