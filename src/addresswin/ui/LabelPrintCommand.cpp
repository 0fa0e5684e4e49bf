#include "addresswin/ui/AddressEditCommand.h"
#include "app/CommandTable.h"
#include "app/MenuTables.h"
#include "platform/CodePage.h"
#include "print/job/FormPrintCommands.h"
#include "print/job/PrinterSlots.h"
#include "print/ui/LabelSheetDialog.h"
#include "settings/SettingIndex.h"

namespace kardeno {

// "E&tikettendruck...": the sheet of labels in "Aufkleberdruck"; after "Aus&wahl" the address window in label-print
// mode, whose "&Drucken" prints the address-label form into the labels on the label printer.
void runLabelSheetCommand(CommandServices& services)
{
    AppContext& context = services.context();
    if (!runLabelSheetDialog(context, services.mainWindow()))
        return;
    context.settings.settingFlags[CurrentCopiesFlag] = 1;
    AddressWindowController::Options options;
    options.mode = AddressWindowMode::LabelPrint;
    options.title = QStringLiteral("Aufkleber drucken");
    options.formFile = fromAnsi(context.settings.settingTexts[SettingText::AddressLabelForm]);
    options.callerArg = PrinterSlot::Label;
    runAddressWindow(context, options, services.mainWindow());
}

void registerLabelCommands(CommandTable& table)
{
    table.set(MainMenuIndex::LabelSheets, runLabelSheetCommand);
}

} // namespace kardeno
