/*
 * Runs the address form by turning the end of each field input into a move to another field or an
 * act on the record. An ended input arrives in fieldEnded, which either enters another slot or
 * calls dispatch and then starts a new turn unless closing was requested. Typed text goes into the
 * shared buffer m_db.address at once, while the file is written later, for example by navigate
 * before it changes m_currentIndex. Navigation only clears m_loaded and leaves the reading to
 * startTurn, so the index must be set before the next turn begins.
 */
#include "addresswin/AddressWindowController.h"

#include "addresswin/AddressWindowServices.h"
#include "db/AddressDatabase.h"
#include "db/QueryByExample.h"
#include "platform/CodePage.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

namespace kardeno {

AddressWindowController::AddressWindowController(AddressDatabase& db, AddressWindowServices& services, Options options,
                                                 AddressPrintHooks* hooks)
    : m_db(db), m_services(services), m_hooks(hooks), m_options(std::move(options))
{
    m_db.openMainFile();
    m_db.openMultimediaFile();
    m_services.setBusy(true);
    m_currentIndex = m_db.findFreeAddress();
    m_services.setBusy(false);
    // callerArg is a start record in these two modes only; in the others it is a printer slot and
    // must not move the window off the free address found above. Zero is a valid record, hence the
    // test for >= 0.
    const bool choosesStart = m_options.mode == AddressWindowMode::Edit || m_options.mode == AddressWindowMode::Select;
    if (choosesStart && m_options.callerArg >= 0)
        m_currentIndex = m_options.callerArg;
    startTurn();
}

void AddressWindowController::finish()
{
    // A second call does nothing, so this object closes the database once.
    if (m_finished)
        return;
    m_finished = true;
    m_db.close();
}

QString AddressWindowController::caption() const
{
    return m_options.title + QStringLiteral(" [") + QString::number(m_currentIndex) + QStringLiteral(". Datensatz]");
}

QByteArray AddressWindowController::slotText(int slot) const
{
    // The slot being typed in shows the live input; the others come from the record, cut to the
    // slot's width before trailing blanks are removed.
    if (slot == m_slot)
        return m_input.text();
    const FormSlot& s = formSlots()[slot];
    if (!s.field)
        return {};
    return rTrim(m_db.address.field(*s.field).left(s.maxChars));
}

std::vector<GridText> AddressWindowController::labels() const
{
    std::vector<GridText> list;
    for (const FormLabel& label : formLabels())
        list.push_back({double(label.column), double(label.row), toAnsi(QString::fromUtf8(label.text))});
    list.push_back({ZusatzLabelColumn, ZusatzLabelRow, zusatzCaption()});
    return list;
}

QByteArray AddressWindowController::controlText(int controlId) const
{
    return controlCaption(controlId, m_options.mode, m_db.context().settings);
}

QByteArray AddressWindowController::zusatzCaption() const
{
    return m_db.context().settings.settingTexts[ZusatzCaptionSetting];
}

bool AddressWindowController::slotEnterable(int slot) const
{
    if (!formSlots()[slot].field)
        return false;
    if (slot != FirmaSlot)
        return true;
    // Case and outer blanks do not count. "FRAU" must match the whole text, while "HERR" may stand
    // anywhere in it: "Herrn" and "Herr Dr." close Firma, but "Frau Dr." leaves it open.
    const QByteArray anrede = upperAnsi(m_db.address.field(AddressRecord::Anrede).trimmed());
    return anrede != "FRAU" && !anrede.contains("HERR");
}

// One turn of the window's loop: show the record (read it again when needed) and start at the first field.
void AddressWindowController::startTurn()
{
    if (!m_loaded) {
        m_db.readAddress(m_currentIndex);
        m_loaded = true;
    }
    const double count = m_db.recordCount();
    // The 0.0001 keeps the divisor above zero for an empty file. Index 50 of 200 records gives
    // 50000 / 200.0001, just under 250, which is floored to 249; the clamp holds an index past the
    // end at 1000.
    const double position = std::min(std::max(1000.0 * m_currentIndex / (count + 0.0001), 0.0), 1000.0);
    m_scrollPosition = static_cast<int>(std::floor(position));
    enterSlot(KundennummerSlot);
}

void AddressWindowController::enterSlot(int slot)
{
    const FormSlot& s = formSlots()[slot];
    // The slot must have a field. Storing right after beginInput makes the record hold what the
    // input holds, even before the first key.
    beginInput(slot, rTrim(m_db.address.field(*s.field)), s.maxChars);
    storeField();
}

void AddressWindowController::storeField()
{
    m_db.address.setField(*formSlots()[m_slot].field, m_input.text());
}

int AddressWindowController::stepSlot(int slot, int direction) const
{
    do {
        // Adding FormSlotCount keeps the value from going negative: one step back from slot 0
        // gives FormSlotCount - 1. The loop ends because at least one slot is enterable.
        slot = (slot + direction + FormSlotCount) % FormSlotCount;
    } while (!slotEnterable(slot));
    return slot;
}

std::optional<int> AddressWindowController::mnemonicControl(char letter) const
{
    return controlForMnemonic(letter, m_options.mode, m_db.context().settings);
}

void AddressWindowController::beep()
{
    m_services.beep();
}

// What happens after the input of a field ended: move to another field, or end the field loop and carry out
// the event.
void AddressWindowController::fieldEnded(const FormEvent& event)
{
    switch (event.code) {
    case FormEvent::Enter:
    case FormEvent::Down:
        enterSlot(stepSlot(m_slot, +1));
        return;
    case FormEvent::Up:
        enterSlot(stepSlot(m_slot, -1));
        return;
    case FormEvent::PageUp:
        enterSlot(KundennummerSlot);
        return;
    case FormEvent::PageDown:
        enterSlot(KontaktSlot);
        return;
    case FormEvent::Redraw:
        return;
    case FormEvent::FieldClick: {
        const int slot = slotForRegistryNumber(event.id);
        // A number that maps to no slot is ignored, and a click on a closed slot goes to the next
        // enterable one.
        if (slot >= 0 && slot < FormSlotCount)
            enterSlot(slotEnterable(slot) ? slot : stepSlot(slot, +1));
        return;
    }
    case FormEvent::Control:
    case FormEvent::Menu:
        if (event.id >= ControlId::Kennung1 && event.id <= ControlId::Kennung3) {
            // The button's caption is itself the stored value, so its mnemonic ampersand has to go
            // first.
            m_db.address.setField(AddressRecord::Kennung, withoutAmpersands(controlText(event.id)));
            enterSlot(AnredeSlot);
            return;
        }
        if (event.id >= ControlId::Herrn && event.id <= ControlId::Firma) {
            m_db.address.setField(AddressRecord::Anrede, withoutAmpersands(controlText(event.id)));
            // The Anrede stored just above decides here: after "Herrn", Firma is closed and the
            // input goes to the next enterable slot.
            enterSlot(slotEnterable(FirmaSlot) ? FirmaSlot : stepSlot(FirmaSlot, +1));
            return;
        }
        if (event.id >= ControlId::FirstIgnored && event.id <= ControlId::LastIgnored) {
            enterSlot(stepSlot(m_slot, +1));
            return;
        }
        break;
    default:
        // Escape and negative codes go on to dispatch; other codes leave the input where it is.
        if (event.code != FormEvent::Escape && event.code >= 0)
            return;
        break;
    }
    dispatch(event);
    // Input restarts at the first field even when dispatch did nothing. The record is read again
    // only if m_loaded was cleared; otherwise typed changes stay in the buffer.
    if (!m_closeRequested)
        startTurn();
}

void AddressWindowController::dispatch(const FormEvent& event)
{
    switch (event.code) {
    case FormEvent::ThumbMoved:
        // The product is formed in 64 bits so that it cannot overflow. Position 500 of 250 records
        // gives 125000 / 1000 = 125; position 1000 gives the count itself, one past the last
        // record.
        navigate(static_cast<std::int32_t>(static_cast<qint64>(event.id) * m_db.recordCount() / 1000));
        return;
    case FormEvent::Escape:
        // Nothing is written on this path; in Select mode -1 stands for no address chosen.
        if (m_options.mode == AddressWindowMode::Select)
            m_selectedAddressIndex = -1;
        m_closeRequested = true;
        return;
    case FormEvent::Control:
        dispatchControl(event.id);
        return;
    case FormEvent::Menu:
        dispatchMenu(event.id);
        return;
    default:
        return;
    }
}

void AddressWindowController::dispatchMenu(int index)
{
    // A menu item that has a matching button takes the button's path, so both act alike.
    if (const auto id = controlForMenuItem(index)) {
        dispatchControl(*id);
        return;
    }
    if (index == MenuItem::HelpOnHelp)
        m_services.showHelpOnHelp();
    else
        printFromMenu(index);
}

void AddressWindowController::dispatchControl(int id)
{
    const std::int32_t count = m_db.recordCount();
    switch (id) {
    case ControlId::First:
        navigate(0);
        return;
    case ControlId::Previous:
        navigate(m_currentIndex >= 1 ? m_currentIndex - 1 : m_currentIndex);
        return;
    case ControlId::Next:
        // The upper limit is count, not count - 1: with 20 records, 0 to 19, this can reach index
        // 20, the place behind the last one.
        navigate(m_currentIndex < count ? m_currentIndex + 1 : m_currentIndex);
        return;
    case ControlId::Last:
        navigate(std::max(count - 1, 0));
        return;
    case ControlId::TenBack:
        navigate(std::max(m_currentIndex - 10, 0));
        return;
    case ControlId::TenForward:
        navigate(std::min(m_currentIndex + 10, count));
        return;
    case ControlId::Search:
        search();
        return;
    case ControlId::MainAction:
        mainAction();
        return;
    case ControlId::Cancel:
        m_selectedAddressIndex = -1;
        m_closeRequested = true;
        return;
    case ControlId::Copy:
        copyRecord();
        return;
    case ControlId::Clean:
        cleanRecord();
        return;
    case ControlId::Delete:
        deleteRecord();
        return;
    case ControlId::Help:
        m_services.showHelp(QStringLiteral("Adressen-Formular"));
        return;
    case ControlId::Sound:
        playSound();
        return;
    case ControlId::Picture:
        showPicture();
        return;
    case ControlId::Special:
        openSubWindow(true);
        return;
    case ControlId::Multimedia:
        openSubWindow(false);
        return;
    default:
        return;
    }
}

bool AddressWindowController::storeUnlessNewSlot()
{
    // The new-slot test comes first, so a record in a new slot is not written here and counts as
    // success. Of the store results only WriteFailed stops the caller.
    return m_db.newSlot || m_db.writeAddress(m_currentIndex) != StoreResult::WriteFailed;
}

void AddressWindowController::navigate(std::int32_t target)
{
    if (!storeUnlessNewSlot())
        return; // message 2 was shown; the typed changes stay in the form
    // The index changes after the store because the store writes to the old one. Even when target
    // equals the current index, the record is read again.
    m_currentIndex = target;
    reload();
}

int AddressWindowController::ask(ButtonSet buttons, Message message)
{
    return showMessage(*m_db.context().alerts, buttons, message);
}

QByteArray AddressWindowController::customerNumberOf(std::int32_t index) const
{
    // Customer numbers run parallel to the record index: with a first number of 1000, index 5
    // gives 1005.
    return customerNumberText(index + m_db.context().settings.firstCustomerNumber);
}

} // namespace kardeno
