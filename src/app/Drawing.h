#pragma once

#include "app/ConstantTables.h"

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;

namespace kardeno {

QColor toColor(const Rgb& rgb);

// Fills the area with light grey (192,192,192).
void clearWindowBackground(QPainter& painter, const QRect& area);
// Text colour and text background from ColourPalette; an index of 0 or less leaves that colour as it is.
void setTextColours(QPainter& painter, int foregroundIndex, int backgroundIndex);
// One-pixel frames: sunken has top and left in FrameColours 5, bottom and right in 6; raised the other way.
void drawSunkenFrame(QPainter& painter, int x1, int y1, int x2, int y2);
void drawRaisedFrame(QPainter& painter, int x1, int y1, int x2, int y2);
// The rectangle in colour 5, then the rectangle grown by d on every side in colour 6.
void drawEtchedFrame(QPainter& painter, int x1, int y1, int x2, int y2, int d);
// The text centred horizontally in a client area of the given width, its top at row * line height of the
// painter's font.
void centerText(QPainter& painter, int row, const QString& text, int clientWidth);

} // namespace kardeno
