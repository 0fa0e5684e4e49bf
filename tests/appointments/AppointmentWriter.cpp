// A second program writing the appointment file: stores COUNT new appointments "NAME 1" to "NAME COUNT" through
// the appointment store, one after another, as the appointment dialog's "&OK" does.
//
//   appointment_writer FILE COUNT NAME
//
// Exit 0 when every appointment was stored, 1 when one was not, 2 on a wrong call.
#include "appointments/AppointmentStore.h"
#include "platform/ScriptedAlerts.h"
#include "settings/AppContext.h"

#include <QString>

#include <cstdio>

using namespace kardeno;

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("appointment_writer FILE COUNT NAME\n", stderr);
        return 2;
    }
    ScriptedAlerts alerts;
    AppContext context;
    context.alerts = &alerts;
    context.state.appointmentPath = QString::fromLocal8Bit(argv[1]);
    const int count = QByteArray(argv[2]).toInt();
    const QByteArray name(argv[3]);

    AppointmentStore store(context);
    store.openAppointmentFile();
    for (int i = 1; i <= count; ++i) {
        store.clearAppointment();
        store.appointment.setStatus(AppointmentRecord::StatusAppointment);
        store.appointment.setField(AppointmentRecord::Datum, "01.01.2030");
        store.appointment.setField(AppointmentRecord::Zeit, "10:00:00");
        store.appointment.setField(AppointmentRecord::MitWem, name + ' ' + QByteArray::number(i));
        if (store.storeNewAppointment() < 0)
            return 1;
    }
    store.close();
    return alerts.anyShown() ? 1 : 0;
}
