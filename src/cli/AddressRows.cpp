/*
 * Turns address records into TSV, CSV or JSON rows and resolves the --format option that chooses
 * among them. A writer is used as begin, then row for each record, then end; the text gathers in a
 * byte buffer that goes to the output device in large pieces. The writer and the functions for
 * single values both clean fields through appendCleanField, so they treat blanks and line breaks
 * alike. Fields and column names are matched by position, which ties the order of RowFields to
 * that of addressColumnNames.
 */
#include "cli/AddressRows.h"

#include "db/RecordScan.h"
#include "platform/CodePage.h"

#include <array>

namespace kardeno {
namespace {

// The address fields of a row in column order (the multimedia link is no column).
constexpr AddressRecord::Field RowFields[] = {
    AddressRecord::Kundennummer, AddressRecord::Anrede,     AddressRecord::Kennung,    AddressRecord::Firma,
    AddressRecord::Name,         AddressRecord::Vorname,    AddressRecord::Strasse,    AddressRecord::Plz,
    AddressRecord::Ort,          AddressRecord::Telefon,    AddressRecord::Telefax,    AddressRecord::Bemerkung1,
    AddressRecord::Bemerkung2,   AddressRecord::Kontakt,    AddressRecord::Umsatz,     AddressRecord::Zusatz5,
    AddressRecord::Modem,
};

// In bytes, 65536. The size is tested after a whole row has been added, so the buffer can grow
// past it by part of a row.
constexpr int FlushSize = 1 << 16;

struct RowFormatName {
    const char* name;
    RowFormat format;
};
// The order here is also the order in which rowFormatNames and the message for an unknown format
// list the names.
constexpr RowFormatName RowFormatNames[] = {
    {"tsv", RowFormat::Tsv}, {"csv", RowFormat::Csv}, {"json", RowFormat::Json}};

// The UTF-8 form of every Windows-1252 byte.
const std::array<QByteArray, 256>& utf8OfAnsi()
{
    // Built once on first use, so that a byte of a field costs a lookup instead of a conversion.
    static const std::array<QByteArray, 256> table = [] {
        std::array<QByteArray, 256> t;
        for (int b = 0; b < 256; ++b)
            t[b] = fromAnsi(QByteArray(1, char(b))).toUtf8();
        return t;
    }();
    return table;
}

// Appends a field as it stands in a row: surrounding blanks removed, a tab or line break (CR LF counts as one)
// inside becomes one blank, UTF-8; quoted for CSV when it holds a comma or quote, escaped for JSON.
void appendCleanField(QByteArray& out, std::string_view field, RowFormat format)
{
    static const char Hex[] = "0123456789abcdef";
    const std::string_view text = trimmedText(field);
    // Line breaks call for no quoting because they are turned into blanks below. In CSV the text a
    // "b" becomes "a ""b""".
    const bool csvQuoted = format == RowFormat::Csv && text.find_first_of(",\"") != std::string_view::npos;
    const bool json = format == RowFormat::Json;
    if (csvQuoted || json)
        out += '"';
    const auto& table = utf8OfAnsi();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue; // the LF that follows becomes the blank
        if (c == '\t' || c == '\r' || c == '\n') {
            out += ' ';
        } else if (u >= 0x80) {
            // One byte can become several here. Bytes below 0x80 are the same in UTF-8 and need no
            // lookup.
            out += table[u];
        } else if (csvQuoted && c == '"') {
            out += "\"\"";
        } else if (json && (c == '"' || c == '\\')) {
            out += '\\';
            out += c;
        } else if (json && u < 0x20) {
            out += "\\u00";
            out += Hex[u >> 4];
            out += Hex[u & 15];
        } else {
            out += c;
        }
    }
    if (csvQuoted || json)
        out += '"';
}

} // namespace

QStringList rowFormatNames()
{
    QStringList names;
    for (const RowFormatName& format : RowFormatNames)
        names << QLatin1String(format.name);
    return names;
}

std::optional<RowFormat> rowFormatOption(const ParsedOptions& options, QString& problem)
{
    // The comparison below is case-sensitive, so "TSV" is refused. problem stays untouched when
    // the name is found.
    const QString name = options.value(RowFormatOption).value_or(QStringLiteral("tsv"));
    for (const RowFormatName& format : RowFormatNames) {
        if (name == QLatin1String(format.name))
            return format.format;
    }
    problem =
        QStringLiteral("Unbekanntes Format: %1 (erlaubt: %2)").arg(name, rowFormatNames().join(QStringLiteral(", ")));
    return std::nullopt;
}

