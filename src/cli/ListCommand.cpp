#include "cli/AddressRows.h"
#include "cli/BatchContext.h"
#include "db/AddressDatabase.h"
#include "db/SearchScan.h"

namespace kardeno {

// kardeno list: one row per address in use (with --all every record), in record order.
int runListCommand(BatchContext& batch)
{
    const bool all = batch.arguments.takeFlag(QStringLiteral("--all"));
    const std::optional<QString> formatName = batch.arguments.takeValue(QStringLiteral("--format"));
    const QString problem = batch.arguments.usageProblem();
    if (!problem.isEmpty())
        return batch.usageError(problem);
    const std::optional<RowFormat> format = parseRowFormat(formatName.value_or(QStringLiteral("tsv")));
    if (!format)
        return batch.usageError(QStringLiteral("Unbekanntes Format: %1 (erlaubt: tsv, csv, json)").arg(*formatName));
    if (!batch.checkDatabaseReadable())
        return ExitError;

    AddressDatabase database(batch.app, FileAccess::ReadOnly);
    AddressRowWriter writer(batch.out, *format);
    writer.begin();
    AddressRecord record;
    const std::int32_t unread =
        forEachRecordBlock(database, database.recordCount(), [&](std::int32_t index, const char* bytes) {
            record.bytes = QByteArray::fromRawData(bytes, AddressRecord::Size);
            if (all || !record.isDeleted())
                writer.row(index, record);
        });
    writer.end();
    if (unread >= 0) {
        batch.message(QStringLiteral("Die Datenbank konnte ab Datensatz %1 nicht gelesen werden.").arg(unread));
        return ExitError;
    }
    return ExitOk;
}

} // namespace kardeno
