// The main window's modal boxes and dialogs: messages, the wait box, the
// file dialog, about, help, the jump and text dialogs, the indicator and
// line properties.
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "app/AboutDlg.h"
#include "app/ChooseRowDlg.h"
#include "app/DlgHelp.h"
#include "app/DlgIndicateProperty.h"
#include "app/DlgLineProperty.h"
#include "app/ImportFileDialog.h"
#include "app/QtText.h"
#include "app/TarvelloDlg.h"
#include "app/TrainerBar.h"
#include "chart/NoteText.h"

// Fills the kept help dialog with the text first, then opens it through the virtual
// ShowHelpDialog, so a test can replace the blocking exec while the text is still set.
void CTarvelloDlg::ShowHelp(const std::string& text) {
    m_pDlgHelp->SetHelp(text);
    ShowHelpDialog();
}

void CTarvelloDlg::ShowHelpDialog() {
    m_pDlgHelp->exec();
}

// Turns pairs of description and patterns into Qt filters. For example, "Text (*.txt)|*.txt|All
// (*.*)|*.*||" gives "Text (*.txt)" and "All (*)", and the empty description that follows stops
// the loop.
QStringList CTarvelloDlg::ToQtFilters(const std::string& filter) {
    const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Needs both halves of a pair, so a lone trailing part is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        if (description.isEmpty()) break;  // the closing "||"
        QString given = parts[i + 1];
        // Patterns come separated by ';', but a Qt filter separates them by spaces.
        given.replace(QLatin1Char(';'), QLatin1Char(' '));
        // "*.*" means every file; here it would skip the names without a dot.
        QStringList list = given.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (QString& pattern : list)
            if (pattern == QStringLiteral("*.*")) pattern = QStringLiteral("*");
        const QString patterns = QLatin1Char('(') + list.join(QLatin1Char(' ')) + QLatin1Char(')');
        // Qt reads the patterns from the description's trailing parentheses.
        const QString written = QLatin1Char('(') + given + QLatin1Char(')');
        // When the description already ends with its own patterns, they are cut off and replaced
        // by the rewritten ones, so "All (*.*)" does not show both "(*.*)" and "(*)". Otherwise
        // the patterns are appended after a space.
        if (description.endsWith(written))
            filters.append(description.chopped(written.size()) + patterns);
        else
            filters.append(description + QLatin1Char(' ') + patterns);
    }
    return filters;
}

void CTarvelloDlg::MessageBox(const std::string& text) {
    ShowMessageBox(ToQString(text));
}

void CTarvelloDlg::ShowMessageBox(const QString& text) {
    // Modal: its nested event loop keeps delivering the workers' queued calls.
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tarvello"), text, QMessageBox::Ok, this);
    // The button text goes through tr, so the translation catalogue decides what it shows.
    box.button(QMessageBox::Ok)->setText(tr("确定"));
    box.exec();
}

void CTarvelloDlg::ShowWaitBox(const std::string& text) {
    ShowWaitMessageBox(ToQString(text));
}

// m_pWaitBox points at this stack box only while exec runs. It is cleared right after, so a later
// CloseWaitBox finds nothing and does nothing.
void CTarvelloDlg::ShowWaitMessageBox(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tarvello"), text, QMessageBox::Ok, this);
    box.button(QMessageBox::Ok)->setText(tr("确定"));
    m_pWaitBox = &box;
    box.exec();
    m_pWaitBox = nullptr;
}

void CTarvelloDlg::CloseWaitBox() {
    // Runs inside the box's own loop; exec returns once this call is done.
    if (m_pWaitBox) m_pWaitBox->done(QMessageBox::Ok);
}

