#pragma once

#include "settings/AppSettings.h"

#include <QPageLayout>
#include <QPageSize>
#include <QString>

namespace kardeno {

// What a printer slot remembers of the print-setup dialog: which printer (or PDF file) and its page setup.
// Stored as the slot's two blocks: the printer names and the page setup, each as "key=value" lines.
struct PrinterChoice {
    QString printerName; // a CUPS destination; empty: the default destination
    QString pdfFile;     // set when the output goes to a PDF file instead of a printer
    QString paper = QStringLiteral("A4");
    bool landscape = false;
    int resolution = 0;  // dots per inch; 0: the printer's own
    int duplex = 0;      // 0 one-sided, 1 long edge, 2 short edge
    bool color = true;

    bool operator==(const PrinterChoice&) const = default;

    bool isEmpty() const { return printerName.isEmpty() && pdfFile.isEmpty(); }
    QPageSize pageSize() const;
    QPageLayout::Orientation orientation() const;

    PrinterSlotBlocks toBlocks() const;
    // An empty or unreadable names block gives an empty choice (the default printer).
    static PrinterChoice fromBlocks(const PrinterSlotBlocks& blocks);
};

} // namespace kardeno
