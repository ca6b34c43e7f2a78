#pragma once

#include <memory>
#include <string>

#include "platform/Canvas.h"

// A canvas that writes what is drawn on it as SVG elements: lines, rectangles
// and text, in the order drawn, the pen's style as a stroke-dasharray. Text is
// placed by its top-left corner like on the screen; its size is estimated
// (GetTextExtent: 0.6 x the font height a half-width character, twice that a
// full-width one), since the viewer picks the font.
//
// Off-screen images (CreateCompatible) are SVG canvases of their own; BitBlt
// draws the copied block of one into this drawing as a nested <svg> at the
// target offset, clipped to the block, rather than copying pixels.
class SvgCanvas : public Canvas {
public:
    SvgCanvas(int width, int height);

    // The complete document: <svg xmlns=... width height viewBox>...</svg>.
    std::string Svg() const;
    // Only the elements drawn so far.
    const std::string& Body() const { return m_strBody; }

    int Width() const override { return m_nWidth; }
    int Height() const override { return m_nHeight; }
    void SetPen(int style, int width, Color color) override;
    void SetBrush(Color color) override;
    void SetNullBrush() override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void FillSolidRect(const Rect& rect, Color color) override;
    void Draw3dRect(const Rect& rect, Color topLeft, Color bottomRight) override;
    void SetTextColor(Color color) override;
    void SetBkColor(Color color) override;
    void SetBkOpaque(bool opaque) override;
    void SetFont(const FontDesc& font) override;
    void TextOut(int x, int y, const std::string& text) override;
    Size GetTextExtent(const std::string& text) override;
    std::unique_ptr<Canvas> CreateCompatible(int width, int height) override;
    void BitBlt(int x, int y, int width, int height, Canvas& source, int srcX, int srcY) override;

    // "#rrggbb".
    static std::string ColorText(Color color);

private:
    // The stroke attributes of the current pen (width, colour, dashes).
    std::string StrokeAttributes() const;
    int FontHeight() const { return m_font.height > 0 ? m_font.height : 12; }

    int m_nWidth;
    int m_nHeight;
    std::string m_strBody;
    int m_nPenStyle = kPenSolid;
    int m_nPenWidth = 0;
    Color m_clrPen = RGB(0, 0, 0);
    bool m_bNullBrush = false;
    Color m_clrBrush = RGB(255, 255, 255);
    Point m_ptCurrent;
    Color m_clrText = RGB(0, 0, 0);
    Color m_clrBk = RGB(255, 255, 255);
    bool m_bBkOpaque = true;
    FontDesc m_font;
};
