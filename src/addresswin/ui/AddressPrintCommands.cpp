#include "addresswin/ui/AddressEditCommand.h"
#include "app/CommandTable.h"
#include "app/MenuTables.h"
#include "print/job/FormPrintCommands.h"
#include "print/ui/FormFileDialogs.h"

namespace kardeno {

// A print command of the main menu: the address window in print mode with the command's title, form and
// printer; its "&Drucken" prints the form for the range the user chooses.
void runPrintCommand(const PrintCommand& command, CommandServices& services)
{
    AppContext& context = services.context();
    FormFileDialogs files(services.mainWindow());
    const std::optional<PrintWindowRequest> request = preparePrintCommand(command, context.settings, files);
    if (!request)
        return;
    AddressWindowController::Options options;
    options.mode = AddressWindowMode::Print;
    options.title = request->title;
    options.formFile = request->formPath;
    options.callerArg = request->slot;
    runAddressWindow(context, options, services.mainWindow());
}

void registerAddressPrintCommands(CommandTable& table)
{
    const std::pair<int, const PrintCommand*> commands[] = {
        {MainMenuIndex::SerialLetters, &PrintCommands::SerialLetters},
        {MainMenuIndex::ParcelLabel, &PrintCommands::ParcelLabel},
        {MainMenuIndex::ParcelCard, &PrintCommands::ParcelCard},
        {MainMenuIndex::LetterA4, &PrintCommands::LetterA4},
        {MainMenuIndex::LetterA5, &PrintCommands::LetterA5},
        {MainMenuIndex::LetterDl, &PrintCommands::LetterDl},
        {MainMenuIndex::OwnForm, &PrintCommands::OwnForm},
    };
    for (const auto& [menuIndex, command] : commands)
        table.set(menuIndex, [command](CommandServices& services) { runPrintCommand(*command, services); });
}

} // namespace kardeno
