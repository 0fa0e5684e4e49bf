/*
 * Starts a label run from the address window. The layout is checked against the slot's page before
 * any question is put to the user; after that the shared range dialog and print sequence take
 * over, with label requests in place of form requests.
 */
#include "print/LabelRangePrint.h"

#include "print/LabelRun.h"
#include "print/RangePrintout.h"

namespace kardeno {
namespace {

// Reads the displayed index and the search values at the time of the call, so each preview and the
// final job get a request of their own.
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

} // namespace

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
    // The layout was copied from the settings above, so the previews and the job use the same
    // values that were checked.
    printChosenRange(
        window, dialogs, slot,
        [&](const PrintRangeResult& choice) { return labelRequest(window, formPath, layout, choice); }, labelPreview,
        printLabelJob);
}

} // namespace kardeno
