/*
 * Edits challenge rules in a dialog: a preset combo box whose last item is custom, above spin
 * boxes for percentages and days and a trailing checkbox. Choosing a preset writes its rules into
 * the boxes with their signals blocked. Any later change by hand that makes the boxes differ from
 * the chosen preset switches the combo to the custom item. SetRules writes all the boxes, and
 * Rules reads them back.
 */
#include "app/ChallengeDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/DialogParts.h"

namespace {

QDoubleSpinBox* PercentBox(QWidget* parent, const char* name, double max) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // The minimum is 0.1, so no percentage can be zero; the maximum is given for each box.
    box->setRange(0.1, max);
    box->setDecimals(2);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" %"));
    return box;
}

QSpinBox* DaysBox(QWidget* parent, const char* name, const QString& zero) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0, kMaxChallengeDays);
    // At 0 the box shows the given text ("不限") in place of the number.
    box->setSpecialValueText(zero);
    return box;
}

}  // namespace

CChallengeDlg::CChallengeDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("challengeDialog"));
    setWindowTitle(tr("挑战规则"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(tr("从当前K线开始，本次训练按自营交易公司的考核规则进行：\n"
                                "净值在任何一分钟跌破亏损限额即失败并平掉所有仓位；\n"
                                "达到盈利目标并满足最少交易天数即通过。"),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* form = new QFormLayout;
    m_pPreset = new QComboBox(this);
    m_pPreset->setObjectName(QStringLiteral("challengePreset"));
    m_pPreset->addItem(tr("两步考核 第一步 (10% / 5% / 10%，至少4天)"));
    m_pPreset->addItem(tr("两步考核 第二步 (5% / 5% / 10%，至少4天)"));
    m_pPreset->addItem(tr("一步考核 (10% / 3% / 6% 跟踪)"));
    // Items 0 to presets-1 are taken as ChallengePresets in order, and the custom item must stay
    // last: its index equals the number of presets, which both the lambda below and PresetChosen
    // rely on.
    m_pPreset->addItem(tr("自定义"));
    form->addRow(tr("规则"), m_pPreset);
    m_pTarget = PercentBox(this, "challengeTarget", kMaxTargetPercent);
    form->addRow(tr("盈利目标（本金的百分比）"), m_pTarget);
    m_pDaily = PercentBox(this, "challengeDaily", 100.0);
    form->addRow(tr("日亏损限额（当日开始时余额与净值中较高者的百分比）"), m_pDaily);
    m_pMax = PercentBox(this, "challengeMax", 100.0);
    form->addRow(tr("最大亏损限额（本金的百分比）"), m_pMax);
    m_pTrailing = new QCheckBox(tr("最大亏损限额跟随净值的最高点"), this);
    m_pTrailing->setObjectName(QStringLiteral("challengeTrailing"));
    form->addRow(QString(), m_pTrailing);
    m_pMinDays = DaysBox(this, "challengeMinDays", tr("不限"));
    form->addRow(tr("最少交易天数"), m_pMinDays);
    m_pDays = DaysBox(this, "challengeDays", tr("不限"));
    form->addRow(tr("期限（交易日）"), m_pDays);
    layout->addLayout(form);
    dialog_parts::AddOkCancel(this, layout, tr("开始挑战"), tr("取消"));
    connect(m_pPreset, &QComboBox::currentIndexChanged, this, &CChallengeDlg::PresetChosen);
    // A value changed by hand makes the rules custom.
    const auto custom = [this] {
        const int presets = static_cast<int>(ChallengePresets().size());
        // Only a preset can switch to custom, and custom never switches back. With preset 0 at a
        // 10% target, setting 11 selects custom; setting 10 again leaves it custom.
        if (m_pPreset->currentIndex() < presets &&
            Rules() !=
                ChallengePresets()[static_cast<std::size_t>(m_pPreset->currentIndex())].rules)
            m_pPreset->setCurrentIndex(presets);
    };
    for (QDoubleSpinBox* box : {m_pTarget, m_pDaily, m_pMax})
        connect(box, &QDoubleSpinBox::valueChanged, this, custom);
    for (QSpinBox* box : {m_pMinDays, m_pDays}) connect(box, &QSpinBox::valueChanged, this, custom);
    connect(m_pTrailing, &QCheckBox::toggled, this, custom);
    // Called directly because the first addItem already made index 0 current without the signal
    // being connected. SetRules' blockers keep this call from counting as a custom edit.
    PresetChosen(0);
}

void CChallengeDlg::PresetChosen(int index) {
    // The custom index and -1 (no item) leave the boxes as they are.
    if (index < 0 || index >= static_cast<int>(ChallengePresets().size())) return;
    SetRules(ChallengePresets()[static_cast<std::size_t>(index)].rules);
}

void CChallengeDlg::SetRules(const ChallengeRules& rules) {
    // Set as a whole before a box's change is taken for a custom edit.
    const QSignalBlocker a(m_pTarget), b(m_pDaily), c(m_pMax), d(m_pTrailing), e(m_pMinDays),
        f(m_pDays);
    m_pTarget->setValue(rules.fTarget);
    m_pDaily->setValue(rules.fDaily);
    m_pMax->setValue(rules.fMax);
    m_pTrailing->setChecked(rules.bTrailing);
    m_pMinDays->setValue(rules.nMinDays);
    m_pDays->setValue(rules.nDays);
}

ChallengeRules CChallengeDlg::Rules() const {
    ChallengeRules rules;
    rules.fTarget = m_pTarget->value();
    rules.fDaily = m_pDaily->value();
    rules.fMax = m_pMax->value();
    rules.bTrailing = m_pTrailing->isChecked();
    rules.nMinDays = m_pMinDays->value();
    rules.nDays = m_pDays->value();
    return rules;
}
