/*
 * Turns merge data into field names and records in two layers. MergeLineReader collects one
 * logical line, joining file lines while a quoted value is open, and splitAtSeparator() cuts it
 * into values. MergeReader applies both to the header and then to the records. readFields() has to
 * run before next(): it moves the device to the first record, sets the field count and, for Ami
 * Pro, the separator. The quote rules of advance() and splitAtSeparator() must agree, or records
 * would be joined or cut at the wrong places.
 */
#include "exchange/MergeReader.h"

#include <algorithm>

namespace kardeno {
namespace {

constexpr char Quote = '"';

bool isBlankLine(const QByteArray& line)
{
    for (char c : line) {
        if (c != ' ' && c != '\t' && c != '\r')
            return false;
    }
    return true;
}

// Where a line stands while it is read: at the start of a field, inside an unquoted value, inside a quoted value,
// or just after a quote inside a quoted value (the closing quote, or the first of two that stand for one).
enum class QuoteState { FieldStart, Plain, Quoted, QuoteInQuoted };

// Returns the state after the bytes from..to, so that a later call can carry on with the next file
// line. With ';' the text "a""b;c";d passes the doubled quote as QuoteInQuoted and back to Quoted,
// ignores the first ';', and starts a new field only at the second.
QuoteState advance(QuoteState state, const char* from, const char* to, char separator)
{
    for (const char* p = from; p < to; ++p) {
        const char c = *p;
        switch (state) {
        case QuoteState::FieldStart:
        case QuoteState::QuoteInQuoted:
            // Both states treat a quote alike: it opens a value at the field start and, straight
            // after another quote, resumes the quoted value. Any other byte means the value is
            // unquoted or already closed.
            if (c == Quote)
                state = QuoteState::Quoted;
            else
                state = c == separator ? QuoteState::FieldStart : QuoteState::Plain;
            break;
        case QuoteState::Plain:
            if (c == separator)
                state = QuoteState::FieldStart;
            break;
        case QuoteState::Quoted:
            if (c == Quote)
                state = QuoteState::QuoteInQuoted;
            break;
        }
    }
    return state;
}

} // namespace

bool MergeLineReader::appendPhysicalLine(QByteArray& line, qint64 room)
{
    const qsizetype old = line.size();
    line.resize(old + room + 1); // readLine() adds a terminating zero
    const qint64 got = m_device.readLine(line.data() + old, room + 1);
    // Cuts off the unused room and the terminating zero; a result of 0 or -1 restores the old
    // length.
    line.resize(old + std::max<qint64>(got, 0));
    return got > 0;
}

bool MergeLineReader::nextLine(QByteArray& line, char separator)
{
    // Separator 0 means it is not known yet, as in the Ami Pro lines before it; each file line
    // then stands alone.
    const bool quoting = separator != 0 && separator != Quote;
    QByteArray& buffer = m_buffer;
    while (!m_tooLong) {
        buffer.resize(0);
        // Set before the joining loop, so a record spread over several file lines is reported by
        // its first one.
        m_lineNumber = m_linesRead + 1;
        QuoteState state = QuoteState::FieldStart;
        for (;;) {
            const qsizetype old = buffer.size();
            // The room shrinks with each joined line, so the limit holds for the whole logical
            // line. An unclosed quote therefore cannot collect the rest of a large file.
            const qint64 room = qint64(MaxLineLength) + 2 - old; // the text and its CR LF
            if (room <= 0) {
                m_tooLong = true;
                return false;
            }
            if (!appendPhysicalLine(buffer, room)) {
                // Nothing read at the end of the file is the normal end if the buffer is empty;
                // nothing read before the end is a failure.
                if (old == 0 || !m_device.atEnd()) {
                    m_failed = !m_device.atEnd();
                    return false;
                }
                break; // the file ends inside a quoted value
            }
            if (!buffer.endsWith('\n')) {
                if (!m_device.atEnd()) {
                    m_tooLong = true;
                    return false;
                }
                break; // the last line, without a line end
            }
            ++m_linesRead;
            if (quoting)
                state = advance(state, buffer.constData() + old, buffer.constData() + buffer.size() - 1, separator);
            // Only an open quoted value continues on the next file line; its line feed stays in
            // the buffer as part of the value.
            if (state != QuoteState::Quoted)
                break;
        }
        if (buffer.endsWith('\n')) {
            buffer.chop(1);
            if (buffer.endsWith('\r'))
                buffer.chop(1);
        }
        // Still needed after the room check: 65537 characters and a bare line feed fill the room
        // of 65538 bytes exactly, yet are one character too long.
        if (buffer.size() > MaxLineLength) {
            m_tooLong = true;
            return false;
        }
        if (!isBlankLine(buffer)) {
            line = QByteArray(buffer.constData(), buffer.size()); // at its length, not the buffer's
            return true;
        }
    }
    return false;
}

// With ';' the line a;"b;c"x;d gives the pieces a and b;cx; d has no separator after it and is
// dropped.
ImportValues splitAtSeparator(const QByteArray& line, char separator)
{
    const bool quoting = separator != Quote;
    ImportValues pieces;
    const qsizetype size = line.size();
    qsizetype i = 0;
    while (i < size) {
        QByteArray value;
        if (quoting && line[i] == Quote) {
            bool closed = false;
            for (++i; i < size; ++i) {
                if (line[i] != Quote) {
                    value += line[i];
                } else if (i + 1 < size && line[i + 1] == Quote) {
                    value += Quote;
                    ++i;
                } else {
                    closed = true;
                    ++i;
                    break;
                }
            }
            // The line ended inside the quotes, so this value has no separator after it and is
            // left out like other trailing text.
            if (!closed)
                return pieces;
        }
        const qsizetype end = line.indexOf(separator, i);
        if (end < 0)
            return pieces;
        value.append(line.constData() + i, end - i);
        pieces.append(value);
        i = end + 1;
    }
    return pieces;
}

ImportFields MergeReader::readFields()
{
    QByteArray line;
    if (m_kind == Kind::AmiPro) {
        if (!m_lines.nextLine(line) || line.trimmed().toUpper() != "[VER]")
            return {};
        // nextLine() passes over blank lines, so these steps count non-blank lines only.
        for (int skipped = 0; skipped < 2; ++skipped) {
            if (!m_lines.nextLine(line))
                return {};
        }
        if (!m_lines.nextLine(line))
            return {};
        const QByteArray separatorLine = line.trimmed();
        if (separatorLine.isEmpty())
            return {};
        // Replaces the separator given to the constructor.
        m_separator = separatorLine[0];
    }
    if (!m_lines.nextLine(line, m_separator))
        return {};
    ImportFields fields;
    for (const QByteArray& name : splitAtSeparator(line, m_separator)) {
        ImportField field;
        field.name = name.left(ImportField::NameLength);
        field.separator = m_separator;
        fields.push_back(field);
    }
    m_fieldCount = static_cast<int>(fields.size());
    return fields;
}

ImportReader::Next MergeReader::next(ImportValues& values)
{
    QByteArray line;
    if (!m_lines.nextLine(line, m_separator))
        return m_lines.failed() || m_lines.tooLong() ? Next::Error : Next::End;
    values = splitAtSeparator(line, m_separator);
    // Each record gets as many values as there are names: missing ones are added empty, surplus
    // ones are cut off.
    values.resize(m_fieldCount);
    return Next::Record;
}

QString MergeReader::damageNote() const
{
    if (!m_lines.tooLong())
        return {};
    return QStringLiteral("Die Zeile %1 der Importdatei ist länger als %2 Zeichen.")
        .arg(m_lines.lineNumber())
        .arg(MergeLineReader::MaxLineLength);
}

} // namespace kardeno
