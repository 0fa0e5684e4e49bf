#pragma once

#include "app/CommandTable.h"

namespace kardeno {

// Fills the command table with the handlers of every subsystem (see app/wiring/RegisterCommands.h).
using CommandRegistration = void (*)(CommandTable&);

// Starts the desktop program and runs it until the user ends it.
int runDesktop(int argc, char** argv, CommandRegistration registerCommands);

} // namespace kardeno
