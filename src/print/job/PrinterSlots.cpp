/*
 * Decides which printer slot a form uses and turns the slot's stored choice into a destination a
 * job can print to. Choices live in the settings as blocks and are decoded on each read, so
 * setChoice() takes effect at the next choice(). Both the dialog path and the direct path end in
 * destinationFor(), which may ask the user for a PDF file; the preview path resolves the printer
 * separately because it must not ask anything.
 */
#include "print/job/PrinterSlots.h"

#include "platform/CodePage.h"
#include "print/job/FormPrintCommands.h"

#include <QFileInfo>

namespace kardeno {

int slotCopyFlag(int slot)
{
    switch (slot) {
    case 2: return 10;
    case 3: return 11;
    case 4: return 12;
    default: return 13;
    }
}

QString slotCaption(int slot)
{
    switch (slot) {
    case 2: return QStringLiteral("Auf&kleberdrucker");
    case 3: return QStringLiteral("&Umschlagdrucker");
    case 4: return QStringLiteral("&DL-Umschlagdrucker");
    default: return QStringLiteral("&Standartdrucker");
    }
}

PrinterChoice slotChoice(const AppSettings& settings, int slot)
{
    // Slots count from 1 and the array from 0; a number out of range is clamped, so slot 0 reads
    // entry 0 and slot 9 reads entry 3.
    const PrinterSlotBlocks& blocks = settings.printerSlots[qBound(1, slot, PrinterSlotCount) - 1];
    if (blocks.deviceNames.isEmpty() && blocks.deviceMode.isEmpty() && slot == 4) {
        PrinterChoice dl;
        // The key is stored because pageSize() finds the paper again by key or name.
        dl.paper = QPageSize::key(QPageSize::DLE);
        dl.landscape = true;
        return dl;
    }
    return PrinterChoice::fromBlocks(blocks);
}

int slotForForm(const AppSettings& settings, const QString& formPath)
{
    // Both sides are made absolute, so a relative setting matches the same form given by its full
    // path. The file need not exist.
    const QString canonical = QFileInfo(formPath).absoluteFilePath();
    auto is = [&](FormSetting form) {
        const QString setting = formOf(settings, form).trimmed();
        return !setting.isEmpty() && QFileInfo(setting).absoluteFilePath() == canonical;
    };
    // The first match wins: a form entered both as address label and as A4 letter prints on the
    // label slot.
    if (is(FormSetting::ParcelLabel) || is(FormSetting::AddressLabels))
        return PrinterSlot::Label;
    if (is(FormSetting::LetterA4) || is(FormSetting::LetterA5) || is(FormSetting::ParcelCard))
        return PrinterSlot::Envelope;
    if (is(FormSetting::LetterDl))
        return PrinterSlot::DlEnvelope;
    return PrinterSlot::Standard;
}

int resolutionFor(PrinterCatalog& catalog, const PrinterChoice& setup, const QString& printer)
{
    if (setup.resolution > 0)
        return setup.resolution;
    const int own = catalog.resolution(printer);
    return own > 0 ? own : 600;
}

PrinterSlots::PrinterSlots(AppSettings& settings, PrinterCatalog& catalog, PrintDialogs& dialogs)
    : m_settings(settings), m_catalog(catalog), m_dialogs(dialogs)
{
}

PrinterChoice PrinterSlots::choice(int slot) const
{
    return slotChoice(m_settings, slot);
}

void PrinterSlots::setChoice(int slot, const PrinterChoice& choice)
{
    m_settings.printerSlots[qBound(1, slot, PrinterSlotCount) - 1] = choice.toBlocks();
}

std::optional<PrintDestination> PrinterSlots::choosePrinterDC(int slot, int flags, int& copies)
{
    PrinterChoice initial = choice(slot);
    // The forgotten printer is cleared in the settings before the dialog opens, so it stays
    // cleared even when the user cancels.
    if (!initial.printerName.isEmpty() && !m_catalog.hasPrinter(initial.printerName)) {
        initial = PrinterChoice();
        setChoice(slot, initial);
    }
    const std::optional<PrintDialogs::Result> result = m_dialogs.run(initial, copies, flags);
    if (!result)
        return std::nullopt;
    setChoice(slot, result->choice);
    copies = result->copies;
    // The print flags 0x10C contain 0x100, the setup flags 0x40 do not. After an accepted setup
    // the slot is saved but nothing is returned, just as after a cancel, so the return value alone
    // cannot tell the two apart.
    if ((flags & 0x100) == 0)
        return std::nullopt;
    return destinationFor(result->choice);
}

std::optional<PrintDestination> PrinterSlots::createSlotDC(int slot)
{
    return destinationFor(choice(slot));
}

// A PDF file in the choice takes precedence over a printer name. The printable margins stay at
// zero here.
std::optional<PrintDestination> PrinterSlots::destinationFor(const PrinterChoice& choice)
{
    PrintDestination destination;
    destination.setup = choice;
    if (!choice.pdfFile.isEmpty()) {
        destination.kind = PrintDestination::Kind::PdfFile;
        destination.pdfPath = choice.pdfFile;
        destination.resolution = choice.resolution > 0 ? choice.resolution : 600;
        return destination;
    }
    QString printer = choice.printerName;
    if (!printer.isEmpty()) {
        // A named printer that is gone ends the attempt instead of silently sending the job to the
        // default printer.
        if (!m_catalog.hasPrinter(printer))
            return std::nullopt;
    } else {
        printer = m_catalog.defaultPrinter();
    }
    if (printer.isEmpty()) {
        // The file asked for goes only into this destination, not into the slot, so the next job
        // without a printer asks again.
        const QString file = m_dialogs.askPdfFile();
        if (file.trimmed().isEmpty())
            return std::nullopt;
        destination.kind = PrintDestination::Kind::PdfFile;
        destination.pdfPath = file;
        destination.resolution = choice.resolution > 0 ? choice.resolution : 600;
        return destination;
    }
    destination.printerName = printer;
    destination.resolution = resolutionFor(m_catalog, choice, printer);
    return destination;
}

PrintDestination PrinterSlots::previewDestination(int slot)
{
    const PrinterChoice chosen = choice(slot);
    PrintDestination destination;
    destination.setup = chosen;
    // Starts as a file destination, which is the answer for each early return below; only a
    // printer that exists turns it into a printer destination with margins.
    destination.kind = PrintDestination::Kind::PdfFile;
    destination.pdfPath = chosen.pdfFile;
    destination.resolution = chosen.resolution > 0 ? chosen.resolution : 600;
    if (!chosen.pdfFile.isEmpty())
        return destination;
    const QString printer = chosen.printerName.isEmpty() ? m_catalog.defaultPrinter() : chosen.printerName;
    if (printer.isEmpty() || !m_catalog.hasPrinter(printer))
        return destination;
    destination.kind = PrintDestination::Kind::Printer;
    destination.printerName = printer;
    destination.resolution = resolutionFor(m_catalog, chosen, printer);
    destination.printableMargins = m_catalog.printableMargins(printer, chosen);
    return destination;
}

} // namespace kardeno
