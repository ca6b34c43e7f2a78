#include "app/QtCanvas.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPen>
#include <QVector>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>

QtCanvas::QtCanvas(QPaintDevice* device) : m_pDevice(device), m_painter(device) {
    Begin();
}

namespace {

// The last off-screen image of this thread, kept for the next canvas of the
// same size: the chart draws one per paint, and a fresh allocation of a few
// megabytes costs more in page faults than the whole drawing.
thread_local std::unique_ptr<QImage> t_spareImage;

std::unique_ptr<QImage> TakeImage(int width, int height) {
    if (t_spareImage && t_spareImage->width() == width && t_spareImage->height() == height &&
        t_spareImage->isDetached())
        return std::move(t_spareImage);
    return std::make_unique<QImage>(width, height, QImage::Format_RGB32);
}

}  // namespace

QtCanvas::QtCanvas(int width, int height)
    : m_pImage(TakeImage(std::max(width, 1), std::max(height, 1))), m_pDevice(m_pImage.get()) {
    m_pImage->fill(Qt::black);
    m_painter.begin(m_pImage.get());
    Begin();
}

QtCanvas::~QtCanvas() {
    if (m_painter.isActive()) m_painter.end();
    // Only an image nobody else shares is reused.
    if (m_pImage && m_pImage->isDetached()) t_spareImage = std::move(m_pImage);
}

void QtCanvas::Begin() {
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_font = DefaultFont();
    m_painter.setFont(m_font);
}

QFont QtCanvas::DefaultFont() {
    static const QString family = [] {
        const QString wanted = QStringLiteral("WenQuanYi Micro Hei");
        return QFontDatabase::families().contains(wanted) ? wanted
                                                          : QGuiApplication::font().family();
    }();
    QFont font(family);
    // 9 pt at 96 dpi; in pixels so that text keeps its size against the
    // pixel-converted dialog templates whatever the screen reports.
    font.setPixelSize(12);
    return font;
}

