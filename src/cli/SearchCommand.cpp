#include "cli/AddressRows.h"
#include "cli/BatchContext.h"
#include "cli/SearchTerms.h"
#include "db/AddressDatabase.h"
#include "db/QueryByExample.h"
#include "db/SearchScan.h"

namespace kardeno {

// kardeno search: the addresses that match the given terms as a search by example in the address window,
// written as "kardeno list" writes them.
int runSearchCommand(BatchContext& batch)
{
    const std::optional<QString> formatName = batch.arguments.takeValue(QStringLiteral("--format"));
    const QStringList terms = batch.arguments.takeAssignments();
    const QString problem = batch.arguments.usageProblem();
    if (!problem.isEmpty())
        return batch.usageError(problem);
    if (terms.isEmpty())
        return batch.usageError(
            QStringLiteral("Es fehlt ein Suchbegriff FELD=BEGRIFF (Felder: %1).").arg(searchFieldNames()));
    AddressRecord criteria;
    for (const QString& term : terms) {
        const QString complaint = addSearchTerm(criteria, term);
        if (!complaint.isEmpty())
            return batch.usageError(complaint);
    }
    const std::optional<RowFormat> format = parseRowFormat(formatName.value_or(QStringLiteral("tsv")));
    if (!format)
        return batch.usageError(QStringLiteral("Unbekanntes Format: %1 (erlaubt: tsv, csv, json)").arg(*formatName));
    if (!batch.checkDatabaseReadable())
        return ExitError;

    AddressDatabase database(batch.app, FileAccess::ReadOnly);
    const QueryByExample query(criteria);
    AddressRowWriter writer(batch.out, *format);
    writer.begin();
    AddressRecord record;
    forEachRecordBlock(database, database.recordCount(),
                       [&](std::int32_t index, const char* bytes) {
                           if (!query.matches(bytes))
                               return;
                           record.bytes = QByteArray(bytes, AddressRecord::Size);
                           writer.row(index, record);
                       });
    writer.end();
    return ExitOk;
}

} // namespace kardeno
