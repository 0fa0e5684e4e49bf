#pragma once

#include "print/job/FormJob.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kardeno {

struct AppContext;
class PrinterSlots;

// The editor's text is printed as it stands (print/TextPrintout.h): no field is filled in, the page commands take
// effect and every other command in braces vanishes from the page. Pictures named without a folder are looked up
// in pictureDir first.

// The pages of the text on a device whose job has started, with the printer margins of the settings; returns
// the abort flag. The device may be a printer's spool, a PDF file or a picture.
bool printEditorPages(PrintDevice& device, PrintJobState& state, PrintMonitor* monitor, const AppContext& context,
                      const QByteArray& text, const QString& pictureDir);

// One whole job with the document name "ZEK-Kardeno Text", printed once.
FormJobResult printEditorJob(AppContext& context, const QByteArray& text, const QString& pictureDir,
                             const FormJobTarget& target);

// "&Drucken..." (and "&Drucken" of the editor's preview, which shows these same pages): the print dialog of the
// standard printer (slot 1), opened with one copy, then the job on the printer chosen there; the copy count the
// dialog returns is not used. Nothing when the user cancels the dialog.
std::optional<FormJobResult> printOnStandardPrinter(AppContext& context, const QByteArray& text,
                                                    const QString& pictureDir, PrinterSlots& printerSlots,
                                                    FormJobTarget target);

} // namespace kardeno
