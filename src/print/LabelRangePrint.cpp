#include "print/LabelRangePrint.h"

#include "db/AddressDatabase.h"
#include "print/LabelRun.h"
#include "print/PrintoutPreviews.h"

namespace kardeno {
namespace {

class ShowEachLabel : public FormJobObserver {
public:
    explicit ShowEachLabel(AddressRangeWindow& window) : m_window(window) {}
    void printingAddress(std::int32_t index) override { m_window.showPrinting(index); }

private:
    AddressRangeWindow& m_window;
};

LabelJobRequest labelRequest(AddressRangeWindow& window, const QString& formPath, const LabelLayout& layout,
                             const PrintRangeResult& chosen, PrintRange range)
{
    LabelJobRequest request;
    request.formPath = formPath;
    request.layout = layout;
    request.copies = chosen.copies;
    request.selection = PrintSelection::ofRange(range, window.displayedIndex(), window.searchValues());
    return request;
}

} // namespace

void printLabelRange(AddressRangeWindow& window, AddressRangeDialogs& dialogs, int slot, const QString& formPath)
{
    AppContext& context = window.database().context();
    const LabelLayout layout = LabelLayout::fromSettings(context.settings.labelSettings);
    if (const std::optional<Message> refusal = labelLayoutRefusal(layout)) {
        if (context.alerts)
            showMessage(*context.alerts, ButtonSet::Ok, *refusal);
        return;
    }
    const RangePreview preview = [&](const PrintRangeResult& choice) -> std::unique_ptr<PreviewPages> {
        const std::optional<PrintRange> range = printRangeFromKeyword(choice.rangeKeyword);
        if (!range || !choice.destination)
            return nullptr;
        const LabelJobRequest request = labelRequest(window, formPath, layout, choice, *range);
        return previewWithOwnDatabase(context, [&](AddressDatabase& db) {
            return labelPreview(db, request, *choice.destination);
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
    const LabelJobRequest request = labelRequest(window, formPath, layout, *chosen, *range);
    ShowEachLabel observer(window);
    FormJobTarget target;
    target.destination = *chosen->destination;
    target.catalog = dialogs.catalog();
    target.progress = dialogs.progressWindow();
    target.observer = &observer;
    const LabelJobResult result = printLabelJob(window.database(), request, target);
    window.showDisplayedAgain(displayed);
    if (result.outcome == PrintJob::Outcome::Failed)
        dialogs.reportFailure(result.errorText);
    else if (result.outcome == PrintJob::Outcome::Empty)
        dialogs.nothingPrinted();
}

} // namespace kardeno
