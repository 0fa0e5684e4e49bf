#pragma once

#include "addresswin/AddressPrintHooks.h"

namespace kardeno {

// The printouts of the address window on the desktop: the print range dialog, the printer of the slot, the
// progress window, and "Formular auswählen" for "&eigenes Formular...".
class DesktopAddressPrintHooks : public AddressPrintHooks {
public:
    void printAddressRange(AddressRangeWindow& window, int printerSlot, const QString& formFile,
                           bool labelMode) override;
    QString chooseFormFile() override;
    // The export installs its own hooks while its address window is open.
    void writeExportList(AddressDatabase&, std::int32_t) override {}
};

} // namespace kardeno
