#pragma once

#include "print/job/PrintSelection.h"
#include "print/job/PrinterSlots.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace kardeno {

// A number typed into a copy field: the leading number of the text, truncated; 0 when there is none.
int copyCountFromText(const QString& text);

// "Druckereinrichtung": the copy counts of the four slots and their printers.
class PrinterSetupController {
public:
    // save and reload write and read the whole configuration file.
    PrinterSetupController(AppSettings& settings, PrinterSlots& printerSlots, std::function<void()> save,
                           std::function<void()> reload);

    // The copy counts of slots 1 to 4 as the edit fields show them.
    std::array<QString, PrinterSlotCount> copyTexts() const;
    // "&Einrichtung": the print-setup dialog on the slot; the choice stays in the slot.
    void setUpPrinter(int slot);
    // "&Übernehmen": each count truncated and brought into 1 to 99; all settings saved.
    void accept(const std::array<QString, PrinterSlotCount>& texts);
    // "&Abbruch": every setting read again from the file, which drops the printers chosen meanwhile.
    void cancel();

private:
    AppSettings& m_settings;
    PrinterSlots& m_slots;
    std::function<void()> m_save;
    std::function<void()> m_reload;
};

// "Drucker-Dialog": print range, copies and the printer of a printout from the address window.
struct PrintRangeResult {
    PrintRange range = PrintRange::SearchAll;
    int copies = 1;
    std::optional<PrintDestination> destination; // nothing: no job
};

class PreviewPages;

// What "&Vorschau" of "Drucker-Dialog" shows for a choice: the pages its printout would print; nothing when there
// is nothing to show.
using RangePreview = std::function<std::unique_ptr<PreviewPages>(const PrintRangeResult& chosen)>;

class PrintRangeController {
public:
    PrintRangeController(PrinterSlots& printerSlots, int slot) : m_slots(printerSlots), m_slot(slot) {}

    // "Drucker &Einrichtung": the print-setup dialog on the slot; the dialog stays open.
    void setUpPrinter();
    // "&Drucken": copies as typed (not limited), the range, and the slot's printer.
    PrintRangeResult print(PrintRange range, const QString& copiesText);
    // "&Vorschau": the same choice, measured on the slot's printer without asking anything.
    PrintRangeResult preview(PrintRange range, const QString& copiesText);

private:
    PrinterSlots& m_slots;
    int m_slot;
};

} // namespace kardeno
