#pragma once

#include "exchange/ImportReader.h"

namespace kardeno {

// Lines of word-processor and Ami Pro merge data: a line ends at a line feed, a carriage return before it is
// dropped, at most MaxLineLength characters are taken per read (the rest of a longer line is the next line), and
// lines that are empty or blank are skipped.
class MergeLineReader {
public:
    static constexpr int MaxLineLength = 261;

    explicit MergeLineReader(QIODevice& device) : m_device(device) {}
    // False at the end of the file or when it cannot be read (failed() tells which).
    bool nextLine(QByteArray& line);
    bool failed() const { return m_failed; }

private:
    bool readPiece(QByteArray& piece);

    QIODevice& m_device;
    bool m_failed = false;
};

// The pieces of a line before each separator: text after the last separator is no piece. Nothing is trimmed and
// quotes mean nothing.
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

private:
    QIODevice& m_device;
    MergeLineReader m_lines;
    Kind m_kind;
    char m_separator;
    int m_fieldCount = 0;
};

} // namespace kardeno
