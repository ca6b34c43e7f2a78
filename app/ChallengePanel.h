#pragma once

#include <QFrame>

class CTarvelloWindow;
class QLabel;
class QPushButton;

// The live panel of a challenge, over the chart's top right corner: where it
// stands (and which rule failed it), the room left to the day's and the
// overall loss limits with the equity each lies at, the progress to the
// target and the days. Shown while the run is a challenge.
class CChallengePanel : public QFrame {
    Q_OBJECT

public:
    CChallengePanel(QWidget* window, CTarvelloWindow& logic);
    // Mirrors the challenge; hidden without one.
    void Update();
    // At the chart's top right corner, `top` pixels down.
    void Place(int chartRight, int top);

private:
    CTarvelloWindow& m_logic;
    QLabel* m_pStatus = nullptr;
    QLabel* m_pLines = nullptr;
    QPushButton* m_pPractice = nullptr;
    QPushButton* m_pEnd = nullptr;
    int m_nRight = 0;
    int m_nTop = 0;
};
