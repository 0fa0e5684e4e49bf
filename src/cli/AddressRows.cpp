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

constexpr int FlushSize = 1 << 16;

// The UTF-8 form of every Windows-1252 byte.
const std::array<QByteArray, 256>& utf8OfAnsi()
{
    static const std::array<QByteArray, 256> table = [] {
        std::array<QByteArray, 256> t;
        for (int b = 0; b < 256; ++b)
            t[b] = fromAnsi(QByteArray(1, char(b))).toUtf8();
        return t;
    }();
    return table;
}

// A field as it stands in a row: tabs and line breaks become one blank, surrounding blanks go, UTF-8.
QByteArray cleanUtf8(std::string_view field)
{
    QByteArray text;
    text.reserve(qsizetype(field.size()));
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '\r' && i + 1 < field.size() && field[i + 1] == '\n')
            continue; // CR LF is one line break: the LF below becomes the blank
        text += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
    }
    const std::string_view trimmed = trimmedText(std::string_view(text.constData(), std::size_t(text.size())));
    QByteArray utf8;
    utf8.reserve(qsizetype(trimmed.size()) + 8);
    const auto& table = utf8OfAnsi();
    for (char c : trimmed) {
        if (static_cast<unsigned char>(c) < 0x80)
            utf8 += c;
        else
            utf8 += table[static_cast<unsigned char>(c)];
    }
    return utf8;
}

void appendCsvField(QByteArray& out, const QByteArray& value)
{
    bool quote = false;
    for (char c : value) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n') {
            quote = true;
            break;
        }
    }
    if (!quote) {
        out += value;
        return;
    }
    out += '"';
    for (char c : value) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void appendJsonString(QByteArray& out, const QByteArray& value)
{
    static const char Hex[] = "0123456789abcdef";
    out += '"';
    for (char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += Hex[u >> 4];
            out += Hex[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

} // namespace

std::optional<RowFormat> parseRowFormat(const QString& name)
{
    if (name == QLatin1String("tsv"))
        return RowFormat::Tsv;
    if (name == QLatin1String("csv"))
        return RowFormat::Csv;
    if (name == QLatin1String("json"))
        return RowFormat::Json;
    return std::nullopt;
}

const QStringList& addressColumnNames()
{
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
    return QString::fromUtf8(cleanUtf8(std::string_view(ansiField.constData(), std::size_t(ansiField.size()))));
}

QStringList addressRowValues(std::int32_t index, const AddressRecord& record)
{
    QStringList values;
    values.reserve(qsizetype(std::size(RowFields)) + 1);
    values << QString::number(index);
    for (AddressRecord::Field field : RowFields)
        values << cleanRowValue(record.field(field));
    return values;
}

void AddressRowWriter::writeLine(const QStringList& values)
{
    const char separator = m_format == RowFormat::Tsv ? '\t' : ',';
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            m_pending += separator;
        if (m_format == RowFormat::Csv)
            appendCsvField(m_pending, values[i].toUtf8());
        else
            m_pending += values[i].toUtf8();
    }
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
    static const std::array<QByteArray, std::size(RowFields) + 1> jsonKeys = [] {
        std::array<QByteArray, std::size(RowFields) + 1> keys;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            appendJsonString(keys[i], addressColumnNames()[qsizetype(i)].toUtf8());
            keys[i] += ':';
        }
        return keys;
    }();
    const char* bytes = record.bytes.constData();
    if (m_format == RowFormat::Json) {
        m_pending += m_firstRow ? "\n{" : ",\n{";
        m_pending += jsonKeys[0] + QByteArray::number(index);
    } else {
        m_pending += QByteArray::number(index);
    }
    for (std::size_t i = 0; i < std::size(RowFields); ++i) {
        const QByteArray value = cleanUtf8(slotText(bytes, AddressRecord::Slots[RowFields[i]]));
        switch (m_format) {
        case RowFormat::Tsv:
            m_pending += '\t';
            m_pending += value;
            break;
        case RowFormat::Csv:
            m_pending += ',';
            appendCsvField(m_pending, value);
            break;
        case RowFormat::Json:
            m_pending += ',';
            m_pending += jsonKeys[i + 1];
            appendJsonString(m_pending, value);
            break;
        }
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
    if (m_format == RowFormat::Json)
        m_pending += m_firstRow ? "]\n" : "\n]\n";
    m_out.write(m_pending);
    m_pending.clear();
}

} // namespace kardeno
