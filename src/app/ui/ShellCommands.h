#pragma once

#include "app/CommandTable.h"

namespace kardeno {

// The shell's own main-menu commands: "&Ende" and "&Über...".
void registerShellCommands(CommandTable& table);

// "&Ende": message 1; "Ja" sets exitRequested.
void askToEndProgram(CommandServices& services);

} // namespace kardeno
