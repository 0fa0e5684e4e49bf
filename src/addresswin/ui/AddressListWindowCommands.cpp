#include "addresswin/ui/AddressListWindow.h"
#include "app/CommandTable.h"
#include "app/MenuTables.h"

namespace kardeno {

// "&Liste..." (F4) of the main menu.
void registerAddressListCommands(CommandTable& table)
{
    table.set(MainMenuIndex::AddressList,
              [](CommandServices& services) { runAddressListCommand(services.context(), services.mainWindow()); });
}

} // namespace kardeno
