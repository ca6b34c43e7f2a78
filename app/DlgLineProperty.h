#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "chart/LineSettings.h"

class CMyButton;
class QComboBox;

// The modal dialog "线条属性" of a drawing object: the colour, style and
// width it is drawn with. One object lives as long as the main window.
class CDlgLineProperty : public QDialog {
    Q_OBJECT

public:
    explicit CDlgLineProperty(QWidget* owner);

    // Shows the dialog modally on `settings`; on OK they take what was chosen
    // and the result is true. Cancel leaves them as they were.
    bool DoModal(LineSettings& settings);

    // Fills the controls from `settings`, as each display does first.
    void OnInitDialog(const LineSettings& settings);
    // Reads the lists back into Settings() and closes with OK.
    void OnOK();
    const LineSettings& Settings() const { return m_settings; }

    // The colour dialog: the chosen colour, or nullopt on Cancel. Replaceable
    // so that tests can answer it.
    std::function<std::optional<Color>(Color initial)> m_chooseColor;

private:
    void OnColor();

    LineSettings m_settings;
    CMyButton* m_btnColor = nullptr;
    QComboBox* m_comboStyle = nullptr;
    QComboBox* m_comboWidth = nullptr;
};
