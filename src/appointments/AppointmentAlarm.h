#pragma once

#include <array>
#include <cstdint>

namespace kardeno {

struct AppContext;
class AppointmentStore;

// What the alarm needs from the desktop: the 30-second timer of the main loop and the appointment dialog.
class AlarmSurroundings {
public:
    virtual ~AlarmSurroundings() = default;
    virtual void setAlarmTimerRunning(bool running) = 0;
    // False while another modal window or a menu is open: a due appointment then alarms at a later tick.
    virtual bool canShowAlarm() = 0;
    // The appointment dialog in alarm mode for a record of the open file; returns when the user has closed it.
    virtual void showAlarm(AppointmentStore& store, std::int32_t index) = 0;
};

// The appointment alarm: the list of watched appointments and the check that brings due ones to the user.
class AppointmentAlarm {
public:
    static constexpr int WatchedCount = 101;
    using AlarmList = std::array<std::int32_t, WatchedCount>; // record indexes; the first -1 ends the list

    // Stops the timer and empties the list. With the alarm setting on: starts the timer and watches the first 101
    // appointments in file order; during the start-up check (AppState::startupCheck) it checks them at once.
    // Clears startupCheck. A file that cannot be opened stops the timer and is thrown (FileError).
    void rebuildAlarmList(AppContext& context, AlarmSurroundings& surroundings);

    // One check of the timer: every watched appointment that is still one, not acknowledged and due gets a beep
    // and the alarm dialog, one after another in list order. A file that cannot be opened stops the timer until
    // the next rebuild and is thrown (FileError).
    void alarmTick(AppContext& context, AlarmSurroundings& surroundings);

    bool timerRunning() const { return m_timerRunning; }
    const AlarmList& alarmList() const { return m_list; }

private:
    void setTimer(AlarmSurroundings& surroundings, bool running);
    void check(AppContext& context, AppointmentStore& store, AlarmSurroundings& surroundings);

    AlarmList m_list = emptyList();
    bool m_timerRunning = false;

    static AlarmList emptyList();
};

} // namespace kardeno
