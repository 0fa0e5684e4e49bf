/*
 * Stores handlers by main-menu index and refuses empty handlers and indices that are no command
 * item.
 */
#include "app/CommandTable.h"

#include "app/MenuTables.h"

namespace kardeno {

bool CommandTable::set(int menuIndex, CommandHandler handler)
{
    if (!isCommandItem(mainMenu(), menuIndex) || !handler)
        return false;
    m_handlers[menuIndex] = std::move(handler);
    return true;
}

// The pointer leads into the map, so setting the same index again replaces the handler behind it.
const CommandHandler* CommandTable::find(int menuIndex) const
{
    const auto it = m_handlers.find(menuIndex);
    return it == m_handlers.end() ? nullptr : &it->second;
}

// Ascending order, as std::map iterates by key.
QList<int> CommandTable::registered() const
{
    QList<int> out;
    for (const auto& entry : m_handlers)
        out.append(entry.first);
    return out;
}

} // namespace kardeno
