#include "app/CommandTable.h"
#include "app/MenuTables.h"
#include "settings/ConfigFile.h"

namespace kardeno {

// "Einstellungen &speichern": every setting to the configuration file.
void registerSettingsCommands(CommandTable& table)
{
    table.set(MainMenuIndex::SaveSettings, [](CommandServices& services) { saveSettings(services.context()); });
}

} // namespace kardeno
