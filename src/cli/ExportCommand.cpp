// kardeno export: writes addresses of the database through an export definition (a form file) into a text file.

#include "cli/BatchCommand.h"
#include "cli/BatchContext.h"
#include "cli/SelectionOptions.h"
#include "db/AddressDatabase.h"
#include "db/QueryByExample.h"
#include "db/SearchScan.h"
#include "exchange/ExportList.h"
#include "exchange/ExportRun.h"
#include "platform/Progress.h"

#include <QFileInfo>

namespace kardeno {
namespace {

constexpr OptionDeclaration DefinitionOption{OptionKind::Value, "--definition", "DATEI.EXP"};
constexpr OptionDeclaration OemOption{OptionKind::Flag, "--oem"};
constexpr OptionDeclaration OutOption{OptionKind::Value, "--out", "AUSGABE"};

// What a call of kardeno export asks for.
struct ExportCall {
    QString definition;
    BatchSelection selection;
    bool all = false;
    bool oem = false;
    QString out;
};

// The checks run in the order definition, selection, output file, so a call with several mistakes
// reports only the first. A call is returned only when every check has passed.
std::optional<ExportCall> readCall(const ParsedOptions& options, QString& problem)
{
    ExportCall call;
    call.definition = options.value(DefinitionOption).value_or(QString());
    // Trimming serves the test alone: a name made of blanks counts as missing, while any other
    // name is kept exactly as typed. The same holds for --out below.
    if (call.definition.trimmed().isEmpty()) {
        problem = QStringLiteral("Es fehlt die Exportdefinition (--definition DATEI.EXP).");
        return std::nullopt;
    }
    const SelectionOptions selection(options);
    if (!selection.choosesOnce(QStringLiteral("--all, --search FELD=BEGRIFF oder --list DATEI"), problem))
        return std::nullopt;
    call.out = options.value(OutOption).value_or(QString());
    if (call.out.trimmed().isEmpty()) {
        problem = QStringLiteral("Es fehlt die Ausgabedatei (--out DATEI).");
        return std::nullopt;
    }
    const std::optional<BatchSelection> chosen = selection.resolve(problem);
    if (!chosen)
        return std::nullopt;
    call.selection = *chosen;
    call.all = options.given(AllOption);
    call.oem = options.given(OemOption);
    return call;
}

// The records of the list file, else every address in use or every one that matches, in record order.
std::vector<std::int32_t> exportedIndexes(AddressDatabase& db, const ExportCall& call)
{
    // With a list file the database is not scanned at all, so the order of the export is the one
    // readListIndexes returns.
    if (call.selection.listFile)
        return readListIndexes(*call.selection.listFile);
    std::vector<std::int32_t> indexes;
    const QueryByExample query(call.selection.searchValues);
    forEachRecordBlock(db, db.recordCount(), [&](std::int32_t index, const char* record) {
        // Free slots are dropped before anything else is asked, so --all means every address in
        // use, not every record. With --all the query is not evaluated.
        if (!isFreeSlotRecord(record) && (call.all || query.matches(record)))
            indexes.push_back(index);
    });
    return indexes;
}

int exportAddresses(BatchContext& batch)
{
    const std::optional<ExportCall> call = batch.readOptions(readCall);
    if (!call)
        return ExitUsage;

    AppState& state = batch.app.state;
    const QString definitionPath =
        batch.programFile(call->definition, QStringLiteral("Die Exportdefinition %1 gibt es nicht."));
    if (definitionPath.isEmpty() || !selectionReadable(batch, call->selection))
        return ExitError;
    // Made absolute once, so that the check against the inputs and the writing at the end work on
    // the same path.
    const QString outPath = QFileInfo(call->out).absoluteFilePath();
    // Must come before anything is written: the output is held against the definition, the files
    // the export reads and those of the selection, so that the export does not overwrite its own
    // input.
    if (batch.refusesOutput(outPath, exportInputs(state, definitionPath) + selectionInputs(call->selection)))
        return ExitUsage;

    AddressDatabase db(batch.app, FileAccess::ReadOnly);
    const std::vector<std::int32_t> indexes = exportedIndexes(db, *call);
    // Leaves before the print list and the output file are written, so an empty selection changes
    // neither.
    if (indexes.empty()) {
        batch.message(QStringLiteral("Keine Adresse ausgewählt; es wurde nichts exportiert."));
        return ExitError;
    }
    // The selection reaches writeExportFile through the print list file, not as a vector. The list
    // therefore has to be written first, and the count passed along has to be that of the same
    // indexes.
    const QString listPath = printListPath(state);
    writePrintList(listPath, indexes);
    SilentProgress progress;
    writeExportFile(db, definitionPath, listPath, qint64(indexes.size()), outPath,
                    call->oem ? FormOutputMode::OemFile : FormOutputMode::AnsiFile, progress);
    batch.out.write(QStringLiteral("%1 Adresse(n) exportiert.\n").arg(indexes.size()).toUtf8());
    return ExitOk;
}

} // namespace

// The shared lock goes with the read-only opening in exportAddresses; the command writes the print
// list and the output file, not the addresses.
const BatchCommand ExportBatchCommand{
    "export",
    exportAddresses,
    Drawing::Nothing,
    DatabaseLock::Shared,
    {&DefinitionOption, &AllOption, &ListOption, &SearchOption, &OemOption, &OutOption},
    "[--db] --definition (--all | --search | --list) [--oem] --out",
};

} // namespace kardeno