std::optional<std::string> CTarvelloDlg::ChooseOpenFile(const std::string& filter,
                                                        const std::string& defaultExt) {
    // Leading '*' and '.' are stripped, so "*.csv" or ".csv" both become the suffix "csv".
    QString suffix = ToQString(defaultExt);
    while (suffix.startsWith(QLatin1Char('*')) || suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    const QString path = GetOpenFileName(ToQtFilters(filter), suffix);
    if (path.isEmpty()) return std::nullopt;
    // An empty path means the dialog was cancelled. A chosen one is encoded with QFile::encodeName
    // for the logic's std::string.
    return QFile::encodeName(path).toStdString();
}

std::optional<std::string> CTarvelloDlg::ChooseImportFile(const std::string& filter,
                                                          const std::string& defaultExt,
                                                          std::string& zone) {
    // While m_importZone is set, GetOpenFileName adds the zone choice to the dialog. It changes
    // only when the dialog is accepted, so a cancel hands the caller back its own zone. The reset
    // keeps later plain ChooseOpenFile calls free of the choice.
    m_importZone = ToQString(zone);
    std::optional<std::string> path = ChooseOpenFile(filter, defaultExt);
    zone = m_importZone->toStdString();
    m_importZone.reset();
    return path;
}

QString CTarvelloDlg::GetOpenFileName(const QStringList& filters, const QString& defaultSuffix) {
    CImportFileDialog dialog(this, filters, defaultSuffix);
    if (m_importZone) dialog.AddZoneChoice(*m_importZone);
    // A rejected dialog, or one with no selection, returns "", which callers take as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    if (m_importZone) *m_importZone = dialog.ZoneChoice();
    return dialog.selectedFiles().first();
}

std::optional<int> CTarvelloDlg::ChooseRow(const std::string& title,
                                           const std::vector<std::string>& columns,
                                           const std::vector<std::vector<std::string>>& rows) {
    // Any negative result from the chooser, -1 when cancelled, becomes nullopt.
    const int row = ShowRowChooser(title, columns, rows);
    return row >= 0 ? std::optional<int>(row) : std::nullopt;
}

int CTarvelloDlg::ShowRowChooser(const std::string& title, const std::vector<std::string>& columns,
                                 const std::vector<std::vector<std::string>>& rows) {
    CChooseRowDlg dialog(title, columns, rows, this);
    return dialog.exec() == QDialog::Accepted ? dialog.Chosen() : -1;
}

void CTarvelloDlg::ShowAboutBox() {
    CAboutDlg about(this);
    about.exec();
}

std::optional<std::string> CTarvelloDlg::AskDateTime(const std::string& initial) {
    return m_pTrainerBar->AskDateTime(initial);
}

std::optional<CWindowPort::Distance> CTarvelloDlg::AskDistance(const std::string& period) {
    return m_pTrainerBar->AskDistance(period);
}

std::optional<std::string> CTarvelloDlg::AskText(const std::string& title,
                                                 const std::string& prompt,
                                                 const std::string& initial) {
    bool ok = false;
    // Title, prompt and initial text are read as UTF-8. An accepted answer is returned trimmed of
    // surrounding white space.
    QString text =
        QInputDialog::getText(this, QString::fromStdString(title), QString::fromStdString(prompt),
                              QLineEdit::Normal, QString::fromStdString(initial), &ok);
    if (!ok) return std::nullopt;
    return text.trimmed().toStdString();
}

bool CTarvelloDlg::DoModalIndicateProperty(CIndicatePropertyData& data) {
    return m_pDlgIndicateProperty->DoModal(data);
}

bool CTarvelloDlg::DoModalLineProperty(LineSettings& settings) {
    return m_pDlgLineProperty->DoModal(settings);
}

std::optional<std::string> CTarvelloDlg::AskNoteText() {
    bool ok = false;
    const QString text = QInputDialog::getText(this, tr("文字标注"), tr("标注的文字："),
                                               QLineEdit::Normal, QString(), &ok);
    // One line of plain text, as long as a saved run keeps; cancelled or
    // empty, no note.
    return ok ? FitNoteText(text.toStdString()) : std::string();
}

std::optional<int> CTarvelloDlg::AskChoice(const std::string& text,
                                           const std::vector<std::string>& choices) {
    // Each choice becomes a button with AcceptRole, and the result is the index of the one
    // clicked. The first choice is the default. If the box closes without one of these buttons,
    // including when choices is empty, the result is nullopt.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Tarvello"), ToQString(text),
                    QMessageBox::NoButton, this);
    std::vector<QAbstractButton*> buttons;
    for (const std::string& choice : choices)
        buttons.push_back(box.addButton(ToQString(choice), QMessageBox::AcceptRole));
    if (!buttons.empty()) box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i]) return static_cast<int>(i);
    return std::nullopt;
}
