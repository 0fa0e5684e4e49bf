#pragma once

#include "app/CommandTable.h"

namespace kardeno {

// Gives every main-menu command of every subsystem its handler.
void registerAllCommands(CommandTable& table);

} // namespace kardeno
