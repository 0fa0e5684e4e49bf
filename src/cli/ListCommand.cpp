#include "cli/AddressRows.h"
#include "cli/BatchContext.h"
#include "db/AddressDatabase.h"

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

    AddressDatabase database(batch.app);
    const std::int32_t count = database.recordCount();
    AddressRowWriter writer(batch.out, *format);
    writer.begin();
    constexpr int Block = 512;
    QByteArray block;
    AddressRecord record;
    for (std::int32_t first = 0; first < count; first += Block) {
        const int read = database.readAddressBlock(first, std::min(Block, count - first), block);
        for (int k = 0; k < read; ++k) {
            record.bytes = QByteArray::fromRawData(block.constData() + k * AddressRecord::Size, AddressRecord::Size);
            if (all || !record.isDeleted())
                writer.row(first + k, record);
        }
        if (read < std::min(Block, count - first)) {
            writer.end();
            batch.message(QStringLiteral("Die Datenbank konnte ab Datensatz %1 nicht gelesen werden.").arg(first + read));
            return ExitError;
        }
    }
    writer.end();
    return ExitOk;
}

} // namespace kardeno
