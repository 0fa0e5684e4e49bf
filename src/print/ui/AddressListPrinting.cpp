/*
 * Asks for a printer, prints the address list on it behind a progress window and shows an alert if
 * the job fails.
 */
#include "print/ui/AddressListPrinting.h"

#include "db/AddressDatabase.h"
#include "platform/Alerts.h"
#include "print/job/AddressListPrintout.h"
#include "print/job/PrinterSlots.h"
#include "print/ui/ProgressWindow.h"
#include "print/ui/QtPrintDialogs.h"

#include <QApplication>

namespace kardeno {

void DesktopAddressListPrinter::printAddressList(AddressDatabase& db, const QString& printListPath)
{
    AppContext& context = db.context();
    QWidget* parent = QApplication::activeWindow();
    CupsPrinterCatalog catalog;
    QtPrintDialogs dialogs(parent);
    PrinterSlots printerSlots(context.settings, catalog, dialogs);
    int copies = 1;
    const std::optional<PrintDestination> destination =
        printerSlots.choosePrinterDC(PrinterSlot::Standard, PrintDialogs::PrintFlags, copies);
    // Without a destination the function ends before a progress window is created or a job
    // started.
    if (!destination)
        return;
    ProgressWindow progress(parent);
    FormJobTarget target;
    target.destination = *destination;
    // The target holds only pointers to catalog and progress, so both locals must outlive the call
    // below.
    target.catalog = &catalog;
    target.progress = &progress;

    // The qualified name is needed: inside this method the plain one would find the member with
    // its two parameters.
    const FormJobResult result = kardeno::printAddressList(db, printListPath, copies, target);
    if (result.outcome == PrintJob::Outcome::Failed && context.alerts)
        context.alerts->alertBox(IconStop, result.errorText, 1, QStringLiteral(" &OK "));
}

} // namespace kardeno