const QStringList& addressColumnNames()
{
    // Name 0 is the index and name i + 1 belongs to RowFields[i]; a new column has to go into both
    // lists at the same place.
    static const QStringList names{
        QStringLiteral("index"),      QStringLiteral("Kundennummer"), QStringLiteral("Anrede"),
        QStringLiteral("Kennung"),    QStringLiteral("Firma"),        QStringLiteral("Name"),
        QStringLiteral("Vorname"),    QStringLiteral("Strasse"),      QStringLiteral("Plz"),
        QStringLiteral("Ort"),        QStringLiteral("Telefon"),      QStringLiteral("Telefax"),
        QStringLiteral("Bemerkung1"), QStringLiteral("Bemerkung2"),   QStringLiteral("Kontakt"),
        QStringLiteral("Umsatz"),     QStringLiteral("Zusatz5"),      QStringLiteral("Modem")};
    return names;
}

QString cleanRowValue(const QByteArray& ansiField)
{
    QByteArray utf8;
    // TSV is passed because it adds neither quotes nor escapes, which leaves the bare cleaned
    // text.
    appendCleanField(utf8, std::string_view(ansiField.constData(), std::size_t(ansiField.size())), RowFormat::Tsv);
    return QString::fromUtf8(utf8);
}

QStringList addressRowValues(std::int32_t index, const AddressRecord& record)
{
    QStringList values;
    values.reserve(qsizetype(std::size(RowFields)) + 1);
    // The index goes first, so that value i stands under column name i.
    values << QString::number(index);
    for (AddressRecord::Field field : RowFields)
        values << cleanRowValue(record.field(field));
    return values;
}

void AddressRowWriter::writeLine(const QStringList& values)
{
    // The column names need no quoting.
    m_pending += values.join(m_format == RowFormat::Tsv ? QLatin1Char('\t') : QLatin1Char(',')).toUtf8();
    m_pending += m_format == RowFormat::Tsv ? "\n" : "\r\n";
}

void AddressRowWriter::flushIfFull()
{
    if (m_pending.size() >= FlushSize) {
        m_out.write(m_pending);
        m_pending.clear();
    }
}

void AddressRowWriter::begin()
{
    if (m_format == RowFormat::Json)
        m_pending += '[';
    else
        writeLine(addressColumnNames());
}

void AddressRowWriter::row(std::int32_t index, const AddressRecord& record)
{
    // The finished keys, such as "Name": with quotes and colon, are put together once and reused
    // for later rows.
    static const std::array<QByteArray, std::size(RowFields) + 1> jsonKeys = [] {
        std::array<QByteArray, std::size(RowFields) + 1> keys;
        for (std::size_t i = 0; i < keys.size(); ++i)
            keys[i] = '"' + addressColumnNames()[qsizetype(i)].toUtf8() + "\":";
        return keys;
    }();
    const char* bytes = record.bytes.constData();
    if (m_format == RowFormat::Json) {
        // The comma comes before each row except the first, since JSON allows none after the last
        // one.
        m_pending += m_firstRow ? "\n{" : ",\n{";
        m_pending += jsonKeys[0] + QByteArray::number(index);
    } else {
        m_pending += QByteArray::number(index);
    }
    for (std::size_t i = 0; i < std::size(RowFields); ++i) {
        // The separator precedes each field because the index already stands at the start of the
        // row.
        m_pending += m_format == RowFormat::Tsv ? '\t' : ',';
        if (m_format == RowFormat::Json)
            m_pending += jsonKeys[i + 1];
        appendCleanField(m_pending, slotText(bytes, AddressRecord::Slots[RowFields[i]]), m_format);
    }
    if (m_format == RowFormat::Json)
        m_pending += '}';
    else
        m_pending += m_format == RowFormat::Tsv ? "\n" : "\r\n";
    m_firstRow = false;
    flushIfFull();
}

void AddressRowWriter::end()
{
    // Without a row the output is [] on one line; otherwise the bracket gets a line of its own.
    if (m_format == RowFormat::Json)
        m_pending += m_firstRow ? "]\n" : "\n]\n";
    // Rows that have not filled the buffer are written only here, so even a short list needs the
    // call to end.
    m_out.write(m_pending);
    m_pending.clear();
}

} // namespace kardeno
