/*
 * Builds the desk strip on the main window: two price fields for the next order's stop-loss and
 * take-profit, a button that applies them to the selected order row, buttons that open the
 * journal, analytics and progress dialogs, and a tool button whose menu starts, saves and resumes
 * runs and edits the run's settings. Each control only passes the user's choice on to the logic
 * object's Desk, Replay, Charts or Files parts. Update() pulls the current values back into the
 * fields, menu texts and check marks, so the strip shows a change made elsewhere only after
 * Update() runs. The Ask* methods wrap the standard Qt input and file dialogs and give an empty
 * result when cancelled.
 */
#include "app/DeskBar.h"

#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QDoubleValidator>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#include "app/AnalyticsDlg.h"
#include "app/FitFont.h"
#include "app/JournalDlg.h"
#include "app/OrderEntry.h"
#include "app/ProgressDlg.h"
#include "app/QtText.h"
#include "data/BarTime.h"
#include "data/DayStart.h"
#include "platform/Format.h"
#include "window/TarvelloWindow.h"

namespace {

// Below the trade panel's lowest boxes (the loss count ends at 87), above
// the chart (at 100).
constexpr int kTop = 87;
// The strip's height in pixels. The panel's font is fitted to it, and Place gives the panel
// exactly this height.
constexpr int kHeight = 13;

// Reads a price field as a level. Empty, unparsable, zero or negative text all give 0.0, which
// stands for no level here; e.g. " 1.2345 " gives 1.2345, while "-1" and "" give 0.0.
double LevelOf(const QLineEdit* edit) {
    bool ok = false;
    const double v = edit->text().trimmed().toDouble(&ok);
    return ok && v > 0.0 ? v : 0.0;
}

// The inverse of LevelOf for display: 0.0 or less gives an empty field, so the placeholder shows
// instead.
QString LevelText(double v) {
    return v > 0.0 ? QString::fromStdString(FormatStatDouble(v)) : QString();
}

}  // namespace

