/*
 * Prints the editor's text as one job, in three layers: the printer dialog supplies a destination,
 * the job is started and ended around it, and the pages are drawn on the job's device. The middle
 * layer also serves callers that already have a destination.
 */
#include "editor/EditorPrintout.h"

#include "platform/Environment.h"
#include "print/job/PrinterSlots.h"
#include "print/job/TextPrintout.h"
#include "settings/AppContext.h"
#include "settings/SettingIndex.h"

namespace kardeno {

bool printEditorPages(PrintDevice& device, PrintJobState& state, PrintMonitor* monitor, const AppContext& context,
                      const QByteArray& text, const QString& pictureDir)
{
    return printTextPages(device, state, monitor, context, text, pictureDir, programReports(context));
}

FormJobResult printEditorJob(AppContext& context, const QByteArray& text, const QString& pictureDir,
                             const FormJobTarget& target)
{
    FormJobResult result;
    PrintJob job(target.destination, DocumentName::EditorText, target.catalog, target.progress,
                 privateTempDir(context.state));
    // If the job does not start, no page is drawn and end() is not called; only the error text is
    // filled in.
    if (!job.start()) {
        result.errorText = job.errorText();
        return result;
    }
    printEditorPages(job.device(), job.state(), job.monitor(), context, text, pictureDir);
    // One less than the job's counter: a counter of 4 is reported as 3 pages.
    result.pages = job.state().printedPages - 1;
    // The abort flag returned above is not used, as the outcome comes from end().
    result.outcome = job.end();
    if (result.outcome == PrintJob::Outcome::Failed)
        result.errorText = job.errorText();
    return result;
}

std::optional<FormJobResult> printOnStandardPrinter(AppContext& context, const QByteArray& text,
                                                    const QString& pictureDir, PrinterSlots& printerSlots,
                                                    FormJobTarget target)
{
    int copies = 1;
    const std::optional<PrintDestination> destination =
        printerSlots.choosePrinterDC(PrinterSlot::Standard, PrintDialogs::PrintFlags, copies);
    if (!destination)
        return std::nullopt;
    // The target was passed by value, so the caller's own copy keeps its destination.
    target.destination = *destination;
    return printEditorJob(context, text, pictureDir, target);
}

} // namespace kardeno
