/*
 * Reads and writes the fixed byte layout of a record: text slots that end at a zero byte, and
 * little-endian integers. The free functions work on a buffer and an offset, which must lie inside
 * the buffer; the AddressRecord methods build on them with the offsets from the header.
 */
#include "db/AddressRecord.h"

#include "db/RecordScan.h"
#include "platform/CodePage.h"

#include <QtEndian>

namespace kardeno {

QByteArray readTextField(const QByteArray& buffer, int offset, int size)
{
    const char* start = buffer.constData() + offset;
    int length = 0;
    while (length < size && start[length] != '\0')
        ++length;
    return QByteArray(start, length);
}

void writeTextField(QByteArray& buffer, int offset, int size, QByteArrayView text)
{
    // One byte is kept for the zero: in the 13-byte Kundennummer slot a text of 20 bytes is cut to
    // 12.
    const int length = std::min<int>(int(text.size()), size - 1);
    char* start = buffer.data() + offset;
    std::copy_n(text.constData(), length, start);
    start[length] = '\0';
}

std::int32_t readInt32(const QByteArray& buffer, int offset)
{
    return qFromLittleEndian<qint32>(buffer.constData() + offset);
}

void writeInt32(QByteArray& buffer, int offset, std::int32_t value)
{
    qToLittleEndian<qint32>(value, buffer.data() + offset);
}

std::int16_t readInt16(const QByteArray& buffer, int offset)
{
    return qFromLittleEndian<qint16>(buffer.constData() + offset);
}

void writeInt16(QByteArray& buffer, int offset, std::int16_t value)
{
    qToLittleEndian<qint16>(value, buffer.data() + offset);
}

std::int32_t AddressRecord::multimediaLink() const
{
    bool ok = false;
    const int value = trimmed(MultimediaLink).toInt(&ok);
    return ok ? value : -1;
}

void AddressRecord::setMultimediaLink(std::int32_t index)
{
    setField(MultimediaLink, QByteArray::number(index));
}

const QByteArray& AddressRecord::deletedMarkAnsi()
{
    // Converted once, on the first call. The mark has 12 characters, so with its zero it just
    // fills the 13-byte Kundennummer slot.
    static const QByteArray mark = toAnsi(QString::fromUtf8(DeletedMark));
    return mark;
}

bool AddressRecord::isDeleted() const
{
    return isDeletedRecord(bytes.constData());
}

} // namespace kardeno
