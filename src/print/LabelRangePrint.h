#pragma once

#include "print/AddressRangePrint.h"

namespace kardeno {

// The label run of the address window in label-print mode: the layout of the label settings is checked first, on
// the paper of the slot's printer (a layout that cannot be printed is reported and nothing is asked); then the range,
// copies and printer are asked for, the shown address is accepted (unless the range searches), and formPath is
// printed into the label cells for every address of the range as one job ("ZEK-Kardeno"). The window shows each
// address while its label is printed, and the address it showed before at the end.
void printLabelRange(AddressRangeWindow& window, AddressRangeDialogs& dialogs, int slot, const QString& formPath);

} // namespace kardeno
