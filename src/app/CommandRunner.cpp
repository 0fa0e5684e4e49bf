/*
 * Runs command handlers one at a time and turns what they throw into a stored message and detail.
 * runCommand greys the menu, calls the handler through runTrapped, then restores the menu, follows
 * the current database with the lock and tidies the windows; dispatch adds the error message. The
 * alarm tick and the start-up check share the trap and the m_running flag, but leave menu, lock
 * and windows alone.
 */
#include "app/CommandRunner.h"

#include "platform/Beep.h"
#include "platform/FileError.h"
#include "platform/FileLock.h"

#include <QFile>

#include <new>
#include <sys/stat.h>

namespace kardeno {

CommandRunner::CommandRunner(const CommandTable& table, CommandServices& services, MainMenuState& menu,
                             CommandWindowHooks& windows)
    : m_table(table), m_services(services), m_menu(menu), m_windows(windows)
{
}

// The path is read anew here, since the command that just ran may have changed the database.
void CommandRunner::enableMenu()
{
    m_menu.setMainMenuGreyed(false);
    m_menu.applyDatabaseMenuRules(m_services.context().state.databasePath);
}

bool CommandRunner::runTrapped(const CommandHandler& handler)
{
    // A reference, not a copy: the catch blocks must see openingDatabaseFile as the handler left
    // it.
    const AppState& state = m_services.context().state;
    // Reset on each run, so that an earlier DatabaseBusy does not carry over. m_lastFailure is not
    // reset and counts only when true is returned.
    m_failureMessage = Message::SystemError;
    // The first matching catch wins, so the special file errors stand before FileError and
    // std::bad_alloc before std::exception.
    try {
        handler(m_services);
        return false;
    } catch (const FileBusyError& error) {
        m_failureMessage = Message::DatabaseBusy;
        m_lastFailure = {error.code(), error.path(), false};
    } catch (const FileOpenError& error) {
        m_lastFailure = {error.code(), error.description(), true};
    } catch (const FileError& error) {
        m_lastFailure = {error.code(), error.description(), state.openingDatabaseFile};
    } catch (const std::bad_alloc&) {
        m_lastFailure = {8, QStringLiteral("Nicht genügend Arbeitsspeicher"), state.openingDatabaseFile};
    } catch (const std::exception& error) {
        m_lastFailure = {0, QStringLiteral("Interner Fehler (%1)").arg(QString::fromLocal8Bit(error.what())),
                         state.openingDatabaseFile};
    } catch (...) {
        m_lastFailure = {0, QStringLiteral("Unbekannter Fehler"), state.openingDatabaseFile};
    }
    return true;
}

bool CommandRunner::runCommand(int menuIndex)
{
    const CommandHandler* handler = m_table.find(menuIndex);
    // A command requested while another runs is dropped, not queued, and the result is false as
    // after a success.
    if (!handler || m_running)
        return false;

    // A flag left over from earlier work would mark this command's failure as one of opening the
    // database.
    m_services.context().state.openingDatabaseFile = false;
    m_menu.setMainMenuGreyed(true);
    m_running = true;
    const bool failed = runTrapped(*handler);
    m_running = false;

    enableMenu();
    holdOpenDatabase();
    if (failed) {
        m_windows.closeCommandWindows();
        m_windows.restoreCursor();
    }
    m_windows.repaintMainWindow();
    if (failed)
        defaultBeep();
    return failed;
}

void CommandRunner::holdOpenDatabase()
{
    const QString& path = m_services.context().state.databasePath;
    struct stat current {};
    const bool exists = !path.trimmed().isEmpty() && ::stat(QFile::encodeName(path).constData(), &current) == 0;
    // Device and inode identify the file itself: a database replaced under the same path is locked
    // anew, while another path to the same file keeps the lock.
    if (exists && m_openDatabaseLock.holds(current.st_dev, current.st_ino))
        return;
    // Released even when the path is blank or the file is gone, so that no lock stays on the
    // previous database.
    m_openDatabaseLock.unlock();
    if (exists)
        m_openDatabaseLock.lock(path, LockMode::Shared);
}

void CommandRunner::alarmTick()
{
    runBetweenCommands(m_table.alarmTick());
}

void CommandRunner::startupCheck()
{
    runBetweenCommands(m_table.startupCheck());
}

void CommandRunner::runBetweenCommands(const CommandHandler& handler)
{
    // Calling an empty std::function would throw, so an unset handler is passed over. A tick that
    // falls into a running command is skipped.
    if (m_running || !handler)
        return;
    m_running = true;
    const bool failed = runTrapped(handler);
    m_running = false;
    if (failed && m_services.context().alerts) {
        defaultBeep();
        showMessage(*m_services.context().alerts, ButtonSet::Cancel, m_failureMessage, m_lastFailure);
    }
}

void CommandRunner::dispatch(int menuIndex)
{
    if (!runCommand(menuIndex))
        return;
    AlertPresenter* alerts = m_services.context().alerts;
    if (alerts)
        showMessage(*alerts, ButtonSet::Cancel, m_failureMessage, m_lastFailure);
    enableMenu();
}

} // namespace kardeno