// Builds the controls left to right in the row. COrderEntry is built on the window, not on the
// panel, with the window's child whose object name is "id" followed by IDC_LOTS; findChild gives
// null if there is no such child.
CDeskBar::CDeskBar(QDialog* window, CTarvelloWindow& logic)
    : QObject(window), m_pWindow(window), m_logic(logic) {
    m_pPanel = new QWidget(window);
    m_pPanel->setObjectName(QStringLiteral("deskBar"));
    // Readable over any background picture.
    m_pPanel->setAutoFillBackground(true);
    // Its texts whole in the strip's height, descenders too.
    const QFont font = FontFittingHeight(window->font(), kHeight);
    m_pPanel->setFont(font);
    auto* row = new QHBoxLayout(m_pPanel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    auto label = [&](const QString& text) {
        auto* l = new QLabel(text, m_pPanel);
        row->addWidget(l);
    };
    auto level = [&](const char* name, const QString& tip) {
        auto* edit = new QLineEdit(m_pPanel);
        edit->setObjectName(QString::fromUtf8(name));
        edit->setToolTip(tip);
        edit->setPlaceholderText(tr("无"));
        // The validator accepts 0 to 1e9 with up to six decimals. Partial input such as "1." stays
        // allowed while typing, and LevelOf still parses the text on its own terms.
        edit->setValidator(new QDoubleValidator(0.0, 1e9, 6, edit));
        // No frame: the strip's whole height is the text's.
        edit->setFrame(false);
        edit->setTextMargins(1, 0, 1, 0);
        edit->setFixedWidth(52);
        row->addWidget(edit);
        // textEdited fires only for the user's typing and not for setText, so Update's mirroring
        // never sends the levels back to the desk.
        connect(edit, &QLineEdit::textEdited, this, &CDeskBar::LevelsEdited);
        return edit;
    };
    label(tr("止损"));
    m_pStopLoss = level("deskStopLoss", tr("下一张订单的止损价格；选中订单后按“改单”改它的止损"));
    label(tr("止盈"));
    m_pTakeProfit =
        level("deskTakeProfit", tr("下一张订单的止盈价格；选中订单后按“改单”改它的止盈"));
    m_pModify = new QPushButton(tr("改单"), m_pPanel);
    m_pModify->setObjectName(QStringLiteral("deskModify"));
    m_pModify->setToolTip(tr("把止损和止盈设到订单列表中选中的订单上"));
    row->addWidget(m_pModify);
    m_pEntry = new COrderEntry(
        window, font,
        window->findChild<QWidget*>(QStringLiteral("id%1").arg(CTarvelloWindow::IDC_LOTS)), logic);
    // Applies both fields to the order-list row selected now. Only when SetOrderStops reports
    // success are the next-order levels reset to 0.0, so a failed change keeps the typed levels.
    connect(m_pModify, &QPushButton::clicked, this, [this] {
        const int row = m_logic.Run().Account().List().GetCurSel();
        if (m_logic.Desk().SetOrderStops(row, LevelOf(m_pStopLoss), LevelOf(m_pTakeProfit)))
            m_logic.Desk().SetNextStops(0.0, 0.0);
    });
    m_pJournal = new QPushButton(tr("日志"), m_pPanel);
    m_pJournal->setObjectName(QStringLiteral("deskJournal"));
    m_pJournal->setToolTip(tr("交易日志和统计 (J)"));
    row->addWidget(m_pJournal);
    connect(m_pJournal, &QPushButton::clicked, this, &CDeskBar::ShowJournal);
    m_pAnalytics = new QPushButton(tr("分析"), m_pPanel);
    m_pAnalytics->setObjectName(QStringLiteral("deskAnalytics"));
    m_pAnalytics->setToolTip(tr("交易分析：统计、图表和报告 (A)"));
    row->addWidget(m_pAnalytics);
    connect(m_pAnalytics, &QPushButton::clicked, this, &CDeskBar::ShowAnalytics);
    m_pProgress = new QPushButton(tr("进度"), m_pPanel);
    m_pProgress->setObjectName(QStringLiteral("deskProgress"));
    m_pProgress->setToolTip(tr("每次训练的记录：学习曲线、挑战记录和预测得分"));
    row->addWidget(m_pProgress);
    connect(m_pProgress, &QPushButton::clicked, this, &CDeskBar::ShowProgress);

    m_pRun = new QToolButton(m_pPanel);
    m_pRun->setObjectName(QStringLiteral("deskRun"));
    m_pRun->setText(tr("训练"));
    m_pRun->setPopupMode(QToolButton::InstantPopup);
    m_pRunMenu = new QMenu(m_pRun);
    m_pRunMenu->setToolTipsVisible(true);
    // The default runs the dialog modally; tests can replace it through the public member.
    m_execDialog = [](QDialog& dialog) { return dialog.exec(); };
    m_pNewRunAction = m_pRunMenu->addAction(tr("新训练..."));
    QAction* save = m_pRunMenu->addAction(tr("保存训练..."));
    QAction* open = m_pRunMenu->addAction(tr("继续训练..."));
    QAction* last = m_pRunMenu->addAction(tr("继续上次训练"));
    m_pRunMenu->addSeparator();
    // This call names and connects m_pNewRunAction, so it must come after that action is created
    // above; its entries go in at this point of the menu.
    AddAccountEntries();
    m_pSpreadAction = m_pRunMenu->addAction(tr("点差..."));
    m_pSpreadAction->setObjectName(QStringLiteral("deskSpread"));
    connect(m_pSpreadAction, &QAction::triggered, this, [this] {
        if (const std::optional<int> points = AskSpread(m_logic.Run().Account().Book().GetSpread()))
            m_logic.Desk().SetSpread(*points, true);
    });
    m_pExactAction = m_pRunMenu->addAction(tr("精确盈亏"));
    m_pExactAction->setObjectName(QStringLiteral("deskExact"));
    m_pExactAction->setCheckable(true);
    m_pExactAction->setToolTip(tr("盈亏计到点的小数，手数可到0.01"));
    connect(m_pExactAction, &QAction::triggered, this,
            [this](bool on) { m_logic.Desk().SetExactProfit(on, true); });
    AddCostEntries();
    AddStartEntries();
    AddLayoutEntries();
    save->setObjectName(QStringLiteral("deskSaveRun"));
    open->setObjectName(QStringLiteral("deskLoadRun"));
    last->setObjectName(QStringLiteral("deskLoadLastRun"));
    m_pRun->setMenu(m_pRunMenu);
    row->addWidget(m_pRun);
    // An empty path means the file dialog was cancelled, so nothing is saved; the open entry below
    // follows the same rule.
    connect(save, &QAction::triggered, this, [this] {
        const QString path = AskSaveFile();
        if (!path.isEmpty()) m_logic.Files().SaveRun(path.toStdString());
    });
    connect(open, &QAction::triggered, this, [this] {
        const QString path = AskOpenFile();
        if (!path.isEmpty()) m_logic.Files().LoadRun(path.toStdString());
    });
    connect(last, &QAction::triggered, this, [this] { m_logic.Files().LoadLastRun(); });

    // Buttons as wide as their texts: the strip is narrow.
    for (QAbstractButton* b : m_pPanel->findChildren<QAbstractButton*>())
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(b->text()) + 14);
    // Only the two price fields can take keyboard focus; clicking any other control in the strip
    // leaves the focus where it was.
    for (QWidget* w : m_pPanel->findChildren<QWidget*>())
        if (!qobject_cast<QLineEdit*>(w)) w->setFocusPolicy(Qt::NoFocus);
    // Fills every field, check mark and menu text. The commission, risk, day-start and
    // display-zone entries have empty texts until this runs.
    Update();
}

