#pragma once

#include "addresswin/AddressListController.h"

namespace kardeno {

// "&Drucken..." of the address list window: the print dialog of the standard printer, then the printout of
// the address-list form with its progress window.
class DesktopAddressListPrinter : public AddressListPrinter {
public:
    void printAddressList(AddressDatabase& db, const QString& printListPath) override;
};

} // namespace kardeno
