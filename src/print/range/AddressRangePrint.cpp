#include "print/range/AddressRangePrint.h"

#include "db/AddressDatabase.h"
#include "platform/Alerts.h"
#include "print/job/FormJob.h"
#include "print/labels/LabelRun.h"
#include "print/preview/PrintoutPreviews.h"

#include <memory>

namespace kardeno {
namespace {

// Shows each address in the window while it is printed.
class ShowEachAddress : public FormJobObserver {
public:
    explicit ShowEachAddress(AddressRangeWindow& window) : m_window(window) {}
    void printingAddress(std::int32_t index) override { m_window.showPrinting(index); }

private:
    AddressRangeWindow& m_window;
};

// The one walk of a printout from the address window, for forms and labels alike: the print range dialog, whose
// "&Vorschau" shows the job of the choice, then that job: the shown address is accepted first, the window shows
// each address while it is printed and the address it showed before at the end. A range that searches takes the
// window's contents as search values, not as an address: nothing is accepted.
// requestFor(choice) makes the job of a choice (a form or a label request); previewOf(db, request,
// destination) draws it and printJob(db, request, target) prints it.
template <class RequestFor, class PreviewOf, class PrintJobOf>
void printChosenRange(AddressRangeWindow& window, AddressRangeDialogs& dialogs, int slot, RequestFor requestFor,
                      PreviewOf previewOf, PrintJobOf printJob)
{
    const RangePreview preview = [&](const PrintRangeResult& choice) -> std::unique_ptr<PreviewPages> {
        if (!choice.destination)
            return nullptr;
        const auto request = requestFor(choice);
        return previewWithOwnDatabase(window.database().context(), [&](AddressDatabase& db) {
            return previewOf(db, request, *choice.destination);
        });
    };
    const std::optional<PrintRangeResult> chosen = dialogs.askRange(slot, 1, preview);
    if (!chosen || !chosen->destination)
        return;

    if (!printRangeRule(chosen->range).searches)
        window.acceptDisplayed();
    const std::int32_t displayed = window.displayedIndex();
    const auto request = requestFor(*chosen);
    ShowEachAddress observer(window);
    FormJobTarget target;
    target.destination = *chosen->destination;
    target.catalog = dialogs.catalog();
    target.progress = dialogs.progressWindow();
    target.observer = &observer;
    const auto result = printJob(window.database(), request, target);
    window.showDisplayedAgain(displayed);
    if (result.outcome == PrintJob::Outcome::Failed)
        dialogs.reportFailure(result.errorText);
    else if (result.outcome == PrintJob::Outcome::Empty)
        dialogs.nothingPrinted();
}

// The form job of a choice: the form for the range from the shown address, with the window's search values.
FormJobRequest formRequest(AddressRangeWindow& window, const QString& formPath, const PrintRangeResult& chosen)
{
    FormJobRequest request;
    request.documentName = DocumentName::Addresses;
    request.formPath = formPath;
    request.copies = chosen.copies;
    request.selection = PrintSelection::ofRange(chosen.range, window.displayedIndex(), window.searchValues());
    return request;
}

// The label job of a choice, on the layout of the label settings.
LabelJobRequest labelRequest(AddressRangeWindow& window, const QString& formPath, const LabelLayout& layout,
                             const PrintRangeResult& chosen)
{
    LabelJobRequest request;
    request.formPath = formPath;
    request.layout = layout;
    request.copies = chosen.copies;
    request.selection = PrintSelection::ofRange(chosen.range, window.displayedIndex(), window.searchValues());
    return request;
}

// The label run: the layout is checked first, on the paper of the slot's printer; a layout that cannot be printed
// is reported and nothing is asked.
void printLabelRange(AddressRangeWindow& window, AddressRangeDialogs& dialogs, int slot, const QString& formPath)
{
    AppContext& context = window.database().context();
    const LabelLayout layout = LabelLayout::fromSettings(context.settings.labelSettings);
    const PageSize page = slotPrintablePage(context.settings, slot, dialogs.catalog());
    if (const std::optional<Message> refusal = labelLayoutRefusal(layout, page)) {
        if (context.alerts)
            showMessage(*context.alerts, ButtonSet::Ok, *refusal, labelRefusalDetail(*refusal, page));
        return;
    }
    printChosenRange(
        window, dialogs, slot,
        [&](const PrintRangeResult& choice) { return labelRequest(window, formPath, layout, choice); }, labelPreview,
        printLabelJob);
}

} // namespace

void printAddressRange(AddressRangeWindow& window, AddressRangeDialogs& dialogs, int slot, const QString& formPath,
                       bool labelMode)
{
    if (labelMode) {
        printLabelRange(window, dialogs, slot, formPath);
        return;
    }
    printChosenRange(
        window, dialogs, slot, [&](const PrintRangeResult& choice) { return formRequest(window, formPath, choice); },
        formPreview, printFormJob);
}

} // namespace kardeno
