/*
 * Shows a balance curve in a frameless top-level window that draws the curve through the program's
 * canvas and moves or resizes itself by mouse drags. A left press records which borders lie under
 * the pointer, the global pointer position and the window's geometry. Each later move rebuilds the
 * geometry from those saved values, so the change is always measured from the press. Escape,
 * Return and Enter hide the window, and closing it only hides it too.
 */
#include "app/BalanceCurvDlg.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "app/DialogUnits.h"
#include "app/QtCanvas.h"

namespace {
// The outer kBorder pixels on each side count as a border, and kMinSize is the least width and
// height a resize leaves.
constexpr int kBorder = 5;
constexpr int kMinSize = 60;
}  // namespace

CBalanceCurvDlg::CBalanceCurvDlg(const CBalanceCurve& curve, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint), m_curve(curve) {
    setObjectName(QStringLiteral("balanceCurve"));
    setWindowTitle(tr("资金曲线"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    resize(DluToPixels(348), DluToPixels(280));
}

void CBalanceCurvDlg::paintEvent(QPaintEvent*) {
    QtCanvas canvas(this);
    m_curve.DrawCurve(canvas, width(), height());
}

// The result is a bit mask: 1 left, 2 top, 4 right, 8 bottom. A corner sets two bits; the top-left
// corner, for example, gives 3.
int CBalanceCurvDlg::EdgesAt(const QPoint& p) const {
    int edges = 0;
    if (p.x() < kBorder) edges |= 1;
    if (p.y() < kBorder) edges |= 2;
    if (p.x() >= width() - kBorder) edges |= 4;
    if (p.y() >= height() - kBorder) edges |= 8;
    return edges;
}

void CBalanceCurvDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_bDragging = true;
    m_nDragEdges = EdgesAt(event->position().toPoint());
    m_ptPressGlobal = event->globalPosition().toPoint();
    m_rcPressGeometry = geometry();
}

void CBalanceCurvDlg::mouseMoveEvent(QMouseEvent* event) {
    if (!m_bDragging) {
        const int e = EdgesAt(event->position().toPoint());
        // 5 is left or right and 10 is top or bottom. Corners 3 (top-left) and 12 (bottom-right)
        // get the falling diagonal cursor, and 6 and 9 the rising one.
        if ((e & 5) && (e & 10))
            setCursor(((e & 1) != 0) == ((e & 2) != 0) ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
        else if (e & 5)
            setCursor(Qt::SizeHorCursor);
        else if (e & 10)
            setCursor(Qt::SizeVerCursor);
        else
            unsetCursor();
        return;
    }
    const QPoint d = event->globalPosition().toPoint() - m_ptPressGlobal;
    QRect r = m_rcPressGeometry;
    if (m_nDragEdges == 0) {
        r.translate(d);  // a press inside moves the window
    } else {
        // Each dragged edge moves by the pointer's offset but stops kMinSize short of the opposite
        // edge. With left 100 and right 400, dragging the left edge 350 to the right stops it at
        // min(450, 340) = 340.
        if (m_nDragEdges & 1) r.setLeft(std::min(r.left() + d.x(), r.right() - kMinSize));
        if (m_nDragEdges & 2) r.setTop(std::min(r.top() + d.y(), r.bottom() - kMinSize));
        if (m_nDragEdges & 4) r.setRight(std::max(r.right() + d.x(), r.left() + kMinSize));
        if (m_nDragEdges & 8) r.setBottom(std::max(r.bottom() + d.y(), r.top() + kMinSize));
    }
    setGeometry(r);
    // Repaints so the curve is drawn again at the new size.
    update();
}

void CBalanceCurvDlg::mouseReleaseEvent(QMouseEvent*) { m_bDragging = false; }

void CBalanceCurvDlg::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        hide();
        // Hands activation back to the owner window.
        if (parentWidget()) parentWidget()->activateWindow();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CBalanceCurvDlg::closeEvent(QCloseEvent* event) {
    // Never destroyed before the main window: closing only hides it.
    event->ignore();
    hide();
}
