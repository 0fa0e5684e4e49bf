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

int runExport(BatchContext& batch)
{
    const ParsedOptions& options = batch.options;
    const std::optional<QString> definition = options.value(DefinitionOption);
    const std::optional<QString> out = options.value(OutOption);
    if (!definition || definition->trimmed().isEmpty())
        return batch.usageError(QStringLiteral("Es fehlt die Exportdefinition (--definition DATEI.EXP)."));
    const SelectionOptions choice(options);
    if (!choice.choosesOnce())
        return batch.usageError(
            QStringLiteral("Bitte genau eine Auswahl angeben: --all, --search FELD=BEGRIFF oder --list DATEI."));
    if (!out || out->trimmed().isEmpty())
        return batch.usageError(QStringLiteral("Es fehlt die Ausgabedatei (--out DATEI)."));
    QString problem;
    const std::optional<BatchSelection> selection = choice.resolve(problem);
    if (!selection)
        return batch.usageError(problem);
    const std::optional<QString>& listFile = selection->listFile;
    const bool all = options.given(AllOption);

    AppState& state = batch.app.state;
    const QString definitionPath = batch.programFile(*definition);
    if (definitionPath.isEmpty()) {
        batch.message(QStringLiteral("Die Exportdefinition %1 gibt es nicht.").arg(*definition));
        return ExitError;
    }
    if (listFile && !QFileInfo(*listFile).isFile()) {
        batch.message(QStringLiteral("Die Listendatei %1 gibt es nicht.").arg(*listFile));
        return ExitError;
    }
    if (!batch.checkDatabaseReadable())
        return ExitError;
    const QString outPath = QFileInfo(*out).absoluteFilePath();
    QList<ProgramInput> inputs = exportInputs(state, definitionPath);
    if (listFile)
        inputs.append({*listFile, QStringLiteral("Listendatei")});
    if (batch.refusesOutput(outPath, inputs))
        return ExitUsage;

    AddressDatabase db(batch.app, FileAccess::ReadOnly);
    std::vector<std::int32_t> indexes;
    if (listFile) {
        indexes = readListIndexes(*listFile);
    } else {
        const QueryByExample query(selection->searchValues);
        forEachRecordBlock(db, db.recordCount(), [&](std::int32_t index, const char* record) {
            if (!isFreeSlotRecord(record) && (all || query.matches(record)))
                indexes.push_back(index);
        });
    }
    if (indexes.empty()) {
        batch.message(QStringLiteral("Keine Adresse ausgewählt; es wurde nichts exportiert."));
        return ExitError;
    }
    const QString listPath = printListPath(state);
    writePrintList(listPath, indexes);
    SilentProgress progress;
    writeExportFile(db, definitionPath, listPath, qint64(indexes.size()), outPath,
                    options.given(OemOption) ? FormOutputMode::OemFile : FormOutputMode::AnsiFile, progress);
    batch.out.write(QStringLiteral("%1 Adresse(n) exportiert.\n").arg(indexes.size()).toUtf8());
    return ExitOk;
}

} // namespace

const BatchCommand ExportCommand{
    "export",
    runExport,
    Drawing::Nothing,
    DatabaseLock::Shared,
    {&DefinitionOption, &AllOption, &ListOption, &SearchOption, &OemOption, &OutOption},
    "[--db] --definition (--all | --search | --list) [--oem] --out",
};
} // namespace kardeno
