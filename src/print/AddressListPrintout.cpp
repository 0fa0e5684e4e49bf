/*
 * Prints the address list as a single form run within one print job. The started job lends its
 * device, state and monitor to a FormPrinter, and end() gives the outcome.
 */
#include "print/AddressListPrintout.h"

#include "db/AddressDatabase.h"
#include "platform/CodePage.h"
#include "platform/Environment.h"
#include "print/AddressSource.h"
#include "print/FormPrinter.h"

namespace kardeno {

PrintJob::Outcome printAddressList(AddressDatabase& db, const AddressListPrintout& printout, QString* errorText)
{
    AppContext& context = db.context();
    constexpr int AddressListForm = 17;
    const QString formPath = fromAnsi(context.settings.settingTexts[AddressListForm]);

    PrintJob job(printout.destination, QStringLiteral("ZEK-BELVINA -- Liste"), printout.catalog, printout.progress,
                 privateTempDir(context.state));
    // device(), state() and monitor() are used only after a successful start; otherwise the
    // function leaves here with Failed.
    if (!job.start()) {
        if (errorText)
            *errorText = job.errorText();
        return PrintJob::Outcome::Failed;
    }

    DatabaseAddressSource source(db);
    const FormEnvironment environment = formEnvironment(context, source, job.monitor(), printout.listFilePath);
    FormPrinter formPrinter(job.device(), job.state(), environment, renderServices(environment));
    formPrinter.useSettings(context.settings);
    formPrinter.printFormCopies(formPath, -1, printout.copies);

    const PrintJob::Outcome outcome = job.end(true);
    // errorText may be null. It is written only on Failed, so any other outcome leaves the
    // caller's string unchanged.
    if (outcome == PrintJob::Outcome::Failed && errorText)
        *errorText = job.errorText();
    return outcome;
}

} // namespace kardeno
