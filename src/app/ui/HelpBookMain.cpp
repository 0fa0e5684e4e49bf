/*
 * Runs the help viewer as a program of its own. runHelpBook sets up the application and the
 * viewer; showHelpBookAlone opens the contents and ties the hiding of the help window to the end
 * of the event loop.
 */
#include "app/ui/HelpBookMain.h"

#include "app/ui/ToolPictures.h"
#include "app/ui/WindowApplication.h"
#include "platform/Environment.h"
#include "platform/ui/AlertBox.h"
#include "platform/ui/DesktopHelpViewer.h"

#include <QApplication>
#include <QEvent>

namespace kardeno {
namespace {

// Ends the event loop when the window it watches is hidden; "&Schließen" of the help window only hides it.
class QuitOnHide : public QObject {
public:
    // The watched window becomes the parent, so it also destroys the filter.
    explicit QuitOnHide(QObject* window) : QObject(window) { window->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            QCoreApplication::quit();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

bool showHelpBookAlone(DesktopHelpViewer& help)
{
    help.showContents();
    if (!help.window())
        return false;
    new QuitOnHide(help.window());
    return true;
}

int runHelpBook(int argc, char** argv)
{
    const std::unique_ptr<QApplication> app = createWindowApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kardeno"));
    QApplication::setWindowIcon(programIcon());
    AlertBox::setProgramIcon(programIcon());
    WidgetAlerts alerts;
    // Declared after the application and the alerts, so it is destroyed before both.
    DesktopHelpViewer help(helpCollectionPath(getProgramDir()), alerts, nullptr);
    // The loop must not start without a window, since no filter would be there to end it.
    if (!showHelpBookAlone(help))
        return 1;
    return QApplication::exec();
}

} // namespace kardeno
