#pragma once

#include "app/CommandTable.h"

namespace kardeno {

// Gives every main-menu command of every subsystem its handler, and installs the windows that one subsystem's
// windows open through another's core library.
void registerAllCommands(CommandTable& table);

} // namespace kardeno
