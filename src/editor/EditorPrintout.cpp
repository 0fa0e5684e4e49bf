#include "editor/EditorPrintout.h"

#include "platform/Beep.h"
#include "platform/Environment.h"
#include "print/FormRenderer.h"
#include "print/PrinterSlots.h"
#include "settings/AppContext.h"

namespace kardeno {
namespace {
// SettingFlags: the printer margins, in lines and in average characters of the printer's default font.
constexpr int TopMarginFlag = 5;
constexpr int LeftMarginFlag = 6;
} // namespace

bool renderEditorText(PrintDevice& device, PrintJobState& job, PrintMonitor* monitor, const AppContext& context,
                      const QByteArray& text, const QString& pictureDir)
{
    RenderServices services;
    services.alerts = context.alerts;
    services.monitor = monitor;
    services.beep = [] { defaultBeep(); };
    RenderOptions options; // a cell of zeros: the whole printable area
    options.topMarginLines = context.settings.settingFlags[TopMarginFlag];
    options.leftMarginChars = context.settings.settingFlags[LeftMarginFlag];
    options.baseDir = pictureDir;
    FormRenderer renderer(device, job, services);
    if (renderer.renderFormPage(text, options))
        job.printAbort = true;
    return job.printAbort;
}

PrintJob::Outcome printEditorText(AppContext& context, const QByteArray& text, const EditorPrintout& printout,
                                  QString* errorText)
{
    PrintJob job(printout.destination, EditorDocumentName, printout.catalog, printout.progress,
                 privateTempDir(context.state));
    if (!job.start()) {
        if (errorText)
            *errorText = job.errorText();
        return PrintJob::Outcome::Failed;
    }
    renderEditorText(job.device(), job.state(), job.monitor(), context, text, printout.pictureDir);
    const PrintJob::Outcome outcome = job.end();
    if (outcome == PrintJob::Outcome::Failed && errorText)
        *errorText = job.errorText();
    return outcome;
}

std::optional<PrintJob::Outcome> printOnStandardPrinter(AppContext& context, const QByteArray& text,
                                                        PrinterSlots& printerSlots, PrinterCatalog* catalog,
                                                        PrintProgressWindow* progress, const QString& pictureDir,
                                                        QString* errorText)
{
    constexpr int StandardPrinter = 1;
    int copies = 1; // the count the dialog returns is not used: the text is printed once
    const std::optional<PrintDestination> destination =
        printerSlots.choosePrinterDC(StandardPrinter, PrintDialogs::PrintFlags, copies);
    if (!destination)
        return std::nullopt;
    EditorPrintout printout;
    printout.destination = *destination;
    printout.catalog = catalog;
    printout.progress = progress;
    printout.pictureDir = pictureDir;
    return printEditorText(context, text, printout, errorText);
}

} // namespace kardeno
