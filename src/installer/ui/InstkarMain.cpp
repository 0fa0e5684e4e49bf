// instkar: installs kardeno from its distribution directory, in a dialog or without windows.

#include "installer/InstkarCommandLine.h"
#include "installer/TargetDirectory.h"
#include "installer/ui/InstallerDialog.h"
#include "installer/ui/TitleBackground.h"
#include "platform/Environment.h"
#include "platform/QtTranslation.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTextStream>

#include <csignal>
#include <cstdio>

using namespace kardeno;

int main(int argc, char** argv)
{
    // A file grown beyond the size limit fails its write with a message instead of ending the installer.
    std::signal(SIGXFSZ, SIG_IGN);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const InstkarCall call = parseInstkarCall(arguments);
    if (call.kind != InstkarCall::Kind::Window) {
        QCoreApplication app(argc, argv);
        loadGermanQtTexts(app);
        QTextStream messages(stderr);
        return runWindowless(call, getProgramDir(), messages);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("instkar"));
    loadGermanQtTexts(app);
    QApplication::setWindowIcon(QIcon(installerIconPixmap(32)));
    TitleBackground background;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        background.setGeometry(screen->geometry()); // also without a window manager
    background.showFullScreen();
    const InstallerPlaces places{getProgramDir(), defaultTargetDirectory(getWindowsDir()), QDir::homePath(),
                                 DesktopLocations::forUser()};
    InstallerDialog dialog(places, &background);
    dialog.exec();
    return 0;
}
