// kardeno print: expands a form for addresses of the database and prints the pages to a PDF file or a printer.

#include "cli/BatchCommand.h"
#include "cli/BatchContext.h"
#include "cli/BatchPrintout.h"
#include "cli/SelectionOptions.h"
#include "db/AddressDatabase.h"
#include "platform/Environment.h"
#include "platform/FileError.h"
#include "print/form/FormExpander.h"
#include "print/job/FormJob.h"
#include "print/job/PrinterSlots.h"
#include "print/preview/PreviewPages.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <optional>
#include <vector>

namespace kardeno {
namespace {

// What a call of kardeno print asks for.
struct PrintCall {
    QString form;
    BatchSelection selection;
    BatchOutput output;
    int copies = 1;
};

std::optional<PrintCall> readCall(const ParsedOptions& options, QString& problem)
{
    PrintCall call;
    call.form = options.value(FormOption).value_or(QString());
    if (call.form.trimmed().isEmpty()) {
        problem = QStringLiteral("Es fehlt das Formular (--form DATEI).");
        return std::nullopt;
    }
    const SelectionOptions selection(options);
    if (!selection.choosesOnce(
            QStringLiteral("--record N, --all, --list DATEI, --search FELD=BEGRIFF oder --range BEREICH"), problem))
        return std::nullopt;
    const std::optional<BatchOutput> output = readOutput(options, problem);
    const std::optional<int> copies = output ? readCopies(options, problem) : std::nullopt;
    const std::optional<BatchSelection> chosen = copies ? selection.resolve(problem) : std::nullopt;
    if (!chosen)
        return std::nullopt;
    call.selection = *chosen;
    call.output = *output;
    call.copies = *copies;
    return call;
}

// The list file of a list form printed over a selection: a header line, then the record indexes. A file of this
// run's own, removed with it, so that no other command's list is ever printed.
bool writeOwnListFile(QTemporaryFile& file, const std::vector<std::int32_t>& indexes)
{
    if (!file.open())
        return false;
    QByteArray text = "0\r\n";
    for (const std::int32_t index : indexes)
        text += QByteArray::number(index) + "\r\n";
    return file.write(text) == text.size() && file.flush();
}

// Which addresses the job prints: those of a list file given, else the selection in record order, which a list
// form prints once over its own list file. Nothing, with the message written, when there are none.
std::optional<PrintSelection> jobSelection(BatchContext& batch, AddressDatabase& database,
                                           const BatchSelection& selection, const QString& formPath,
                                           QTemporaryFile& ownList)
{
    if (selection.listFile)
        return PrintSelection::ofListFile(QFileInfo(*selection.listFile).absoluteFilePath());
    std::optional<std::vector<std::int32_t>> indexes = selectedIndexes(batch, database, selection);
    if (!indexes)
        return std::nullopt;
    if (!formHasListCommand(formPath))
        return PrintSelection::ofRecords(std::move(*indexes));
    if (!writeOwnListFile(ownList, *indexes)) {
        batch.message(QStringLiteral("Die Listendatei %1 kann nicht geschrieben werden: %2")
                          .arg(ownList.fileName(), fileErrorText(ownList)));
        return std::nullopt;
    }
    return PrintSelection::ofListFile(ownList.fileName());
}

int runPrint(BatchContext& batch)
{
    const std::optional<PrintCall> call = batch.readOptions(readCall);
    if (!call)
        return ExitUsage;

    AppState& state = batch.app.state;
    const QString formPath = batch.programFile(call->form, QStringLiteral("Das Formular %1 gibt es nicht."));
    if (formPath.isEmpty() || !selectionReadable(batch, call->selection))
        return ExitError;
    BatchPrintout printout(batch, call->output);
    if (printout.refusesOutputs(jobInputs(state, formPath) + selectionInputs(call->selection)))
        return ExitUsage;
    if (!printout.open(slotForForm(batch.app.settings, formPath)))
        return ExitError;

    AddressDatabase database(batch.app, FileAccess::ReadOnly);
    InterruptCatcher interrupts;
    QTemporaryFile ownList(QDir(privateTempDir(state)).filePath(QStringLiteral("DruckLst-XXXXXX.TMP")));
    FormJobRequest request;
    request.formPath = formPath;
    request.copies = call->copies;
    const std::optional<PrintSelection> selection = jobSelection(batch, database, call->selection, formPath, ownList);
    if (!selection)
        return ExitError;
    request.selection = *selection;
    if (selection->kind == PrintSelection::Kind::ListFile)
        request.documentName = DocumentName::AddressList;
    return printout.send(database, request, printFormJob, formPreview, [](const FormJobResult& result) {
        return QStringLiteral("%1 Seite(n) gedruckt.\n").arg(result.pages);
    });
}

} // namespace

const BatchCommand PrintBatchCommand{
    "print",
    runPrint,
    Drawing::Paints,
    DatabaseLock::Shared,
    OptionList{&FormOption} + SelectionGroup + OutputGroup,
    "[--db] --form (--record | --all | --list | --search | --range [--at] [--search]) [--copies] "
    "(--pdf | --printer | --png [--dpi])",
};

} // namespace kardeno
