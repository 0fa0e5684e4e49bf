#pragma once

#include "addresswin/SubWindowController.h"

#include <cstdint>

namespace kardeno {

// The special-data window "Kundendatenergänzung": the address's Modem number and its special-data record (four
// additional fields, bank, bank code, account number). The record is read once per opening; only " Ü&bernehmen "
// writes it, with the link in the address. "&Modem - wählen" dials the Modem number.
class SpecialDataController : public SubWindowController {
public:
    // The address at mainIndex is in the database's address buffer and stored.
    SpecialDataController(AddressDatabase& db, SubWindowServices& services, std::int32_t mainIndex);

    QString caption() const override;
    const std::vector<GridButton>& buttons() const override { return specialDataButtons(); }
    QByteArray slotText(int slot) const override;
    // The caption of a slot's label (slots 2 to 5 from the settings); Windows-1252.
    QByteArray labelText(int slot) const;
    std::vector<GridText> labels() const override;
    // Registry numbers equal slots.
    FieldRegistry registry(const GridMetrics& grid) const override { return specialDataRegistry(grid); }
    std::int32_t specialSlot() const { return m_specialSlot; }

protected:
    // The buffers follow the field as the user types; nothing reaches the file before " Ü&bernehmen ".
    void storeField() override;
    // Slot 1 has no field.
    bool slotEnterable(int slot) const override { return specialSlots()[slot].maxChars > 0; }
    int slotCount() const override { return SpecialSlotCount; }
    void enterSlot(int slot) override;
    void startTurn() override;
    void pressedInFieldLoop(int id) override;
    QString helpTopic() const override { return QStringLiteral("Adressen-Spezial Formular"); }
    void clean() override;
    void takeOver() override;

private:
    QByteArray storedText(int slot) const;

    std::int32_t m_mainIndex;
    std::int32_t m_specialSlot;
};

} // namespace kardeno
