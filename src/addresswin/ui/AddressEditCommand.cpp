/*
 * Opens the address window in three layers: the edit command sets the options, runAddressWindow()
 * adds a database of its own, and openDesktopAddressWindow() adds the desktop services and runs
 * the window. Database and services are locals that last until the window has closed.
 */
#include "addresswin/ui/AddressEditCommand.h"

#include "addresswin/ui/AddressWindow.h"
#include "addresswin/ui/DesktopAddressServices.h"
#include "db/AddressDatabase.h"

namespace kardeno {

std::int32_t openDesktopAddressWindow(AddressDatabase& db, const AddressWindowController::Options& options,
                                      QWidget* parent)
{
    DesktopAddressServices services(parent);
    return AddressWindow::run(db, services, options, parent);
}

std::int32_t runAddressWindow(AppContext& context, const AddressWindowController::Options& options, QWidget* parent)
{
    AddressDatabase db(context);
    return openDesktopAddressWindow(db, options, parent);
}

void runAddressEditCommand(AppContext& context, QWidget* parent)
{
    AddressWindowController::Options options;
    options.mode = AddressWindowMode::Edit;
    options.title = QStringLiteral("Adressenbearbeitung (") + context.state.databasePath + QStringLiteral(")");
    // No record is handed in here; runAddressListCommand() passes the picked index this way.
    options.callerArg = -1;
    runAddressWindow(context, options, parent);
}

} // namespace kardeno
