#pragma once

#include <QDialog>

#include "trade/Challenge.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

// "挑战规则": a preset (the two steps of the two-step challenge, the
// one-step form) or custom rules: the profit target, the day's and the
// overall loss limits, whether the overall one trails, the minimum of days
// traded and the time limit.
class CChallengeDlg : public QDialog {
    Q_OBJECT

public:
    explicit CChallengeDlg(QWidget* parent = nullptr);
    ChallengeRules Rules() const;
    void SetRules(const ChallengeRules& rules);

private:
    void PresetChosen(int index);

    QComboBox* m_pPreset = nullptr;
    QDoubleSpinBox* m_pTarget = nullptr;
    QDoubleSpinBox* m_pDaily = nullptr;
    QDoubleSpinBox* m_pMax = nullptr;
    QCheckBox* m_pTrailing = nullptr;
    QSpinBox* m_pMinDays = nullptr;
    QSpinBox* m_pDays = nullptr;
};
