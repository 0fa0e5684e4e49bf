#pragma once

namespace kardeno {

class CommandTable;

// Registers "&Bearbeiten..." (F3) of the main menu.
void registerAddressWindowCommands(CommandTable& table);

} // namespace kardeno