int CDeskBar::Place(int preferredLeft) {
    const Rect& chart = m_logic.Layout().rcChart;
    // Always as wide as its controls; from where it is wanted, but within
    // the chart's width.
    const int width = m_pPanel->sizeHint().width();
    // The right edge is kept inside the chart first, then the left edge wins if the strip is wider
    // than the chart. E.g. with a chart from 100 to 700 and a width of 300, a preferred 500
    // becomes min(500, 400) = 400, and a preferred 50 becomes max(100, 50) = 100.
    const int left = std::max(chart.left, std::min(preferredLeft, chart.right - width));
    m_pPanel->setGeometry(left, kTop, width, kHeight);
    // raise() puts the strip above the sibling widgets it overlaps.
    m_pPanel->raise();
    return left;
}

void CDeskBar::Update() {
    // A field being typed in keeps its text while it means the same level.
    auto mirror = [](QLineEdit* edit, double v) {
        // Compares parsed values, not texts, so "1.50" typed while the level is 1.5 stays as
        // typed. After the levels are reset to 0.0, both fields are emptied.
        if (LevelOf(edit) != v) edit->setText(LevelText(v));
    };
    mirror(m_pStopLoss, m_logic.Run().Desk().m_fNextStopLoss);
    mirror(m_pTakeProfit, m_logic.Run().Desk().m_fNextTakeProfit);
    m_pSpreadAction->setText(tr("点差: %1 点...").arg(m_logic.Run().Account().Book().GetSpread()));
    m_pBlindAction->setChecked(m_logic.Replay().IsBlind());
    m_pMarkersAction->setChecked(m_logic.Replay().IsTradeMarkers());
    m_pAskAction->setChecked(m_logic.Run().AskLineShown());
    m_pAutoPauseAction->setChecked(m_logic.Replay().IsAutoPause());
    m_pDayStartAction->setText(
        tr("日线起点: %1...").arg(ToQString(DayStartOfId(m_logic.Run().DayStart()).Named())));
    m_pDisplayZoneAction->setText(tr("显示时区: %1...").arg(ToQString(DisplayZone().Name())));
    m_pExactAction->setChecked(m_logic.Run().Account().Book().ExactSwitch());
    m_pCommissionAction->setText(
        tr("佣金: %1 /手...").arg(ToQString(FormatString("%.2f", m_logic.Run().Commission()))));
    // A risk of 0 or less shows as off; otherwise the value is shown with up to six significant
    // digits, e.g. 1.5 gives "1.5%".
    m_pRiskAction->setText(m_logic.Run().RiskPercent() > 0.0
                               ? tr("风险比例: %1%...").arg(m_logic.Run().RiskPercent(), 0, 'g', 6)
                               : tr("风险比例: 关..."));
    m_pEntry->Update();
    // Checks the layout entry whose chart count equals the run's count.
    for (const auto& [charts, action] : m_mapLayoutActions)
        action->setChecked(charts == m_logic.Run().ChartCount());
    // Only dialogs that are showing are refilled; a hidden one is refilled by its Show method when
    // it next opens.
    if (m_pJournalDlg && m_pJournalDlg->isVisible()) m_pJournalDlg->Refill();
    if (m_pAnalyticsDlg && m_pAnalyticsDlg->isVisible()) m_pAnalyticsDlg->Refill();
}

