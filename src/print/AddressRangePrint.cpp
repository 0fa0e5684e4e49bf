#include "print/AddressRangePrint.h"

#include "db/AddressDatabase.h"
#include "print/FormJob.h"
#include "print/LabelRangePrint.h"
#include "print/PrintoutPreviews.h"

namespace kardeno {
namespace {

// Shows each address in the window while its form is printed.
class ShowEachAddress : public FormJobObserver {
public:
    explicit ShowEachAddress(AddressRangeWindow& window) : m_window(window) {}
    void printingAddress(std::int32_t index) override { m_window.showPrinting(index); }

private:
    AddressRangeWindow& m_window;
};

// The job of a choice: the form for the range from the shown address, with the window's search values.
FormJobRequest formRequest(AddressRangeWindow& window, const QString& formPath, const PrintRangeResult& chosen,
                           PrintRange range)
{
    FormJobRequest request;
    request.documentName = DocumentName::Addresses;
    request.formPath = formPath;
    request.copies = chosen.copies;
    request.selection = PrintSelection::ofRange(range, window.displayedIndex(), window.searchValues());
    return request;
}

} // namespace

void printAddressRange(AddressRangeWindow& window, AddressRangeDialogs& dialogs, int slot, const QString& formPath,
                       bool labelMode)
{
    if (labelMode) {
        printLabelRange(window, dialogs, slot, formPath);
        return;
    }
    const RangePreview preview = [&](const PrintRangeResult& choice) -> std::unique_ptr<PreviewPages> {
        const std::optional<PrintRange> range = printRangeFromKeyword(choice.rangeKeyword);
        if (!range || !choice.destination)
            return nullptr;
        const FormJobRequest request = formRequest(window, formPath, choice, *range);
        return previewWithOwnDatabase(window.database().context(), [&](AddressDatabase& db) {
            return formPreview(db, request, *choice.destination);
        });
    };
    const std::optional<PrintRangeResult> chosen = dialogs.askRange(slot, 1, preview);
    if (!chosen || !chosen->destination)
        return;
    const std::optional<PrintRange> range = printRangeFromKeyword(chosen->rangeKeyword);
    if (!range)
        return;

    window.acceptDisplayed();
    const std::int32_t displayed = window.displayedIndex();
    const FormJobRequest request = formRequest(window, formPath, *chosen, *range);
    ShowEachAddress observer(window);
    FormJobTarget target;
    target.destination = *chosen->destination;
    target.catalog = dialogs.catalog();
    target.progress = dialogs.progressWindow();
    target.observer = &observer;
    const FormJobResult result = printFormJob(window.database(), request, target);
    window.showDisplayedAgain(displayed);
    if (result.outcome == PrintJob::Outcome::Failed)
        dialogs.reportFailure(result.errorText);
    else if (result.outcome == PrintJob::Outcome::Empty)
        dialogs.nothingPrinted();
}

} // namespace kardeno
