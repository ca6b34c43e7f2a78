#pragma once

#include <QDateTime>
#include <QDialog>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/TradeNoteDlg.h"

class CTarvelloWindow;
class QLabel;
class QPushButton;
class QTableWidget;

// The journal window: every closed order of the run under column headers,
// the summary below, the entry orders cancelled or expired listed apart (not
// counted), and the export to CSV. Below the trades, the selected trade's
// tags, note and the thumbnails of its entry and exit screenshots (the
// trades' columns take the whole width the window has): a thumbnail opens
// the whole screenshot; the buttons, the context menu or a double-click on
// a trade edit the tags and the note. Modeless; Refill brings it up to date
// with the run.
class CJournalDlg : public QDialog {
    Q_OBJECT

public:
    CJournalDlg(CTarvelloWindow& logic, QWidget* parent);

    void Refill();
    QTableWidget* Table() const { return m_pTable; }
    QLabel* Summary() const { return m_pSummary; }
    QTableWidget* RemovedTable() const { return m_pRemoved; }
    // The selected trade's tags, note and the entry and exit thumbnails.
    QLabel* TagsLabel() const { return m_pTags; }
    QLabel* NoteLabel() const { return m_pNote; }
    QPushButton* ShotButton(bool exit) const { return exit ? m_pExitShot : m_pEntryShot; }
    // Opens the selected trade's entry or exit screenshot.
    void OpenShot(bool exit);
    // The screenshot window opened last (null when none is open).
    CShotViewer* Viewer() const { return m_pViewer; }

    // The note and tags dialogs for the ticket, replaced by tests.
    std::function<void(std::int32_t ticket)> m_editNote;
    std::function<void(std::int32_t ticket)> m_editTags;

protected:
    // The file to export to; "" when cancelled. Virtual so that tests can answer it.
    virtual QString AskExportFile();

private:
    void FitWidth();
    void ShowReview();
    // The thumbnail of `path` ("" none) as the table shows it, read once
    // for each time the file is written.
    QPixmap Thumbnail(const QString& path);
    QString ShotOf(int row, bool exit, bool thumb) const;
    void ShowMenu(const QPoint& pos);
    std::optional<std::int32_t> TicketOfRow(int row) const;

    // Each row's ticket and close time.
    std::vector<std::pair<std::int32_t, std::int32_t>> m_arrRows;
    // Each row's excursions as the panel tells them.
    std::vector<QString> m_arrExcursions;
    QHash<QString, std::pair<QDateTime, QPixmap>> m_thumbnails;
    QPointer<CShotViewer> m_pViewer;
    QLabel* m_pTags;
    QLabel* m_pNote;
    QLabel* m_pExcursion;
    QPushButton* m_pEntryShot;
    QPushButton* m_pExitShot;

    CTarvelloWindow& m_logic;
    QTableWidget* m_pTable;
    QLabel* m_pSummary;
    // The entry orders that left unfilled, apart from the trades.
    QLabel* m_pRemovedTitle;
    QTableWidget* m_pRemoved;
};
