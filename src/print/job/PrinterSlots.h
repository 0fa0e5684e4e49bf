#pragma once

#include "print/job/PrintJob.h"
#include "print/job/PrinterCatalog.h"
#include "print/job/PrinterChoice.h"
#include "settings/AppSettings.h"

#include <QString>

#include <optional>

namespace kardeno {

// The four printer slots (PrinterSlot in settings/SettingIndex.h).
constexpr int PrinterSlotCount = 4;
int slotCopyFlag(int slot);     // SettingFlags index of the slot's copy count: 13, 10, 11, 12
QString slotCaption(int slot);  // "&Standartdrucker", ...

// The slot's stored choice; a slot without one prints on the default printer, the DL envelope printer on DL
// envelopes (landscape).
PrinterChoice slotChoice(const AppSettings& settings, int slot);

// The slot a form prints on by its purpose (the form settings); slot 1 for any other form.
int slotForForm(const AppSettings& settings, const QString& formPath);

// The resolution to render for a printer: the slot's own choice, else the printer's, else 600 dpi.
int resolutionFor(PrinterCatalog& catalog, const PrinterChoice& setup, const QString& printer);

// The print dialog (flags 0x10C) and the print-setup dialog (flags 0x40) as windows show them.
class PrintDialogs {
public:
    static constexpr int PrintFlags = 0x10C;
    static constexpr int SetupFlags = 0x40;

    struct Result {
        PrinterChoice choice;
        int copies = 1;
    };
    virtual ~PrintDialogs() = default;
    // Opens on the given choice (empty: the default printer). Nothing when the user cancels.
    virtual std::optional<Result> run(const PrinterChoice& initial, int copies, int flags) = 0;
    // Asks for the PDF file to print into when the system has no printer at all. Empty: cancelled.
    virtual QString askPdfFile() = 0;
};

// Finds and remembers the printer of each slot in the settings' printer blocks.
class PrinterSlots {
public:
    PrinterSlots(AppSettings& settings, PrinterCatalog& catalog, PrintDialogs& dialogs);

    PrinterChoice choice(int slot) const;
    void setChoice(int slot, const PrinterChoice& choice);

    // Shows the dialog on the slot's printer; a stored printer that no longer exists is forgotten first and the
    // dialog opens on the default. On acceptance the slot keeps the choice and copies takes the dialog's count;
    // with the print flags the destination is returned.
    std::optional<PrintDestination> choosePrinterDC(int slot, int flags, int& copies);

    // The slot's printer without a dialog; with none chosen the default destination; with no printer at all a
    // PDF file the user names. Nothing when the stored printer is gone or the user names no file.
    std::optional<PrintDestination> createSlotDC(int slot);

    std::optional<PrintDestination> destinationFor(const PrinterChoice& choice);

    // The slot's printer as a preview measures its pages, without asking anything: its paper and the edges the
    // printer cannot print on; the slot's paper alone when it prints into a file, when there is no printer at all
    // or when the stored one is gone.
    PrintDestination previewDestination(int slot);

private:
    AppSettings& m_settings;
    PrinterCatalog& m_catalog;
    PrintDialogs& m_dialogs;
};

} // namespace kardeno
