#include "app/ui/WindowApplication.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>

namespace kardeno {

const char* const NoDisplayText =
    "kardeno braucht eine grafische Sitzung (X11 oder Wayland) für seine Fenster und findet hier keine.\n"
    "Bitte an einem Bildschirm mit grafischer Oberfläche starten, oder über SSH mit \"ssh -X\".\n"
    "Ohne Fenster arbeiten die Befehle, die \"kardeno help\" auflistet (zum Beispiel \"kardeno list\").\n";

namespace {

QtMessageHandler previousHandler = nullptr;

// While the application object is made: the platform plugin reports a display it cannot reach with warnings of its
// own categories and then with a fatal message, after which Qt would abort.
void handleStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fputs(NoDisplayText, stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (context.category && QByteArray(context.category).startsWith("qt.qpa"))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

std::unique_ptr<QApplication> createWindowApplication(int& argc, char** argv)
{
    previousHandler = qInstallMessageHandler(handleStartMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previousHandler);
    return application;
}

} // namespace kardeno
