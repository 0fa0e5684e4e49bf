#pragma once

#include "gridform/ButtonPanel.h"

#include <QColor>
#include <QRect>

class QPainter;

namespace kardeno {

// The look of the form windows: grey background, white input fields in sunken frames, raised and etched panels.
namespace FormColour {
const QColor Background(192, 192, 192);
const QColor Shadow(150, 150, 150);
const QColor Light(255, 255, 255);
} // namespace FormColour

void sunkenFrame(QPainter& painter, const QRect& rect);
void raisedFrame(QPainter& painter, const QRect& rect);
void etchedFrame(QPainter& painter, const QRect& rect, int bevel);
// An input field: white inside a sunken frame.
void inputFrame(QPainter& painter, const QRect& rect);
// The etched frame round the buttons and the sunken strip above them.
void paintButtonPanel(QPainter& painter, const ButtonPanel& panel);

} // namespace kardeno
