#pragma once

#include <QFont>

namespace kardeno {

// The font of the dialogs: Arial with a character cell 16 pixels high, which makes letters of 14 pixels.
inline QFont dialogFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(14);
    return font;
}

} // namespace kardeno
