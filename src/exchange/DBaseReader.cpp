/*
 * Reads a dBase table from a device: first the header and field descriptors, then record after
 * record. readFields() has to succeed first, since the record count and sizes it stores drive
 * everything after it. nextViews() walks m_record forward over the block that currentRecord()
 * keeps filled, skips deleted records and hands out views into the block or, for dates, into
 * m_dates. Those views hold only until the following call; next() makes copies of them.
 */
#include "exchange/DBaseReader.h"

#include <QtEndian>

#include <algorithm>

namespace kardeno {
namespace {

bool readAt(QIODevice& device, qint64 offset, QByteArray& out, qint64 length)
{
    out.resize(length);
    if (!device.seek(offset))
        return false;
    return device.read(out.data(), length) == length;
}

// Appends the date as day.month.year (the last two characters, the fifth and sixth, the first four), or today when
// it holds nothing but blanks and zeros. Some writers (Perl's XBase) store an empty date as "0" instead of blanks.
void appendDate(QByteArrayView stored, QByteArrayView today, QByteArray& out)
{
    // An empty view counts as empty here too, which is how an all-blank date arrives once
    // nextViews() has cut its trailing blanks.
    const bool empty = std::all_of(stored.begin(), stored.end(), [](char c) { return c == ' ' || c == '0'; });
    if (empty) {
        out.append(today);
        return;
    }
    const qsizetype n = stored.size();
    // "20240131" becomes "31.01.2024". The length checks keep shorter values within bounds: "2024"
    // gives "24..2024".
    out.append(stored.last(std::min<qsizetype>(2, n)));
    out.append('.');
    if (n > 4)
        out.append(stored.sliced(4, std::min<qsizetype>(2, n - 4)));
    out.append('.');
    out.append(stored.first(std::min<qsizetype>(4, n)));
}

} // namespace

QByteArray DBaseReader::dateValue(const QByteArray& stored, const QByteArray& today)
{
    QByteArray out;
    appendDate(stored, today, out);
    return out;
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
    // One byte of the header beyond the descriptors is left out of the count: a header size of 97
    // gives (97 - 32 - 1) / 32 = 2 fields.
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
    // Each field has its own date buffer, so the views of several date fields in one record stay
    // valid side by side. The reserved space fits day.month.year or today's text without a new
    // allocation.
    m_dates.assign(fields.size(), QByteArray());
    for (QByteArray& date : m_dates)
        date.reserve(std::max<qsizetype>(10, m_today.size()));
    return fields;
}

const char* DBaseReader::currentRecord()
{
    if (m_record < m_blockFirst || m_record >= m_blockFirst + m_blockRecords) {
        // A block holds as many whole records as fit, but at least one and no more than are left:
        // at 1000 bytes a record that is 262. The divisor is at least 1 after a successful
        // readFields(), whose sum starts with the deletion flag.
        const qint64 wanted =
            std::min<qint64>(std::max<qint64>(1, BlockBytes / m_recordSize), qint64(m_recordCount) - m_record);
        m_block.resize(wanted * m_recordSize);
        m_blockFirst = m_record;
        // Cleared before seeking and reading, so that after a failure the old count does not pass
        // off stale bytes as records.
        m_blockRecords = 0;
        if (!m_device.seek(m_record * qint64(m_recordSize) + m_headerSize))
            return nullptr;
        const qint64 got = m_device.read(m_block.data(), m_block.size());
        // A record cut off at the end of the file is dropped by the division, and a failed read
        // (-1) counts as no records. The whole records before the cut are still delivered; the
        // error comes when the next one is asked for.
        m_blockRecords = std::max<qint64>(got, 0) / m_recordSize;
        if (m_blockRecords == 0)
            return nullptr;
    }
    return m_block.constData() + (m_record - m_blockFirst) * m_recordSize;
}

ImportReader::Next DBaseReader::nextViews(ImportValueViews& values)
{
    for (; m_record < qint64(m_recordCount); ++m_record) {
        const char* record = currentRecord();
        if (!record)
            return Next::Error;
        if (record[0] != ' ')
            continue; // deleted
        values.resize(m_fields.size());
        qsizetype pos = 1;
        for (std::size_t i = 0; i < m_fields.size(); ++i) {
            const ImportField& field = m_fields[i];
            QByteArrayView value(record + pos, field.length);
            pos += field.length;
            while (value.endsWith(' '))
                value.chop(1);
            if (field.type == 'D') {
                m_dates[i].resize(0);
                appendDate(value, m_today, m_dates[i]);
                value = m_dates[i];
            }
            values[i] = value.trimmed();
        }
        // The loop's own increment is skipped by the return, so the record just delivered has to
        // be passed here.
        ++m_record;
        return Next::Record;
    }
    return Next::End;
}

ImportReader::Next DBaseReader::next(ImportValues& values)
{
    ImportValueViews views;
    const Next result = nextViews(views);
    // At the end or on an error no views were filled in, so values comes back empty.
    values.clear();
    for (const QByteArrayView view : views)
        values.append(view.toByteArray());
    return result;
}

} // namespace kardeno
