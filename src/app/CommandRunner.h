#pragma once

#include "app/CommandTable.h"
#include "app/MainMenuState.h"
#include "platform/Alerts.h"

namespace kardeno {

// What the command wrapper asks of the windows after a command. The main window implements it; tests record.
class CommandWindowHooks {
public:
    virtual ~CommandWindowHooks() = default;
    virtual void repaintMainWindow() = 0;
    // After a failure: close the command's windows that are still open and show the arrow cursor again.
    virtual void closeCommandWindows() = 0;
    virtual void restoreCursor() = 0;
};

// RunCommand: runs one main-menu command with the menu greyed and traps every failure of its handler.
class CommandRunner {
public:
    CommandRunner(const CommandTable& table, CommandServices& services, MainMenuState& menu,
                  CommandWindowHooks& windows);

    // Runs the command of menuIndex; true when it failed. Items without a handler do nothing.
    bool runCommand(int menuIndex);
    // runCommand, and on failure message 0 with the error, then the menu is enabled once more.
    void dispatch(int menuIndex);
    // The alarm tick of the main loop: runs the table's alarm handler unless a command runs; a failure is
    // reported with message 0.
    void alarmTick();
    // The start-up appointment check of the table, run and reported the same way.
    void startupCheck();

    bool isRunning() const { return m_running; }
    const MessageDetail& lastFailure() const { return m_lastFailure; }

private:
    void enableMenu();
    bool runTrapped(const CommandHandler& handler); // true when it failed; the failure is in m_lastFailure
    void runBetweenCommands(const CommandHandler& handler);

    const CommandTable& m_table;
    CommandServices& m_services;
    MainMenuState& m_menu;
    CommandWindowHooks& m_windows;
    bool m_running = false;
    MessageDetail m_lastFailure;
};

} // namespace kardeno
