#pragma once

#include <QDialog>
#include <QImage>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CTarvelloWindow;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

// The dialogs the order list and the journal edit a trade's note and tags
// with, and the window that shows a trade's screenshot.

// A trade's note: a multi-line text.
class CTradeNoteDlg : public QDialog {
    Q_OBJECT

public:
    CTradeNoteDlg(const QString& note, QWidget* parent);
    QString Note() const;
    QPlainTextEdit* Edit() const { return m_pEdit; }

private:
    QPlainTextEdit* m_pEdit;
};

// A trade's tags: a list with a remove button, and a line that adds a tag,
// offering the tags used before as it is typed.
class CTradeTagsDlg : public QDialog {
    Q_OBJECT

public:
    CTradeTagsDlg(const std::vector<std::string>& tags, const std::vector<std::string>& offered,
                  QWidget* parent);
    std::vector<std::string> Tags() const;
    QLineEdit* Line() const { return m_pLine; }
    QListWidget* List() const { return m_pList; }
    // The line's text as a tag of the list (once); the line is emptied.
    void AddTyped();
    void RemoveSelected();

private:
    QLineEdit* m_pLine;
    QListWidget* m_pList;
};

// A screenshot in a window of its own, scaled to fit it as it is resized.
class CShotViewer : public QDialog {
    Q_OBJECT

public:
    CShotViewer(const QString& path, QWidget* parent);
    QLabel* Picture() const { return m_pPicture; }
    bool HasImage() const { return !m_image.isNull(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Fit();
    QImage m_image;
    QLabel* m_pPicture;
};

// Edits trade `ticket`'s note or tags through the window's review control
// with the dialogs above; false when cancelled or refused.
bool EditTradeNote(CTarvelloWindow& logic, std::int32_t ticket, QWidget* parent);
bool EditTradeTags(CTarvelloWindow& logic, std::int32_t ticket, QWidget* parent);
