#pragma once

#include "exchange/ImportReader.h"

namespace kardeno {

// Lines of word-processor and Ami Pro merge data: a line ends at a line feed, a carriage return before it is
// dropped, and lines that are empty or blank are skipped. A line may be up to MaxLineLength characters long; a
// longer one stops the reading (tooLong()). When the field separator is given, a value that starts with a double
// quote runs to its closing quote, line ends included, as word processors write values that hold the separator.
class MergeLineReader {
public:
    static constexpr int MaxLineLength = 64 * 1024;

    explicit MergeLineReader(QIODevice& device) : m_device(device) {}
    // False at the end of the file, when it cannot be read (failed()) or at a line that is too long (tooLong()).
    bool nextLine(QByteArray& line, char separator = 0);
    bool failed() const { return m_failed; }
    bool tooLong() const { return m_tooLong; }
    // The number of the file line on which the last line read (or refused) starts, from 1.
    qint64 lineNumber() const { return m_lineNumber; }

private:
    // Reads on to the next line feed, at most room bytes; false when nothing could be read.
    bool appendPhysicalLine(QByteArray& line, qint64 room);

    QIODevice& m_device;
    QByteArray m_buffer; // reused from line to line
    bool m_failed = false;
    bool m_tooLong = false;
    qint64 m_lineNumber = 0;
    qint64 m_linesRead = 0;
};

// The pieces of a line before each separator: text after the last separator is no piece, and nothing is trimmed.
// A piece that starts with a double quote is quoted: it runs to the closing quote (two quotes inside stand for one)
// and loses its quotes; text between the closing quote and the separator is kept. A separator that is itself the
// double quote has no quoting.
ImportValues splitAtSeparator(const QByteArray& line, char separator);

// Word-processor merge data: the first line names the fields, every further line is one record.
// Ami Pro merge data: "[VER]", two lines, the separator in the fourth line, the names in the fifth, then records.
class MergeReader : public ImportReader {
public:
    enum class Kind { Word, AmiPro };
    MergeReader(QIODevice& device, Kind kind, char separator) : m_device(device), m_lines(device), m_kind(kind),
                                                                 m_separator(separator) {}

    ImportFields readFields() override;
    Next next(ImportValues& values) override;
    double progressCurrent() const override { return double(m_device.pos()); }
    double progressFinal() const override { return double(m_device.size()); }
    QString damageNote() const override;

private:
    QIODevice& m_device;
    MergeLineReader m_lines;
    Kind m_kind;
    char m_separator;
    int m_fieldCount = 0;
};

} // namespace kardeno
