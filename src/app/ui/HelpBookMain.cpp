#include "app/ui/HelpBookMain.h"

#include "app/ui/ToolPictures.h"
#include "platform/Environment.h"
#include "platform/ui/AlertBox.h"
#include "platform/ui/DesktopHelpViewer.h"

#include <QApplication>
#include <QEvent>

namespace kardeno {
namespace {

// Ends the program when the help window goes away, by its close box or by its "&Schließen" (which only hides it).
class QuitOnHide : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            QCoreApplication::quit();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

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
    QuitOnHide quitOnHide;
    help.window()->installEventFilter(&quitOnHide);
    return app.exec();
}

} // namespace kardeno
