/*
 * Draws the frames and panels of the form windows out of two line colours. Shadow above and left
 * with Light below and right looks sunken, the reverse raised. The functions set the painter's pen
 * and leave it changed.
 */
#include "gridform/ui/FormPainting.h"

#include <QPainter>

namespace kardeno {

void sunkenFrame(QPainter& p, const QRect& r)
{
    p.setPen(FormColour::Shadow);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(FormColour::Light);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

void raisedFrame(QPainter& p, const QRect& r)
{
    p.setPen(FormColour::Light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(FormColour::Shadow);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

void etchedFrame(QPainter& p, const QRect& r, int bevel)
{
    p.setPen(FormColour::Shadow);
    // drawRect also fills with the current brush, which would cover what lies inside the frame.
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.setPen(FormColour::Light);
    p.drawRect(r.adjusted(-bevel, -bevel, bevel, bevel));
}

void inputFrame(QPainter& p, const QRect& r)
{
    // The fill comes before the frame, whose Shadow lines must stay on top.
    p.fillRect(r.adjusted(1, 1, 0, 0), FormColour::Light);
    sunkenFrame(p, r);
}

void paintButtonPanel(QPainter& p, const ButtonPanel& panel)
{
    etchedFrame(p, panel.frame, panel.bevel);
    sunkenFrame(p, panel.strip);
}

} // namespace kardeno
