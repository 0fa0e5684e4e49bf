#pragma once

#include "print/PrintJob.h"

#include <QString>

namespace kardeno {

class AddressDatabase;
struct AppContext;

// The printout of the address list: the address-list form (settings text 17) expanded once, with record index
// -1, over the record indexes of the print list file ("DruckLst.TMP", first line a header). The job is ended
// normally only when the user did not abort and the last page was sent.
struct AddressListPrintout {
    PrintDestination destination;
    int copies = 1;
    QString listFilePath;
    PrinterCatalog* catalog = nullptr;      // where a printer destination goes
    PrintProgressWindow* progress = nullptr; // none in batch mode and tests
};

PrintJob::Outcome printAddressList(AddressDatabase& db, const AddressListPrintout& printout, QString* errorText);

} // namespace kardeno