// The entry texts start empty and are filled in by Update. A cancelled prompt returns nullopt and
// leaves the setting as it was.
void CDeskBar::AddCostEntries() {
    m_pCommissionAction = m_pRunMenu->addAction(QString());
    m_pCommissionAction->setObjectName(QStringLiteral("deskCommission"));
    m_pCommissionAction->setToolTip(tr("每手往返的佣金，在订单(或它的一部分)平仓时扣除"));
    connect(m_pCommissionAction, &QAction::triggered, this, [this] {
        if (const std::optional<double> money = AskCommission(m_logic.Run().Commission()))
            m_logic.Desk().SetCommission(*money, true);
    });
    m_pRiskAction = m_pRunMenu->addAction(QString());
    m_pRiskAction->setObjectName(QStringLiteral("deskRisk"));
    m_pRiskAction->setToolTip(tr("带止损的订单按风险定手数：到止损的亏损不超过总金额的这一比例"));
    connect(m_pRiskAction, &QAction::triggered, this, [this] {
        if (const std::optional<double> percent = AskRiskPercent(m_logic.Run().RiskPercent()))
            m_logic.Desk().SetRiskPercent(*percent, true);
    });
}

void CDeskBar::AddStartEntries() {
    m_pRunMenu->addSeparator();
    QAction* at = m_pRunMenu->addAction(tr("从指定日期开始..."));
    at->setObjectName(QStringLiteral("deskStartAt"));
    connect(at, &QAction::triggered, this, [this] { m_logic.Replay().OnStartAtDate(); });
    QAction* random = m_pRunMenu->addAction(tr("从随机日期开始"));
    random->setObjectName(QStringLiteral("deskStartRandom"));
    connect(random, &QAction::triggered, this, [this] { m_logic.Replay().OnStartRandom(); });
    m_pAutoPauseAction = m_pRunMenu->addAction(tr("成交、止损、止盈时暂停自动播放"));
    m_pAutoPauseAction->setObjectName(QStringLiteral("deskAutoPause"));
    m_pAutoPauseAction->setCheckable(true);
    connect(m_pAutoPauseAction, &QAction::triggered, this,
            [this](bool on) { m_logic.Replay().SetAutoPause(on, true); });
    m_pBlindAction = m_pRunMenu->addAction(tr("盲训(隐藏日期)"));
    m_pBlindAction->setObjectName(QStringLiteral("deskBlind"));
    m_pBlindAction->setCheckable(true);
    connect(m_pBlindAction, &QAction::triggered, this,
            [this](bool on) { m_logic.Replay().SetBlind(on); });
    m_pMarkersAction = m_pRunMenu->addAction(tr("交易标记"));
    m_pMarkersAction->setObjectName(QStringLiteral("deskTradeMarkers"));
    m_pMarkersAction->setCheckable(true);
    m_pMarkersAction->setToolTip(tr("在图表上用箭头标出开仓和平仓，虚线连接同一订单"));
    connect(m_pMarkersAction, &QAction::triggered, this,
            [this](bool on) { m_logic.Replay().SetTradeMarkers(on); });
    m_pAskAction = m_pRunMenu->addAction(tr("卖价线"));
    m_pAskAction->setObjectName(QStringLiteral("deskAskLine"));
    m_pAskAction->setCheckable(true);
    m_pAskAction->setToolTip(tr("在买价线上方画出卖价线（买入成交、卖出计价的价格）"));
    connect(m_pAskAction, &QAction::triggered, this,
            [this](bool on) { m_logic.Replay().SetAskLine(on, true); });
    m_pDayStartAction = m_pRunMenu->addAction(QString());
    m_pDayStartAction->setObjectName(QStringLiteral("deskDayStart"));
    connect(m_pDayStartAction, &QAction::triggered, this, [this] {
        const std::optional<std::string> text =
            AskDayStart(FormatDayStart(m_logic.Run().DayStart()));
        if (!text) return;
        // A negative id means the text did not parse: the user gets a warning that shows the
        // expected form, and the day start stays as it was.
        const int id = ParseDayStart(*text);
        if (id < 0)
            QMessageBox::warning(
                m_pWindow, tr("日线起点"),
                tr("日线起点应为 HH:MM（UTC）或 HH:MM 时区，如 17:00 America/New_York"));
        else
            m_logic.Replay().SetDayStart(id, true);
    });
    m_pDisplayZoneAction = m_pRunMenu->addAction(QString());
    m_pDisplayZoneAction->setObjectName(QStringLiteral("deskDisplayZone"));
    connect(m_pDisplayZoneAction, &QAction::triggered, this, [this] {
        const std::optional<std::string> text = AskDisplayZone(DisplayZone().Name());
        if (!text) return;
        // An empty result means the name was not recognised; the warning quotes the text as typed
        // and the zone stays as it was.
        const auto zone = CZone::Parse(*text);
        if (!zone)
            QMessageBox::warning(
                m_pWindow, tr("显示时区"),
                tr("不是时区：%1（可用 UTC、+02:00、NY+7 或 Europe/London 这样的名字）")
                    .arg(ToQString(*text)));
        else
            m_logic.Replay().SetDisplayZone(*zone, true);
    });
}

