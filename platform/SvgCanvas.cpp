/*
 * Builds an SVG drawing as text: each drawing call appends one element to m_strBody, and the pen,
 * brush, text and font setters only store state that later calls read. Svg() wraps the body in a
 * root element sized to the canvas. Lines and outlined rectangles sit on pixel centres, while
 * filled rectangles and text use whole coordinates.
 */
#include "platform/SvgCanvas.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Format.h"
#include "platform/XmlText.h"

// Negative sizes become 0.
SvgCanvas::SvgCanvas(int width, int height)
    : m_nWidth(std::max(0, width)), m_nHeight(std::max(0, height)) {}

std::string SvgCanvas::Svg() const {
    return FormatString(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
               "viewBox=\"0 0 %d %d\">",
               m_nWidth, m_nHeight, m_nWidth, m_nHeight) +
           m_strBody + "</svg>";
}

std::string SvgCanvas::ColorText(Color color) {
    // Each channel is written as two lowercase hex digits, e.g. RGB(255, 128, 0) gives "#ff8000".
    return FormatString("#%02x%02x%02x", GetRValue(color), GetGValue(color), GetBValue(color));
}

std::string SvgCanvas::StrokeAttributes() const {
    // A pen width of 0 (the default) draws as 1, and the dash lengths scale with the width:
    // kPenDash at width 2 gives "12 6".
    const int w = std::max(1, m_nPenWidth);
    std::string s =
        FormatString(" stroke=\"%s\" stroke-width=\"%d\"", ColorText(m_clrPen).c_str(), w);
    switch (m_nPenStyle) {
        case kPenDash:
            s += FormatString(" stroke-dasharray=\"%d %d\"", 6 * w, 3 * w);
            break;
        case kPenDot:
            s += FormatString(" stroke-dasharray=\"%d %d\"", w, 2 * w);
            break;
        case kPenDashDot:
            s += FormatString(" stroke-dasharray=\"%d %d %d %d\"", 6 * w, 3 * w, w, 3 * w);
            break;
        case kPenDashDotDot:
            s += FormatString(" stroke-dasharray=\"%d %d %d %d %d %d\"", 6 * w, 2 * w, w, 2 * w, w,
                              2 * w);
            break;
        // Solid and any other style get no dasharray; callers check for kPenNull themselves.
        default:
            break;
    }
    return s;
}

void SvgCanvas::SetPen(int style, int width, Color color) {
    m_nPenStyle = style;
    m_nPenWidth = width;
    m_clrPen = color;
}

void SvgCanvas::SetBrush(Color color) {
    m_bNullBrush = false;
    m_clrBrush = color;
}

void SvgCanvas::SetNullBrush() {
    m_bNullBrush = true;
}

void SvgCanvas::MoveTo(int x, int y) {
    m_ptCurrent = {x, y};
}

void SvgCanvas::LineTo(int x, int y) {
    // A null pen draws nothing but still moves the current point below.
    if (m_nPenStyle != kPenNull) {
        // Pixel centres, so that a one-pixel line covers whole pixels.
        m_strBody += FormatString("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"%s/>",
                                  m_ptCurrent.x + 0.5, m_ptCurrent.y + 0.5, x + 0.5, y + 0.5,
                                  StrokeAttributes().c_str());
    }
    m_ptCurrent = {x, y};
}

void SvgCanvas::Rectangle(int left, int top, int right, int bottom) {
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    // Corners are ordered first, so a rectangle given right-to-left still draws; one less than a
    // pixel wide or high draws nothing.
    if (right - left < 1 || bottom - top < 1) return;
    const std::string fill = m_bNullBrush ? "none" : ColorText(m_clrBrush);
    const std::string stroke = m_nPenStyle == kPenNull ? " stroke=\"none\"" : StrokeAttributes();
    m_strBody += FormatString(
        "<rect x=\"%.1f\" y=\"%.1f\" width=\"%d\" height=\"%d\" fill=\"%s\"%s/>", left + 0.5,
        top + 0.5, right - left - 1, bottom - top - 1, fill.c_str(), stroke.c_str());
}

