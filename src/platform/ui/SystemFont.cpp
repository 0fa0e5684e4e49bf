/*
 * Builds the fixed-pitch font, at 10 points where the application's font has a pixel size and
 * reports no points.
 */
#include "platform/ui/SystemFont.h"

#include <QApplication>

namespace kardeno {

QFont systemFixedFont()
{
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(QApplication::font().pointSizeF() > 0 ? QApplication::font().pointSizeF() : 10.0);
    return font;
}

} // namespace kardeno
