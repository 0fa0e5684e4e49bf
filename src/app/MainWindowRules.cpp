/*
 * Computes the main window's size limit, title and title font from plain values, without touching
 * a window.
 */
#include "app/MainWindowRules.h"

#include <QFileInfo>

namespace kardeno {

QSize minimumMainWindowSize(QSize outer, QSize client)
{
    if (client.height() < 250)
        outer.setHeight(250);
    if (client.width() < 200)
        outer.setWidth(200);
    return outer;
}

QString mainWindowTitle(const QString& appTitle, const QString& databasePath)
{
    return appTitle + QStringLiteral("  [") + QFileInfo(databasePath).fileName() + QLatin1Char(']');
}

TitleFontSize mainTitleFontSize(QSize client, int titleLength)
{
    // A 640 x 480 client and a title of 15 characters give height 48 and width 640 / 20 = 32.
    return {client.height() * 48 / 480, client.width() / (titleLength + 5)};
}

} // namespace kardeno
