#include "print/ui/AddressListPrinting.h"

#include "db/AddressDatabase.h"
#include "platform/Alerts.h"
#include "print/AddressListPrintout.h"
#include "print/PrinterSlots.h"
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
    constexpr int StandardPrinter = 1;
    AddressListPrintout printout;
    const std::optional<PrintDestination> destination =
        printerSlots.choosePrinterDC(StandardPrinter, PrintDialogs::PrintFlags, printout.copies);
    if (!destination)
        return;
    printout.destination = *destination;
    printout.listFilePath = printListPath;
    printout.catalog = &catalog;
    ProgressWindow progress(parent);
    printout.progress = &progress;

    QString errorText;
    if (kardeno::printAddressList(db, printout, &errorText) == PrintJob::Outcome::Failed && context.alerts)
        context.alerts->alertBox(IconStop, errorText, 1, QStringLiteral(" &OK "));
}

} // namespace kardeno
