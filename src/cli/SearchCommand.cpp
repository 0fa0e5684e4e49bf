/*
 * Scans the database for addresses that match the FELD=BEGRIFF terms and writes each hit as a row.
 * runSearch checks terms, format and database access in that order before it opens the database,
 * then passes the raw records through a QueryByExample to an AddressRowWriter. Finding no hit is
 * still a success: begin and end run and the status is ExitOk.
 */
#include "cli/AddressRows.h"
#include "cli/BatchCommand.h"
#include "cli/BatchContext.h"
#include "cli/SearchTerms.h"
#include "db/AddressDatabase.h"
#include "db/QueryByExample.h"
#include "db/SearchScan.h"

namespace kardeno {
namespace {

constexpr OptionDeclaration TermsOption{OptionKind::Assignments, "FELD=BEGRIFF"};

// kardeno search: the addresses that match the given terms as a search by example in the address window,
// written as "kardeno list" writes them.
int runSearch(BatchContext& batch)
{
    const QStringList terms = batch.options.values(TermsOption);
    if (terms.isEmpty())
        return batch.usageError(
            QStringLiteral("Es fehlt ein Suchbegriff FELD=BEGRIFF (Felder: %1).").arg(searchFieldNames()));
    QString problem;
    const std::optional<AddressRecord> criteria = searchCriteria(terms, problem);
    if (!criteria)
        return batch.usageError(problem);
    const std::optional<RowFormat> format = batch.readOptions(rowFormatOption);
    if (!format)
        return ExitUsage;
    if (!batch.checkDatabaseReadable())
        return ExitError;

    AddressDatabase database(batch.app, FileAccess::ReadOnly);
    const QueryByExample query(*criteria);
    AddressRowWriter writer(batch.out, *format);
    writer.begin();
    AddressRecord record;
    forEachRecordBlock(database, database.recordCount(),
                       [&](std::int32_t index, const char* bytes) {
                           // Tests the raw bytes first, so that only a match pays for the copy
                           // below.
                           if (!query.matches(bytes))
                               return;
                           // This constructor copies the bytes, so record does not depend on the
                           // memory of the scanned block.
                           record.bytes = QByteArray(bytes, AddressRecord::Size);
                           writer.row(index, record);
                       });
    writer.end();
    return ExitOk;
}

} // namespace

const BatchCommand SearchBatchCommand{
    "search",
    runSearch,
    Drawing::Nothing,
    DatabaseLock::Shared,
    {&RowFormatOption, &TermsOption},
    "[--db] FELD=BEGRIFF [--format]",
};

} // namespace kardeno
