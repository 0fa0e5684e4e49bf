#include "print/LabelRangePrint.h"

#include "db/AddressDatabase.h"
#include "print/LabelRun.h"

namespace kardeno {
namespace {

class ShowEachLabel : public FormJobObserver {
public:
    explicit ShowEachLabel(AddressRangeWindow& window) : m_window(window) {}
    void printingAddress(std::int32_t index) override { m_window.showPrinting(index); }

private:
    AddressRangeWindow& m_window;
};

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
    const std::optional<PrintRangeResult> chosen = dialogs.askRange(slot, 1);
    if (!chosen || !chosen->destination)
        return;
    const std::optional<PrintRange> range = printRangeFromKeyword(chosen->rangeKeyword);
    if (!range)
        return;

    window.acceptDisplayed();
    const std::int32_t displayed = window.displayedIndex();

    LabelJobRequest request;
    request.formPath = formPath;
    request.layout = layout;
    request.copies = chosen->copies;
    request.selection = PrintSelection::ofRange(*range, displayed, window.searchValues());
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