void SvgCanvas::FillSolidRect(const Rect& rect, Color color) {
    const int left = std::min(rect.left, rect.right);
    const int top = std::min(rect.top, rect.bottom);
    const int w = std::abs(rect.Width());
    const int h = std::abs(rect.Height());
    // A fill covers whole pixel areas, so it takes no half-pixel offset; reversed corners are
    // ordered with min and abs.
    if (w == 0 || h == 0) return;
    m_strBody += FormatString("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>",
                              left, top, w, h, ColorText(color).c_str());
}

// r and b are the last column and row inside the right-exclusive rect. For (0,0,4,3) the four
// fills are {0,0,3,1}, {0,0,1,2}, {3,0,4,3} and {0,2,3,3}, so topLeft owns only the top-left
// corner pixel and bottomRight the other three.
void SvgCanvas::Draw3dRect(const Rect& rect, Color topLeft, Color bottomRight) {
    const int l = rect.left;
    const int t = rect.top;
    const int r = rect.right - 1;
    const int b = rect.bottom - 1;
    FillSolidRect({l, t, r, t + 1}, topLeft);
    FillSolidRect({l, t, l + 1, b}, topLeft);
    FillSolidRect({r, t, r + 1, b + 1}, bottomRight);
    FillSolidRect({l, b, r, b + 1}, bottomRight);
}

void SvgCanvas::SetTextColor(Color color) {
    m_clrText = color;
}
void SvgCanvas::SetBkColor(Color color) {
    m_clrBk = color;
}
void SvgCanvas::SetBkOpaque(bool opaque) {
    m_bBkOpaque = opaque;
}
void SvgCanvas::SetFont(const FontDesc& font) {
    m_font = font;
}

void SvgCanvas::TextOut(int x, int y, const std::string& text) {
    if (text.empty()) return;
    const int h = FontHeight();
    if (m_bBkOpaque) {
        // The background box uses the estimated extent, so it need not match the glyphs a viewer
        // draws.
        const Size size = GetTextExtent(text);
        FillSolidRect({x, y, x + size.cx, y + size.cy}, m_clrBk);
    }
    std::string attrs;
    if (!m_font.face.empty()) attrs += " font-family=\"" + XmlEscaped(m_font.face) + "\"";
    if (m_font.weight >= 600) attrs += " font-weight=\"bold\"";
    // The baseline about four fifths of the height below the top.
    m_strBody += FormatString("<text x=\"%d\" y=\"%d\" font-size=\"%d\" fill=\"%s\"%s>", x,
                              y + (h * 4 + 2) / 5, h, ColorText(m_clrText).c_str(), attrs.c_str()) +
                 XmlEscaped(text) + "</text>";
}

Size SvgCanvas::GetTextExtent(const std::string& text) {
    const int h = FontHeight();
    // A FontDesc width above 0 is taken as the half-width character width.
    const double half = m_font.width > 0 ? m_font.width : 0.6 * h;
    double width = 0.0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte
        // Three- and four-byte sequences (CJK, full-width forms) are
        // full-width; ASCII and the two-byte scripts half-width.
        width += c >= 0xE0 ? 2.0 * half : half;
    }
    return {static_cast<int>(width + 0.5), h};
}

std::unique_ptr<Canvas> SvgCanvas::CreateCompatible(int width, int height) {
    // The new canvas starts with the default pen, brush and font, not this one's.
    return std::make_unique<SvgCanvas>(width, height);
}

void SvgCanvas::BitBlt(int x, int y, int width, int height, Canvas& source, int srcX, int srcY) {
    // Sources of any other Canvas type are ignored; the source's body is copied as it stands now,
    // so later drawing on it does not show here.
    auto* svg = dynamic_cast<SvgCanvas*>(&source);
    if (!svg || width <= 0 || height <= 0) return;
    m_strBody +=
        FormatString("<svg x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" viewBox=\"%d %d %d %d\">",
                     x, y, width, height, srcX, srcY, width, height) +
        svg->Body() + "</svg>";
}
