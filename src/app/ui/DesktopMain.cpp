#include "app/ui/DesktopMain.h"

#include "app/Startup.h"
#include "app/ui/MainWindow.h"
#include "app/ui/ShellCommands.h"
#include "app/ui/ToolPictures.h"
#include "app/ui/WindowApplication.h"
#include "platform/Beep.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/FileError.h"
#include "platform/QtTranslation.h"
#include "platform/ui/AlertBox.h"
#include "platform/ui/DesktopHelpViewer.h"
#include "settings/StateFiles.h"

#include <QApplication>
#include <QScreen>

#include <csignal>

namespace kardeno {

int runDesktop(int argc, char** argv, CommandRegistration registerCommands)
{
    // A file grown beyond the size limit fails its write with a message instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::unique_ptr<QApplication> app = createWindowApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kardeno"));
    loadGermanQtTexts(*app);
    QApplication::setWindowIcon(programIcon());
    AlertBox::setProgramIcon(programIcon());
    setBeepHandler([] { QApplication::beep(); });

    // Paths, titles and the temporary directory.
    AppContext context;
    context.clock = &SystemClock::instance();
    context.state = initialState(getProgramDir(), processEnvironment());
    // What an earlier run that was killed left behind.
    removeLeftoverWorkFiles(context.state);

    // The main window fills the usable area of the screen.
    CommandTable commands;
    MainWindow window(context, commands);
    WidgetAlerts alerts(&window);
    context.alerts = &alerts;
    window.setGeometry(QApplication::primaryScreen()->availableGeometry());
    DesktopHelpViewer help(helpCollectionPath(context.state.programDir), alerts, &window);
    setHelpViewer(&help);

    // Every setting at its initial value, then the menus' commands.
    context.settings = initialSettings(context.state, *context.clock);
    registerShellCommands(commands);
    registerCommands(commands);
    window.show();

    readConfiguration(context);
    applyDefaultDatabase(context.state);
    openMainFileQuietly(context);
    window.holdOpenDatabase();
    window.repaintMainWindow();

    window.runFirstStart();
    context.state.titledDatabase.clear();
    window.refreshTitle();

    // The appointment alarm: its list, its timer, and at once the appointments that fell due meanwhile.
    context.state.startupCheck = true;
    window.runStartupCheck();
    context.state.startupCheck = false;

    QObject::connect(&window, &MainWindow::exitRequested, app.get(), [&] {
        try {
            shutdown(context);
        } catch (const FileError& error) {
            showMessage(alerts, ButtonSet::Cancel, Message::SystemError, {error.code(), error.description(), false});
        } catch (...) {
        }
        window.closeCommandWindows();
        window.close();
        QApplication::quit();
    });
    const int result = QApplication::exec();
    setHelpViewer(nullptr);
    return result;
}

} // namespace kardeno
