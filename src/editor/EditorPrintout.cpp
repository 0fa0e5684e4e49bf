#include "editor/EditorPrintout.h"

#include "platform/Beep.h"
#include "platform/Environment.h"
#include "print/FormRenderer.h"
#include "print/PreviewPages.h"
#include "print/PrinterSlots.h"
#include "settings/AppContext.h"
#include "settings/SettingIndex.h"

namespace kardeno {
namespace {
// SettingFlags: the printer margins, in lines and in average characters of the printer's default font.
constexpr int TopMarginFlag = 5;
constexpr int LeftMarginFlag = 6;

// The print dialog of the standard printer, opened with one copy; the copy count it returns is not used.
std::optional<PrintDestination> chooseStandardPrinter(PrinterSlots& printerSlots)
{
    int copies = 1;
    return printerSlots.choosePrinterDC(PrinterSlot::Standard, PrintDialogs::PrintFlags, copies);
}
} // namespace

bool printEditorPages(PrintDevice& device, PrintJobState& state, PrintMonitor* monitor, const AppContext& context,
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
    FormRenderer renderer(device, state, services);
    if (renderer.renderFormPage(text, options))
        state.printAbort = true;
    return state.printAbort;
}

FormJobResult printEditorJob(AppContext& context, const QByteArray& text, const QString& pictureDir,
                             const FormJobTarget& target)
{
    FormJobResult result;
    PrintJob job(target.destination, DocumentName::EditorText, target.catalog, target.progress,
                 privateTempDir(context.state));
    if (!job.start()) {
        result.errorText = job.errorText();
        return result;
    }
    printEditorPages(job.device(), job.state(), job.monitor(), context, text, pictureDir);
    result.pages = job.state().printedPages - 1;
    result.outcome = job.end();
    if (result.outcome == PrintJob::Outcome::Failed)
        result.errorText = job.errorText();
    return result;
}

std::optional<FormJobResult> printOnStandardPrinter(AppContext& context, const QByteArray& text,
                                                    const QString& pictureDir, PrinterSlots& printerSlots,
                                                    FormJobTarget target)
{
    const std::optional<PrintDestination> destination = chooseStandardPrinter(printerSlots);
    if (!destination)
        return std::nullopt;
    target.destination = *destination;
    return printEditorJob(context, text, pictureDir, target);
}

std::optional<FormJobResult> printExpandedOnStandardPrinter(AddressDatabase& db, std::int32_t recordIndex,
                                                            const QByteArray& text, const QString& pictureDir,
                                                            PrinterSlots& printerSlots, FormJobTarget target)
{
    const std::optional<PrintDestination> destination = chooseStandardPrinter(printerSlots);
    if (!destination)
        return std::nullopt;
    target.destination = *destination;
    return printFormJob(db, editorTextRequest(recordIndex, text, pictureDir), target);
}

} // namespace kardeno
