#pragma once

namespace kardeno {

class DesktopHelpViewer;

// "kardeno --help-book": shows the help book beside the program in its help window, without the program, until
// the window is closed (the help entry of the desktop menu). 1 when the help cannot start.
int runHelpBook(int argc, char** argv);

// Opens the contents of the help book in a window of its own; the application's event loop ends when that window
// goes away (by its close box or its "&Schließen"). False when the help cannot start (its message was shown).
bool showHelpBookAlone(DesktopHelpViewer& help);

} // namespace kardeno
