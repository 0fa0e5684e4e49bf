/*
 * Keeps one enabled flag for each main-menu string, under the string's index, and reports changes
 * through onChange. setMainMenuGreyed sets the flags of titles and items alike, whereas
 * applyDatabaseMenuRules can only take two away, so the rules must be applied after the menu is
 * enabled.
 */
#include "app/MainMenuState.h"

#include "app/MenuTables.h"

namespace kardeno {

MainMenuState::MainMenuState() : m_enabled(mainMenu().size(), true) {}

void MainMenuState::setMainMenuGreyed(bool greyed)
{
    const QStringList& table = mainMenu();
    for (int i = 0; i < table.size(); ++i)
        if (table.at(i) != QLatin1String("-"))
            m_enabled[i] = !greyed;
    changed();
}

void MainMenuState::applyDatabaseMenuRules(const QString& databasePath)
{
    // For other databases nothing is enabled here and onChange is not called.
    if (!databasePath.contains(QLatin1String("KUNDEN.ARD"), Qt::CaseInsensitive))
        return;
    m_enabled[MainMenuIndex::Sort] = false;
    m_enabled[MainMenuIndex::Cleanup] = false;
    changed();
}

bool MainMenuState::isEnabled(int menuIndex) const
{
    // An index outside the table counts as greyed.
    return menuIndex >= 0 && menuIndex < m_enabled.size() && m_enabled.at(menuIndex);
}

bool MainMenuState::allEnabled() const
{
    const QStringList& table = mainMenu();
    for (int i = 0; i < table.size(); ++i)
        if (table.at(i) != QLatin1String("-") && !m_enabled.at(i))
            return false;
    return true;
}

void MainMenuState::changed()
{
    if (onChange)
        onChange();
}

} // namespace kardeno
