#include "addresswin/CustomerSupplementController.h"

#include "addresswin/SubWindowServices.h"
#include "comm/DialAddress.h"
#include "db/AddressDatabase.h"
#include "platform/CodePage.h"
#include "platform/Text.h"

namespace kardeno {

SpecialDataController::SpecialDataController(AddressDatabase& db, SubWindowServices& services, std::int32_t mainIndex)
    : SubWindowController(db, services), m_mainIndex(mainIndex)
{
    m_db.openSpecialFile();
    m_specialSlot = m_db.findSpecialSlot(mainIndex);
    m_db.readSpecial(m_specialSlot);
    // A free slot, one past the end or a failed read: a new record of this address.
    if (m_db.special.owner() == -1)
        m_db.clearSpecial(mainIndex);
    startTurn();
}

QString SpecialDataController::caption() const
{
    return QStringLiteral("Kundendatenergänzung [") + QString::number(m_specialSlot) + QStringLiteral(". Datensatz]");
}

QByteArray SpecialDataController::storedText(int slot) const
{
    const SpecialSlot& s = specialSlots()[slot];
    switch (s.source) {
    case SpecialSlot::Source::Modem:
        return rTrim(m_db.address.field(AddressRecord::Modem));
    case SpecialSlot::Source::Special:
        return rTrim(m_db.special.field(s.field));
    case SpecialSlot::Source::None:
        break;
    }
    return {};
}

QByteArray SpecialDataController::slotText(int slot) const
{
    if (slot == m_slot)
        return m_input.text();
    return storedText(slot).left(specialSlots()[slot].maxChars);
}

QByteArray SpecialDataController::labelText(int slot) const
{
    const SpecialSlot& s = specialSlots()[slot];
    if (s.captionSetting >= 0)
        return m_db.context().settings.settingTexts[s.captionSetting];
    return s.label ? toAnsi(QString::fromUtf8(s.label)) : QByteArray();
}

std::vector<GridText> SpecialDataController::labels() const
{
    std::vector<GridText> list;
    for (int slot = 0; slot < SpecialSlotCount; ++slot) {
        const SpecialSlot& s = specialSlots()[slot];
        if (s.source != SpecialSlot::Source::None)
            list.push_back({double(s.labelColumn), double(s.labelRow), labelText(slot)});
    }
    return list;
}

// One turn of the window's loop: the field loop starts again at the Modem number.
void SpecialDataController::startTurn()
{
    enterSlot(ModemSlot);
}

void SpecialDataController::enterSlot(int slot)
{
    beginInput(slot, storedText(slot), specialSlots()[slot].maxChars);
    storeField();
}

void SpecialDataController::storeField()
{
    const SpecialSlot& s = specialSlots()[m_slot];
    if (s.source == SpecialSlot::Source::Modem)
        m_db.address.setField(AddressRecord::Modem, m_input.text());
    else if (s.source == SpecialSlot::Source::Special)
        m_db.special.setField(s.field, m_input.text());
}

// "&Modem - wählen" dials the Modem number as it stands in the field. After "&Weiter" the window closes as on Esc,
// without writing; otherwise the input stays at the same slot. The other buttons beside the panel only move on.
void SpecialDataController::pressedInFieldLoop(int id)
{
    if (id != SubWindowControl::Dial)
        return;
    ModemPort port(m_db.context(), m_services.serialDevice());
    const DialResult result =
        dialAddress(m_db.context(), m_db.address.field(AddressRecord::Modem), port, m_services.dialPrompt());
    if (result.carryOn)
        m_closeRequested = true;
}

// The Modem number belongs to the address and stays.
void SpecialDataController::clean()
{
    if (ask(ButtonSet::YesNo, Message::ConfirmClearRecord) == AnswerYes)
        m_db.clearSpecial(m_mainIndex);
}

void SpecialDataController::takeOver()
{
    m_db.special.setOwner(m_mainIndex);
    takeOverRecord(
        m_mainIndex, [this] { return m_db.writeSpecial(m_specialSlot); },
        [this] { m_db.address.setSpecialLink(m_specialSlot); });
}

} // namespace kardeno
