#pragma once

#include <QDialog>
#include <QWidget>
#include <array>
#include <optional>
#include <string>

#include "desk/ProgressPlots.h"
#include "desk/SkillProgress.h"

class QLabel;
class QPushButton;

// One plot of the progress window, painted through the program's canvas.
class CProgressPlot : public QWidget {
    Q_OBJECT

public:
    CProgressPlot(progress_plots::Plot plot, QWidget* parent);
    void Show(const CSkillProgress* progress);
    progress_plots::Plot Kind() const { return m_plot; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    progress_plots::Plot m_plot;
    const CSkillProgress* m_pProgress = nullptr;
};

// The progress window ("训练进度"): the record of every run beside the
// history folder, as a summary, the learning curve, the expectancy by pair
// and by tag, the challenges, the forecasts' calibration and how many more
// trades would tell the expectancy from zero; the runs export as CSV.
// Modeless; the record is read again each time it is shown.
class CProgressDlg : public QDialog {
    Q_OBJECT

public:
    CProgressDlg(std::string historyFolder, QWidget* parent);

    // Reads the record (a missing one is an empty record, not made here).
    void Reload();
    const CSkillProgress& Progress() const { return *m_progress; }
    QLabel* SummaryLabel() const { return m_pSummary; }
    QLabel* NeededLabel() const { return m_pNeeded; }
    QPushButton* ExportButton() const { return m_pExport; }

protected:
    // Virtual so that tests can answer them.
    virtual QString AskCsvFile();
    virtual void ShowWarning(const QString& text);
    void showEvent(QShowEvent* event) override;

private:
    void ExportCsv();

    std::string m_strHistory;
    std::optional<CSkillProgress> m_progress;
    std::array<CProgressPlot*, progress_plots::kPlotCount> m_arrPlots{};
    QLabel* m_pSummary = nullptr;
    QLabel* m_pNeeded = nullptr;
    QPushButton* m_pExport = nullptr;
};
