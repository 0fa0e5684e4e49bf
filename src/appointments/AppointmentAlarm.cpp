/*
 * Keeps a short list of appointment record numbers to watch and raises an alarm for those that are
 * due. Rebuilding the list also switches the timer on or off; each tick then opens the appointment
 * file anew and checks the listed records. The surroundings object runs the real timer and shows
 * the alarm.
 */
#include "appointments/AppointmentAlarm.h"

#include "appointments/AlarmRule.h"
#include "appointments/AppointmentStore.h"
#include "platform/Beep.h"
#include "settings/AppContext.h"

namespace kardeno {

AppointmentAlarm::AlarmList AppointmentAlarm::emptyList()
{
    AlarmList list;
    // -1 marks a free place. Entries are filled from the front, so check can stop at the first
    // one.
    list.fill(-1);
    return list;
}

void AppointmentAlarm::setTimer(AlarmSurroundings& surroundings, bool running)
{
    m_timerRunning = running;
    surroundings.setAlarmTimerRunning(running);
}

void AppointmentAlarm::rebuildAlarmList(AppContext& context, AlarmSurroundings& surroundings)
{
    // Stopped first, so that with alarms switched off the early return leaves no timer running.
    setTimer(surroundings, false);
    m_list = emptyList();
    if (!alarmSettingOn(context.settings)) {
        context.state.startupCheck = false;
        return;
    }
    setTimer(surroundings, true);

    AppointmentStore store(context);
    try {
        store.openAppointmentFile();
        int watched = 0;
        const std::int32_t count = store.recordCount();
        for (std::int32_t i = 0; i < count && watched < WatchedCount; ++i) {
            store.readAppointment(i);
            // Only the first WatchedCount appointments in file order are watched; other records
            // take up no place.
            if (store.appointment.isAppointment())
                m_list[watched++] = i;
        }
        if (context.state.startupCheck)
            check(context, store, surroundings);
    } catch (...) {
        // The startup check is used up even when it fails, so a later rebuild does not repeat it.
        context.state.startupCheck = false;
        setTimer(surroundings, false);
        throw;
    }
    context.state.startupCheck = false;
}

void AppointmentAlarm::alarmTick(AppContext& context, AlarmSurroundings& surroundings)
{
    AppointmentStore store(context);
    try {
        store.openAppointmentFile();
    } catch (...) {
        setTimer(surroundings, false);
        throw;
    }
    check(context, store, surroundings);
}

void AppointmentAlarm::check(AppContext& context, AppointmentStore& store, AlarmSurroundings& surroundings)
{
    for (const std::int32_t index : m_list) {
        if (index < 0)
            break;
        // The list holds only numbers, so the record is read afresh and a new acknowledgement or
        // changed time counts at once.
        store.readAppointment(index);
        const AppointmentRecord& record = store.appointment;
        if (!record.isAppointment() || record.isAcknowledged())
            continue;
        // The clock is asked for each one: a dialog may stay open for a long time.
        const AlarmMoment moment = alarmMoment(*context.clock);
        // An alarm that cannot be shown now is just skipped; it stays in the list and is tried
        // again at the next check.
        if (!isDue(record, moment.today, moment.now) || !surroundings.canShowAlarm())
            continue;
        defaultBeep();
        surroundings.showAlarm(store, index);
    }
}

} // namespace kardeno
