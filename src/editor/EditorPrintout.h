#pragma once

#include "print/PrintJob.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kardeno {

struct AppContext;
class PrinterSlots;

// The editor's text printed as it stands: no field is filled in, the page commands (lines, boxes, ellipses,
// fonts, pictures) take effect and every other command in braces vanishes from the page.
struct EditorPrintout {
    PrintDestination destination;
    PrinterCatalog* catalog = nullptr;       // where a printer destination goes
    PrintProgressWindow* progress = nullptr; // none in tests
    QString pictureDir;                      // where relative picture names are looked up first
};

// The document name of the editor's print jobs.
inline const QString EditorDocumentName = QStringLiteral("ZEK-Kardeno Text");

// Draws the text on a device inside a started job, with the printer margins of the settings; returns the abort
// flag.
bool renderEditorText(PrintDevice& device, PrintJobState& job, PrintMonitor* monitor, const AppContext& context,
                      const QByteArray& text, const QString& pictureDir);

// One whole job "ZEK-Kardeno Text": printed once, whatever copy count the print dialog returned.
PrintJob::Outcome printEditorText(AppContext& context, const QByteArray& text, const EditorPrintout& printout,
                                  QString* errorText);

// "&Drucken...": the print dialog of the standard printer (slot 1), opened with one copy, then the printout on
// the printer chosen there. Nothing when the user cancels the dialog.
std::optional<PrintJob::Outcome> printOnStandardPrinter(AppContext& context, const QByteArray& text,
                                                        PrinterSlots& printerSlots, PrinterCatalog* catalog,
                                                        PrintProgressWindow* progress, const QString& pictureDir,
                                                        QString* errorText);

} // namespace kardeno
