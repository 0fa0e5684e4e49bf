#include "app/ui/HelpBookMain.h"

#include "app/ui/ToolPictures.h"
#include "platform/Environment.h"
#include "platform/ui/AlertBox.h"
#include "platform/ui/DesktopHelpViewer.h"

#include <QApplication>

namespace kardeno {

int runHelpBook(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kardeno"));
    QApplication::setWindowIcon(programIcon());
    AlertBox::setProgramIcon(programIcon());
    WidgetAlerts alerts;
    DesktopHelpViewer help(helpCollectionPath(getProgramDir()), alerts, nullptr);
    help.showContents();
    if (!help.window())
        return 1;
    return app.exec();
}

} // namespace kardeno