void CDeskBar::AddLayoutEntries() {
    m_pRunMenu->addSeparator();
    auto* group = new QActionGroup(m_pRunMenu);
    // The layouts are keyed by chart count in m_mapLayoutActions so that Update can check the one
    // that matches the run.
    const std::pair<int, QString> layouts[] = {
        {1, tr("一个图表")}, {2, tr("两个图表(左右)")}, {4, tr("四个图表(2×2)")}};
    for (const auto& [charts, text] : layouts) {
        QAction* action = m_pRunMenu->addAction(text);
        action->setObjectName(QStringLiteral("deskCharts%1").arg(charts));
        action->setCheckable(true);
        group->addAction(action);
        // Copied into a plain int because a structured binding cannot be captured by a lambda
        // before C++20.
        const int n = charts;
        connect(action, &QAction::triggered, this,
                [this, n] { m_logic.Charts().SetChartLayout(n, true); });
        m_mapLayoutActions[charts] = action;
    }
}

std::optional<std::string> CDeskBar::AskDayStart(const std::string& current) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(m_pWindow, tr("日线起点"),
                              tr("日线、周线和月线从每天这个时间开始：HH:MM（UTC）或 HH:MM 时区；"
                                 "17:00 America/New_York（纽约收盘）全年每周五根日线"),
                              QLineEdit::Normal, ToQString(current), &ok);
    // The typed text is trimmed before it is parsed; Cancel gives nullopt.
    return ok ? std::optional<std::string>(text.trimmed().toStdString()) : std::nullopt;
}

