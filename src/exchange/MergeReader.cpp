#include "exchange/MergeReader.h"

namespace kardeno {
namespace {

bool isBlankLine(const QByteArray& line)
{
    for (char c : line) {
        if (c != ' ' && c != '\t' && c != '\r')
            return false;
    }
    return true;
}

} // namespace

bool MergeLineReader::readPiece(QByteArray& piece)
{
    piece.resize(MaxLineLength + 1);
    const qint64 got = m_device.readLine(piece.data(), MaxLineLength + 1);
    if (got <= 0) {
        m_failed = !m_device.atEnd();
        piece.clear();
        return false;
    }
    piece.resize(got);
    if (piece.endsWith('\n')) {
        piece.chop(1);
        if (piece.endsWith('\r'))
            piece.chop(1);
    } else if (piece.endsWith('\r')) {
        // A carriage return just before the cut still belongs to the line end that follows.
        char next = 0;
        if (m_device.peek(&next, 1) == 1 && next == '\n') {
            m_device.getChar(&next);
            piece.chop(1);
        }
    }
    return true;
}

bool MergeLineReader::nextLine(QByteArray& line)
{
    QByteArray piece;
    while (readPiece(piece)) {
        if (!isBlankLine(piece)) {
            line = piece;
            return true;
        }
    }
    return false;
}

ImportValues splitAtSeparator(const QByteArray& line, char separator)
{
    ImportValues pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == separator) {
            pieces.append(line.mid(start, i - start));
            start = i + 1;
        }
    }
    return pieces;
}

ImportFields MergeReader::readFields()
{
    QByteArray line;
    if (m_kind == Kind::AmiPro) {
        if (!m_lines.nextLine(line) || line.trimmed().toUpper() != "[VER]")
            return {};
        for (int skipped = 0; skipped < 2; ++skipped) {
            if (!m_lines.nextLine(line))
                return {};
        }
        if (!m_lines.nextLine(line))
            return {};
        const QByteArray separatorLine = line.trimmed();
        if (separatorLine.isEmpty())
            return {};
        m_separator = separatorLine[0];
    }
    if (!m_lines.nextLine(line))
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
    if (!m_lines.nextLine(line))
        return m_lines.failed() ? Next::Error : Next::End;
    values = splitAtSeparator(line, m_separator);
    values.resize(m_fieldCount);
    return Next::Record;
}

} // namespace kardeno
