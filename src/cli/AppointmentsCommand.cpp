/*
 * Implements the termine command, which lists the records of the appointment file as TSV, CSV or
 * JSON. runAppointments reads the options, opens the file, walks through it record by record and
 * hands those that pass the filters to an AppointmentRowWriter. The writer needs begin first and
 * end last, on the early ways out as well, because it holds all text back until end. Messages go
 * through the batch context and stay apart from the rows.
 */
#include "appointments/AlarmRule.h"
#include "appointments/AppointmentAlarm.h"
#include "appointments/AppointmentRecord.h"
#include "cli/AddressRows.h"
#include "cli/BatchCommand.h"
#include "cli/BatchContext.h"
#include "platform/CodePage.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

namespace kardeno {
namespace {

constexpr OptionDeclaration DueOption{OptionKind::Flag, "--due"};

const QStringList& appointmentColumnNames()
{
    // The four names between index and Quittiert follow the order of the values array in
    // AppointmentRowWriter::row, which finds the name of value i at i + 1.
    static const QStringList names{QStringLiteral("index"),  QStringLiteral("Datum"), QStringLiteral("Zeit"),
                                   QStringLiteral("MitWem"), QStringLiteral("Info"),  QStringLiteral("Quittiert")};
    return names;
}

// A field as it stands in a row: up to its first zero byte, tabs and line breaks (CR LF counts as one) as blanks,
// trailing blanks removed.
QString rowValue(const AppointmentRecord& record, AppointmentRecord::Field field)
{
    // The pair CR LF is replaced before the single characters so that it gives one blank. Leading
    // blanks stay, as only the end is trimmed.
    QString text = fromAnsi(record.field(field));
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    text.truncate(end);
    return text;
}

QString csvValue(const QString& value)
{
    // Only a comma or a quote leads to quoting; line breaks were already made blanks by rowValue.
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString jsonString(const QString& value)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : value) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + c;
        else if (c.unicode() < 0x20)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

// Collects the whole output as text and converts it to UTF-8 in one write at the end, so nothing
// reaches the device before end is called.
class AppointmentRowWriter {
public:
    AppointmentRowWriter(QIODevice& out, RowFormat format) : m_out(out), m_format(format) {}

    void begin()
    {
        if (m_format == RowFormat::Json)
            m_text += QLatin1Char('[');
        else
            endLine(appointmentColumnNames().join(separator()));
    }

    void row(std::int32_t index, const AppointmentRecord& record)
    {
        const QString acknowledged = record.isAcknowledged() ? QStringLiteral("1") : QStringLiteral("0");
        const QString values[] = {rowValue(record, AppointmentRecord::Datum), rowValue(record, AppointmentRecord::Zeit),
                                  rowValue(record, AppointmentRecord::MitWem),
                                  rowValue(record, AppointmentRecord::Info)};
        const QStringList& names = appointmentColumnNames();
        if (m_format == RowFormat::Json) {
            m_text += m_firstRow ? QStringLiteral("\n{") : QStringLiteral(",\n{");
            m_text += QStringLiteral("\"index\":%1").arg(index);
            // Name and value are filled in by one arg call, so a %1 or %2 inside the user's text
            // is not taken for a placeholder.
            for (int i = 0; i < 4; ++i)
                m_text += QStringLiteral(",\"%1\":%2").arg(names[i + 1], jsonString(values[i]));
            // Quittiert is a bare number in JSON, 1 or 0, like the index and unlike the four text
            // fields.
            m_text += QStringLiteral(",\"Quittiert\":%1}").arg(acknowledged);
        } else {
            QStringList line{QString::number(index)};
            for (const QString& value : values)
                line << (m_format == RowFormat::Csv ? csvValue(value) : value);
            line << acknowledged;
            endLine(line.join(separator()));
        }
        m_firstRow = false;
    }

