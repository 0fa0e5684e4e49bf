#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace kardeno {

// The program's pictures, drawn by the program itself and looked up by name: the eleven 64x64 tool-button
// pictures ("ADROFF" ... "ADREDI") and the twelve 32x32 tool icons ("SUCH", "SUCHSEL", ... "KOPIESEL").
// An unknown name gives a null pixmap.
QPixmap toolPicture(const QString& name);

// The program icon (icon resource 1): a card-index box.
QIcon programIcon();
QPixmap programIconPixmap(int size);

} // namespace kardeno
