/*
 * Reads a format whose field names stand behind the records, which takes two passes over the
 * device. readFields() checks the counts, skips the values and collects the names; the first
 * next() goes back to the start, reads the leading numbers again and then delivers one record per
 * call. The device must therefore be seekable, and both passes rely on readLeadingNumbers() ending
 * exactly before the first value.
 */
#include "exchange/ProfiDataReader.h"

#include "settings/NumberText.h"

#include <cmath>

namespace kardeno {
namespace {

// Counts beyond this cannot be in any file; they only keep the arithmetic in range.
constexpr double CountLimit = 1e9;

} // namespace

bool ProfiDataReader::readNumber(double& value)
{
    QByteArray text;
    char c = 0;
    bool any = false;
    while (m_device.getChar(&c)) {
        any = true;
        if (c == ',' || c == '\n')
            break;
        // Bytes past the 64th are read but not kept, so the device still ends up behind the
        // delimiter.
        if (text.size() < 64)
            text.append(c);
    }
    if (!any)
        return false;
    const std::optional<double> number = parseNumber(text.trimmed());
    if (!number || !std::isfinite(*number))
        return false;
    value = *number;
    return true;
}

bool ProfiDataReader::readLeadingNumbers()
{
    double fields = 0;
    double records = 0;
    double a = 0;
    double b = 0;
    if (!readNumber(fields) || !readNumber(records) || !readNumber(a) || !readNumber(b))
        return false;
    // Checked before the casts; with both counts at most 1e9, their product of 1e18 still fits a
    // qint64.
    if (fields < 1 || records < 0 || fields > CountLimit || records > CountLimit)
        return false;
    m_fieldCount = static_cast<qint64>(fields);
    m_recordCount = static_cast<qint64>(records);
    if (a == 1) {
        double skipped = 0;
        for (qint64 i = 0; i < 3 * m_fieldCount; ++i) {
            if (!readNumber(skipped))
                return false;
        }
    }
    return true;
}

bool ProfiDataReader::readLine(QByteArray& line)
{
    // QIODevice::readLine() needs one byte for its terminating zero. An empty line still yields
    // its line feed and counts as an empty value, not as the end.
    m_buffer.resize(MaxValueLength + 1);
    const qint64 got = m_device.readLine(m_buffer.data(), MaxValueLength + 1);
    if (got <= 0) {
        line.clear();
        return false;
    }
    qsizetype length = qsizetype(got);
    if (m_buffer[length - 1] == '\n') {
        --length;
    } else {
        // An overlong line: the rest is dropped.
        char c = 0;
        while (m_device.getChar(&c) && c != '\n') {
        }
    }
    if (length > 0 && m_buffer[length - 1] == '\r')
        --length;
    line = QByteArray(m_buffer.constData(), length); // at its own length: values and names are kept
    return true;
}

// Call it with the device just before the first value. With 3 fields and 10 records, 33 lines must
// follow, so fewer than 33 bytes left means false. This also bounds the loops in readFields().
bool ProfiDataReader::fileCanHoldTheCounts() const
{
    // Every value and every name is a line of at least one byte.
    const double lines = double(m_fieldCount) * (double(m_recordCount) + 1);
    return lines <= double(m_device.size() - m_device.pos());
}

ImportFields ProfiDataReader::readFields()
{
    if (!readLeadingNumbers() || !fileCanHoldTheCounts())
        return {};
    QByteArray line;
    // Passes over the values to reach the names.
    for (qint64 i = 0; i < m_fieldCount * m_recordCount; ++i) {
        if (!readLine(line))
            return {};
    }
    ImportFields fields;
    for (qint64 i = 0; i < m_fieldCount; ++i) {
        if (!readLine(line))
            return {};
        ImportField field;
        field.name = line.left(ImportField::NameLength);
        fields.push_back(field);
    }
    return fields;
}

ImportReader::Next ProfiDataReader::next(ImportValues& values)
{
    if (!m_recordsStarted) {
        m_recordsStarted = true;
        if (!m_device.seek(0) || !readLeadingNumbers())
            return Next::Error;
    }
    // Stops before the name lines, which would otherwise be read as a record.
    if (m_record >= m_recordCount)
        return Next::End;
    values.clear();
    QByteArray line;
    for (qint64 i = 0; i < m_fieldCount; ++i) {
        if (!readLine(line))
            return Next::Error;
        values.append(line);
    }
    ++m_record;
    return Next::Record;
}

} // namespace kardeno
