#pragma once

#include "cli/CommandOptions.h"
#include "db/AddressRecord.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kardeno {

// Machine-readable address rows, as "kardeno list" writes them: the record index, then the address fields with
// surrounding blanks removed, in UTF-8; a tab or line break inside a value becomes one blank.
enum class RowFormat { Tsv, Csv, Json };

QStringList rowFormatNames(); // "tsv", "csv", "json"
// --format of list, search and termine: "tsv" when not given.
inline constexpr OptionDeclaration RowFormatOption{OptionKind::Value, "--format", nullptr, rowFormatNames};
// The format the options name; nothing, with the problem set, for an unknown name.
std::optional<RowFormat> rowFormatOption(const ParsedOptions& options, QString& problem);
const QStringList& addressColumnNames(); // index Kundennummer Anrede ... Zusatz5 Modem
QStringList addressRowValues(std::int32_t index, const AddressRecord& record); // without the index
QString cleanRowValue(const QByteArray& ansiField);

// Writes a header (TSV, CSV) or the opening bracket (JSON), one row per call, and the end.
class AddressRowWriter {
public:
    AddressRowWriter(QIODevice& out, RowFormat format) : m_out(out), m_format(format) {}
    void begin();
    void row(std::int32_t index, const AddressRecord& record);
    void end();

private:
    void writeLine(const QStringList& values);
    void flushIfFull();

    QIODevice& m_out;
    RowFormat m_format;
    QByteArray m_pending;
    bool m_firstRow = true;
};

} // namespace kardeno
