#pragma once

#include "platform/Progress.h"
#include "settings/AppContext.h"

#include <functional>
#include <map>

class QWidget;

namespace kardeno {

// What a main-menu command gets while it runs.
class CommandServices {
public:
    virtual ~CommandServices() = default;
    virtual AppContext& context() = 0;
    // The main window, as parent of the command's own windows and dialogs (null without a display).
    virtual QWidget* mainWindow() = 0;
    // The shared work progress window; the command calls open() and close() around its work.
    virtual ProgressSink& workProgress() = 0;
    // Shows a changed database at once: the title and the menu rules (e.g. after opening a database).
    virtual void refreshMainWindow() = 0;
    // Starts (anew) or stops the 30-second alarm timer of the main loop.
    virtual void setAlarmTimerRunning(bool running) = 0;
};

// A command's handler. File, memory and system failures may be thrown (FileError, std::bad_alloc, ...): the
// command wrapper reports them with message 0. Windows the handler opens must catch inside their own event
// handlers, close, and throw again after their loop has returned.
using CommandHandler = std::function<void(CommandServices&)>;

// Main-menu index -> handler. Indices without a handler do nothing.
class CommandTable {
public:
    // Registers the handler of a main-menu item. Titles, separators and group ends take no handler: false.
    bool set(int menuIndex, CommandHandler handler);
    const CommandHandler* find(int menuIndex) const;
    bool has(int menuIndex) const { return find(menuIndex) != nullptr; }
    QList<int> registered() const;

    // The appointment alarm: run by the main window every AlarmIntervalMs while its timer runs and no command runs
    // (timer messages reach it only through the main loop). Failures are reported like a command's.
    static constexpr int AlarmIntervalMs = 30000;
    void setAlarmTick(CommandHandler handler) { m_alarmTick = std::move(handler); }
    const CommandHandler& alarmTick() const { return m_alarmTick; }
    // The start-up appointment check: run once by start-up, before the main loop, like the alarm tick.
    void setStartupCheck(CommandHandler handler) { m_startupCheck = std::move(handler); }
    const CommandHandler& startupCheck() const { return m_startupCheck; }

private:
    std::map<int, CommandHandler> m_handlers;
    CommandHandler m_alarmTick;
    CommandHandler m_startupCheck;
};

// CommandServices without a display: for tests and batch runs of commands.
class PlainCommandServices : public CommandServices {
public:
    explicit PlainCommandServices(AppContext& context) : m_context(context) {}
    AppContext& context() override { return m_context; }
    QWidget* mainWindow() override { return nullptr; }
    ProgressSink& workProgress() override { return m_progress; }
    void refreshMainWindow() override { ++refreshCount; }
    void setAlarmTimerRunning(bool running) override { alarmTimerRunning = running; }
    int refreshCount = 0;
    bool alarmTimerRunning = false;

private:
    AppContext& m_context;
    SilentProgress m_progress;
};

} // namespace kardeno
