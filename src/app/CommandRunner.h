#pragma once

#include "app/CommandTable.h"
#include "app/MainMenuState.h"
#include "platform/Alerts.h"
#include "platform/FileLock.h"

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

// RunCommand: runs one main-menu command with the menu greyed and traps every failure of its handler. Failures
// are reported with message 0, a database that another program uses (FileBusyError) with message 72.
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

    // The desktop program holds a shared lock on the database it has open, so that no other program sorts or
    // cleans it meanwhile. Taken at start-up and after every command, following the current database; when
    // another program is rewriting the database just then, none is held until the next try (the commands that
    // open the database report that themselves).
    void holdOpenDatabase();
    bool holdsOpenDatabase() const { return m_openDatabaseLock.isLocked(); }

    bool isRunning() const { return m_running; }
    const MessageDetail& lastFailure() const { return m_lastFailure; }
    // The message that reports it: 0, or 72 when another program was using the database.
    Message lastFailureMessage() const { return m_failureMessage; }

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
    Message m_failureMessage = Message::SystemError;
    FileLock m_openDatabaseLock;
};

} // namespace kardeno