QColor QtCanvas::ToQColor(Color color) {
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

int QtCanvas::Width() const {
    return m_pDevice->width();
}
int QtCanvas::Height() const {
    return m_pDevice->height();
}

void QtCanvas::SetPen(int style, int width, Color color) {
    m_nPenStyle = std::clamp(style, 0, static_cast<int>(kPenNull));
    m_nPenWidth = std::max(width, 0);
    // A styled pen wider than one pixel draws solid, as a device context's does.
    if (m_nPenWidth > 1 && m_nPenStyle != kPenNull) m_nPenStyle = kPenSolid;
    m_clrPen = color;
    m_nDashPos = 0;
}

void QtCanvas::SetBrush(Color color) {
    m_bNullBrush = false;
    m_clrBrush = color;
}

void QtCanvas::SetNullBrush() {
    m_bNullBrush = true;
}

void QtCanvas::MoveTo(int x, int y) {
    m_ptCurrent = Point{x, y};
}

void QtCanvas::LineTo(int x, int y) {
    StrokeSegment(m_ptCurrent.x, m_ptCurrent.y, x, y);
    m_ptCurrent = Point{x, y};
}

void QtCanvas::Rectangle(int left, int top, int right, int bottom) {
    // 64-bit: the sides of a rectangle with far corners do not fit an int.
    std::int64_t l = std::min(left, right), t = std::min(top, bottom);
    const std::int64_t r = std::max(left, right), b = std::max(top, bottom);
    if (r == l || b == t) return;
    if (m_nPenStyle == kPenNull) {
        // Without an outline the fill also stops one pixel short.
        if (!m_bNullBrush) FillClipped(l, t, r - 1, b - 1, m_clrBrush);
        return;
    }
    if (!m_bNullBrush) FillClipped(l, t, r, b, m_clrBrush);
    const std::int64_t rr = r - 1, bb = b - 1;
    if (m_nPenWidth > 1) {
        // Sides far outside are moved to just outside: nothing inside changes.
        const std::int64_t margin = m_nPenWidth + 4;
        auto cx = [&](std::int64_t v) {
            return static_cast<int>(std::clamp<std::int64_t>(v, -margin, Width() + margin));
        };
        auto cy = [&](std::int64_t v) {
            return static_cast<int>(std::clamp<std::int64_t>(v, -margin, Height() + margin));
        };
        m_painter.setPen(
            QPen(ToQColor(m_clrPen), m_nPenWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        m_painter.setBrush(Qt::NoBrush);
        const int x0 = cx(l), y0 = cy(t);
        m_painter.drawRect(QRect(x0, y0, cx(rr) - x0, cy(bb) - y0));
        return;
    }
    if (rr == l || bb == t) {
        // One pixel thick: a single stroke that includes its far end.
        if (rr == l)
            StrokeSegment(l, t, l, bb + 1);
        else
            StrokeSegment(l, t, rr + 1, t);
        return;
    }
    StrokeSegment(l, t, rr, t);
    StrokeSegment(rr, t, rr, bb);
    StrokeSegment(rr, bb, l, bb);
    StrokeSegment(l, bb, l, t);
}

void QtCanvas::FillClipped(std::int64_t left, std::int64_t top, std::int64_t right,
                           std::int64_t bottom, Color color) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    left = std::max<std::int64_t>(left, 0);
    top = std::max<std::int64_t>(top, 0);
    right = std::min<std::int64_t>(right, Width());
    bottom = std::min<std::int64_t>(bottom, Height());
    if (left >= right || top >= bottom) return;
    m_painter.fillRect(QRect(static_cast<int>(left), static_cast<int>(top),
                             static_cast<int>(right - left), static_cast<int>(bottom - top)),
                       ToQColor(color));
}

void QtCanvas::FillSolidRect(const Rect& rect, Color color) {
    FillClipped(rect.left, rect.top, rect.right, rect.bottom, color);
    // The classic call fills by opaque text output and so leaves the
    // background colour set to `color`.
    m_clrBk = color;
}

void QtCanvas::Draw3dRect(const Rect& rect, Color topLeft, Color bottomRight) {
    const std::int64_t x = rect.left, y = rect.top;
    const std::int64_t cx = std::int64_t{rect.right} - rect.left;
    const std::int64_t cy = std::int64_t{rect.bottom} - rect.top;
    FillClipped(x, y, x + cx - 1, y + 1, topLeft);
    FillClipped(x, y, x + 1, y + cy - 1, topLeft);
    FillClipped(x + cx, y, x + cx - 1, y + cy, bottomRight);
    FillClipped(x, y + cy, x + cx, y + cy - 1, bottomRight);
    m_clrBk = bottomRight;
}

void QtCanvas::SetTextColor(Color color) {
    m_clrText = color;
}
void QtCanvas::SetBkColor(Color color) {
    m_clrBk = color;
}
void QtCanvas::SetBkOpaque(bool opaque) {
    m_bBkOpaque = opaque;
}

void QtCanvas::SetFont(const FontDesc& desc) {
    QFont font = DefaultFont();
    // Faces that are not installed (the Windows ones among them) fall back to
    // the dialog font rather than to whatever fontconfig would substitute.
    if (!desc.face.empty()) {
        const QString face = QString::fromStdString(desc.face);
        if (QFontDatabase::families().contains(face, Qt::CaseInsensitive)) font.setFamily(face);
    }
    if (desc.height != 0) font.setPixelSize(std::abs(desc.height));
    font.setWeight(
        static_cast<QFont::Weight>(desc.weight > 0 ? std::clamp(desc.weight, 100, 900) : 400));
    if (desc.width > 0) {
        // Squeezed or widened so that a full-width glyph takes two widths.
        const double natural = QFontMetricsF(font).horizontalAdvance(QChar(0x4E2D)) / 2.0;
        if (natural > 0.0)
            font.setStretch(
                std::clamp(static_cast<int>(std::lround(100.0 * desc.width / natural)), 1, 4000));
    }
    m_font = font;
    m_painter.setFont(m_font);
}

void QtCanvas::TextOut(int x, int y, const std::string& text) {
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics fm = m_painter.fontMetrics();
    if (m_bBkOpaque)
        m_painter.fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), ToQColor(m_clrBk));
    m_painter.setPen(ToQColor(m_clrText));
    m_painter.drawText(QPoint(x, y + fm.ascent()), s);
}

Size QtCanvas::GetTextExtent(const std::string& text) {
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics fm = m_painter.fontMetrics();
    return Size{fm.horizontalAdvance(s), fm.height()};
}

std::unique_ptr<Canvas> QtCanvas::CreateCompatible(int width, int height) {
    return std::make_unique<QtCanvas>(width, height);
}

void QtCanvas::BitBlt(int x, int y, int width, int height, Canvas& source, int srcX, int srcY) {
    auto* src = dynamic_cast<QtCanvas*>(&source);
    if (src == nullptr || src->m_pImage == nullptr || width <= 0 || height <= 0) return;
    const QRect from(srcX, srcY, width, height);
    m_painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (src == this)
        m_painter.drawImage(QPoint(x, y), m_pImage->copy(from));
    else
        m_painter.drawImage(QPoint(x, y), *src->m_pImage, from);
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}
