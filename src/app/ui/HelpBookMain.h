#pragma once

namespace kardeno {

// "kardeno --help-book": shows the help book beside the program in its help window, without the program, until
// the window is closed (the help entry of the desktop menu). 1 when the help cannot start.
int runHelpBook(int argc, char** argv);

} // namespace kardeno
