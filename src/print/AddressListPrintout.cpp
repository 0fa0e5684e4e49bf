#include "print/AddressListPrintout.h"

#include "db/AddressDatabase.h"
#include "platform/Beep.h"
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
    if (!job.start()) {
        if (errorText)
            *errorText = job.errorText();
        return PrintJob::Outcome::Failed;
    }

    DatabaseAddressSource source(db);
    FormEnvironment environment;
    environment.addresses = &source;
    environment.sender = &context.settings.sender;
    environment.clock = context.clock;
    environment.alerts = context.alerts;
    environment.monitor = job.monitor();
    environment.beep = [] { defaultBeep(); };
    environment.listFilePath = printout.listFilePath;

    RenderServices services;
    services.alerts = context.alerts;
    services.monitor = job.monitor();
    services.beep = environment.beep;

    FormPrinter formPrinter(job.device(), job.state(), environment, services);
    formPrinter.useSettings(context.settings);
    formPrinter.printFormCopies(formPath, -1, printout.copies);

    const PrintJob::Outcome outcome = job.end(true);
    if (outcome == PrintJob::Outcome::Failed && errorText)
        *errorText = job.errorText();
    return outcome;
}

} // namespace kardeno
