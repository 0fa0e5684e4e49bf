#pragma once

namespace kardeno {

// Starts the desktop program and runs it until the user ends it.
int runDesktop(int argc, char** argv);

} // namespace kardeno
