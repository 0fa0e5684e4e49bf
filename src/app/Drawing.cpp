/*
 * Paints backgrounds, frames and centred text, taking most colours by index from the constant
 * tables. Sunken and raised frames share drawEdges and differ only in which colour goes to which
 * pair of edges. The frame functions restore the painter's state, while setTextColours changes it
 * for the drawing that follows.
 */
#include "app/Drawing.h"

#include <QFontMetrics>
#include <QPainter>

namespace kardeno {
namespace {

// Both end points belong to the lines. The second pair is drawn over the first, so the top right
// and bottom left corners take the bottomRight colour.
void drawEdges(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& topLeft, const QColor& bottomRight)
{
    painter.save();
    painter.setPen(QPen(topLeft, 1));
    painter.drawLine(x1, y1, x2, y1);
    painter.drawLine(x1, y1, x1, y2);
    painter.setPen(QPen(bottomRight, 1));
    painter.drawLine(x1, y2, x2, y2);
    painter.drawLine(x2, y1, x2, y2);
    painter.restore();
}

} // namespace

QColor toColor(const Rgb& rgb)
{
    // The invalid QColor stands for "no colour"; setTextColours tests for it with isValid().
    return rgb.isNone() ? QColor() : QColor(rgb.red, rgb.green, rgb.blue);
}

void clearWindowBackground(QPainter& painter, const QRect& area)
{
    painter.fillRect(area, QColor(192, 192, 192));
}

void setTextColours(QPainter& painter, int foregroundIndex, int backgroundIndex)
{
    if (foregroundIndex >= 1 && foregroundIndex < int(ColourPalette.size()))
        painter.setPen(toColor(ColourPalette[foregroundIndex]));
    // Indices 1 to 9 take effect. Index 9 has no colour and switches to transparent mode, so that
    // text leaves what lies beneath it visible.
    if (backgroundIndex >= 1 && backgroundIndex < int(ColourPalette.size())) {
        const QColor background = toColor(ColourPalette[backgroundIndex]);
        painter.setBackground(background.isValid() ? QBrush(background) : QBrush());
        painter.setBackgroundMode(background.isValid() ? Qt::OpaqueMode : Qt::TransparentMode);
    }
}

void drawSunkenFrame(QPainter& painter, int x1, int y1, int x2, int y2)
{
    drawEdges(painter, x1, y1, x2, y2, toColor(FrameColours[5]), toColor(FrameColours[6]));
}

void drawRaisedFrame(QPainter& painter, int x1, int y1, int x2, int y2)
{
    drawEdges(painter, x1, y1, x2, y2, toColor(FrameColours[6]), toColor(FrameColours[5]));
}

void drawEtchedFrame(QPainter& painter, int x1, int y1, int x2, int y2, int d)
{
    painter.save();
    // drawRect would otherwise fill the inside with the painter's current brush.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(toColor(FrameColours[5]), 1));
    painter.drawRect(QRect(QPoint(x1, y1), QPoint(x2, y2)));
    painter.setPen(QPen(toColor(FrameColours[6]), 1));
    painter.drawRect(QRect(QPoint(x1 - d, y1 - d), QPoint(x2 + d, y2 + d)));
    painter.restore();
}

void centerText(QPainter& painter, int row, const QString& text, int clientWidth)
{
    const QFontMetrics fm(painter.font());
    // Both halves are truncated: width 401 and a text of 100 give 200 - 50 = 150. A text wider
    // than the area starts at a negative x.
    const int x = clientWidth / 2 - fm.horizontalAdvance(text) / 2;
    // drawText expects the baseline, hence the ascent: with height 16 and ascent 13, row 2 is
    // drawn at 45.
    painter.drawText(x, row * fm.height() + fm.ascent(), text);
}

} // namespace kardeno
