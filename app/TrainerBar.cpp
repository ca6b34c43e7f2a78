/*
 * Adds the trainer's tool bar, its bar read-out and its play-speed label to the main window and
 * keeps them in step with the logic. A button press runs the command through the logic and then
 * calls Update, which copies enabled and checked states, the read-out text and the speed. Place
 * positions the pieces from the chart's layout and must be called again when the window changes
 * size. A precise timer drives auto-play steps, the Ask methods run the go-to and distance dialogs
 * modally, and an application-wide event filter passes wheel and leave events on the window to the
 * charts.
 */
#include "app/TrainerBar.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>

#include "app/DistanceDlg.h"
#include "app/FitFont.h"
#include "app/GotoDlg.h"
#include "app/QtText.h"
#include "data/BarTime.h"
#include "data/Period.h"
#include "chart/ReadOut.h"
#include "trainer/TrainerCommands.h"
#include "window/TarvelloWindow.h"

namespace {

// The toolbar's pictures, drawn in code at the size of the window's toolbar.
QIcon TrainerIcon(int id) {
    // 16 by 15 matches the icon size the tool bar is given below.
    QPixmap pixmap(16, 15);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0, 0, 128);
    p.setPen(QPen(ink, 1.5));
    // Shapes are filled with the ink by default; the outlined pictures (clock, panes, magnet)
    // clear the brush first.
    p.setBrush(ink);
    switch (id) {
        case ID_TRAINER_HONEST:  // a clock: only the minutes replayed so far
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(1.5, 1, 13, 13));
            p.drawLine(QPointF(8, 7.5), QPointF(8, 3.5));
            p.drawLine(QPointF(8, 7.5), QPointF(11, 9));
            break;
        case ID_TRAINER_BACK:
            p.drawRect(QRectF(2, 3, 1.5, 9));
            p.drawPolygon(QPolygonF({QPointF(14, 2.5), QPointF(5, 7.5), QPointF(14, 12.5)}));
            break;
        case ID_TRAINER_PLAY:
            p.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(13, 7.5), QPointF(4, 13)}));
            break;
        case ID_TRAINER_SLOWER:
            p.drawRect(QRectF(3, 6.5, 10, 2));
            break;
        case ID_TRAINER_FASTER:
            p.drawRect(QRectF(3, 6.5, 10, 2));
            p.drawRect(QRectF(7, 2.5, 2, 10));
            break;
        case ID_TRAINER_GOTO:
            p.drawLine(QPointF(2, 7.5), QPointF(10, 7.5));
            p.drawPolygon(QPolygonF({QPointF(8, 3.5), QPointF(12, 7.5), QPointF(8, 11.5)}));
            p.drawRect(QRectF(13, 2, 1, 11));
            break;
        case ID_TRAINER_LAYOUT:  // four panes
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(1.5, 1.5, 13, 12));
            p.drawLine(QPointF(8, 1.5), QPointF(8, 13.5));
            p.drawLine(QPointF(1.5, 7.5), QPointF(14.5, 7.5));
            break;
        case ID_TRAINER_MAGNET: {  // a horseshoe magnet, its poles red
            QPainterPath horseshoe;
            horseshoe.moveTo(3, 2);
            horseshoe.lineTo(3, 8);
            // The arc runs from its left point (3, 8) through the bottom to (13, 8), joining the
            // two legs into a U.
            horseshoe.arcTo(QRectF(3, 3, 10, 10), 180, 180);
            horseshoe.lineTo(13, 2);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::FlatCap));
            p.drawPath(horseshoe);
            // The red poles are drawn last, over the tops of both legs.
            p.setPen(QPen(QColor(200, 0, 0), 3, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(3, 1), QPointF(3, 4));
            p.drawLine(QPointF(13, 1), QPointF(13, 4));
            break;
        }
        default:  // the crosshair
            p.drawLine(QPointF(8, 1), QPointF(8, 14));
            p.drawLine(QPointF(1, 7.5), QPointF(15, 7.5));
            break;
    }
    return QIcon(pixmap);
}

