#include "app/TarvelloDlg.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>

#include "app/AppIcon.h"
#include "app/BalanceCurvDlg.h"
#include "app/ChallengeDlg.h"
#include "app/ChallengePanel.h"
#include "app/ChartMouseFilter.h"
#include "app/DeskBar.h"
#include "app/DialogUnits.h"
#include "app/DlgHelp.h"
#include "app/DlgIndicateProperty.h"
#include "app/DlgLineProperty.h"
#include "app/DrillDlg.h"
#include "app/JournalDlg.h"
#include "app/OrderEntry.h"
#include "app/PngWriter.h"
#include "app/QtCanvas.h"
#include "app/QtText.h"
#include "app/TrainerBar.h"
#include "desk/SkillRecord.h"
#include "platform/DebugLog.h"

namespace {

using W = CTarvelloWindow;

// A statistics box as a trainee reads it: money to the cent, the return as
// a per cent with its sign (a rate of 0.9974 is -0.26%), counts as they are.
// (The session's `print stats` keeps the figures as they are.)
QString ShownStat(const CTarvelloWindow& logic, int id) {
    const auto& stats = logic.Run().Account().Stats();
    switch (id) {
        case W::IDC_TOTAL_MONEY:
            return QString::number(stats.fTotalMoney, 'f', 2);
        case W::IDC_TOTAL_PROFIT:
            return QString::number(stats.fTotalProfit, 'f', 2);
        case W::IDC_FLOAT_PROFIT:
            return QString::number(stats.fFloatProfit, 'f', 2);
        case W::IDC_PROFIT_RATE: {
            const double percent =
                stats.fTotalProfit / logic.Run().Account().Book().Deposit() * 100.0;
            // No "-0.00%" for a loss too small to show.
            const QString text = QString::number(percent, 'f', 2);
            if (text == QStringLiteral("-0.00") || text == QStringLiteral("0.00"))
                return QStringLiteral("0.00%");
            return (percent > 0 ? QStringLiteral("+") : QString()) + text + QStringLiteral("%");
        }
        default:
            return ToQString(logic.Desk().GetStatText(id));
    }
}

// The window's template: 626 x 511 units.
constexpr int kTemplateWidth = 626;
constexpr int kTemplateHeight = 511;
// The smallest window in which every control shows whole: the read-out, the
// desk strip and the lists beside each other.
constexpr int kMinWidth = 1024;
constexpr int kMinHeight = 700;
constexpr int kBackgroundSize = 400;
// Where the window's size and place are kept between runs.
constexpr const char* kWindowSection = "Window";
constexpr const char* kGeometryKey = "Geometry";

}  // namespace

CTarvelloDlg::CTarvelloDlg(const std::string& programFolder, QWidget* parent)
    : QDialog(parent), m_logic(*this, programFolder) {
    // An application window with minimise and maximise boxes, not a dialog
    // that window managers keep off the task bar.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowTitle(ToQString(m_logic.Caption()));
    setWindowIcon(CAppIcon::Icon());
    // The trades' screenshots, painted as the chart is.
    m_logic.Review().SetShotWriter(MakeShotWriter());
    setFont(QtCanvas::DefaultFont());
    // The dialog colour reaches the labels through Window; the background
    // itself is painted in full by paintEvent.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QtCanvas::ToQColor(W::kDialogColor));
    setPalette(pal);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(kMinWidth, kMinHeight);
    resize(std::max(DluToPixels(kTemplateWidth), kMinWidth),
           std::max(DluToPixels(kTemplateHeight), kMinHeight));
    // The advertisement list gives the chart its width while it is empty.
    m_logic.SetAdListFolds(true);
    CreateControls();
    CreateToolBar();
    CreateMenus();
    m_pDlgHelp = new CDlgHelp(this);
    m_pDlgIndicateProperty = new CDlgIndicateProperty(this);
    m_pDlgLineProperty = new CDlgLineProperty(this);
    new CChartMouseFilter(this, m_logic);
    m_pTrainerBar = new CTrainerBar(this, m_logic);
    m_pDeskBar = new CDeskBar(this, m_logic);
    m_pChallengePanel = new CChallengePanel(this, m_logic);
    // Every ended run goes into the record beside the history.
    m_logic.Skill().SetRecordFile(
        [this] { return SkillRecordPath(m_logic.Run().HistoryFolder()); });
    // A challenge is started from the run menu.
    QAction* challenge = m_pDeskBar->RunMenu()->addAction(tr("挑战..."));
    challenge->setObjectName(QStringLiteral("deskChallenge"));
    challenge->setToolTip(
        tr("按自营交易公司的考核规则训练：盈利目标、日亏损和最大亏损限额、交易天数"));
    QAction* drill = m_pDeskBar->RunMenu()->addAction(tr("预测练习"));
    drill->setObjectName(QStringLiteral("deskDrill"));
    drill->setCheckable(true);
    drill->setToolTip(
        tr("盲训：在随机的K线上预测几根K线后的收盘价是涨是跌，并给出把握；按布赖尔分数和校准评分"));
    connect(drill, &QAction::toggled, this, [this](bool on) { m_logic.Skill().SetDrill(on); });
    connect(m_pDeskBar->RunMenu(), &QMenu::aboutToShow, this, [this, drill] {
        const QSignalBlocker block(drill);
        drill->setChecked(m_logic.Run().Drill().IsOn());
    });
    connect(challenge, &QAction::triggered, this, [this] {
        CChallengeDlg dialog(this);
        if (m_pDeskBar->m_execDialog(dialog) == QDialog::Accepted)
            m_logic.Skill().StartChallenge(dialog.Rules());
    });
    // Space, and the trading keys, act before any control sees them.
    qApp->installEventFilter(this);
}

