/*
 * Turns the entries of the two printer dialogs into settings and job choices. The setup controller
 * works on the copy counts in the shared settings and saves or reloads them; the range controller
 * changes no settings itself and returns range, copies and destination for the caller to print or
 * preview.
 */
#include "print/job/PrintDialogsLogic.h"

#include "print/form/FormText.h"

#include <cmath>
#include <limits>

namespace kardeno {

int copyCountFromText(const QString& text)
{
    double value = 0;
    int end = 0;
    if (!parseFormNumber(text.trimmed().toLatin1(), 0, value, end))
        return 0;
    const double truncated = std::trunc(value);
    // Limited before the cast, because converting a double outside the int range is undefined;
    // 1e12 becomes 2147483647.
    return static_cast<int>(std::clamp(truncated, double(std::numeric_limits<int>::min()),
                                       double(std::numeric_limits<int>::max())));
}

PrinterSetupController::PrinterSetupController(AppSettings& settings, PrinterSlots& printerSlots,
                                               std::function<void()> save, std::function<void()> reload)
    : m_settings(settings), m_slots(printerSlots), m_save(std::move(save)), m_reload(std::move(reload))
{
}

std::array<QString, PrinterSlotCount> PrinterSetupController::copyTexts() const
{
    std::array<QString, PrinterSlotCount> texts;
    // Slots count from 1, the array from 0, so slot 1 is texts[0].
    for (int slot = 1; slot <= PrinterSlotCount; ++slot)
        texts[slot - 1] = QString::number(m_settings.settingFlags[slotCopyFlag(slot)]);
    return texts;
}

void PrinterSetupController::setUpPrinter(int slot)
{
    // The dialog gets a local copy, so a count changed there does not reach the settings.
    int copies = m_settings.settingFlags[slotCopyFlag(slot)];
    m_slots.choosePrinterDC(slot, PrintDialogs::SetupFlags, copies);
}

void PrinterSetupController::accept(const std::array<QString, PrinterSlotCount>& texts)
{
    // An empty field parses as 0 and is stored as 1, and 250 becomes 99; the range also keeps the
    // cast to one byte lossless.
    for (int slot = 1; slot <= PrinterSlotCount; ++slot)
        m_settings.settingFlags[slotCopyFlag(slot)] =
            static_cast<std::uint8_t>(std::clamp(copyCountFromText(texts[slot - 1]), 1, 99));
    if (m_save)
        m_save();
}

void PrinterSetupController::cancel()
{
    if (m_reload)
        m_reload();
}

void PrintRangeController::setUpPrinter()
{
    // A start value for the dialog only; the copies of the printout come from the text given to
    // print or preview.
    int copies = 1;
    m_slots.choosePrinterDC(m_slot, PrintDialogs::SetupFlags, copies);
}

PrintRangeResult PrintRangeController::print(PrintRange range, const QString& copiesText)
{
    PrintRangeResult result;
    result.range = range;
    // Unlike in the setup dialog, an empty field stays 0 here and 250 stays 250.
    result.copies = copyCountFromText(copiesText);
    result.destination = m_slots.createSlotDC(m_slot);
    return result;
}

PrintRangeResult PrintRangeController::preview(PrintRange range, const QString& copiesText)
{
    PrintRangeResult result;
    result.range = range;
    result.copies = copyCountFromText(copiesText);
    result.destination = m_slots.previewDestination(m_slot);
    return result;
}

} // namespace kardeno