    void end()
    {
        if (m_format == RowFormat::Json)
            m_text += m_firstRow ? QStringLiteral("]\n") : QStringLiteral("\n]\n");
        m_out.write(m_text.toUtf8());
        m_text.clear();
    }

private:
    QChar separator() const { return m_format == RowFormat::Tsv ? QLatin1Char('\t') : QLatin1Char(','); }
    void endLine(const QString& line) { m_text += line + (m_format == RowFormat::Tsv ? "\n" : "\r\n"); }

    QIODevice& m_out;
    RowFormat m_format;
    QString m_text;
    bool m_firstRow = true;
};

// kardeno termine: the appointments of the program directory's appointment file in file order; with --due only
// those the alarm would bring up now. The file is only read.
int runAppointments(BatchContext& batch)
{
    const bool dueOnly = batch.options.given(DueOption);
    const std::optional<RowFormat> format = batch.readOptions(rowFormatOption);
    if (!format)
        return ExitUsage;

    const QString path = batch.app.state.appointmentPath;
    AppointmentRowWriter writer(batch.out, *format);
    const QFileInfo info(path);
    // A missing file counts as an empty list and not as an error: the output is the header line
    // alone, or [] for JSON.
    if (!info.exists()) {
        writer.begin();
        writer.end();
        return ExitOk;
    }
    QFile file;
    QString why;
    if (!openRegularFile(file, path, &why)) {
        batch.message(QStringLiteral("Die Termindatei %1 kann nicht gelesen werden: %2").arg(path, why));
        return ExitError;
    }
    // The desktop program reads the whole records of the file and passes over a cut-off tail; so does the list.
    const qint64 tail = file.size() % AppointmentRecord::Size;
    // The message does not end the command. With two whole records and 5 more bytes, tail is 5,
    // count below is 2, and both records are still listed.
    if (tail != 0)
        batch.message(QStringLiteral("Die Termindatei %1 endet mit %2 Bytes, die keinen ganzen Termin ergeben "
                                     "(ein Termin hat %3 Bytes); sie werden übergangen.")
                          .arg(path)
                          .arg(tail)
                          .arg(AppointmentRecord::Size));

    // Taken once before the loop, so that all records are compared with the same moment even if
    // the clock moves on meanwhile.
    const AlarmMoment moment = alarmMoment(*batch.app.clock);
    const qint64 count = file.size() / AppointmentRecord::Size;
    int watched = 0; // appointments the alarm watches: the first ones in file order
    writer.begin();
    AppointmentRecord record;
    for (qint64 i = 0; i < count; ++i) {
        if (file.read(record.bytes.data(), AppointmentRecord::Size) != AppointmentRecord::Size) {
            // The rows read so far are still written and a JSON list is closed before the command
            // reports the error.
            writer.end();
            batch.message(
                QStringLiteral("Die Termindatei %1 konnte ab Termin %2 nicht gelesen werden.").arg(path).arg(i));
            return ExitError;
        }
        if (!record.isAppointment())
            continue;
        // The count goes up for each appointment, acknowledged or not, and whether or not --due is
        // given. An acknowledged one among the first therefore still takes up a watched place;
        // records that are no appointment were skipped above and take none.
        const bool isWatched = watched++ < AppointmentAlarm::WatchedCount;
        if (dueOnly && !(isWatched && !record.isAcknowledged() && isDue(record, moment.today, moment.now)))
            continue;
        // The index is the position in the file, counting skipped records too: if record 0 is no
        // appointment and record 1 is listed, its row has index 1.
        writer.row(std::int32_t(i), record);
    }
    writer.end();
    return ExitOk;
}

} // namespace

// No database lock is asked for, since the command works on the appointment file and not on the
// database.
const BatchCommand AppointmentsBatchCommand{
    "termine",
    runAppointments,
    Drawing::Nothing,
    DatabaseLock::None,
    {&DueOption, &RowFormatOption},
    "[--program-dir] [--due] [--format]",
};

} // namespace kardeno
