#include "cli/BatchContext.h"
#include "cli/Interrupts.h"
#include "cli/PngPages.h"
#include "cli/PrintOptions.h"
#include "db/AddressDatabase.h"
#include "platform/CodePage.h"
#include "platform/Environment.h"
#include "platform/FileError.h"
#include "print/FormExpander.h"
#include "print/FormJob.h"
#include "print/PreviewPages.h"
#include "print/PrinterSlots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <optional>
#include <vector>

namespace kardeno {
namespace {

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

} // namespace

// kardeno print: expands a form for addresses of the database and prints the pages to a PDF file or a printer.
int runPrintCommand(BatchContext& batch)
{
    BatchArguments& args = batch.arguments;
    const std::optional<QString> form = args.takeValue(QStringLiteral("--form"));
    const std::optional<QString> record = args.takeValue(QStringLiteral("--record"));
    const bool all = args.takeFlag(QStringLiteral("--all"));
    const std::optional<QString> listFile = args.takeValue(QStringLiteral("--list"));
    const std::optional<QString> rangeName = args.takeValue(QStringLiteral("--range"));
    const std::optional<QString> startText = args.takeValue(QStringLiteral("--at"));
    const QStringList searchTerms = args.takeValues(QStringLiteral("--search"));
    const std::optional<QString> copiesText = args.takeValue(QStringLiteral("--copies"));
    const std::optional<QString> pdf = args.takeValue(QStringLiteral("--pdf"));
    const std::optional<QString> printer = args.takeValue(QStringLiteral("--printer"));
    const std::optional<QString> png = args.takeValue(QStringLiteral("--png"));
    const std::optional<QString> dpi = args.takeValue(QStringLiteral("--dpi"));
    const QString problem = args.usageProblem();
    if (!problem.isEmpty())
        return batch.usageError(problem);

    if (!form || form->trimmed().isEmpty())
        return batch.usageError(QStringLiteral("Es fehlt das Formular (--form DATEI)."));
    // --search alone searches all addresses; with --range it gives the search values of the range.
    const bool searchOnly = !searchTerms.isEmpty() && !rangeName;
    const int selections =
        (record ? 1 : 0) + (all ? 1 : 0) + (listFile ? 1 : 0) + (rangeName ? 1 : 0) + (searchOnly ? 1 : 0);
    if (selections != 1 || (!searchTerms.isEmpty() && (record || all || listFile)))
        return batch.usageError(QStringLiteral("Bitte genau eine Auswahl angeben: --record N, --all, --list DATEI, "
                                               "--search FELD=BEGRIFF oder --range BEREICH."));
    const int destinations = (pdf ? 1 : 0) + (printer ? 1 : 0);
    if (destinations > 1 || (destinations == 0 && !png))
        return batch.usageError(destinationProblem());
    QString pngProblem;
    const std::optional<PngOutput> pictures = pngOutput(png, dpi, pngProblem);
    if (!pngProblem.isEmpty())
        return batch.usageError(pngProblem);
    QString optionProblem;
    const std::optional<int> copies = copiesOption(copiesText, optionProblem);
    if (!copies)
        return batch.usageError(optionProblem);
    const std::optional<RangeChoice> choice = rangeChoice(all, record, rangeName, startText, optionProblem);
    if (!choice)
        return batch.usageError(optionProblem);
    const std::optional<AddressRecord> criteria = searchCriteria(searchTerms, optionProblem);
    if (!criteria)
        return batch.usageError(optionProblem);

    AppState& state = batch.app.state;
    const QString formPath = resolveForm(*form, state.programDir);
    if (formPath.isEmpty()) {
        batch.message(QStringLiteral("Das Formular %1 gibt es nicht.").arg(*form));
        return ExitError;
    }
    if (listFile && !QFileInfo(*listFile).isFile()) {
        batch.message(QStringLiteral("Die Listendatei %1 gibt es nicht.").arg(*listFile));
        return ExitError;
    }
    if (!batch.checkDatabaseReadable())
        return ExitError;
    QList<ProgramInput> inputs = jobInputs(state, formPath);
    if (listFile)
        inputs.append({*listFile, QStringLiteral("Listendatei")});
    if (refusesPrintOutputs(batch, pdf, pictures, inputs))
        return ExitUsage;

    CupsPrinterCatalog catalog;
    const int slot = slotForForm(batch.app.settings, formPath);
    const std::optional<PrintDestination> destination = destinations > 0
                                                            ? batchDestination(batch, catalog, slot, pdf, printer)
                                                            : pictureDestination(batch.app.settings, slot);
    if (!destination)
        return ExitError;

    AddressDatabase database(batch.app, FileAccess::ReadOnly);
    // An interrupt aborts the job: no output file is left behind.
    InterruptCatcher interrupts;
    InterruptiblePrintMonitor monitor;
    FormJobRequest request;
    request.formPath = formPath;
    request.copies = *copies;
    QTemporaryFile ownList(QDir(privateTempDir(state)).filePath(QStringLiteral("DruckLst-XXXXXX.TMP")));
    if (listFile) {
        request.documentName = DocumentName::AddressList;
        request.selection = PrintSelection::ofListFile(QFileInfo(*listFile).absoluteFilePath());
    } else {
        // Which addresses, in record order.
        std::vector<std::int32_t> indexes;
        SelectionCursor cursor(database, PrintSelection::ofRange(choice->range, choice->start, *criteria));
        while (const std::optional<std::int32_t> index = cursor.next())
            indexes.push_back(*index);
        if (indexes.empty()) {
            batch.message(nothingSelectedText(choice->range, choice->start));
            return ExitError;
        }
        if (formHasListCommand(formPath)) {
            // A list form prints its pages once, over the chosen addresses.
            if (!writeOwnListFile(ownList, indexes)) {
                batch.message(QStringLiteral("Die Listendatei %1 kann nicht geschrieben werden: %2")
                                  .arg(ownList.fileName(), fileErrorText(ownList)));
                return ExitError;
            }
            request.documentName = DocumentName::AddressList;
            request.selection = PrintSelection::ofListFile(ownList.fileName());
        } else {
            request.selection = PrintSelection::ofRecords(std::move(indexes));
        }
    }

    if (destinations > 0) {
        const FormJobResult result = printFormJob(database, request, batchTarget(*destination, catalog, monitor));
        if (result.outcome != PrintJob::Outcome::Printed)
            return reportUnprinted(batch, result.outcome, result.errorText);
        batch.out.write(QStringLiteral("%1 Seite(n) gedruckt.\n").arg(result.pages).toUtf8());
    }
    if (pictures) {
        const std::unique_ptr<PreviewPages> pages = formPreview(database, request, pictureSetup(*destination, catalog));
        return writePngPages(batch, *pages, *pictures);
    }
    return ExitOk;
}

} // namespace kardeno
