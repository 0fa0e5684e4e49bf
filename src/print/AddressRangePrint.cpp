#include "print/AddressRangePrint.h"

#include "print/FormJob.h"
#include "print/LabelRangePrint.h"
#include "print/RangePrintout.h"

namespace kardeno {
namespace {

// The job of a choice: the form for the range from the shown address, with the window's search values.
FormJobRequest formRequest(AddressRangeWindow& window, const QString& formPath, const PrintRangeResult& chosen)
{
    FormJobRequest request;
    request.documentName = DocumentName::Addresses;
    request.formPath = formPath;
    request.copies = chosen.copies;
    request.selection = PrintSelection::ofRange(chosen.range, window.displayedIndex(), window.searchValues());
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
    printChosenRange(
        window, dialogs, slot, [&](const PrintRangeResult& choice) { return formRequest(window, formPath, choice); },
        formPreview, printFormJob);
}

} // namespace kardeno
