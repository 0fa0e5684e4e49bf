/*
 * Writes the database as rows in the chosen format to the batch output. The options and the
 * readability of the database are checked before the first row, then a single scan hands each
 * record straight to the row writer.
 */
#include "cli/AddressRows.h"
#include "cli/BatchCommand.h"
#include "cli/BatchContext.h"
#include "db/AddressDatabase.h"
#include "db/SearchScan.h"

namespace kardeno {
namespace {

constexpr OptionDeclaration AllRecordsOption{OptionKind::Flag, "--all"};

// kardeno list: one row per address in use (with --all every record), in record order.
int runList(BatchContext& batch)
{
    const bool all = batch.options.given(AllRecordsOption);
    const std::optional<RowFormat> format = batch.readOptions(rowFormatOption);
    if (!format)
        return ExitUsage;
    if (!batch.checkDatabaseReadable())
        return ExitError;

    AddressDatabase database(batch.app, FileAccess::ReadOnly);
    AddressRowWriter writer(batch.out, *format);
    writer.begin();
    AddressRecord record;
    const std::int32_t unread =
        forEachRecordBlock(database, database.recordCount(), [&](std::int32_t index, const char* bytes) {
            // The array borrows the scan's bytes without copying them, so record must not be used
            // once the callback has returned.
            record.bytes = QByteArray::fromRawData(bytes, AddressRecord::Size);
            if (all || !record.isDeleted())
                writer.row(index, record);
        });
    writer.end();
    // A negative value means that everything was read. Otherwise the rows before that record are
    // already written and properly ended, and only the message and the exit code tell that the
    // list is incomplete.
    if (unread >= 0) {
        batch.message(QStringLiteral("Die Datenbank konnte ab Datensatz %1 nicht gelesen werden.").arg(unread));
        return ExitError;
    }
    return ExitOk;
}

} // namespace

const BatchCommand ListBatchCommand{
    "list",
    runList,
    Drawing::Nothing,
    DatabaseLock::Shared,
    {&AllRecordsOption, &RowFormatOption},
    "[--db] [--all] [--format]",
};

} // namespace kardeno
