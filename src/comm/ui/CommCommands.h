#pragma once

namespace kardeno {

class CommandTable;

// Installs the dial window for the special-data window, and the serial port dialog and the choice of the
// hand-over program for the special settings window.
void registerCommCommands(CommandTable& table);

} // namespace kardeno
