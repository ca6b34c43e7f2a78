/*
 * Paints each toolbar command's picture into a transparent pixmap of CToolbarImages' fixed size.
 * Period commands get their name as text, chart-type commands get a picture chosen by the type's
 * icon key, and the drawing tools, zoom, shapes and indicator menu get shapes drawn in code from
 * one shared palette. A command that matches none of these comes back as an empty, transparent
 * pixmap.
 */
#include "app/ToolbarImages.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <string>

#include "data/Period.h"
#include "window/Commands.h"

namespace {

// The palette: kInk for outlines and text, kUp only for the line chart, kDown for falling bodies,
// bricks and the indicator wave, kTool for the drawing tools' strokes.
const QColor kInk(20, 20, 20);
const QColor kUp(0, 150, 0);
const QColor kDown(200, 30, 30);
const QColor kTool(30, 60, 160);

void DrawPeriodName(QPainter& p, const char* name) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kInk);
    // The name is centred in the whole pixmap and read as Latin-1, so period names are expected to
    // be plain ASCII.
    p.drawText(QRect(0, 0, CToolbarImages::kWidth, CToolbarImages::kHeight), Qt::AlignCenter,
               QString::fromLatin1(name));
}

void DrawCandle(QPainter& p, int x, int top, int bodyTop, int bodyBottom, int bottom, bool up) {
    p.setPen(kInk);
    // The wick runs through the body's middle column (x + 2 of a 5-pixel body) and is drawn first,
    // so the body painted after it covers the wick's inner part.
    p.drawLine(x + 2, top, x + 2, bottom);
    p.fillRect(x, bodyTop, 5, bodyBottom - bodyTop, up ? Qt::white : kDown);
    // A 1-pixel outline of width 4 covers x..x+4, the same 5 columns as the fill, and height minus
    // one keeps it inside the filled rows; a rising body stays white, a falling one red.
    p.drawRect(x, bodyTop, 4, bodyBottom - bodyTop - 1);
}

void DrawMagnifier(QPainter& p, bool plus) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.5));
    // The lens is centred at (13, 6.5), so the minus bar from 10.5 to 15.5 and the plus's upright
    // at x = 13 sit across its middle.
    p.drawEllipse(QRectF(8, 1.5, 10, 10));
    p.setPen(QPen(kInk, 2.5));
    p.drawLine(QPointF(16.5, 10.5), QPointF(21, 15));
    p.setPen(QPen(kTool, 1.5));
    p.drawLine(QPointF(10.5, 6.5), QPointF(15.5, 6.5));
    if (plus) p.drawLine(QPointF(13, 4), QPointF(13, 9));
}

// The picture of a chart type, by its descriptor's icon key.
void DrawChartType(QPainter& p, const std::string& icon) {
    if (icon == "bars") {
        p.setPen(QPen(kInk, 1));
        for (int i = 0; i < 3; ++i) {
            // Three OHLC bars at x = 6, 13 and 20; the middle one starts 3 pixels lower and ends 2
            // lower (top 5, bottom 13 against 2 and 11), giving a zigzag.
            int x = 6 + i * 7, top = 2 + (i % 2) * 3, bottom = 13 - (i == 1 ? 0 : 2);
            p.drawLine(x, top, x, bottom);
            // The left tick marks the open, 3 below the high; the right tick marks the close, 2
            // above the low.
            p.drawLine(x - 2, top + 3, x, top + 3);
            p.drawLine(x, bottom - 2, x + 2, bottom - 2);
        }
    } else if (icon == "candles") {
        DrawCandle(p, 5, 1, 4, 11, 14, true);
        DrawCandle(p, 12, 3, 5, 13, 15, false);
        DrawCandle(p, 19, 0, 2, 8, 11, true);
    } else if (icon == "line") {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kUp, 1.6));
        const QPointF pts[] = {{3, 12}, {8, 8}, {12, 10}, {17, 4}, {21, 7}, {25, 2}};
        p.drawPolyline(pts, 6);
    } else if (icon == "heikin-ashi") {
        // Candles rising in a smooth run, each opening in the middle of the
        // one before.
        DrawCandle(p, 4, 9, 10, 14, 15, true);
        DrawCandle(p, 10, 5, 7, 12, 13, true);
        DrawCandle(p, 16, 2, 4, 9, 10, true);
        DrawCandle(p, 22, 3, 5, 8, 12, false);
    } else if (icon == "renko") {
        // Bricks up a stair, one turning down.
        const QRect bricks[] = {{3, 11, 5, 4}, {8, 7, 5, 4}, {13, 3, 5, 4}, {18, 7, 5, 4}};
        for (std::size_t i = 0; i < 4; ++i) {
            p.fillRect(bricks[i], i < 3 ? QColor(Qt::white) : kDown);
            p.setPen(kInk);
            // The same inset as in DrawCandle keeps each 1-pixel outline within its 5 by 4 brick.
            p.drawRect(bricks[i].adjusted(0, 0, -1, -1));
        }
    }
}

}  // namespace

