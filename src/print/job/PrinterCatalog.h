#pragma once

#include "print/job/PrinterChoice.h"

#include <QMarginsF>
#include <QString>
#include <QStringList>

namespace kardeno {

// The printers of the system and the hand-over of a finished document to one of them.
class PrinterCatalog {
public:
    virtual ~PrinterCatalog() = default;
    virtual QStringList printerNames() = 0;
    virtual QString defaultPrinter() = 0; // empty when there is none
    virtual int resolution(const QString& printer) = 0; // dots per inch; 0 when unknown
    // The edges of the paper the printer cannot print on, in millimetres of the page as the setup turns it
    // (portrait or landscape); none when the printer reports none.
    virtual QMarginsF printableMargins(const QString& printer, const PrinterChoice& setup)
    {
        (void)printer;
        (void)setup;
        return {};
    }
    // Sends a PDF file as one job; false with a German error text when the spooler refused it.
    virtual bool printFile(const QString& printer, const QString& pdfPath, const QString& title,
                           const PrinterChoice& setup, QString& error) = 0;

    bool hasPrinter(const QString& name) { return printerNames().contains(name); }
};

// The printers of the local CUPS scheduler.
class CupsPrinterCatalog : public PrinterCatalog {
public:
    QStringList printerNames() override;
    QString defaultPrinter() override;
    int resolution(const QString& printer) override;
    QMarginsF printableMargins(const QString& printer, const PrinterChoice& setup) override;
    bool printFile(const QString& printer, const QString& pdfPath, const QString& title, const PrinterChoice& setup,
                   QString& error) override;
};

} // namespace kardeno
