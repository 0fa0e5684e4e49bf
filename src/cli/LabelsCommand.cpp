// kardeno labels: prints the address-label form for addresses of the database into the labels of a sheet layout (a
// layout file or the label settings of the configuration), to a PDF file or a printer.

#include "cli/BatchCommand.h"
#include "cli/BatchContext.h"
#include "cli/BatchPrintout.h"
#include "cli/SelectionOptions.h"
#include "db/AddressDatabase.h"
#include "platform/CodePage.h"
#include "print/job/PrinterSlots.h"
#include "print/labels/LabelLayoutFile.h"
#include "print/labels/LabelRun.h"
#include "print/preview/PreviewPages.h"
#include "settings/SettingIndex.h"

#include <optional>
#include <vector>

namespace kardeno {
namespace {

constexpr OptionDeclaration LayoutOption{OptionKind::Value, "--layout", "DATEI.AUF"};

// What a call of kardeno labels asks for.
struct LabelsCall {
    std::optional<QString> form; // the address-label form of the configuration when not given
    std::optional<QString> layoutFile;
    BatchSelection selection;
    BatchOutput output;
    int copies = 1;
};

std::optional<LabelsCall> readCall(const ParsedOptions& options, QString& problem)
{
    LabelsCall call;
    const SelectionOptions selection(options);
    if (!selection.choosesOnce(QStringLiteral("--all, --search FELD=BEGRIFF, --record N oder --range BEREICH --at N"),
                               problem))
        return std::nullopt;
    const std::optional<BatchOutput> output = readOutput(options, problem);
    if (!output)
        return std::nullopt;
    call.form = options.value(FormOption);
    call.layoutFile = options.value(LayoutOption);
    if (call.form && call.form->trimmed().isEmpty()) {
        problem = QStringLiteral("Bei --form fehlt der Dateiname.");
        return std::nullopt;
    }
    if (call.layoutFile && call.layoutFile->trimmed().isEmpty()) {
        problem = QStringLiteral("Bei --layout fehlt der Dateiname.");
        return std::nullopt;
    }
    const std::optional<int> copies = readCopies(options, problem);
    const std::optional<BatchSelection> chosen = copies ? selection.resolve(problem) : std::nullopt;
    if (!chosen)
        return std::nullopt;
    call.selection = *chosen;
    call.output = *output;
    call.copies = *copies;
    return call;
}

// The sheet layout of the layout file, else of the configuration. Nothing, with the message shown, when the file
// cannot be read or its labels do not lie on the paper.
std::optional<LabelLayout> labelLayout(BatchContext& batch, const std::optional<QString>& layoutFile)
{
    LabelTexts texts = batch.app.settings.labelSettings;
    if (layoutFile) {
        if (const std::optional<LabelFileProblem> trouble = loadLabelLayoutFile(*layoutFile, texts)) {
            showMessage(*batch.app.alerts, ButtonSet::Ok, trouble->message, {0, trouble->detail, false});
            return std::nullopt;
        }
    }
    const LabelLayout layout = LabelLayout::fromSettings(texts);
    if (const std::optional<Message> refusal = labelLayoutRefusal(layout)) {
        showMessage(*batch.app.alerts, ButtonSet::Ok, *refusal);
        return std::nullopt;
    }
    return layout;
}

// A layout whose labels do not lie on the printable part of the destination's paper is refused with the message.
bool refusesPaper(BatchContext& batch, const LabelLayout& layout, const PrintDestination& destination)
{
    const PageSize page = printablePage(destination.setup, destination.printableMargins);
    const std::optional<Message> refusal = labelLayoutRefusal(layout, page);
    if (refusal)
        showMessage(*batch.app.alerts, ButtonSet::Ok, *refusal, labelRefusalDetail(*refusal, page));
    return refusal.has_value();
}

int runLabels(BatchContext& batch)
{
    const std::optional<LabelsCall> call = batch.readOptions(readCall);
    if (!call)
        return ExitUsage;

    const QString formName =
        call->form.value_or(fromAnsi(batch.app.settings.settingTexts[SettingText::AddressLabelForm]).trimmed());
    const QString formPath = batch.programFile(formName, QStringLiteral("Das Formular %1 gibt es nicht."));
    if (formPath.isEmpty())
        return ExitError;
    const std::optional<LabelLayout> layout = labelLayout(batch, call->layoutFile);
    if (!layout || !batch.checkDatabaseReadable())
        return ExitError;
    QList<ProgramInput> inputs = jobInputs(batch.app.state, formPath);
    if (call->layoutFile)
        inputs.append({*call->layoutFile, QStringLiteral("Aufkleberdatei")});
    BatchPrintout printout(batch, call->output);
    if (printout.refusesOutputs(inputs))
        return ExitUsage;
    if (!printout.open(PrinterSlot::Label) || refusesPaper(batch, *layout, printout.measured()))
        return ExitError;

    AddressDatabase database(batch.app, FileAccess::ReadOnly);
    std::optional<std::vector<std::int32_t>> indexes = selectedIndexes(batch, database, call->selection);
    if (!indexes)
        return ExitError;
    InterruptCatcher interrupts;
    LabelJobRequest request;
    request.formPath = formPath;
    request.layout = *layout;
    request.copies = call->copies;
    request.selection = PrintSelection::ofRecords(std::move(*indexes));
    return printout.send(database, request, printLabelJob, labelPreview, [](const LabelJobResult& result) {
        return QStringLiteral("%1 Bogen mit %2 Aufklebern gedruckt.\n").arg(result.sheets).arg(result.labels);
    });
}

} // namespace

const BatchCommand LabelsBatchCommand{
    "labels",
    runLabels,
    Drawing::Paints,
    DatabaseLock::Shared,
    OptionList{&FormOption, &LayoutOption, &AllOption, &SearchOption, &RecordOption, &RangeOption, &AtOption} +
        OutputGroup,
    "[--db] [--form] [--layout] (--all | --search | --record | --range --at) [--copies] "
    "(--pdf | --printer | --png [--dpi])",
};

} // namespace kardeno