// The strip between the controls and the chart.
constexpr int kReadoutTop = 87;
// Height cap of the trainer's tool bar; the speed label's rows are derived from it too.
constexpr int kToolbarHeight = 21;
// Height of the read-out strip, which its font is fitted to.
constexpr int kReadoutHeight = 13;

}  // namespace

CTrainerBar::CTrainerBar(QDialog* window, CTarvelloWindow& logic)
    : QObject(window), m_pWindow(window), m_logic(logic) {
    m_pToolBar = new QToolBar(window);
    m_pToolBar->setObjectName(QStringLiteral("trainerToolbar"));
    m_pToolBar->setMovable(false);
    m_pToolBar->setFocusPolicy(Qt::NoFocus);
    m_pToolBar->setIconSize(QSize(16, 15));
    m_pToolBar->setContentsMargins(0, 2, 2, 0);
    for (const TrainerButton& b : kTrainerButtons) {
        QAction* action = m_pToolBar->addAction(
            TrainerIcon(b.id), QCoreApplication::translate("TrainerCommands", b.text));
        action->setObjectName(QStringLiteral("cmd%1").arg(b.id));
        action->setToolTip(QCoreApplication::translate("TrainerCommands", b.tooltip));
        action->setCheckable(b.checkable);
        const int id = b.id;
        connect(action, &QAction::triggered, this, [this, id] {
            m_logic.OnCommand(id);
            Update();
        });
        // Kept by id so that Update can refresh every button from the logic.
        m_mapActions[id] = action;
    }
    // No control of the bar takes the focus, so clicking a button leaves the keyboard focus where
    // it was.
    for (QWidget* w : m_pToolBar->findChildren<QWidget*>()) w->setFocusPolicy(Qt::NoFocus);

    m_pReadout = new QLabel(window);
    m_pReadout->setObjectName(QStringLiteral("trainerReadout"));
    // Whole in the strip's height, descenders too.
    m_pReadout->setFont(FontFittingHeight(window->font(), kReadoutHeight));
    m_pReadout->setToolTip(tr("当前K线的时间(UTC)和开高低收"));
    m_pSpeed = new QLabel(window);
    m_pSpeed->setObjectName(QStringLiteral("trainerSpeed"));
    m_pSpeed->setAlignment(Qt::AlignCenter);
    m_pSpeed->setToolTip(tr("自动播放的速度 (+ 加快, - 减慢)"));
    m_pSpeed->hide();

    m_pTimer = new QTimer(this);
    m_pTimer->setTimerType(Qt::PreciseTimer);
    connect(m_pTimer, &QTimer::timeout, this, [this] {
        // No step under a modal box or dialog: it waits until it is closed.
        QWidget* modal = QApplication::activeModalWidget();
        // A tick under another modal window is dropped, not queued; play resumes at the next tick
        // after that window closes.
        if (modal && modal != m_pWindow) return;
        m_logic.Replay().OnPlayTimer();
    });

    // The filter sees every object's events but only acts on those addressed to the window itself.
    qApp->installEventFilter(this);
}

void CTrainerBar::Place(int clientWidth, int textRight) {
    // Above the OK button, which starts 21 pixels down.
    const QSize size = m_pToolBar->sizeHint();
    // Right-aligned at the client width: a 200 by 25 size hint in an 800-pixel-wide window lands
    // at x = 600 with a height of 21.
    m_pToolBar->setGeometry(clientWidth - size.width(), 0, size.width(),
                            std::min(size.height(), kToolbarHeight));
    const Rect& chart = m_logic.Layout().rcChart;
    // With a chart from 10 to 500, a textRight of 700 becomes 500 and the read-out is 490 wide;
    // when the chart's right edge is left of its left edge, the width becomes 0.
    m_nTextRight = std::clamp(textRight, chart.left, std::max(chart.left, chart.right));
    m_pReadout->setGeometry(chart.left, kReadoutTop, m_nTextRight - chart.left, kReadoutHeight);
    PlaceSpeed();
}

