/*
 * Reads and writes the fixed-size byte image of one appointment in place, so that the same bytes
 * can go to and from the file without conversion.
 */
#include "appointments/AppointmentRecord.h"

#include <QtEndian>

#include <algorithm>

namespace kardeno {

QByteArray AppointmentRecord::field(Field f) const
{
    const Slot slot = Slots[f];
    const char* start = bytes.constData() + slot.offset;
    // Without a zero byte, std::find returns the end of the slot, so a completely filled field
    // gives all its bytes.
    const char* end = std::find(start, start + slot.size, '\0');
    return QByteArray(start, end - start);
}

void AppointmentRecord::setField(Field f, const QByteArray& text)
{
    const Slot slot = Slots[f];
    // The limit counts bytes: 45 bytes for MitWem are cut to 40. No zero byte follows then, as it
    // would land at offset 82, the first byte of Info.
    const int length = std::min<int>(int(text.size()), slot.size);
    char* start = bytes.data() + slot.offset;
    std::copy_n(text.constData(), length, start);
    if (length < slot.size)
        start[length] = '\0';
}

std::int16_t AppointmentRecord::status() const
{
    return qFromLittleEndian<qint16>(bytes.constData() + StatusOffset);
}

void AppointmentRecord::setStatus(std::int16_t status)
{
    qToLittleEndian<qint16>(status, bytes.data() + StatusOffset);
}

std::int16_t AppointmentRecord::flags() const
{
    return qFromLittleEndian<qint16>(bytes.constData() + FlagsOffset);
}

void AppointmentRecord::setFlags(std::int16_t flags)
{
    qToLittleEndian<qint16>(flags, bytes.data() + FlagsOffset);
}

void AppointmentRecord::clear()
{
    // The fill also restores the length of 342 bytes. It must come first, since it overwrites the
    // status and flags too.
    bytes.fill(' ', Size);
    setStatus(StatusFree);
    setFlags(0);
}

} // namespace kardeno
