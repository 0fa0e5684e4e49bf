/*
 * Binds the four settings entries of the main menu to their handlers: three run a settings window,
 * the fourth saves directly without one.
 */
#include "app/CommandTable.h"
#include "app/MenuTables.h"
#include "settings/ConfigFile.h"
#include "settings/ui/SettingsWindow.h"

namespace kardeno {

namespace {
CommandHandler settingsWindowCommand(SettingsWindowKind kind)
{
    // kind is captured by value because the handler outlives this call; context and main window
    // are fetched from services each time the command runs.
    return [kind](CommandServices& services) { runSettingsWindow(kind, services.context(), services.mainWindow()); };
}
} // namespace

// "A&bsender...", "&Allgemein...", "S&pezial..." and "Einstellungen &speichern" (every setting to the
// configuration file).
void registerSettingsCommands(CommandTable& table)
{
    table.set(MainMenuIndex::SenderSettings, settingsWindowCommand(SettingsWindowKind::Sender));
    table.set(MainMenuIndex::GeneralSettings, settingsWindowCommand(SettingsWindowKind::General));
    table.set(MainMenuIndex::SpecialSettings, settingsWindowCommand(SettingsWindowKind::Special));
    table.set(MainMenuIndex::SaveSettings, [](CommandServices& services) { saveSettings(services.context()); });
}

} // namespace kardeno
