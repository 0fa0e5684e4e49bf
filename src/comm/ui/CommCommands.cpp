#include "comm/ui/CommCommands.h"

#include "app/CommandTable.h"
#include "comm/DialAddress.h"
#include "comm/ui/ChooseHandOverProgram.h"
#include "comm/ui/DialWindow.h"
#include "comm/ui/SerialPortDialog.h"
#include "settings/ui/SettingsWindow.h"

namespace kardeno {

// Dialing has no main-menu item of its own: it starts in the special-data window, and the port is set up from the
// special settings window. What the desktop program needs from here is the dial window and those two dialogs,
// installed once.
void registerCommCommands(CommandTable&)
{
    static DesktopDialPrompt prompt;
    setDialPrompt(&prompt);
    setModemSettingsActions({runSerialPortDialog, chooseHandOverProgram});
}

} // namespace kardeno