CTarvelloDlg::~CTarvelloDlg() {
    // Workers are stopped while the widgets they report to still exist.
    m_logic.ReleaseWorkers();
    // The child widgets go while the logic their handlers call still exists
    // (a combo can still report a choice while it is taken down).
    while (auto* child = findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete child;
}

void CTarvelloDlg::PopupMenu(QMenu* menu, const QPoint& globalPos) {
    menu->exec(globalPos);
}

bool CTarvelloDlg::IsBalanceCurveVisible() const {
    return m_pBalanceCurvDlg && m_pBalanceCurvDlg->isVisible();
}

void CTarvelloDlg::ShowBalanceCurve(bool show) {
    if (!m_pBalanceCurvDlg) return;
    if (show) {
        // The first time, over the right part of the chart rather than
        // wherever the window system puts a new window.
        if (!m_pBalanceCurvDlg->property("placed").toBool()) {
            const Rect& chart = m_logic.Layout().rcChart;
            const QPoint at(std::max(0, chart.right - m_pBalanceCurvDlg->width() - 10),
                            chart.top + 10);
            m_pBalanceCurvDlg->move(mapToGlobal(at));
            m_pBalanceCurvDlg->setProperty("placed", true);
        }
        m_pBalanceCurvDlg->show();
        m_pBalanceCurvDlg->showNormal();
        m_pBalanceCurvDlg->raise();
    } else {
        m_pBalanceCurvDlg->hide();
    }
    // The main window keeps the keys.
    activateWindow();
    setFocus();
}

void CTarvelloDlg::ShowJournal() {
    if (m_pDeskBar) m_pDeskBar->ShowJournal();
}

void CTarvelloDlg::TradesAnnotated() {
    if (m_pDeskBar && m_pDeskBar->Journal() && m_pDeskBar->Journal()->isVisible())
        m_pDeskBar->Journal()->Refill();
    MirrorOrderList();
}

void CTarvelloDlg::ShowAnalytics() {
    if (m_pDeskBar) m_pDeskBar->ShowAnalytics();
}

void CTarvelloDlg::InitDialog() {
    m_logic.OnInitDialog();
    // The size and place the window had when it was last closed.
    const std::string geometry = m_logic.Settings().GetString(kWindowSection, kGeometryKey, "");
    if (!geometry.empty())
        restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(geometry)));
    // Created hidden, owned by this window for the whole run.
    m_pBalanceCurvDlg = new CBalanceCurvDlg(m_logic.Run().Account().Curve(), this);
    m_pBalanceCurvDlg->hide();
    LoadBackground();
    m_logic.LayoutControls(width(), height());
}

void CTarvelloDlg::LoadBackground() {
    m_imgBackground = QImage(kBackgroundSize, kBackgroundSize, QImage::Format_RGB32);
    m_imgBackground.fill(QtCanvas::ToQColor(W::kDialogColor));
    QImage picture;
    if (picture.load(QFile::decodeName(m_logic.BackgroundFile().c_str()))) {
        QPainter p(&m_imgBackground);
        p.drawImage(QPoint(0, 0), picture);
    }
    m_imgScaledBackground = QImage();
}

std::optional<std::pair<bool, double>> CTarvelloDlg::AskPrediction(int horizon) {
    // Auto-play waits for the answer.
    const auto answer = CDrillDlg::Ask(this, horizon);
    activateWindow();
    setFocus();
    return answer;
}

