#pragma once

#include <QSize>
#include <QString>

namespace kardeno {

// The smallest main window: after a resize with a client area lower than 250 pixels the outer height becomes
// 250; then, with a client area narrower than 200, the outer width becomes 200. Returns the new outer size.
QSize minimumMainWindowSize(QSize outer, QSize client);

// The main window title: the program title and the file name of the current database in brackets.
QString mainWindowTitle(const QString& appTitle, const QString& databasePath);

// The title font of the main window: height = client height * 48 / 480, average character width =
// client width / (length of the title + 5), both truncated.
struct TitleFontSize {
    int height;
    int averageWidth;
};
TitleFontSize mainTitleFontSize(QSize client, int titleLength);

} // namespace kardeno
