/*
 * Ties the main menu's EditAddresses entry to a handler that runs the address edit command over
 * the main window.
 */
#include "addresswin/ui/AddressWindowCommands.h"

#include "addresswin/ui/AddressEditCommand.h"
#include "app/CommandTable.h"
#include "app/MenuTables.h"

namespace kardeno {

void registerAddressWindowCommands(CommandTable& table)
{
    table.set(MainMenuIndex::EditAddresses,
              [](CommandServices& services) { runAddressEditCommand(services.context(), services.mainWindow()); });
}

} // namespace kardeno
