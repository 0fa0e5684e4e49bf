#pragma once

#include "print/range/AddressRangePrint.h"

#include <QString>

#include <cstdint>

namespace kardeno {

class AddressDatabase;

// Printing and export from the address window. The print and export commands install an implementation;
// without one the print and export actions of the window do nothing.
class AddressPrintHooks {
public:
    virtual ~AddressPrintHooks() = default;
    // Prints formFile on printer slot (1..4) for the range the user chooses, starting from the shown address.
    // Afterwards the window shows the address it showed before.
    virtual void printAddressRange(AddressRangeWindow& window, int printerSlot, const QString& formFile,
                                   bool labelMode) = 0;
    // "&eigenes Formular...": the form to print, or an empty text when the user chose none.
    virtual QString chooseFormFile() = 0;
    // The main button in export mode: appends the chosen record indexes to the export list.
    virtual void writeExportList(AddressDatabase& db, std::int32_t currentIndex) = 0;
};

AddressPrintHooks* addressPrintHooks();
void setAddressPrintHooks(AddressPrintHooks* hooks);

} // namespace kardeno