void CTarvelloDlg::PostToUi(std::function<void()> call) {
    // Thread-safe; calls still queued when the dialog goes die with it.
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void CTarvelloDlg::StateChanged(unsigned changes) {
    if (changes & kCurrencyList) MirrorCombo(m_pComboCurrency, m_logic.CurrencyBox());
    if (changes & kLots) MirrorCombo(m_pComboLots, m_logic.LotsBox());
    if (changes & kStatistics)
        for (const auto& [id, box] : m_mapStatBoxes) box->setText(ShownStat(m_logic, id));
    // The margin changes with the positions too.
    if (changes & (kStatistics | kOrderList)) UpdateAccountLine();
    if (changes & kCaption) setWindowTitle(ToQString(m_logic.Caption()));
    if (changes & kLayout) PlaceLists();
    if ((changes & kLayout) && m_pTrainerBar && m_pDeskBar) {
        // The desk strip right after the longest read-out, which ends where
        // the strip begins.
        const int deskLeft =
            m_pDeskBar->Place(m_logic.Layout().rcChart.left + m_pTrainerBar->ReadoutWidth() + 8);
        m_pTrainerBar->Place(width(), deskLeft - 4);
        // The entry orders right of the window's buttons.
        if (const QWidget* help = findChild<QWidget*>(QStringLiteral("id%1").arg(W::ID_HELP)))
            m_pDeskBar->Entry()->Place(help->geometry().right() + 5, 24, width() - 3);
    }
    if ((changes & (kTrainer | kToolbar | kChart)) && m_pTrainerBar) m_pTrainerBar->Update();
    if ((changes & (kDesk | kOrderList | kStatistics)) && m_pDeskBar) m_pDeskBar->Update();
    if (changes & kOrderList) MirrorOrderList();
    if (changes & kToolbar) UpdateToolBar();
    if ((changes & kBalanceCurve) && m_pBalanceCurvDlg) m_pBalanceCurvDlg->update();
    if (m_pChallengePanel) {
        if (changes & kLayout) {
            const Rect& r = m_logic.Layout().rcChart;
            m_pChallengePanel->Place(r.right - 70, r.top + 24);
        }
        if (changes & (kChallenge | kStatistics | kOrderList | kLayout))
            m_pChallengePanel->Update();
    }
    if (changes & kChart) {
        const Rect& r = m_logic.Layout().rcChart;
        update(r.left, r.top, r.Width(), r.Height());
    }
    // The progress line may also have been taken away: repaint what it covered.
    if (changes & kProgress) update();
}

void CTarvelloDlg::EndDialog(int result) {
    m_logic.Settings().SetString(kWindowSection, kGeometryKey,
                                 saveGeometry().toBase64().toStdString());
    std::string error;
    if (!m_logic.Settings().Save(&error)) DebugLog("window: settings not saved: " + error + "\n");
    QDialog::done(result);
}

void CTarvelloDlg::accept() {
    m_logic.OnOK();
}

void CTarvelloDlg::reject() {
    m_logic.OnCancel();
}

void CTarvelloDlg::Escape() {
    if (m_logic.Charts().CancelToolOrDrag()) return;
    if (m_logic.IsRunOpen() && !AskQuitRun()) return;
    reject();
}

bool CTarvelloDlg::AskQuitRun() {
    return QMessageBox::question(
               this, windowTitle(),
               tr("结束训练并退出？本次训练会自动保存，可在“继续上次训练”中接着练。")) ==
           QMessageBox::Yes;
}

void CTarvelloDlg::closeEvent(QCloseEvent* event) {
    if (isVisible()) m_logic.OnCancel();
    if (isVisible())
        event->ignore();
    else
        event->accept();
}

void CTarvelloDlg::contextMenuEvent(QContextMenuEvent* event) {
    // Sent on the right press. On the chart the logic picks the line, indicator
    // or general menu; the background keeps the about item, which stands in
    // for the system menu.
    const Rect& chart = m_logic.Layout().rcChart;
    const QPoint pos = event->pos();
    if (pos.x() >= chart.left && pos.x() < chart.right && pos.y() >= chart.top &&
        pos.y() < chart.bottom) {
        m_logic.Charts().OnRButtonDown(pos.x(), pos.y());
        return;
    }
    QMenu menu(this);
    menu.addAction(m_pActionAbout);
    menu.exec(event->globalPos());
}

void CTarvelloDlg::SetPlayTimer(int intervalMs) {
    m_pTrainerBar->SetPlayTimer(intervalMs);
}

void CTarvelloDlg::ShowPopupMenu(int resource, int x, int y) {
    if (QMenu* menu = Menu(resource)) PopupMenu(menu, mapToGlobal(QPoint(x, y)));
}

void CTarvelloDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    m_logic.LayoutControls(width(), height());
    update();
}

void CTarvelloDlg::paintEvent(QPaintEvent* /*event*/) {
    if (m_imgBackground.isNull()) LoadBackground();
    // Stretched by plain pixel copy, like a block stretch without smoothing.
    if (m_imgScaledBackground.size() != size())
        m_imgScaledBackground =
            m_imgBackground.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QtCanvas canvas(this);
    canvas.Painter().drawImage(QPoint(0, 0), m_imgScaledBackground);
    m_logic.Charts().PaintChart(canvas);
    m_logic.Files().PaintProgress(canvas);
}
