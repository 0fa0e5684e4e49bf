// kardeno export: writes addresses of the database through an export definition (a form file) into a text file.

#include "cli/BatchContext.h"
#include "cli/SearchTerms.h"
#include "db/AddressDatabase.h"
#include "db/QueryByExample.h"
#include "db/SearchScan.h"
#include "exchange/ExportList.h"
#include "exchange/ExportRun.h"
#include "platform/Progress.h"

#include <QDir>
#include <QFileInfo>

namespace kardeno {
namespace {

// A definition given by path, or by name beside the program.
QString resolveDefinition(const QString& name, const QString& programDir)
{
    if (QFileInfo(name).isFile())
        return QFileInfo(name).absoluteFilePath();
    const QString beside = QDir(programDir).filePath(name);
    return QFileInfo(beside).isFile() ? beside : QString();
}

} // namespace

int runExportCommand(BatchContext& batch)
{
    BatchArguments& args = batch.arguments;
    const std::optional<QString> definition = args.takeValue(QStringLiteral("--definition"));
    const bool all = args.takeFlag(QStringLiteral("--all"));
    const std::optional<QString> listFile = args.takeValue(QStringLiteral("--list"));
    const QStringList searchTerms = args.takeValues(QStringLiteral("--search"));
    const bool oem = args.takeFlag(QStringLiteral("--oem"));
    const std::optional<QString> out = args.takeValue(QStringLiteral("--out"));
    const QString problem = args.usageProblem();
    if (!problem.isEmpty())
        return batch.usageError(problem);

    if (!definition || definition->trimmed().isEmpty())
        return batch.usageError(QStringLiteral("Es fehlt die Exportdefinition (--definition DATEI.EXP)."));
    if ((all ? 1 : 0) + (listFile ? 1 : 0) + (searchTerms.isEmpty() ? 0 : 1) != 1)
        return batch.usageError(
            QStringLiteral("Bitte genau eine Auswahl angeben: --all, --search FELD=BEGRIFF oder --list DATEI."));
    if (!out || out->trimmed().isEmpty())
        return batch.usageError(QStringLiteral("Es fehlt die Ausgabedatei (--out DATEI)."));
    AddressRecord criteria;
    for (const QString& term : searchTerms) {
        const QString complaint = addSearchTerm(criteria, term);
        if (!complaint.isEmpty())
            return batch.usageError(complaint);
    }

    AppState& state = batch.app.state;
    const QString definitionPath = resolveDefinition(*definition, state.programDir);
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
        const QueryByExample query(criteria);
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
                    oem ? FormOutputMode::OemFile : FormOutputMode::AnsiFile, progress);
    batch.out.write(QStringLiteral("%1 Adresse(n) exportiert.\n").arg(indexes.size()).toUtf8());
    return ExitOk;
}

} // namespace kardeno
