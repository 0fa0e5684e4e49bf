/*
 * Gives access to the appointment file through one shared record buffer. Plain reads and writes
 * take no lock, while storeNewAppointment and replaceAppointment hold the file's lock from their
 * check to their write. Callers fill the buffer before either of these two and must open the file
 * first. Failed writes and locks are reported to the user here, so callers need only the result.
 */
#include "appointments/AppointmentStore.h"

#include "settings/AppContext.h"

#include <QtEndian>

#include <algorithm>
#include <cerrno>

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
    // The index is tested before the read, and the status only after a successful one. Clearing
    // also removes old texts left in a free slot and whatever a failed read put into the buffer.
    if (index < 0 || index >= recordCount() || m_file.read(index, appointment.bytes.data()) != 1 ||
        appointment.status() == AppointmentRecord::StatusFree)
        clearAppointment();
}

bool AppointmentStore::writeAppointment(std::int32_t index)
{
    if (m_file.write(index, appointment.bytes.constData()))
        return true;
    reportWriteFailure(m_file.lastError());
    return false;
}

void AppointmentStore::reportWriteFailure(int error, const QString& cause)
{
    MessageDetail detail;
    detail.errorCode = error;
    // A given cause replaces the system's text; the error code is passed on in both cases.
    detail.errorText = cause.isEmpty() ? systemErrorText(error) : cause;
    if (m_context.alerts)
        showMessage(*m_context.alerts, ButtonSet::Cancel, Message::DataNotSaved, detail);
}

bool AppointmentStore::lock()
{
    if (m_file.lockExclusive(lockWaitMilliseconds))
        return true;
    const int error = m_file.lastError();
    // EWOULDBLOCK here means that the lock was still held elsewhere when the waiting time ended;
    // other errors get the system's text.
    reportWriteFailure(error, error == EWOULDBLOCK
                                  ? QStringLiteral("Ein anderes Programm schreibt gerade die Termindatei.")
                                  : QString());
    return false;
}

std::int32_t AppointmentStore::storeNewAppointment()
{
    if (!lock())
        return -1;
    // findFreeAppointment clears the buffer, so the entry is saved before the search and put back
    // after it.
    const AppointmentRecord entered = appointment;
    // Searched under the lock, so that another program that uses the lock cannot take the same
    // slot before the write. With no free slot, the index equals the record count and the write
    // appends.
    const std::int32_t index = findFreeAppointment();
    appointment = entered;
    const bool written = writeAppointment(index);
    m_file.unlock();
    return written ? index : -1;
}

namespace {

// Two free records count as equal whatever their texts hold. Otherwise the fields are compared
// instead of the raw bytes, because bytes behind a field's zero byte may differ without meaning
// anything.
bool holdsSameAppointment(const AppointmentRecord& a, const AppointmentRecord& b)
{
    if (a.status() != b.status())
        return false;
    if (a.status() == AppointmentRecord::StatusFree)
        return true;
    for (int f = 0; f < AppointmentRecord::FieldCount; ++f) {
        const auto field = AppointmentRecord::Field(f);
        if (a.field(field) != b.field(field))
            return false;
    }
    return true;
}

} // namespace

AppointmentStore::SlotWrite AppointmentStore::replaceAppointment(std::int32_t index, const AppointmentRecord& expected)
{
    if (!lock())
        return SlotWrite::Failed;
    // Read into a local record, because the buffer already holds what is to be written.
    AppointmentRecord now;
    // A missing or unreadable record counts as free, so it differs from an expected appointment
    // and gives Changed.
    if (index < 0 || index >= recordCount() || m_file.read(index, now.bytes.data()) != 1 ||
        now.status() == AppointmentRecord::StatusFree)
        now.clear(); // read as readAppointment reads
    SlotWrite result = SlotWrite::Changed;
    if (holdsSameAppointment(now, expected))
        result = writeAppointment(index) ? SlotWrite::Written : SlotWrite::Failed;
    m_file.unlock();
    return result;
}

std::int32_t AppointmentStore::findFreeAppointment()
{
    constexpr int Chunk = 256;
    const std::int32_t count = recordCount();
    QByteArray block(Chunk * AppointmentRecord::Size, ' ');
    // The record count serves both as "none found yet", which keeps the outer loop going, and as
    // the append position returned at the end.
    std::int32_t found = count;
    for (std::int32_t first = 0; first < count && found == count; first += Chunk) {
        // The last block may be shorter: with 300 records the second pass starts at 256 and asks
        // for 44.
        const int wanted = std::min<std::int32_t>(Chunk, count - first);
        const int read = m_file.read(first, block.data(), wanted); // records that cannot be read are not free
        for (int k = 0; k < read; ++k) {
            const char* status = block.constData() + k * AppointmentRecord::Size + AppointmentRecord::StatusOffset;
            // The status is read directly in the block, without copying each record. The break
            // leaves only the inner loop; the changed value of found ends the outer one.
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
