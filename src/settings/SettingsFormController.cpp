#include "settings/SettingsFormController.h"

#include "platform/CodePage.h"
#include "platform/Help.h"
#include "platform/Text.h"
#include "settings/ConfigFile.h"
#include "settings/NumberText.h"

#include <cmath>

namespace kardeno {

namespace {

// Where the slots of each window keep their values.

// Sender: the field of the sender block, in input order (Telefon, Telefax, BTX, Telex row by row).
constexpr std::array<SenderRecord::Field, 14> SenderSlotFields{
    SenderRecord::Name1,  SenderRecord::Name2, SenderRecord::Strasse, SenderRecord::Ort,   SenderRecord::Telefon,
    SenderRecord::Telefax, SenderRecord::Btx,  SenderRecord::Telex,   SenderRecord::Bank1, SenderRecord::Blz1,
    SenderRecord::Konto1, SenderRecord::Bank2, SenderRecord::Blz2,    SenderRecord::Konto2,
};

// General: two margins (SettingFlags), the first customer number, then four texts.
namespace GeneralSlot {
constexpr int TopMargin = 0;
constexpr int LeftMargin = 1;
constexpr int FirstCustomerNumber = 2;
constexpr int FirstText = 3; // "1.Kennungsschalter:" .. "Kundenfor. Zusatz:"
} // namespace GeneralSlot
constexpr int TopMarginFlag = 5;  // "Druckerrand oben:", lines of the printer's default font
constexpr int LeftMarginFlag = 6; // "Druckerrand links:", characters of the printer's default font
constexpr int FirstKennungText = 2; // SettingTexts 2..4: the Kennung switches, 5: the caption of Zusatz 5

// Special: SettingTexts 6..13 (the captions of the four additional fields, the modem commands, the hand-over
// program), one slot each.
constexpr int FirstSpecialText = 6;
constexpr int HandOverText = 13;

// The option bits: bit 2 is "Adressenvergleich"; accepting the general window clears bits 0 and 1.
constexpr std::int16_t SimilarCheckBit = 4;
constexpr std::int16_t AcceptClearedBits = 3;

constexpr double FirstCustomerNumberAfterClean = 1.0;

} // namespace

double settingsNumber(const QByteArray& text)
{
    const double value = leadingNumber(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    return std::isfinite(value) ? value : 0.0;
}

std::uint8_t marginByte(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Only the low 8 bits count, so any whole number far outside the range may wrap like one inside it.
    const double whole = std::fmod(std::trunc(value), 256.0);
    return static_cast<std::uint8_t>(static_cast<int>(whole) & 0xFF);
}

SettingsFormController::SettingsFormController(SettingsWindowKind kind, AppContext& context,
                                               SettingsFormActions& actions)
    : m_form(settingsForm(kind)), m_context(context), m_actions(actions), m_openedWith(context.settings)
{
    m_addressCheck = (context.settings.optionBits & SimilarCheckBit) != 0;
    enterSlot(0);
}

QByteArray SettingsFormController::storedText(int slot) const
{
    const AppSettings& settings = m_context.settings;
    switch (m_form.kind) {
    case SettingsWindowKind::Sender:
        return settings.sender.field(SenderSlotFields[slot]);
    case SettingsWindowKind::General:
        if (slot == GeneralSlot::TopMargin)
            return QByteArray::number(settings.settingFlags[TopMarginFlag]);
        if (slot == GeneralSlot::LeftMargin)
            return QByteArray::number(settings.settingFlags[LeftMarginFlag]);
        if (slot == GeneralSlot::FirstCustomerNumber)
            return formatNumber(settings.firstCustomerNumber);
        return settings.settingTexts[FirstKennungText + slot - GeneralSlot::FirstText];
    case SettingsWindowKind::Special:
        break;
    }
    return settings.settingTexts[FirstSpecialText + slot];
}

void SettingsFormController::store(int slot, const QByteArray& text)
{
    AppSettings& settings = m_context.settings;
    switch (m_form.kind) {
    case SettingsWindowKind::Sender:
        settings.sender.setField(SenderSlotFields[slot], text);
        return;
    case SettingsWindowKind::General:
        if (slot == GeneralSlot::TopMargin)
            settings.settingFlags[TopMarginFlag] = marginByte(settingsNumber(text));
        else if (slot == GeneralSlot::LeftMargin)
            settings.settingFlags[LeftMarginFlag] = marginByte(settingsNumber(text));
        else if (slot == GeneralSlot::FirstCustomerNumber)
            settings.firstCustomerNumber = settingsNumber(text);
        else
            settings.settingTexts[FirstKennungText + slot - GeneralSlot::FirstText] = text;
        return;
    case SettingsWindowKind::Special:
        settings.settingTexts[FirstSpecialText + slot] = text;
        return;
    }
}

QByteArray SettingsFormController::slotText(int slot) const
{
    if (slot == m_slot)
        return m_input.text();
    return storedText(slot).left(m_form.fields[slot].maxChars);
}

std::vector<GridText> SettingsFormController::labels() const
{
    std::vector<GridText> list;
    for (const SettingsLabel& label : m_form.labels)
        list.push_back({label.column, label.row, toAnsi(QString::fromUtf8(label.text))});
    return list;
}

// A field is offered without its trailing blanks (the general window's values as they are).
void SettingsFormController::enterSlot(int slot)
{
    const QByteArray text = storedText(slot);
    beginInput(slot, m_form.kind == SettingsWindowKind::General ? text : rTrim(text), m_form.fields[slot].maxChars);
    m_offered = m_input.text();
}

// The input of the current field ended: its text goes into the settings, then the field loop moves on, or it
// ends and the window acts on the event.
void SettingsFormController::fieldEnded(const FormEvent& event)
{
    // A field passed through unchanged keeps its value: a margin of 255 shows as "25" in its two places.
    if (m_input.text() != m_offered)
        store(m_slot, m_input.text());
    switch (event.code) {
    case FormEvent::FieldClick: {
        const int slot = m_form.slotForRegistryNumber(event.id);
        enterSlot(slot >= 0 ? slot : m_slot);
        return;
    }
    case FormEvent::Control:
    case FormEvent::Menu:
        if (event.id < SettingsControl::FirstFieldLoopId) {
            dispatch(event.id);
            return;
        }
        if (m_form.kind == SettingsWindowKind::Special && event.id == SettingsControl::SerialPort)
            m_actions.setUpSerialPort();
        else if (m_form.kind == SettingsWindowKind::Special && event.id == SettingsControl::HandOver)
            m_actions.chooseHandOverProgram();
        enterSlot(m_slot); // the settings may have changed: offer the field again
        return;
    case FormEvent::Redraw:
        enterSlot(m_slot);
        return;
    case FormEvent::Escape:
        cancel();
        return;
    default:
        enterSlot(movedSlot(event.code, m_form.slotCount() - 1));
        return;
    }
}

// A button that ends the field loop. Afterwards the loop starts again at the first field, unless the window
// closed.
void SettingsFormController::dispatch(int id)
{
    switch (id) {
    case SettingsControl::Help:
        showHelpTopic(QString::fromUtf8(m_form.helpKeyword));
        break;
    case SettingsControl::Accept:
        accept();
        return;
    case SettingsControl::Cancel:
        cancel();
        return;
    case SettingsControl::Clean:
        clean();
        break;
    default:
        break; // other buttons (F2 to F7 of the field input) are ignored
    }
    enterSlot(0);
}

void SettingsFormController::accept()
{
    if (m_form.kind == SettingsWindowKind::General) {
        std::int16_t bits = m_context.settings.optionBits;
        bits = static_cast<std::int16_t>(bits & ~(AcceptClearedBits | SimilarCheckBit));
        if (m_addressCheck)
            bits = static_cast<std::int16_t>(bits | SimilarCheckBit);
        m_context.settings.optionBits = bits;
    }
    m_closeRequested = true;
    saveSettings(m_context);
}

void SettingsFormController::cancel()
{
    m_closeRequested = true;
    discardSettingsChanges(m_context, m_openedWith);
}

void SettingsFormController::clean()
{
    if (showMessage(*m_context.alerts, ButtonSet::YesNo, Message::ConfirmClearRecord) != AnswerYes)
        return;
    AppSettings& settings = m_context.settings;
    switch (m_form.kind) {
    case SettingsWindowKind::Sender:
        settings.sender.bytes.fill(' ');
        return;
    case SettingsWindowKind::General:
        settings.settingFlags[TopMarginFlag] = 0;
        settings.settingFlags[LeftMarginFlag] = 0;
        settings.firstCustomerNumber = FirstCustomerNumberAfterClean;
        return;
    case SettingsWindowKind::Special:
        // The captions and the modem commands; the hand-over program stays.
        for (int index = FirstSpecialText; index < HandOverText; ++index)
            settings.settingTexts[index].clear();
        return;
    }
}

} // namespace kardeno
