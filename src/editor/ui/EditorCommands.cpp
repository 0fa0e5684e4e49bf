#include "editor/ui/EditorCommands.h"

#include "app/MenuTables.h"
#include "editor/EditorPrintout.h"
#include "editor/ui/EditorWindow.h"
#include "print/PrinterSlots.h"
#include "print/ui/ProgressWindow.h"
#include "print/ui/QtPrintDialogs.h"

#include <QFileInfo>

namespace kardeno {

void printEditorTextOnStandardPrinter(AppContext& context, const EditorMemory& memory, const QByteArray& text,
                                      QWidget* parent)
{
    CupsPrinterCatalog catalog;
    QtPrintDialogs dialogs(parent);
    PrinterSlots printerSlots(context.settings, catalog, dialogs);
    ProgressWindow progress(parent);
    // Pictures named without a folder are looked up beside the text first.
    const QString pictureDir =
        memory.editorFile.isEmpty() ? context.state.programDir : QFileInfo(memory.editorFile).absolutePath();
    FormJobTarget target;
    target.catalog = &catalog;
    target.progress = &progress;
    const std::optional<FormJobResult> result = printOnStandardPrinter(context, text, pictureDir, printerSlots, target);
    if (result && result->outcome == PrintJob::Outcome::Failed && context.alerts)
        context.alerts->alertBox(IconStop, result->errorText, 1, QStringLiteral(" &OK "));
}

void runFormEditor(AppContext& context, EditorMemory& memory, QWidget* parent)
{
    EditorWindow window(
        context, memory,
        [&context, &memory](const QByteArray& text, QWidget* printParent) {
            printEditorTextOnStandardPrinter(context, memory, text, printParent);
        },
        parent);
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
