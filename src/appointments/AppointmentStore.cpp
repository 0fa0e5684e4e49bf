#include "appointments/AppointmentStore.h"

#include "settings/AppContext.h"

#include <QtEndian>

#include <algorithm>

namespace kardeno {

AppointmentStore::AppointmentStore(AppContext& context) : m_context(context) {}

void AppointmentStore::openAppointmentFile()
{
    if (m_file.isOpen())
        return;
    m_context.state.openingDatabaseFile = true;
    m_file.open(m_context.state.appointmentPath);
    m_context.state.openingDatabaseFile = false;
}

void AppointmentStore::close()
{
    m_file.close();
}

std::int32_t AppointmentStore::recordCount() const
{
    return m_file.count();
}

void AppointmentStore::clearAppointment()
{
    appointment.clear();
}

void AppointmentStore::readAppointment(std::int32_t index)
{
    if (index < 0 || index >= recordCount() || m_file.read(index, appointment.bytes.data()) != 1 ||
        appointment.status() == AppointmentRecord::StatusFree)
        clearAppointment();
}

bool AppointmentStore::writeAppointment(std::int32_t index)
{
    if (m_file.write(index, appointment.bytes.constData()))
        return true;
    MessageDetail detail;
    detail.errorCode = m_file.lastError();
    detail.errorText = systemErrorText(m_file.lastError());
    if (m_context.alerts)
        showMessage(*m_context.alerts, ButtonSet::Cancel, Message::DataNotSaved, detail);
    return false;
}

std::int32_t AppointmentStore::findFreeAppointment()
{
    constexpr int Chunk = 256;
    const std::int32_t count = recordCount();
    QByteArray block(Chunk * AppointmentRecord::Size, ' ');
    std::int32_t found = count;
    for (std::int32_t first = 0; first < count && found == count; first += Chunk) {
        const int wanted = std::min<std::int32_t>(Chunk, count - first);
        const int read = m_file.read(first, block.data(), wanted); // records that cannot be read are not free
        for (int k = 0; k < read; ++k) {
            const char* status = block.constData() + k * AppointmentRecord::Size + AppointmentRecord::StatusOffset;
            if (qFromLittleEndian<qint16>(status) == AppointmentRecord::StatusFree) {
                found = first + k;
                break;
            }
        }
    }
    clearAppointment();
    return found;
}

} // namespace kardeno
