#pragma once

#include "appointments/AppointmentAlarm.h"

#include <cstdint>

class QWidget;

namespace kardeno {

class CommandServices;
class CommandTable;

// "Ter&minmanager..." (F11), the 30-second alarm tick and the start-up appointment check.
void registerAppointmentCommands(CommandTable& table);

// The alarm on the desktop: the main loop's timer, and the alarm dialog unless another modal window or a menu
// is open.
class DesktopAlarmSurroundings : public AlarmSurroundings {
public:
    explicit DesktopAlarmSurroundings(CommandServices& services) : m_services(services) {}
    void setAlarmTimerRunning(bool running) override;
    bool canShowAlarm() override;
    void showAlarm(AppointmentStore& store, std::int32_t index) override;

private:
    CommandServices& m_services;
};

// The manager until "B&eenden", then the alarm list anew.
void runAppointmentManager(CommandServices& services, AppointmentAlarm& alarm);

} // namespace kardeno
