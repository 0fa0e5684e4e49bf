/*
 * Links function keys, tool buttons and menu commands by searching the ToolButtons table, so one
 * changed row affects both lookups.
 */
#include "app/ToolButtons.h"

#include <Qt>

namespace kardeno {

MainWindowKey translateMainWindowKey(int qtKey)
{
    if (qtKey == Qt::Key_Escape)
        return {MainWindowKey::CloseRequest, 0};
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
        // Qt numbers the function keys consecutively: Key_F11 - Key_F1 + 1 gives 11, which finds
        // button 20.
        const int n = qtKey - Qt::Key_F1 + 1;
        for (const ToolButtonSpec& button : ToolButtons)
            if (button.functionKey == n)
                return {MainWindowKey::ToolButton, button.controlId};
    }
    return {};
}

int menuIndexOfToolButton(int controlId)
{
    for (const ToolButtonSpec& button : ToolButtons)
        if (button.controlId == controlId)
            return button.menuIndex;
    return -1;
}

} // namespace kardeno
