/*
 * Opens the form editor from the main menu and gives its window the functions that print and
 * preview the text. The window calls them with its current text, and each call builds its own
 * printer catalog, slots and dialogs. When the preview window asks for printing, the preview goes
 * on to the same function that prints directly. One EditorMemory is handed through all of it, and
 * its file name decides in which folder pictures are looked up.
 */
#include "editor/ui/EditorCommands.h"

#include "app/MenuTables.h"
#include "editor/EditorPrintout.h"
#include "editor/ui/EditorWindow.h"
#include "print/job/PrinterSlots.h"
#include "print/preview/PreviewPages.h"
#include "print/ui/PrintPreviewWindow.h"
#include "print/ui/ProgressWindow.h"
#include "print/ui/QtPrintDialogs.h"

#include <QFileInfo>

namespace kardeno {

namespace {

// Pictures named without a folder are looked up beside the text first.
QString pictureDirOf(const AppContext& context, const EditorMemory& memory)
{
    return memory.editorFile.isEmpty() ? context.state.programDir : QFileInfo(memory.editorFile).absolutePath();
}

// Only a failed outcome is shown; an empty result, another outcome or missing alerts pass
// silently.
void reportFailure(AppContext& context, const std::optional<FormJobResult>& result)
{
    if (result && result->outcome == PrintJob::Outcome::Failed && context.alerts)
        context.alerts->alertBox(IconStop, result->errorText, 1, QStringLiteral(" &OK "));
}

} // namespace

void printEditorTextOnStandardPrinter(AppContext& context, const EditorMemory& memory, const QByteArray& text,
                                      QWidget* parent)
{
    CupsPrinterCatalog catalog;
    QtPrintDialogs dialogs(parent);
    PrinterSlots printerSlots(context.settings, catalog, dialogs);
    ProgressWindow progress(parent);
    const QString pictureDir = pictureDirOf(context, memory);
    FormJobTarget target;
    // target only points at these locals, which therefore have to outlive the print call.
    target.catalog = &catalog;
    target.progress = &progress;
    reportFailure(context, printOnStandardPrinter(context, text, pictureDir, printerSlots, target));
}

void previewEditorText(AppContext& context, const EditorMemory& memory, const QByteArray& text, QWidget* parent)
{
    CupsPrinterCatalog catalog;
    QtPrintDialogs dialogs(parent);
    PrinterSlots printerSlots(context.settings, catalog, dialogs);
    const PrintDestination destination = printerSlots.previewDestination(PrinterSlot::Standard);
    const std::unique_ptr<PreviewPages> pages =
        editorPreview(context, text, pictureDirOf(context, memory), destination);
    // pages is declared before the window, so it is destroyed after it.
    PrintPreviewWindow window(*pages, parent);
    if (window.run())
        printEditorTextOnStandardPrinter(context, memory, text, parent);
}

void runFormEditor(AppContext& context, EditorMemory& memory, QWidget* parent)
{
    // The callbacks capture context and memory by reference; both belong to the caller and outlive
    // this local window.
    EditorWindow window(
        context, memory,
        [&context, &memory](const QByteArray& text, QWidget* printParent) {
            printEditorTextOnStandardPrinter(context, memory, text, printParent);
        },
        parent);
    window.setPreviewer([&context, &memory](const QByteArray& text, QWidget* previewParent) {
        previewEditorText(context, memory, text, previewParent);
    });
    window.run();
}

void registerEditorCommands(CommandTable& table)
{
    table.set(MainMenuIndex::FormEditor, [](CommandServices& services) {
        static EditorMemory memory; // lives as long as the program
        runFormEditor(services.context(), memory, services.mainWindow());
    });
}

} // namespace kardeno
