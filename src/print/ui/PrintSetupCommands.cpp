// The print subsystem's own menu commands, "Drucker ein&richten..." and "F&ormulare...", and the hooks through which
// the address windows print.

#include "app/CommandTable.h"
#include "app/MenuTables.h"
#include "print/job/PrintDialogsLogic.h"
#include "print/ui/AddressListPrinting.h"
#include "print/ui/AddressRangePrinting.h"
#include "print/ui/FormFileDialogs.h"
#include "print/ui/FormsDialog.h"
#include "print/ui/PrinterSetupDialog.h"
#include "print/ui/QtPrintDialogs.h"
#include "settings/ConfigFile.h"

namespace kardeno {

// "Drucker ein&richten...": printers and copy counts of the four printer slots.
void runPrinterSetup(CommandServices& services)
{
    AppContext& context = services.context();
    CupsPrinterCatalog catalog;
    QtPrintDialogs dialogs(services.mainWindow());
    PrinterSlots printerSlots(context.settings, catalog, dialogs);
    PrinterSetupController controller(
        context.settings, printerSlots, [&context] { saveSettings(context); }, [&context] { loadSettings(context); });
    PrinterSetupDialog dialog(controller, services.mainWindow());
    dialog.run();
}

// "F&ormulare...": which form file serves which purpose.
void runFormsDialog(CommandServices& services)
{
    AppContext& context = services.context();
    FormFileDialogs files(services.mainWindow());
    FormsController controller(
        context.settings, files, context.alerts, [&context] { saveSettings(context); },
        [&context] { loadSettings(context); });
    FormsDialog dialog(controller, services.mainWindow());
    dialog.run();
}

void registerPrintSetupCommands(CommandTable& table)
{
    table.set(MainMenuIndex::PrinterSetup, runPrinterSetup);
    table.set(MainMenuIndex::FormSettings, runFormsDialog);
    static DesktopAddressPrintHooks printHooks;
    setAddressPrintHooks(&printHooks);
    static DesktopAddressListPrinter listPrinter;
    setAddressListPrinter(&listPrinter);
}

} // namespace kardeno
