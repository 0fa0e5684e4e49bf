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
    const std::vector<SubWindowButton>& buttons() const override { return specialDataButtons(); }
    QByteArray slotText(int slot) const override;
    // The caption of a slot's label (slots 2 to 5 from the settings); Windows-1252.
    QByteArray labelText(int slot) const;
    std::vector<Label> labels() const override;
    std::int32_t specialSlot() const { return m_specialSlot; }

protected:
    void fieldEnded(const FormEvent& event) override;
    void storeField() override;

private:
    void startTurn();
    void enterSlot(int slot);
    QByteArray storedText(int slot) const;
    int stepSlot(int slot, int direction) const;
    void dispatch(const FormEvent& event);
    void takeOver();
    void dial();

    std::int32_t m_mainIndex;
    std::int32_t m_specialSlot;
};

} // namespace kardeno
