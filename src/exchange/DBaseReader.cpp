#include "exchange/DBaseReader.h"

#include <QtEndian>

namespace kardeno {
namespace {

bool readAt(QIODevice& device, qint64 offset, QByteArray& out, qint64 length)
{
    out.resize(length);
    if (!device.seek(offset))
        return false;
    return device.read(out.data(), length) == length;
}

} // namespace

QByteArray DBaseReader::dateValue(const QByteArray& stored, const QByteArray& today)
{
    // Some writers (Perl's XBase) store an empty date as "0" instead of blanks.
    bool empty = true;
    for (char c : stored) {
        if (c != ' ' && c != '0')
            empty = false;
    }
    if (empty)
        return today;
    return stored.right(2) + '.' + stored.mid(4, 2) + '.' + stored.left(4);
}

ImportFields DBaseReader::readFields()
{
    QByteArray header;
    if (!readAt(m_device, 0, header, HeaderSize))
        return {};
    const auto* bytes = reinterpret_cast<const uchar*>(header.constData());
    m_recordCount = qFromLittleEndian<quint32>(bytes + 4);
    m_headerSize = qFromLittleEndian<quint16>(bytes + 8);
    m_recordSize = qFromLittleEndian<quint16>(bytes + 10);
    if (m_headerSize < HeaderSize + 1)
        return {};
    const int count = int(m_headerSize - HeaderSize - 1) / DescriptorSize;

    ImportFields fields;
    qint64 valueBytes = 1; // the deletion flag
    QByteArray descriptor;
    for (int i = 0; i < count; ++i) {
        if (!readAt(m_device, HeaderSize + qint64(DescriptorSize) * i, descriptor, DescriptorSize))
            return {};
        ImportField field;
        field.name = descriptor.left(ImportField::NameLength);
        const qsizetype zero = field.name.indexOf('\0');
        if (zero >= 0)
            field.name.truncate(zero);
        field.type = descriptor[11];
        field.length = static_cast<uchar>(descriptor[16]);
        valueBytes += field.length;
        fields.push_back(field);
    }
    // Records whose fields overlap the next record cannot be read; such a header would make every record read the
    // same bytes (a record size of 0 repeats one record four thousand million times).
    if (valueBytes > m_recordSize)
        return {};
    m_fields = fields;
    return fields;
}

ImportReader::Next DBaseReader::next(ImportValues& values)
{
    for (; m_record < qint64(m_recordCount); ++m_record) {
        const qint64 offset = m_record * qint64(m_recordSize) + m_headerSize;
        if (!readAt(m_device, offset, m_buffer, m_recordSize))
            return Next::Error;
        if (m_buffer[0] != ' ')
            continue; // deleted
        values.clear();
        qsizetype pos = 1;
        for (const ImportField& field : m_fields) {
            QByteArray value = m_buffer.mid(pos, field.length);
            pos += field.length;
            while (value.endsWith(' '))
                value.chop(1);
            if (field.type == 'D')
                value = dateValue(value, m_today);
            values.append(value.trimmed());
        }
        ++m_record;
        return Next::Record;
    }
    return Next::End;
}

} // namespace kardeno
