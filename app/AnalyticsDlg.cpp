/*
 * Shows the run's trade analytics in a modeless dialog: five CAnalyticsPlot widgets and a
 * two-column table of metrics, all fed from one CAnalytics result. showEvent calls Refill. Refill
 * rebuilds the pair and tag filters from the run's journal and then calls Recount, which asks the
 * review logic for analytics under the current filter and hands that same result to the table and
 * to every plot. Each combo box change triggers Recount unless m_bFilling is set, as it is while
 * the constructor builds the controls and while FillFilters refills them. The export button writes
 * the run's report to a file the user picks.
 */
#include "app/AnalyticsDlg.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/QtCanvas.h"
#include "app/QtText.h"
#include "data/BarTime.h"
#include "window/TarvelloWindow.h"

using analytics_plots::Plot;

CAnalyticsPlot::CAnalyticsPlot(Plot plot, QWidget* parent) : QWidget(parent), m_plot(plot) {
    setObjectName(QStringLiteral("analyticsPlot%1").arg(static_cast<int>(plot)));
    setMinimumSize(220, 150);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // paintEvent covers the whole widget every time, with either the plot or white, so Qt need not
    // clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Only the pointer is kept; it must stay valid until the next Show, and here it points into the
// dialog's m_analytics.
void CAnalyticsPlot::Show(const CAnalytics* analytics, const analytics_plots::Options& options) {
    m_pAnalytics = analytics;
    m_options = options;
    update();
}

void CAnalyticsPlot::paintEvent(QPaintEvent*) {
    QtCanvas canvas(this);
    const Rect rect{0, 0, width(), height()};
    // Before the first Show the plot is plain white.
    if (m_pAnalytics) {
        analytics_plots::Draw(canvas, rect, *m_pAnalytics, m_plot, m_options);
    } else {
        canvas.FillSolidRect(rect, RGB(255, 255, 255));
    }
}

CAnalyticsDlg::CAnalyticsDlg(CTarvelloWindow& logic, QWidget* parent)
    : QDialog(parent), m_logic(logic) {
    setObjectName(QStringLiteral("analytics"));
    setWindowTitle(tr("交易分析"));
    setModal(false);
    auto* top = new QVBoxLayout(this);

    auto* filters = new QHBoxLayout;
    auto combo = [&](const QString& label, const char* name) {
        filters->addWidget(new QLabel(label, this));
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromUtf8(name));
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        filters->addWidget(box);
        // m_bFilling starts true and is cleared only at the end of the constructor, so the index
        // changes caused by adding items while building do not recount.
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_bFilling) Recount();
        });
        return box;
    };
    m_pPair = combo(tr("货币"), "analyticsPair");
    m_pTag = combo(tr("标签"), "analyticsTag");
    m_pDirection = combo(tr("方向"), "analyticsDirection");
    m_pDirection->addItems({tr("全部"), tr("买入"), tr("卖出")});
    filters->addStretch(1);
    m_pExport = new QPushButton(tr("导出报告..."), this);
    m_pExport->setObjectName(QStringLiteral("analyticsExport"));
    m_pExport->setToolTip(tr("把整个训练的统计、图表和交易写成一个 HTML 文件"));
    filters->addWidget(m_pExport);
    top->addLayout(filters);
    connect(m_pExport, &QPushButton::clicked, this, [this] {
        const QString path = AskReportFile();
        if (!path.isEmpty()) m_logic.Review().ExportReport(path.toStdString());
    });

    auto* body = new QHBoxLayout;
    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    // Each plot's kind equals its index in m_arrPlots, so the grid below looks plots up by the
    // enum's value.
    for (int i = 0; i < 5; ++i) m_arrPlots[i] = new CAnalyticsPlot(static_cast<Plot>(i), this);
    // A plot with a chooser of what it counts by above it.
    auto chosen = [&](CAnalyticsPlot* plot, QComboBox* box) {
        auto* cell = new QVBoxLayout;
        cell->setSpacing(2);
        cell->addWidget(box, 0, Qt::AlignLeft);
        cell->addWidget(plot, 1);
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_bFilling) Recount();
        });
        return cell;
    };
    m_pTime = new QComboBox(this);
    m_pTime->setObjectName(QStringLiteral("analyticsTime"));
    m_pTime->addItems({tr("按小时"), tr("按星期")});
    m_pCategory = new QComboBox(this);
    m_pCategory->setObjectName(QStringLiteral("analyticsCategory"));
    m_pCategory->addItems({tr("按货币"), tr("按标签"), tr("按方向")});
    // The balance plot spans both columns of the top row, and the two chosen plots share the
    // bottom row.
    grid->addWidget(m_arrPlots[static_cast<int>(Plot::kBalance)], 0, 0, 1, 2);
    grid->addWidget(m_arrPlots[static_cast<int>(Plot::kRHistogram)], 1, 0);
    grid->addWidget(m_arrPlots[static_cast<int>(Plot::kExcursions)], 1, 1);
    grid->addLayout(chosen(m_arrPlots[static_cast<int>(Plot::kByTime)], m_pTime), 2, 0);
    grid->addLayout(chosen(m_arrPlots[static_cast<int>(Plot::kByCategory)], m_pCategory), 2, 1);
    for (int r = 0; r < 3; ++r) grid->setRowStretch(r, 1);
    body->addLayout(grid, 1);

    m_pTable = new QTableWidget(0, 2, this);
    m_pTable->setObjectName(QStringLiteral("analyticsTable"));
    m_pTable->setHorizontalHeaderLabels({tr("指标"), tr("数值")});
    m_pTable->verticalHeader()->hide();
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_pTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_pTable->setMinimumWidth(300);
    m_pTable->setMaximumWidth(380);
    body->addWidget(m_pTable);
    top->addLayout(body, 1);
    resize(1000, 680);
    // From here on, combo changes recount. The first count waits for showEvent's Refill.
    m_bFilling = false;
}