QPixmap CToolbarImages::ForCommand(int id) {
    QPixmap pixmap(kWidth, kHeight);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Period commands are checked first, so an id that maps to a period never reaches the
    // chart-type lookup or the switch.
    if (int per = PeriodOfCommand(id); per >= 0) {
        DrawPeriodName(p, period::kNames[per]);
        return pixmap;
    }
    if (const CChartType* type = FindChartTypeOfCommand(id)) {
        DrawChartType(p, type->Icon());
        return pixmap;
    }
    switch (id) {
        // A filled arrow cursor with its tip at (10, 1); it is filled white before outlining so it
        // shows on any background.
        case ID_TOOL_POINTER: {
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath arrow;
            arrow.moveTo(10, 1);
            arrow.lineTo(10, 14);
            arrow.lineTo(13, 11);
            arrow.lineTo(15.5, 15.5);
            arrow.lineTo(17.5, 14.5);
            arrow.lineTo(15, 10);
            arrow.lineTo(19, 10);
            arrow.closeSubpath();
            p.fillPath(arrow, Qt::white);
            p.setPen(QPen(kInk, 1));
            p.drawPath(arrow);
            break;
        }
        case ID_TOOL_VLINE:
            p.setPen(QPen(kTool, 2));
            p.drawLine(14, 1, 14, 15);
            break;
        case ID_TOOL_HLINE:
            p.setPen(QPen(kTool, 2));
            p.drawLine(3, 8, 25, 8);
            break;
        case ID_TOOL_TREND:
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(kTool, 2));
            p.drawLine(QPointF(4, 14), QPointF(24, 2));
            p.fillRect(3, 13, 3, 3, kInk);
            p.fillRect(22, 1, 3, 3, kInk);
            break;
        case ID_TOOL_FIBO:
            p.setPen(QPen(kTool, 1));
            for (int y : {2, 6, 9, 12, 14}) p.drawLine(4, y, 24, y);
            p.setPen(QPen(kInk, 1, Qt::DotLine));
            p.drawLine(4, 14, 24, 2);
            break;
        case ID_ZOOM_IN:
            DrawMagnifier(p, true);
            break;
        case ID_ZOOM_OUT:
            DrawMagnifier(p, false);
            break;
        case ID_TOOL_SHAPES:
            // A rectangle, a position's two zones and a small arrow: more tools.
            p.setPen(QPen(kTool, 1));
            p.drawRect(3, 2, 9, 7);
            // The green upper zone and the red lower zone meet at y = 8, like a position's target
            // and stop areas.
            p.fillRect(14, 2, 8, 6, QColor(40, 150, 60));
            p.fillRect(14, 8, 8, 5, QColor(190, 50, 50));
            p.setPen(QPen(kInk, 1));
            p.drawLine(4, 13, 10, 13);
            p.drawLine(23, 12, 27, 12);
            p.drawLine(24, 13, 26, 13);
            p.drawPoint(25, 14);
            break;
        case ID_INDICATOR_MENU: {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(kDown, 1.4));
            QPainterPath wave;
            wave.moveTo(2, 9);
            wave.cubicTo(7, 0, 11, 16, 15, 8);
            wave.cubicTo(19, 1, 22, 12, 26, 5);
            p.drawPath(wave);
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(7);
            p.setFont(font);
            p.setPen(kInk);
            // The label sits in the lower 7 rows, under the wave drawn in the upper part.
            p.drawText(QRect(0, 9, kWidth, 7), Qt::AlignCenter, QStringLiteral("f(x)"));
            break;
        }
        // Any other command gets no picture: the pixmap stays transparent.
        default:
            break;
    }
    return pixmap;
}
