#include "print/ui/QtPrintDialogs.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace kardeno {

std::optional<PrintDialogs::Result> QtPrintDialogs::run(const PrinterChoice& initial, int copies, int flags)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!initial.pdfFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(initial.pdfFile);
    } else if (!initial.printerName.isEmpty()) {
        printer.setPrinterName(initial.printerName);
    }
    printer.setPageSize(initial.pageSize());
    printer.setPageOrientation(initial.orientation());
    printer.setDuplex(initial.duplex == 1   ? QPrinter::DuplexLongSide
                      : initial.duplex == 2 ? QPrinter::DuplexShortSide
                                            : QPrinter::DuplexNone);
    printer.setColorMode(initial.color ? QPrinter::Color : QPrinter::GrayScale);
    printer.setCopyCount(std::max(1, copies));

    QPrintDialog dialog(&printer, m_parent);
    const bool setupOnly = (flags & PrintDialogs::PrintFlags) != PrintDialogs::PrintFlags;
    dialog.setWindowTitle(setupOnly ? QStringLiteral("Druckereinrichtung") : QStringLiteral("Drucken"));
    // no page numbers and no selection: a form is printed whole
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // Qt's dialog always offers "Drucken"; the setup only stores the choice.
    if (setupOnly) {
        for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>()) {
            if (QPushButton* confirm = buttons->button(QDialogButtonBox::Ok))
                confirm->setText(QStringLiteral("OK"));
        }
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    Result result;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        result.choice.pdfFile = printer.outputFileName();
    else
        result.choice.printerName = printer.printerName();
    result.choice.paper = printer.pageLayout().pageSize().key();
    result.choice.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    result.choice.resolution = printer.outputFormat() == QPrinter::PdfFormat ? 0 : printer.resolution();
    result.choice.duplex = printer.duplex() == QPrinter::DuplexLongSide    ? 1
                           : printer.duplex() == QPrinter::DuplexShortSide ? 2
                                                                           : 0;
    result.choice.color = printer.colorMode() == QPrinter::Color;
    result.copies = printer.copyCount();
    return result;
}

QString QtPrintDialogs::askPdfFile()
{
    return QFileDialog::getSaveFileName(m_parent, QStringLiteral("Druckausgabe als PDF speichern"), QString(),
                                        QStringLiteral("PDF-Dateien (*.pdf)"));
}

} // namespace kardeno
