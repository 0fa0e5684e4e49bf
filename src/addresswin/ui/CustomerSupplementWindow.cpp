/*
 * Opens the special-data window for one address and blocks until it closes; services, controller
 * and window live only as long as that call.
 */
#include "addresswin/ui/CustomerSupplementWindow.h"

#include "addresswin/ui/DesktopSubWindowServices.h"

namespace kardeno {

SpecialDataWindow::SpecialDataWindow(SpecialDataController& controller, QWidget* parent)
    : SubWindow(controller, specialDataWindowRect, parent)
{
    setObjectName(QStringLiteral("specialDataWindow"));
}

void SpecialDataWindow::run(AddressDatabase& db, std::int32_t mainIndex, QWidget* parent)
{
    DesktopSubWindowServices services(parent);
    SpecialDataController controller(db, services, mainIndex);
    SpecialDataWindow window(controller, parent);
    // The services had to exist before the window; from here on their file dialog belongs to it.
    services.setParent(&window);
    window.exec();
    window.rethrowFailure();
}

} // namespace kardeno
