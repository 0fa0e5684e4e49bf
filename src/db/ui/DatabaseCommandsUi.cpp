/*
 * Connects four main menu entries to the database commands. Each table entry calls
 * runDatabaseCommand() with a different member function, so all of them share the same setup and
 * the same refresh.
 */
#include "app/CommandTable.h"
#include "app/MenuTables.h"
#include "db/DatabaseCommands.h"
#include "db/ui/DatabaseFileDialogs.h"

namespace kardeno {

namespace {

void runDatabaseCommand(CommandServices& services, void (DatabaseCommands::*command)())
{
    // Must be declared before the commands object, which is given the dialogs and is destroyed
    // first.
    DatabaseFileDialogs dialogs(services.mainWindow());
    DatabaseCommands commands(services.context(), dialogs, [&services] { services.refreshMainWindow(); });
    (commands.*command)();
    // Refreshes once more when the command has returned, whether or not it used the callback
    // itself.
    services.refreshMainWindow();
}

} // namespace

// "&Neu", "&Datenbank öffnen..." (F1), "Datenbank &speichern unter..." (F2), "Datenbank &löschen...".
void registerDatabaseCommands(CommandTable& table)
{
    table.set(MainMenuIndex::NewDatabase,
              [](CommandServices& s) { runDatabaseCommand(s, &DatabaseCommands::newDatabase); });
    table.set(MainMenuIndex::OpenDatabase,
              [](CommandServices& s) { runDatabaseCommand(s, &DatabaseCommands::openDatabase); });
    table.set(MainMenuIndex::SaveDatabaseAs,
              [](CommandServices& s) { runDatabaseCommand(s, &DatabaseCommands::saveDatabaseAs); });
    table.set(MainMenuIndex::DeleteDatabase,
              [](CommandServices& s) { runDatabaseCommand(s, &DatabaseCommands::deleteDatabase); });
}

} // namespace kardeno