void CAnalyticsDlg::showEvent(QShowEvent* event) {
    // Refilled before the base showEvent, so the dialog appears with the run's current trades.
    Refill();
    QDialog::showEvent(event);
}

QString CAnalyticsDlg::AskReportFile() {
    return QFileDialog::getSaveFileName(this, tr("导出报告"), QStringLiteral("report.html"),
                                        tr("网页 (*.html);;All Files (*)"));
}

void CAnalyticsDlg::FillFilters() {
    const CJournal journal = m_logic.Run().Journal();
    auto fill = [](QComboBox* box, const std::vector<std::string>& items) {
        // The choice is kept by its text, and item 0 ("all") is saved as empty. After the refill,
        // findText gives -1 when the item has gone, and max(0, -1) falls back to 0, which is
        // "all". A pair that is still in the journal is found again at its new index.
        const QString current = box->currentIndex() > 0 ? box->currentText() : QString();
        box->clear();
        box->addItem(tr("全部"));
        for (const std::string& item : items) box->addItem(ToQString(item));
        const int at = current.isEmpty() ? 0 : box->findText(current);
        box->setCurrentIndex(std::max(0, at));
    };
    // Guards against clear() and addItem setting off one recount per change; Refill does a single
    // Recount afterwards.
    m_bFilling = true;
    fill(m_pPair, CAnalytics::PairsOf(journal));
    fill(m_pTag, CAnalytics::TagsOf(journal));
    m_bFilling = false;
}

AnalyticsFilter CAnalyticsDlg::Filter() const {
    AnalyticsFilter filter;
    if (m_pPair->currentIndex() > 0) filter.strPair = m_pPair->currentText().toStdString();
    if (m_pTag->currentIndex() > 0) filter.strTag = m_pTag->currentText().toStdString();
    // Index 1 is buy (+1), index 2 is sell (-1), and anything else is both directions (0).
    filter.nDirection = m_pDirection->currentIndex() == 1   ? 1
                        : m_pDirection->currentIndex() == 2 ? -1
                                                            : 0;
    return filter;
}

void CAnalyticsDlg::Refill() {
    FillFilters();
    Recount();
}

void CAnalyticsDlg::Recount() {
    // emplace replaces the previous result in place, and the plots are handed the new address at
    // the end of this method.
    m_analytics.emplace(m_logic.Review().Analytics(Filter()));
    // Each row is a pair of strings: the metric's name and its value.
    const auto rows = m_analytics->Table();
    m_pTable->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        m_pTable->setItem(i, 0, new QTableWidgetItem(ToQString(rows[i].first)));
        auto* value = new QTableWidgetItem(ToQString(rows[i].second));
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_pTable->setItem(i, 1, value);
    }
    m_pTable->resizeRowsToContents();
    analytics_plots::Options options;
    options.time = m_pTime->currentIndex() == 1 ? analytics_plots::TimeScale::kWeekday
                                                : analytics_plots::TimeScale::kHour;
    options.category = m_pCategory->currentIndex() == 1   ? analytics_plots::Category::kTag
                       : m_pCategory->currentIndex() == 2 ? analytics_plots::Category::kDirection
                                                          : analytics_plots::Category::kPair;
    // A blind run tells the plots to hide dates.
    options.bHideDates = m_logic.Run().IsBlind();
    for (CAnalyticsPlot* plot : m_arrPlots) plot->Show(&*m_analytics, options);
}
