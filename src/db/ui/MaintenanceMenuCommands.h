#pragma once

namespace kardeno {

class CommandServices;
class CommandTable;

// Puts the four commands below into the main menu's command table.
void registerMaintenanceCommands(CommandTable& table);

// The main-menu commands of database maintenance: "&Durchnummerierung..." (20), "&Sortierung..." (22),
// "Sä&uberung..." (24) and "&Info..." (59).
void renumberDatabaseCommand(CommandServices& services);
void sortDatabaseCommand(CommandServices& services);
void cleanupDatabaseCommand(CommandServices& services);
void showDataStatisticsCommand(CommandServices& services);

} // namespace kardeno
