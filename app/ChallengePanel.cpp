/*
 * Shows a challenge's progress in a framed panel over the chart: a bold status line coloured by
 * outcome, further plain-text lines, and buttons to go on as practice or to end the challenge.
 * Update rebuilds the panel from the run's challenge state and hides it when there is no
 * challenge. Place stores the right edge and top that the panel keeps, and every Update realigns
 * to them after resizing.
 */
#include "app/ChallengePanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/QtText.h"
#include "desk/ChallengeText.h"
#include "window/TarvelloWindow.h"

CChallengePanel::CChallengePanel(QWidget* window, CTarvelloWindow& logic)
    : QFrame(window), m_logic(logic) {
    setObjectName(QStringLiteral("challengePanel"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    m_pStatus = new QLabel(this);
    m_pStatus->setObjectName(QStringLiteral("challengeStatus"));
    QFont bold = font();
    bold.setBold(true);
    m_pStatus->setFont(bold);
    layout->addWidget(m_pStatus);
    m_pLines = new QLabel(this);
    m_pLines->setObjectName(QStringLiteral("challengeLines"));
    m_pLines->setTextFormat(Qt::PlainText);
    layout->addWidget(m_pLines);
    auto* row = new QHBoxLayout;
    m_pPractice = new QPushButton(tr("作为练习继续"), this);
    m_pPractice->setObjectName(QStringLiteral("challengePractice"));
    m_pPractice->setToolTip(tr("挑战的结果不变，之后的交易只是练习"));
    m_pEnd = new QPushButton(tr("结束挑战"), this);
    m_pEnd->setObjectName(QStringLiteral("challengeEnd"));
    row->addWidget(m_pPractice);
    row->addWidget(m_pEnd);
    row->addStretch(1);
    layout->addLayout(row);
    // The main window keeps the keys.
    for (QPushButton* b : {m_pPractice, m_pEnd}) b->setFocusPolicy(Qt::NoFocus);
    // The buttons only call the skill logic; the panel's texts change at the next Update.
    connect(m_pPractice, &QPushButton::clicked, this, [this] { m_logic.Skill().GoOnAsPractice(); });
    connect(m_pEnd, &QPushButton::clicked, this, [this] { m_logic.Skill().EndChallenge(); });
    hide();
}

void CChallengePanel::Update() {
    const ChallengeState& state = m_logic.Run().Challenge().State();
    if (state.status == ChallengeStatus::kNone) {
        hide();
        return;
    }
    // At least one line is needed here, as front() is read: the first line is the status, and the
    // rest are joined by newlines.
    const std::vector<std::string> lines = ChallengePanelLines(state, m_logic.Run().ChallengeNow());
    m_pStatus->setText(ToQString(lines.front()));
    QString rest;
    for (std::size_t i = 1; i < lines.size(); ++i)
        rest += (i > 1 ? QStringLiteral("\n") : QString()) + ToQString(lines[i]);
    m_pLines->setText(rest);
    QPalette palette = m_pStatus->palette();
    // Red on failure, green on a pass, and otherwise the palette's normal text colour.
    const QColor color = state.status == ChallengeStatus::kFailed ? QColor(200, 30, 30)
                         : state.status == ChallengeStatus::kPassed
                             ? QColor(20, 140, 40)
                             : palette.color(QPalette::WindowText);
    palette.setColor(QPalette::WindowText, color);
    m_pStatus->setPalette(palette);
    // Going on as practice is offered only while the challenge stops trading.
    m_pPractice->setVisible(m_logic.Run().Challenge().StopsTrading());
    // The panel is sized to its texts and then right-aligned. A right edge at 900 and a width of
    // 250 put its left edge at 650.
    adjustSize();
    move(m_nRight - width(), m_nTop);
    show();
    raise();
}

void CChallengePanel::Place(int chartRight, int top) {
    // Kept so that Update can place the panel again after its width changes.
    m_nRight = chartRight;
    m_nTop = top;
    move(m_nRight - width(), m_nTop);
}
