#pragma once

#include <QDialog>
#include <optional>
#include <utility>

class QPushButton;
class QSlider;
class QSpinBox;

// The prediction drill's question: will the close a number of bars later
// be higher or lower than now, and how sure is the trainee (50 to 100 %).
// "涨" and "跌" answer, "跳过" (or closing the dialog) passes the question.
class CDrillDlg : public QDialog {
    Q_OBJECT

public:
    CDrillDlg(int horizon, QWidget* parent = nullptr);
    // Up or down and the confidence in per cent once answered; none when
    // passed.
    const std::optional<std::pair<bool, double>>& Answer() const { return m_answer; }
    QSpinBox* Spin() const { return m_pSpin; }
    QSlider* Slider() const { return m_pSlider; }
    QPushButton* UpButton() const { return m_pUp; }
    QPushButton* DownButton() const { return m_pDown; }
    QPushButton* SkipButton() const { return m_pSkip; }

    // Asks with a modal dialog: (up, per cent), or none for a skip.
    static std::optional<std::pair<bool, double>> Ask(QWidget* parent, int horizon);

private:
    void Answered(bool up);

    QSpinBox* m_pSpin;
    QSlider* m_pSlider;
    QPushButton* m_pUp;
    QPushButton* m_pDown;
    QPushButton* m_pSkip;
    std::optional<std::pair<bool, double>> m_answer;
};
