/*
 * Prints a form for each record index that a selection yields. printFormJob() starts the job, lets
 * printFormPages() print on its device and ends it; printFormPages() itself needs only a device
 * and a state, not a PrintJob.
 */
#include "print/FormJob.h"

#include "db/AddressDatabase.h"
#include "platform/Environment.h"
#include "print/AddressSource.h"
#include "print/FormPrinter.h"

#include <QDir>

namespace kardeno {

void printFormPages(AddressDatabase& db, PrintDevice& device, PrintJobState& state, PrintMonitor* monitor,
                    const FormJobRequest& request, FormJobObserver* observer)
{
    AppContext& context = db.context();
    const PrintSelection& selection = request.selection;
    // The environment takes a list path for every kind of selection; those without their own get
    // DruckLst.TMP in the private temporary directory.
    const QString listFilePath = selection.kind == PrintSelection::Kind::ListFile
                                     ? selection.listFilePath
                                     : QDir(privateTempDir(context.state)).filePath(QStringLiteral("DruckLst.TMP"));
    DatabaseAddressSource source(db);
    const FormEnvironment environment = formEnvironment(context, source, monitor, listFilePath);
    FormPrinter formPrinter(device, state, environment, renderServices(environment));
    formPrinter.useSettings(context.settings);

    SelectionCursor cursor(db, selection);
    // Checked before each record, so an abort during one form keeps the next from starting.
    while (!state.printAbort) {
        const std::optional<std::int32_t> index = cursor.next();
        if (!index)
            break;
        // A negative index is no address: the observer is not told, but the form is still printed.
        if (observer && *index >= 0)
            observer->printingAddress(*index);
        formPrinter.printFormCopies(request.formPath, *index, request.copies);
    }
}

FormJobResult printFormJob(AddressDatabase& db, const FormJobRequest& request, const FormJobTarget& target)
{
    FormJobResult result;
    PrintJob job(target.destination, request.documentName, target.catalog, target.progress,
                 privateTempDir(db.context().state));
    job.setFailureAborts(target.failureAborts);
    if (!job.start()) {
        result.errorText = job.errorText();
        return result;
    }
    printFormPages(db, job.device(), job.state(), job.monitor(), request, target.observer);
    // The counter runs one ahead: 4 means 3 pages. It is read before end() closes the job.
    result.pages = job.state().printedPages - 1;
    result.outcome = job.end(request.selection.kind == PrintSelection::Kind::ListFile);
    if (result.outcome == PrintJob::Outcome::Failed)
        result.errorText = job.errorText();
    return result;
}

} // namespace kardeno
