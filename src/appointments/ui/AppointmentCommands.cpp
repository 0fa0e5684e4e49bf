/*
 * Connects the appointment manager and the alarm to the command table. One alarm object is shared
 * by the menu command, the timer tick and the start-up check, so all three work on the same list.
 * Leaving the manager rebuilds that list, since appointments and the alarm setting may have
 * changed. The small adapter classes here open the dialog window in normal or alarm mode.
 */
#include "appointments/ui/AppointmentCommands.h"

#include "app/CommandTable.h"
#include "app/MenuTables.h"
#include "appointments/AppointmentStore.h"
#include "appointments/ui/AppointmentDialogWindow.h"
#include "appointments/ui/AppointmentManagerWindow.h"

#include <QApplication>

#include <memory>

namespace kardeno {
namespace {

// The manager's "&Neu" and "&Bearbeiten": the appointment dialog in front of the manager.
class ManagerDialogs : public AppointmentDialogOpener {
public:
    ManagerDialogs(AppContext& context, QWidget* parent) : m_context(context), m_parent(parent) {}
    void openAppointmentDialog(AppointmentStore& store, std::int32_t index) override
    {
        // The parent is looked up at each call, so the dialog opens in front of the modal window
        // active at that moment; the given parent serves when there is none.
        QWidget* front = QApplication::activeModalWidget();
        AppointmentDialogWindow::run(m_context, store, index, false, front ? front : m_parent);
    }

private:
    AppContext& m_context;
    QWidget* m_parent;
};

} // namespace

void DesktopAlarmSurroundings::setAlarmTimerRunning(bool running)
{
    m_services.setAlarmTimerRunning(running);
}

bool DesktopAlarmSurroundings::canShowAlarm()
{
    // Popups are asked for separately, because an open menu is not a modal widget.
    return !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
}

void DesktopAlarmSurroundings::showAlarm(AppointmentStore& store, std::int32_t index)
{
    AppointmentDialogWindow::run(m_services.context(), store, index, true, m_services.mainWindow());
}

void runAppointmentManager(CommandServices& services, AppointmentAlarm& alarm)
{
    AppContext& context = services.context();
    {
        AppointmentStore store(context);
        ManagerDialogs dialogs(context, services.mainWindow());
        AppointmentManagerController controller(context, store, dialogs);
        AppointmentManagerWindow window(controller, services.mainWindow());
        window.run();
    }
    DesktopAlarmSurroundings surroundings(services);
    alarm.rebuildAlarmList(context, surroundings);
}

void registerAppointmentCommands(CommandTable& table)
{
    // Each function below captures the shared pointer, so the alarm lives as long as one of them
    // does, beyond the end of this function.
    auto alarm = std::make_shared<AppointmentAlarm>();
    table.set(MainMenuIndex::AppointmentManager,
              [alarm](CommandServices& services) { runAppointmentManager(services, *alarm); });
    table.setAlarmTick([alarm](CommandServices& services) {
        // Built anew for each call, because it only refers to the services handed to that call and
        // keeps no state of its own.
        DesktopAlarmSurroundings surroundings(services);
        alarm->alarmTick(services.context(), surroundings);
    });
    table.setStartupCheck([alarm](CommandServices& services) {
        DesktopAlarmSurroundings surroundings(services);
        alarm->rebuildAlarmList(services.context(), surroundings);
    });
}

} // namespace kardeno
