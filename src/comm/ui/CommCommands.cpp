#include "app/CommandTable.h"
#include "comm/DialAddress.h"
#include "comm/ui/DialWindow.h"

namespace kardeno {

// Dialing has no main-menu item of its own: it starts in the special-data window. What the desktop program needs
// from here is the dial window, installed once.
void registerCommCommands(CommandTable&)
{
    static DesktopDialPrompt prompt;
    setDialPrompt(&prompt);
}

} // namespace kardeno
