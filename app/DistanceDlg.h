#pragma once

#include <QDialog>
#include <string>

#include "window/WindowPort.h"

class QComboBox;
class QSpinBox;

// The jump dialog of a blind run: no date shown or asked, only how far
// forward, as a number of bars of the shown period or of trading days.
class CDistanceDlg : public QDialog {
    Q_OBJECT

public:
    // `period`: the shown period's name ("H4"), which the bars are of.
    explicit CDistanceDlg(const std::string& period, QWidget* parent = nullptr);
    CWindowPort::Distance Value() const;
    QSpinBox* Count() const { return m_pCount; }
    QComboBox* Unit() const { return m_pUnit; }

private:
    QSpinBox* m_pCount;
    QComboBox* m_pUnit;
};