std::optional<std::string> CDeskBar::AskDisplayZone(const std::string& current) {
    QStringList zones = {QStringLiteral("UTC"),
                         QStringLiteral("Europe/London"),
                         QStringLiteral("America/New_York"),
                         QStringLiteral("NY+7"),
                         QStringLiteral("Europe/Berlin"),
                         QStringLiteral("Asia/Shanghai"),
                         QStringLiteral("Asia/Tokyo"),
                         QStringLiteral("Australia/Sydney")};
    // A current zone that is not in the list is put first and preselected, e.g. "Asia/Kolkata"
    // goes in at index 0. The combo is editable, so any other name can be typed.
    int at = static_cast<int>(zones.indexOf(ToQString(current)));
    if (at < 0) {
        zones.prepend(ToQString(current));
        at = 0;
    }
    bool ok = false;
    const QString text = QInputDialog::getItem(
        m_pWindow, tr("显示时区"), tr("图表、读数、订单列表和交易记录的时间按这个时区显示"), zones,
        at, true, &ok);
    return ok ? std::optional<std::string>(text.trimmed().toStdString()) : std::nullopt;
}

// Every keystroke in either field sends both levels, each read through LevelOf.
void CDeskBar::LevelsEdited() {
    m_logic.Desk().SetNextStops(LevelOf(m_pStopLoss), LevelOf(m_pTakeProfit));
}

// The dialog is created once, on first use, with the window as its parent, and is refilled on each
// call.
void CDeskBar::ShowJournal() {
    if (!m_pJournalDlg) m_pJournalDlg = new CJournalDlg(m_logic, m_pWindow);
    m_pJournalDlg->Refill();
    m_pJournalDlg->show();
    m_pJournalDlg->raise();
}

void CDeskBar::ShowAnalytics() {
    if (!m_pAnalyticsDlg) m_pAnalyticsDlg = new CAnalyticsDlg(m_logic, m_pWindow);
    m_pAnalyticsDlg->show();  // refilled as it is shown
    m_pAnalyticsDlg->Refill();
    m_pAnalyticsDlg->raise();
}

// The history folder is read only when the dialog is first created, and later calls reuse that
// dialog.
void CDeskBar::ShowProgress() {
    // The record beside the history folder the run reads.
    if (!m_pProgressDlg)
        m_pProgressDlg = new CProgressDlg(m_logic.Run().HistoryFolder(), m_pWindow);
    if (m_pProgressDlg->isVisible()) m_pProgressDlg->Reload();
    m_pProgressDlg->show();  // read again as it is shown
    m_pProgressDlg->raise();
}

// Suggests training.tvrun as the file name; returns an empty string on cancel.
QString CDeskBar::AskSaveFile() {
    return QFileDialog::getSaveFileName(m_pWindow, tr("保存训练"), QStringLiteral("training.tvrun"),
                                        tr("训练文件 (*.tvrun);;All Files (*)"));
}

// The spread is whole points from 0 to 1000.
std::optional<int> CDeskBar::AskSpread(int current) {
    bool ok = false;
    const int points = QInputDialog::getInt(
        m_pWindow, tr("点差"), tr("点差(点)：买单以收盘价加点差成交、以收盘价估值，卖单反之"),
        current, 0, 1000, 1, &ok);
    return ok ? std::optional<int>(points) : std::nullopt;
}

// The commission runs from 0 to 1e6 and has two decimals.
std::optional<double> CDeskBar::AskCommission(double current) {
    bool ok = false;
    const double money = QInputDialog::getDouble(
        m_pWindow, tr("佣金"), tr("每手往返的佣金(金额)，订单或它的一部分平仓时扣除；0 为不收"),
        current, 0.0, 1e6, 2, &ok);
    return ok ? std::optional<double>(money) : std::nullopt;
}

// The percentage runs from 0 to 100 and has two decimals.
std::optional<double> CDeskBar::AskRiskPercent(double current) {
    bool ok = false;
    const double percent = QInputDialog::getDouble(
        m_pWindow, tr("风险比例"),
        tr("带止损的订单按风险定手数：到止损的亏损不超过总金额的百分之几；0 为关"), current, 0.0,
        100.0, 2, &ok);
    return ok ? std::optional<double>(percent) : std::nullopt;
}

// The dialog starts with no folder given; it returns an empty string on cancel.
QString CDeskBar::AskOpenFile() {
    return QFileDialog::getOpenFileName(m_pWindow, tr("继续训练"), QString(),
                                        tr("训练文件 (*.tvrun);;All Files (*)"));
}
