#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace kardeno {

// Which main-menu items are grey. The main window shows this state; the command wrapper and the database
// commands change it.
class MainMenuState {
public:
    MainMenuState();

    // Greys (or enables) every item whose text is not "-", titles included.
    void setMainMenuGreyed(bool greyed);
    // Greys "&Sortierung..." and "Sä&uberung..." when the database is a "KUNDEN.ARD" (any case).
    void applyDatabaseMenuRules(const QString& databasePath);

    bool isEnabled(int menuIndex) const;
    bool isGreyed(int menuIndex) const { return !isEnabled(menuIndex); }
    bool allEnabled() const;

    // Called after every change, so that a window can show it.
    std::function<void()> onChange;

private:
    void changed();
    QList<bool> m_enabled;
};

} // namespace kardeno