int CTrainerBar::ReadoutWidth() const {
    // Digits are as wide as each other; the longest period name; the minute
    // as the window adds it.
    const QString longest = ToQString(FormatBarReadout(period::M30, BarRecord{}) +
                                      FormatReadoutMinute(FormatBarTime(0)));
    // Measured on a sample of the longest text rather than on the current one, so the width does
    // not change from bar to bar; 4 pixels are added as a margin.
    return m_pReadout->fontMetrics().horizontalAdvance(longest) + 4;
}

void CTrainerBar::PlaceSpeed() {
    // On the top row, left of the trainer's tool bar: the row above the
    // chart holds the read-out and the desk strip.
    // Where the window's tool bar reaches that far (a narrow window), just
    // under the trainer's tool bar instead, left of the window's buttons.
    const int width = m_pSpeed->fontMetrics().horizontalAdvance(m_pSpeed->text()) + 8;
    const QRect bar = m_pToolBar->geometry();
    // The first choice: 4 pixels left of the trainer's bar, 2 pixels down and 17 pixels high.
    QRect place(bar.left() - width - 4, 2, width, kToolbarHeight - 4);
    if (const QWidget* tools = m_pWindow->findChild<QWidget*>(QStringLiteral("toolbar"));
        tools && tools->geometry().intersects(place)) {
        int left = bar.left();
        if (const QWidget* ok = m_pWindow->findChild<QWidget*>(QStringLiteral("id1")))
            left = std::min(left, ok->x() - width - 3);
        // The fallback row starts at y = 22 and is 14 high; left moves further left when the "id1"
        // control would otherwise be covered.
        place = QRect(left, kToolbarHeight + 1, width, kToolbarHeight - 7);
    }
    m_pSpeed->setGeometry(place);
    // Raised so that it stays above any control it overlaps.
    m_pSpeed->raise();
}

void CTrainerBar::Update() {
    for (const auto& [id, action] : m_mapActions) {
        const CTarvelloWindow::CommandState state = m_logic.GetCommandState(id);
        action->setEnabled(state.enabled);
        if (action->isCheckable()) action->setChecked(state.checked);
    }
    const QString readout = ToQString(m_logic.Replay().GetReadoutText());
    // The text is only set when it changes, which spares a repaint on each update.
    if (m_pReadout->text() != readout) m_pReadout->setText(readout);
    const CAutoPlay& play = m_logic.Trainer().m_play;
    // Short: the checked play button says that it plays.
    m_pSpeed->setText(tr("%1 根/秒").arg(play.GetSpeed()));
    // The label is only moved while it plays; when not playing it is hidden and left where it was.
    if (play.IsPlaying()) PlaceSpeed();
    m_pSpeed->setVisible(play.IsPlaying());
}

void CTrainerBar::SetPlayTimer(int intervalMs) {
    // An interval of zero or less stops auto-play; any other value restarts the timer with the new
    // interval.
    if (intervalMs <= 0) {
        m_pTimer->stop();
        return;
    }
    m_pTimer->start(intervalMs);
}

std::optional<std::string> CTrainerBar::AskDateTime(const std::string& initial) {
    CGotoDlg dialog(initial, m_pWindow);
    // A cancelled dialog gives no value.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Value();
}

std::optional<CWindowPort::Distance> CTrainerBar::AskDistance(const std::string& period) {
    CDistanceDlg dialog(period, m_pWindow);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Value();
}

bool CTrainerBar::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == m_pWindow && type == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint pos = wheel->position().toPoint();
        // The vertical wheel delta, the position in window coordinates and whether Ctrl is held go
        // to the charts; the event is consumed.
        m_logic.Charts().OnMouseWheel(wheel->angleDelta().y(), pos.x(), pos.y(),
                                      wheel->modifiers().testFlag(Qt::ControlModifier));
        return true;
    }
    // The charts hear that the mouse left the window, but the event still goes on to the window.
    if (watched == m_pWindow && type == QEvent::Leave) m_logic.Charts().OnMouseLeave();
    return QObject::eventFilter(watched, event);
}
