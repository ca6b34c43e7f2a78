/*
 * Shows the training progress window. CProgressDlg owns one CSkillProgress, which is rebuilt from
 * the skill record beside the history folder each time the window is shown. After a rebuild it
 * refreshes the two labels and the export button and hands the same object to every plot widget.
 * Each plot keeps only a pointer to that object and paints from it through QtCanvas. Export writes
 * that object's CSV to a file the user picks.
 */
#include "app/ProgressDlg.h"

#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/QtCanvas.h"
#include "app/QtText.h"
#include "desk/SkillRecord.h"
#include "desk/TextFile.h"
#include "platform/Files.h"

using progress_plots::Plot;

// The object name carries the plot's enum value, so each plot can be found on its own.
CProgressPlot::CProgressPlot(Plot plot, QWidget* parent) : QWidget(parent), m_plot(plot) {
    setObjectName(QStringLiteral("progressPlot%1").arg(static_cast<int>(plot)));
    setMinimumSize(220, 150);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Opaque painting requires paintEvent to cover every pixel; both branches below fill the whole
    // rect.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CProgressPlot::Show(const CSkillProgress* progress) {
    m_pProgress = progress;
    update();
}

void CProgressPlot::paintEvent(QPaintEvent*) {
    QtCanvas canvas(this);
    const Rect rect{0, 0, width(), height()};
    if (m_pProgress)
        progress_plots::Draw(canvas, rect, *m_pProgress, m_plot);
    else
        canvas.FillSolidRect(rect, RGB(255, 255, 255));
}

// Starts as a progress with no runs, so Progress() and the CSV are usable before the first show.
CProgressDlg::CProgressDlg(std::string historyFolder, QWidget* parent)
    : QDialog(parent),
      m_strHistory(std::move(historyFolder)),
      m_progress(std::in_place, std::vector<SkillRun>{}) {
    setObjectName(QStringLiteral("progress"));
    setWindowTitle(tr("训练进度"));
    setModal(false);
    auto* top = new QVBoxLayout(this);

    auto* head = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    m_pSummary = new QLabel(this);
    m_pSummary->setObjectName(QStringLiteral("progressSummary"));
    m_pSummary->setWordWrap(true);
    m_pNeeded = new QLabel(this);
    m_pNeeded->setObjectName(QStringLiteral("progressNeeded"));
    m_pNeeded->setWordWrap(true);
    texts->addWidget(m_pSummary);
    texts->addWidget(m_pNeeded);
    head->addLayout(texts, 1);
    m_pExport = new QPushButton(tr("导出CSV..."), this);
    m_pExport->setObjectName(QStringLiteral("progressExport"));
    m_pExport->setToolTip(tr("把每次训练的记录写成一个 CSV 文件(一次训练一行)"));
    head->addWidget(m_pExport, 0, Qt::AlignTop);
    top->addLayout(head);
    connect(m_pExport, &QPushButton::clicked, this, &CProgressDlg::ExportCsv);

    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    // Created in enum order, so the array index equals the Plot value that `at` relies on.
    for (int i = 0; i < progress_plots::kPlotCount; ++i)
        m_arrPlots[i] = new CProgressPlot(static_cast<Plot>(i), this);
    auto at = [&](Plot plot) { return m_arrPlots[static_cast<int>(plot)]; };
    // The curve spans two columns on the top row with calibration beside it. The three smaller
    // plots share the bottom row, and the rows stretch 3:2.
    grid->addWidget(at(Plot::kCurve), 0, 0, 1, 2);
    grid->addWidget(at(Plot::kCalibration), 0, 2);
    grid->addWidget(at(Plot::kByPair), 1, 0);
    grid->addWidget(at(Plot::kByTag), 1, 1);
    grid->addWidget(at(Plot::kChallenges), 1, 2);
    grid->setRowStretch(0, 3);
    grid->setRowStretch(1, 2);
    for (int c = 0; c < 3; ++c) grid->setColumnStretch(c, 1);
    top->addLayout(grid, 1);
    resize(1000, 680);
}

// Reloads before the base handler, so the first paint already sees the fresh record.
void CProgressDlg::showEvent(QShowEvent* event) {
    Reload();
    QDialog::showEvent(event);
}

void CProgressDlg::Reload() {
    const std::string path = SkillRecordPath(m_strHistory);
    std::vector<SkillRun> runs;
    // Looking makes no record: one is made when a run ends.
    if (files::Exists(path)) {
        CSkillRecord record;
        // On a failed open or an unreadable run list, a warning shows and the runs stay empty.
        if (!record.Open(path)) {
            ShowWarning(ToQString(record.Error()));
        } else {
            // A damaged file set aside, or a newer program's record.
            if (!record.Notice().empty()) ShowWarning(ToQString(record.Notice()));
            if (std::optional<std::vector<SkillRun>> read = record.Runs())
                runs = std::move(*read);
            else
                ShowWarning(ToQString(record.Error()));
        }
    }
    // emplace destroys the old progress that the plots point at; the loop below re-points them all
    // before any repaint.
    m_progress.emplace(std::move(runs));
    m_pSummary->setText(ToQString(progress_plots::SummaryText(*m_progress)));
    m_pNeeded->setText(ToQString(progress_plots::TradesNeededText(*m_progress)));
    // Export is offered only when there is at least one run.
    m_pExport->setEnabled(!m_progress->Runs().empty());
    for (CProgressPlot* plot : m_arrPlots) plot->Show(&*m_progress);
}

QString CProgressDlg::AskCsvFile() {
    return QFileDialog::getSaveFileName(this, tr("导出CSV"), QStringLiteral("skill.csv"),
                                        tr("CSV 文件 (*.csv);;All Files (*)"));
}

void CProgressDlg::ShowWarning(const QString& text) {
    QMessageBox::warning(this, tr("训练进度"), text);
}

void CProgressDlg::ExportCsv() {
    const QString path = AskCsvFile();
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty()) return;
    std::string error;
    // The path is converted to the local file-name encoding. On failure the warning names both the
    // path and the error text.
    if (!text_file::WriteAtomically(QFile::encodeName(path).toStdString(), m_progress->Csv(),
                                    &error))
        ShowWarning(tr("导出CSV到 %1 失败：%2").arg(path, ToQString(error)));
}
