// kardeno sort, renumber, cleanup and stats: the maintenance commands of the "Datenbank" menu, without questions.

#include "cli/BatchCommand.h"
#include "cli/BatchContext.h"
#include "cli/Interrupts.h"
#include "db/AddressDatabase.h"
#include "db/CleanupDatabase.h"
#include "db/RenumberDatabase.h"
#include "db/SortDatabase.h"
#include "db/Statistics.h"
#include "platform/CodePage.h"

#include <QFileInfo>

#include <map>

namespace kardeno {
namespace {

constexpr OptionDeclaration FieldOption{OptionKind::Value, "--field", "FELD"};
constexpr OptionDeclaration DescendingOption{OptionKind::Flag, "--descending"};
constexpr OptionDeclaration NumericOption{OptionKind::Flag, "--numeric"};

// The word passed in completes the sentence, so it has to be a participle such as "sortiert".
int refuseBelvinaDatabase(BatchContext& batch, const QString& what)
{
    batch.message(QStringLiteral("Eine ZEK-Belvina-Datenbank (KUNDEN.ARD) kann nicht %1 werden.").arg(what));
    return ExitError;
}

// Serves both usage messages of runSort. The cast relies on the sort fields being numbered from 0
// to SortFieldCount - 1 without gaps.
QString fieldNames()
{
    QStringList names;
    for (int i = 0; i < SortFieldCount; ++i)
        names << sortFieldName(SortField(i));
    return names.join(QStringLiteral(", "));
}

// The cells of the statistics window as lines of text, starting at its fifth column.
QString statisticsText(const DataStatistics& statistics)
{
    // Keyed by row, so the lines come out from top to bottom whatever order the cells arrive in; a
    // line is created by its first cell.
    std::map<int, QString> lines;
    for (const StatisticsCell& cell : statisticsCells(statistics)) {
        QString& line = lines[cell.row];
        // Window column 5 is text column 0. A cell at column 25 thus starts at 20: a line of 12
        // characters is padded with 8 blanks before the text is added. Padding never cuts, so a
        // line already longer than that just continues, and the cells of a row have to come from
        // left to right.
        const int column = cell.column - 5;
        line = line.leftJustified(column, QLatin1Char(' ')) + cell.text;
    }
    QString text = QStringLiteral("Folgende Datenmengen existieren\n");
    for (const auto& [row, line] : lines)
        text += line + QLatin1Char('\n');
    return text;
}

// Mistakes in the call are reported before the database is touched. Only then is its kind checked,
// then its readability, and last comes the sort, which reports its own failures through the
// alerts.
int runSort(BatchContext& batch)
{
    const std::optional<QString> fieldName = batch.options.value(FieldOption);
    SortOptions options;
    options.descending = batch.options.given(DescendingOption);
    options.numeric = batch.options.given(NumericOption);
    if (!fieldName)
        return batch.usageError(
            QStringLiteral("Bitte mit --field angeben, wonach sortiert wird (%1).").arg(fieldNames()));
    const std::optional<SortField> field = sortFieldFromName(*fieldName);
    if (!field)
        return batch.usageError(
            QStringLiteral("Unbekanntes Sortierfeld: %1 (erlaubt: %2)").arg(*fieldName, fieldNames()));
    options.field = *field;

    const QString& path = batch.app.state.databasePath;
    if (isBelvinaDatabase(path))
        return refuseBelvinaDatabase(batch, QStringLiteral("sortiert"));
    if (!batch.checkDatabaseReadable())
        return ExitError;

    // Has to exist before the sort starts and outlive it: the progress object reports a cancel
    // from the signal noted here. Without it, Ctrl+C would end the process in the middle of the
    // work.
    InterruptCatcher interrupts;
    InterruptibleProgress progress;
    DatabaseSorter sorter(path, progress, *batch.app.alerts);
    switch (sorter.sort(options)) {
    case SortResult::Sorted: {
        // Taken from the file after the sort. Records have a fixed size, so the division gives
        // their number, free slots included if the file still holds any.
        const qint64 count = QFileInfo(path).size() / AddressRecord::Size;
        batch.out.write(QStringLiteral("Datenbank nach %1 sortiert: %2 Adressen.\n")
                            .arg(sortFieldName(options.field))
                            .arg(count)
                            .toUtf8());
        return ExitOk;
    }
    // Nothing to do counts as success, so a script can sort a new database without special
    // handling.
    case SortResult::EmptyDatabase:
        batch.out.write(QStringLiteral("Die Datenbank ist leer; es gibt nichts zu sortieren.\n").toUtf8());
        return ExitOk;
    case SortResult::NotEnoughSpace: // message 13 or 47 is already on the error output
    case SortResult::ReplaceFailed:
    case SortResult::Cancelled: // by a signal
        return ExitError;
    }
    return ExitError;
}

int runRenumber(BatchContext& batch)
{
    if (!batch.checkDatabaseReadable())
        return ExitError;
    InterruptCatcher interrupts;
    InterruptibleProgress progress;
    // Any result other than Done, a cancel by signal included, ends with ExitError and without the
    // success line.
    if (renumberDatabase(batch.app.state.databasePath, batch.app.settings.firstCustomerNumber, progress,
                         *batch.app.alerts, false) != MaintenanceResult::Done)
        return ExitError;
    batch.out.write(QStringLiteral("Datenbank durchnummeriert.\n").toUtf8());
    return ExitOk;
}

int runCleanup(BatchContext& batch)
{
    const QString& path = batch.app.state.databasePath;
    // Tested before the readability check, so such a database gets the message that names the
    // reason.
    if (isBelvinaDatabase(path))
        return refuseBelvinaDatabase(batch, QStringLiteral("gesäubert"));
    if (!batch.checkDatabaseReadable())
        return ExitError;
    InterruptCatcher interrupts;
    InterruptibleProgress progress;
    // The date comes from the application's clock, not straight from the system, and is handed
    // over as Windows-1252 bytes.
    if (cleanupDatabase(path, toAnsi(batch.app.clock->dateText()), progress, *batch.app.alerts, false) !=
        MaintenanceResult::Done)
        return ExitError;
    batch.out.write(QStringLiteral("Datenbank gesäubert.\n").toUtf8());
    return ExitOk;
}

// Needs no InterruptCatcher: the files are opened for reading only, so a signal may end the
// process at once without leaving anything half written.
int runStats(BatchContext& batch)
{
    if (!batch.checkDatabaseReadable())
        return ExitError;
    const AppState& state = batch.app.state;
    const DataStatistics statistics =
        collectDataStatistics(state.databasePath, state.specialPath, state.multimediaPath, FileAccess::ReadOnly);
    batch.out.write(statisticsText(statistics).toUtf8());
    return ExitOk;
}

} // namespace

// Sort, renumber and cleanup rewrite the database and therefore ask for the exclusive lock; the
// statistics only read and make do with the shared one.
const BatchCommand SortBatchCommand{
    "sort",
    runSort,
    Drawing::Nothing,
    DatabaseLock::Exclusive,
    {&FieldOption, &DescendingOption, &NumericOption},
    "[--db] --field [--descending] [--numeric]",
};
const BatchCommand RenumberBatchCommand{
    "renumber", runRenumber, Drawing::Nothing, DatabaseLock::Exclusive, {}, "[--db]",
};
const BatchCommand CleanupBatchCommand{
    "cleanup", runCleanup, Drawing::Nothing, DatabaseLock::Exclusive, {}, "[--db]",
};
const BatchCommand StatsBatchCommand{
    "stats", runStats, Drawing::Nothing, DatabaseLock::Shared, {}, "[--db]",
};

} // namespace kardeno
