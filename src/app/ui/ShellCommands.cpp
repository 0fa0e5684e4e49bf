/*
 * Supplies the handlers for leaving the program, the two help entries and the about box, and
 * enters them in the command table under their menu indices.
 */
#include "app/ui/ShellCommands.h"

#include "app/MenuTables.h"
#include "app/ui/AboutBoxes.h"
#include "platform/Help.h"

namespace kardeno {

void askToEndProgram(CommandServices& services)
{
    AppContext& context = services.context();
    // Without alerts nothing is asked; an answer other than yes leaves the flag unchanged.
    if (context.alerts && showMessage(*context.alerts, ButtonSet::YesNo, Message::ConfirmQuit) == AnswerYes)
        context.state.exitRequested = true;
}

void registerShellCommands(CommandTable& table)
{
    table.set(MainMenuIndex::End, askToEndProgram);
    table.set(MainMenuIndex::HelpContents, [](CommandServices&) { showHelpContents(); });
    table.set(MainMenuIndex::HelpOnHelp, [](CommandServices&) { showHelpOnHelp(); });
    table.set(MainMenuIndex::About, [](CommandServices& services) { showAbout(services.mainWindow()); });
}

} // namespace kardeno
