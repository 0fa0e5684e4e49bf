#pragma once

#include "db/AddressDatabase.h"
#include "print/AddressRangePrint.h"
#include "print/FormJob.h"
#include "print/PrintoutPreviews.h"

#include <memory>

namespace kardeno {

// Shows each address in the window while it is printed.
class ShowEachAddress : public FormJobObserver {
public:
    explicit ShowEachAddress(AddressRangeWindow& window) : m_window(window) {}
    void printingAddress(std::int32_t index) override { m_window.showPrinting(index); }

private:
    AddressRangeWindow& m_window;
};

// The print range dialog, whose "&Vorschau" shows the job of the choice, then that job: the shown address is
// accepted first, the window shows each address while it is printed and the address it showed before at the end.
// A range that searches takes the window's contents as search values, not as an address: nothing is accepted.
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

} // namespace kardeno
