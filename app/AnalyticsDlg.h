#pragma once

#include <QDialog>
#include <QWidget>
#include <array>
#include <optional>

#include "desk/Analytics.h"
#include "desk/AnalyticsPlots.h"

class CTarvelloWindow;
class QComboBox;
class QPushButton;
class QTableWidget;

// One analytics plot, painted through the program's canvas.
class CAnalyticsPlot : public QWidget {
    Q_OBJECT

public:
    CAnalyticsPlot(analytics_plots::Plot plot, QWidget* parent);
    void Show(const CAnalytics* analytics, const analytics_plots::Options& options);
    analytics_plots::Plot Kind() const { return m_plot; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    analytics_plots::Plot m_plot;
    const CAnalytics* m_pAnalytics = nullptr;
    analytics_plots::Options m_options;
};

// The analytics window ("交易分析"): the five plots, the table of metrics,
// the filters by pair, tag and direction that both count by, and the export
// of the run's report. Modeless; Refill brings it up to date with the run.
class CAnalyticsDlg : public QDialog {
    Q_OBJECT

public:
    CAnalyticsDlg(CTarvelloWindow& logic, QWidget* parent);

    void Refill();
    QTableWidget* Table() const { return m_pTable; }
    QComboBox* PairFilter() const { return m_pPair; }
    QComboBox* TagFilter() const { return m_pTag; }
    QComboBox* DirectionFilter() const { return m_pDirection; }
    QComboBox* TimeChooser() const { return m_pTime; }
    QComboBox* CategoryChooser() const { return m_pCategory; }
    QPushButton* ExportButton() const { return m_pExport; }

protected:
    // The file to export to; "" when cancelled. Virtual so that tests can answer it.
    virtual QString AskReportFile();
    void showEvent(QShowEvent* event) override;

private:
    // The filters' items from the run's trades, keeping what is chosen.
    void FillFilters();
    AnalyticsFilter Filter() const;
    // The analytics under the chosen filter, into the table and the plots.
    void Recount();

    CTarvelloWindow& m_logic;
    std::optional<CAnalytics> m_analytics;
    std::array<CAnalyticsPlot*, 5> m_arrPlots{};
    QTableWidget* m_pTable = nullptr;
    QComboBox* m_pPair = nullptr;
    QComboBox* m_pTag = nullptr;
    QComboBox* m_pDirection = nullptr;
    QComboBox* m_pTime = nullptr;
    QComboBox* m_pCategory = nullptr;
    QPushButton* m_pExport = nullptr;
    // Set while the controls are built or refilled: their signals count nothing.
    bool m_bFilling = true;
};
