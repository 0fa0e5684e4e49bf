#include "cli/AddressRows.h"

#include "platform/CodePage.h"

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

QString csvField(const QString& value)
{
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\r')) &&
        !value.contains(QLatin1Char('\n')))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString jsonString(const QString& value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('"');
    for (QChar c : value) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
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
    QByteArray text = ansiField;
    text.replace("\r\n", " ");
    for (char& c : text) {
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    }
    return fromAnsi(text.trimmed());
}

QStringList addressRowValues(std::int32_t index, const AddressRecord& record)
{
    QStringList values;
    values.reserve(std::size(RowFields) + 1);
    values << QString::number(index);
    for (AddressRecord::Field field : RowFields)
        values << cleanRowValue(record.field(field));
    return values;
}

void AddressRowWriter::writeLine(const QStringList& values)
{
    if (m_format == RowFormat::Tsv) {
        m_pending += values.join(QLatin1Char('\t')).toUtf8() + '\n';
    } else {
        QStringList fields;
        for (const QString& value : values)
            fields << csvField(value);
        m_pending += fields.join(QLatin1Char(',')).toUtf8() + "\r\n";
    }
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
    const QStringList values = addressRowValues(index, record);
    if (m_format != RowFormat::Json) {
        writeLine(values);
    } else {
        const QStringList& names = addressColumnNames();
        QString object = m_firstRow ? QStringLiteral("\n{") : QStringLiteral(",\n{");
        object += QLatin1String("\"index\":") + values[0];
        for (int i = 1; i < values.size(); ++i)
            object += QLatin1Char(',') + jsonString(names[i]) + QLatin1Char(':') + jsonString(values[i]);
        object += QLatin1Char('}');
        m_pending += object.toUtf8();
    }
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
