#pragma once

#include "db/AddressRecord.h"
#include "print/job/PrintDialogsLogic.h"
#include "print/job/PrintJob.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kardeno {

class AddressDatabase;

// The address window as a printout started from it sees it.
class AddressRangeWindow {
public:
    virtual ~AddressRangeWindow() = default;
    virtual AddressDatabase& database() = 0;
    // The index of the address the window shows.
    virtual std::int32_t displayedIndex() const = 0;
    // Treats the shown form as the window's accept command does: the similar-address check, then storing (an
    // almost empty new address only when the user confirms). The shown address may change to a similar one the
    // user picks.
    virtual void acceptDisplayed() = 0;
    // The window's contents as search values of a range; the window's contents stay as they are.
    virtual AddressRecord searchValues() const = 0;
    // Shows the address whose form is being printed.
    virtual void showPrinting(std::int32_t index) = 0;
    // Shows the address the window showed when the printout started, read again.
    virtual void showDisplayedAgain(std::int32_t index) = 0;
};

// What a printout from the address window asks of the user and shows.
class AddressRangeDialogs {
public:
    virtual ~AddressRangeDialogs() = default;
    // "Drucker-Dialog" on the printer slot, starting with copies: the range, the copies and the printer; nothing
    // when the user cancels or no printer results. Its "&Vorschau" shows what preview gives for a choice.
    virtual std::optional<PrintRangeResult> askRange(int slot, int copies, const RangePreview& preview) = 0;
    virtual PrintProgressWindow* progressWindow() = 0;
    virtual PrinterCatalog* catalog() = 0;
    // Nothing was printed: no address of the range, or the copies were 0.
    virtual void nothingPrinted() = 0;
    // The job could not be handed to the printer or the file.
    virtual void reportFailure(const QString& text) = 0;
};

// The printout of the address window: formPath for every address of the range the user chooses, each as often
// as asked, on the printer of the slot, as one job ("ZEK-Kardeno"). The shown address is accepted first, unless the
// range searches by the window's contents. The window shows each address while its form is printed, and the
// address it showed before at the end. labelMode prints the addresses on the cells of label sheets instead of one
// form each.
void printAddressRange(AddressRangeWindow& window, AddressRangeDialogs& dialogs, int slot, const QString& formPath,
                       bool labelMode);

} // namespace kardeno
