#include "app/ui/DesktopMain.h"

#include <QApplication>
#include <QMainWindow>

namespace kardeno {

int runDesktop(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QString::fromUtf8("ZEK - Kardeno V1.05 für Windows"));
    window.show();
    return app.exec();
}

} // namespace kardeno
