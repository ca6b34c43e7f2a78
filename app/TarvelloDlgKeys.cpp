// The main window's keys: the trainer's key table reached from any child
// that does not take the key as text.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "app/BalanceCurvDlg.h"
#include "app/DeskBar.h"
#include "app/TarvelloDlg.h"
#include "app/TrainerBar.h"

namespace {

// The key table's code of a key: letters and signs as they are, the rest
// by name; 0 for a key the table has no code for.
int KeyCodeOf(int qtKey, Qt::KeyboardModifiers mods) {
    const bool shift = mods.testFlag(Qt::ShiftModifier);
    switch (qtKey) {
        case Qt::Key_Left:
            return shift ? kKeyShiftLeft : kKeyLeft;
        case Qt::Key_Right:
            return shift ? kKeyShiftRight : 0;
        case Qt::Key_Home:
            return kKeyHome;
        case Qt::Key_End:
            return kKeyEnd;
        case Qt::Key_Backspace:
            return kKeyBackspace;
        case Qt::Key_Delete:
            return kKeyDelete;
        default:
            return qtKey > 0 && qtKey < 0x7F ? qtKey : 0;
    }
}

// A control the trainee types text into.
bool TakesText(const QWidget* focus) {
    if (!focus || !focus->isEnabled()) return false;
    if (auto* edit = qobject_cast<const QLineEdit*>(focus)) return !edit->isReadOnly();
    if (auto* combo = qobject_cast<const QComboBox*>(focus)) return combo->isEditable();
    if (auto* text = qobject_cast<const QPlainTextEdit*>(focus)) return !text->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(focus)) return !text->isReadOnly();
    return qobject_cast<const QAbstractSpinBox*>(focus) != nullptr;
}

}  // namespace

bool CTarvelloDlg::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return QDialog::eventFilter(watched, event);
    // Only keys meant for this window, whichever of its controls has the focus;
    // a modal box in front of it keeps its keys.
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* modal = QApplication::activeModalWidget();
    // The balance-curve window takes the focus when it is dragged; the keys
    // act from there too.
    const bool ours = widget && (widget->window() == this ||
                                 (m_pBalanceCurvDlg && widget->window() == m_pBalanceCurvDlg));
    if (!ours || (modal && modal != this)) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter in the lot box confirms the lot; it is not the default button's.
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && (watched == m_pComboLots || watched == m_pComboLots->lineEdit())) {
        if (type == QEvent::KeyPress) {
            m_logic.Desk().OnLotsEntered();
            setFocus();  // the keys are the replay's again
        }
        return true;
    }
    // Enter in the pair box chooses the pair typed (in any letter case); it
    // does not press the default button, which would end the program.
    if (enter && (watched == m_pComboCurrency || watched == m_pComboCurrency->lineEdit())) {
        if (type == QEvent::KeyPress) {
            const int index = m_pComboCurrency->findText(m_pComboCurrency->currentText().trimmed(),
                                                         Qt::MatchFixedString);
            if (index >= 0) {
                m_pComboCurrency->setCurrentIndex(index);
                m_logic.CurrencyBox().SetCurSel(index);
                m_logic.Replay().OnSelchangeCurrency(index);
            }
            setFocus();
        }
        return true;
    }
    // Enter in any other field typed in (a stop, a target, an entry order's
    // price or expiry) finishes that field; it never presses the default
    // button, which would end the program with the run.
    if (auto* edit = qobject_cast<QLineEdit*>(watched);
        enter && edit && widget->window() == this && !edit->isReadOnly()) {
        if (type == QEvent::KeyPress) {
            emit edit->returnPressed();
            if (QApplication::focusWidget() == edit) setFocus();
        }
        return true;
    }
    // Escape in the main window (the curve window's own hides that window).
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
        widget->window() == this) {
        if (type == QEvent::KeyPress) Escape();
        return true;
    }
    const KeyBinding* binding = FindKey(KeyCodeOf(key->key(), key->modifiers()));
    if (!binding) return QDialog::eventFilter(watched, event);
    // Letters with or without Shift.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (mods != Qt::NoModifier) return QDialog::eventFilter(watched, event);
    // A field being typed in (a lot size, a pair's name, a price, a date)
    // keeps every key; the trainer's keys act when no text field has the
    // focus (a click on the chart takes it back).
    if (widget->property(kKeepsTypedKeys).toBool() || TakesText(QApplication::focusWidget()))
        return QDialog::eventFilter(watched, event);
    // The press acts once; its release and the shortcut check are swallowed so
    // that a focused button is not clicked and no combo is typed into.
    if (type == QEvent::KeyPress) {
        m_logic.OnKey(binding->command);
        UpdateToolBar();
        if (m_pTrainerBar) m_pTrainerBar->Update();
    }
    return true;
}
