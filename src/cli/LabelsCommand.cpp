#include "cli/BatchContext.h"
#include "cli/Interrupts.h"
#include "cli/PngPages.h"
#include "cli/PrintOptions.h"
#include "db/AddressDatabase.h"
#include "platform/CodePage.h"
#include "print/LabelLayoutFile.h"
#include "print/LabelRun.h"
#include "print/PreviewPages.h"
#include "print/PrinterCatalog.h"
#include "print/PrinterSlots.h"
#include "settings/SettingIndex.h"

#include <QFileInfo>

#include <optional>
#include <vector>

namespace kardeno {

// kardeno labels: prints the address-label form for addresses of the database into the labels of a sheet
// layout (a layout file or the label settings of the configuration), to a PDF file or a printer.
int runLabelsCommand(BatchContext& batch)
{
    BatchArguments& args = batch.arguments;
    const std::optional<QString> form = args.takeValue(QStringLiteral("--form"));
    const std::optional<QString> layoutFile = args.takeValue(QStringLiteral("--layout"));
    const bool all = args.takeFlag(QStringLiteral("--all"));
    const QStringList searchTerms = args.takeValues(QStringLiteral("--search"));
    const std::optional<QString> record = args.takeValue(QStringLiteral("--record"));
    const std::optional<QString> rangeName = args.takeValue(QStringLiteral("--range"));
    const std::optional<QString> startText = args.takeValue(QStringLiteral("--at"));
    const std::optional<QString> copiesText = args.takeValue(QStringLiteral("--copies"));
    const std::optional<QString> pdf = args.takeValue(QStringLiteral("--pdf"));
    const std::optional<QString> printer = args.takeValue(QStringLiteral("--printer"));
    const std::optional<QString> png = args.takeValue(QStringLiteral("--png"));
    const std::optional<QString> dpi = args.takeValue(QStringLiteral("--dpi"));
    const QString problem = args.usageProblem();
    if (!problem.isEmpty())
        return batch.usageError(problem);

    // --search alone searches all addresses; with --range it gives the search values of the range.
    const bool searchOnly = !searchTerms.isEmpty() && !rangeName;
    const int selections = (all ? 1 : 0) + (searchOnly ? 1 : 0) + (record ? 1 : 0) + (rangeName ? 1 : 0);
    if (selections != 1 || (!searchTerms.isEmpty() && (all || record)))
        return batch.usageError(QStringLiteral("Bitte genau eine Auswahl angeben: --all, --search FELD=BEGRIFF, "
                                               "--record N oder --range BEREICH --at N."));
    const int destinations = (pdf ? 1 : 0) + (printer ? 1 : 0);
    if (destinations > 1 || (destinations == 0 && !png))
        return batch.usageError(destinationProblem());
    QString pngProblem;
    const std::optional<PngOutput> pictures = pngOutput(png, dpi, pngProblem);
    if (!pngProblem.isEmpty())
        return batch.usageError(pngProblem);
    if (form && form->trimmed().isEmpty())
        return batch.usageError(QStringLiteral("Bei --form fehlt der Dateiname."));
    if (layoutFile && layoutFile->trimmed().isEmpty())
        return batch.usageError(QStringLiteral("Bei --layout fehlt der Dateiname."));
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

    AppSettings& settings = batch.app.settings;
    const QString formName = form ? *form : fromAnsi(settings.settingTexts[SettingText::AddressLabelForm]).trimmed();
    const QString formPath = resolveForm(formName, batch.app.state.programDir);
    if (formPath.isEmpty()) {
        batch.message(QStringLiteral("Das Formular %1 gibt es nicht.").arg(formName));
        return ExitError;
    }
    LabelTexts texts = settings.labelSettings;
    if (layoutFile) {
        if (const std::optional<LabelFileProblem> trouble = loadLabelLayoutFile(*layoutFile, texts)) {
            showMessage(*batch.app.alerts, ButtonSet::Ok, trouble->message, {0, trouble->detail, false});
            return ExitError;
        }
    }
    const LabelLayout layout = LabelLayout::fromSettings(texts);
    if (const std::optional<Message> refusal = labelLayoutRefusal(layout)) {
        showMessage(*batch.app.alerts, ButtonSet::Ok, *refusal);
        return ExitError;
    }
    if (!batch.checkDatabaseReadable())
        return ExitError;
    QList<ProgramInput> inputs = jobInputs(batch.app.state, formPath);
    if (layoutFile)
        inputs.append({*layoutFile, QStringLiteral("Aufkleberdatei")});
    if (refusesPrintOutputs(batch, pdf, pictures, inputs))
        return ExitUsage;

    CupsPrinterCatalog catalog;
    const std::optional<PrintDestination> destination =
        destinations > 0 ? batchDestination(batch, catalog, PrinterSlot::Label, pdf, printer)
                         : pictureDestination(settings, PrinterSlot::Label);
    if (!destination)
        return ExitError;
    const PrintDestination measured = pictureSetup(*destination, catalog);
    const PageSize page = printablePage(measured.setup, measured.printableMargins);
    if (const std::optional<Message> refusal = labelLayoutRefusal(layout, page)) {
        showMessage(*batch.app.alerts, ButtonSet::Ok, *refusal, labelRefusalDetail(*refusal, page));
        return ExitError;
    }

    AddressDatabase database(batch.app, FileAccess::ReadOnly);
    std::vector<std::int32_t> indexes;
    SelectionCursor cursor(database, PrintSelection::ofRange(choice->range, choice->start, *criteria));
    while (const std::optional<std::int32_t> index = cursor.next())
        indexes.push_back(*index);
    if (indexes.empty()) {
        batch.message(nothingSelectedText(choice->range, choice->start));
        return ExitError;
    }

    // An interrupt aborts the job: no output file is left behind.
    InterruptCatcher interrupts;
    InterruptiblePrintMonitor monitor;
    LabelJobRequest request;
    request.formPath = formPath;
    request.layout = layout;
    request.copies = *copies;
    request.selection = PrintSelection::ofRecords(std::move(indexes));
    if (destinations > 0) {
        const LabelJobResult result = printLabelJob(database, request, batchTarget(*destination, catalog, monitor));
        if (result.outcome != PrintJob::Outcome::Printed)
            return reportUnprinted(batch, result.outcome, result.errorText);
        batch.out.write(
            QStringLiteral("%1 Bogen mit %2 Aufklebern gedruckt.\n").arg(result.sheets).arg(result.labels).toUtf8());
    }
    if (pictures) {
        const std::unique_ptr<PreviewPages> pages =
            labelPreview(database, request, pictureSetup(*destination, catalog));
        return writePngPages(batch, *pages, *pictures);
    }
    return ExitOk;
}

} // namespace kardeno
