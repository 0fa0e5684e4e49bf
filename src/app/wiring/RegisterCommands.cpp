// How a subsystem adds its main-menu commands:
//
// 1. In your ui library (src/<subsystem>/ui/, linking kardeno_app), define in namespace kardeno
//        void registerXyzCommands(CommandTable& table);
//    which calls table.set(MainMenuIndex::..., handler) for each of your items (app/MenuTables.h names the
//    indices; app/CommandTable.h says what a handler gets: the AppContext, the main window as parent, the work
//    progress window and a title/menu refresh).
// 2. Add one line below: KARDENO_REGISTER_COMMANDS(registerXyzCommands);
//
// Nothing else: this library links every subsystem's ui library that exists (see CMakeLists.txt beside it), and
// the command wrapper runs your handler with the menu greyed and reports what it throws with message 0.
//
// A window library uses only the windows of a lower level. Where a window opens one of a subsystem beside it (the
// appointment dialog and the export open the address window), it goes through an interface of that subsystem's
// core library, and the real window is installed here.

#include "app/wiring/RegisterCommands.h"

#include "addresswin/AddressWindowOpener.h"
#include "addresswin/ui/AddressEditCommand.h"
#include "app/ui/ShellCommands.h"

// Declares the subsystem's registration function in namespace kardeno and calls it.
#define KARDENO_REGISTER_COMMANDS(function)                                                                           \
    do {                                                                                                               \
        void function(CommandTable&);                                                                                  \
        function(table);                                                                                               \
    } while (false)

namespace kardeno {

void registerAllCommands(CommandTable& table)
{
    KARDENO_REGISTER_COMMANDS(registerShellCommands);
    KARDENO_REGISTER_COMMANDS(registerDatabaseCommands);
    KARDENO_REGISTER_COMMANDS(registerMaintenanceCommands);
    KARDENO_REGISTER_COMMANDS(registerSettingsCommands);
    KARDENO_REGISTER_COMMANDS(registerAddressListCommands);
    KARDENO_REGISTER_COMMANDS(registerAddressWindowCommands);
    KARDENO_REGISTER_COMMANDS(registerPrintSetupCommands);
    KARDENO_REGISTER_COMMANDS(registerAddressPrintCommands);
    KARDENO_REGISTER_COMMANDS(registerLabelCommands);
    KARDENO_REGISTER_COMMANDS(registerAppointmentCommands);
    KARDENO_REGISTER_COMMANDS(registerExchangeCommands);
    KARDENO_REGISTER_COMMANDS(registerEditorCommands);
    KARDENO_REGISTER_COMMANDS(registerCommCommands);

    setAddressWindowOpener(openDesktopAddressWindow);
}

} // namespace kardeno
