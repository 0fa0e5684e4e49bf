/*
 * Prints one form for a selection of addresses. printFormJob starts a PrintJob, lends its device
 * and state to a FormWalk, steps the walk to its end and then ends the job, which decides whether
 * the pages go out. The PrintJobState is shared by reference, so an abort set while rendering
 * stops the walk.
 */
#include "print/job/FormJob.h"

#include "db/AddressDatabase.h"
#include "platform/Environment.h"

#include <QDir>

namespace kardeno {
namespace {

FormEnvironment walkEnvironment(AddressDatabase& db, AddressSource& source, PrintMonitor* monitor,
                                const FormJobRequest& request, const PrintReports& reports)
{
    AppContext& context = db.context();
    const PrintSelection& selection = request.selection;
    // A list file selection brings its own path; the other kinds use DruckLst.TMP in the work
    // folder.
    const QString listFilePath = selection.kind == PrintSelection::Kind::ListFile
                                     ? selection.listFilePath
                                     : QDir(workFilesDir(context.state)).filePath(QStringLiteral("DruckLst.TMP"));
    FormEnvironment environment = formEnvironment(context, source, monitor, listFilePath);
    environment.alerts = reports.alerts;
    environment.beep = reports.beep;
    environment.pictureMissing = reports.pictureMissing;
    return environment;
}

} // namespace

// The environment given to m_printer refers to m_source, so m_source must stay declared before
// m_printer.
FormWalk::FormWalk(AddressDatabase& db, PrintDevice& device, PrintJobState& state, PrintMonitor* monitor,
                   const FormJobRequest& request, const PrintReports& reports, FormJobObserver* observer)
    : m_request(request), m_state(state), m_observer(observer), m_source(db),
      m_printer(device, state, walkEnvironment(db, m_source, monitor, request, reports)),
      m_cursor(db, request.selection)
{
    m_printer.useSettings(db.context().settings);
    if (request.formText)
        m_printer.useFormText(request.formPath, *request.formText);
}

bool FormWalk::step()
{
    if (m_state.printAbort)
        return false;
    // At 0 no address is under way, so the cursor moves on; otherwise the step repeats m_index.
    if (m_copiesDone == 0) {
        const std::optional<std::int32_t> index = m_cursor.next();
        if (!index)
            return false;
        m_index = *index;
        if (m_observer && m_index >= 0)
            m_observer->printingAddress(m_index);
        // With no copies wanted the address is consumed unprinted, and the walk still ends when
        // the cursor runs out.
        if (m_request.copies <= 0)
            return true;
    }
    m_printer.printFormCopies(m_request.formPath, m_index, 1);
    // With 3 copies the count goes 1, 2, 0, and the 0 makes the next step take a new address.
    m_copiesDone = m_copiesDone + 1 < m_request.copies ? m_copiesDone + 1 : 0;
    return !m_state.printAbort;
}

void FormWalk::seek(const Position& position)
{
    m_cursor.seek(position.cursor);
    m_index = position.index;
    m_copiesDone = position.copiesDone;
}

void printFormPages(AddressDatabase& db, PrintDevice& device, PrintJobState& state, PrintMonitor* monitor,
                    const FormJobRequest& request, FormJobObserver* observer)
{
    FormWalk walk(db, device, state, monitor, request, programReports(db.context()), observer);
    while (walk.step()) {
    }
}

FormJobResult printFormJob(AddressDatabase& db, const FormJobRequest& request, const FormJobTarget& target)
{
    FormJobResult result;
    PrintJob job(target.destination, request.documentName, target.catalog, target.progress,
                 privateTempDir(db.context().state));
    // start() builds the job state from this flag and checks a PDF target against the kept inputs,
    // so both must be set before it.
    job.setFailureAborts(target.failureAborts);
    job.keepInputs(jobInputs(db.context().state, request.formPath));
    if (!job.start()) {
        result.errorText = job.errorText();
        return result;
    }
    printFormPages(db, job.device(), job.state(), job.monitor(), request, target.observer);
    result.pages = job.state().printedPages - 1;
    // A list file job that sent no page comes back as Aborted, where other selections without
    // pages give Empty.
    result.outcome = job.end(request.selection.kind == PrintSelection::Kind::ListFile);
    if (result.outcome == PrintJob::Outcome::Failed)
        result.errorText = job.errorText();
    return result;
}

} // namespace kardeno
