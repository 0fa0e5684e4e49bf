/*
 * Keeps the four texts of the dialog apart from any window and turns the buttons into writes
 * through the store. The constructor reads the record into the store's one buffer and keeps a copy
 * of it. The OK and cancel handlers fill that buffer anew and hand it to replaceAppointment with
 * the copy, which detects a record changed in between. As the buffer is shared, it must be filled
 * completely before each write.
 */
#include "appointments/AppointmentDialogController.h"

#include "appointments/AppointmentStore.h"
#include "platform/CodePage.h"
#include "platform/Help.h"
#include "platform/Text.h"
#include "settings/AppContext.h"

namespace kardeno {
namespace {

// Indexed by the Edit enum: both must keep the order date, time, person, info, or the loops below
// would put texts into the wrong fields.
constexpr AppointmentRecord::Field EditFields[] = {AppointmentRecord::Datum, AppointmentRecord::Zeit,
                                                   AppointmentRecord::MitWem, AppointmentRecord::Info};

// The file keeps line breaks as CR LF; the edits work with LF.
QString editText(const QByteArray& field)
{
    QString text = fromAnsi(field.trimmed());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

QByteArray fieldText(const QString& edit)
{
    // Line breaks are first brought to LF, so that a text that already holds CR LF does not end up
    // with CR CR LF after the second replacement.
    QString text = edit.trimmed();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return toAnsi(text);
}

QString field(const AddressRecord& address, AddressRecord::Field f)
{
    return fromAnsi(rTrim(address.field(f)));
}

} // namespace

AppointmentDialogController::AppointmentDialogController(AppContext& context, AppointmentStore& store,
                                                         std::int32_t index, bool alarmMode)
    : m_context(context), m_store(store), m_index(index), m_alarmMode(alarmMode)
{
    // A new appointment reads nothing: m_original keeps its default value, which store() does not
    // use while the index is negative.
    if (m_index < 0) {
        m_index = -1;
        m_texts[DatumEdit] = m_context.clock->dateText();
        m_texts[ZeitEdit] = m_context.clock->timeText();
        return;
    }
    m_store.readAppointment(m_index);
    // The copy is needed because the buffer is overwritten by every later read, clear or store.
    m_original = m_store.appointment;
    for (int e = 0; e < EditCount; ++e)
        m_texts[std::size_t(e)] = editText(m_store.appointment.field(EditFields[e]));
}

void AppointmentDialogController::close()
{
    m_closed = true;
    closeHelp();
}

void AppointmentDialogController::okPressed()
{
    AppointmentRecord& record = m_store.appointment;
    // Starts from a blank record with status free and flags 0. In alarm mode this is already what
    // gets written; in normal mode the zero flags leave the acknowledged bit unset, so the alarm
    // can come again.
    m_store.clearAppointment();
    if (m_alarmMode) {
        // Done: the slot is free again. One that another program has changed or freed meanwhile stays as it is.
        m_store.replaceAppointment(m_index, m_original);
        close();
        return;
    }
    record.setStatus(AppointmentRecord::StatusAppointment);
    for (int e = 0; e < EditCount; ++e)
        record.setField(EditFields[e], fieldText(m_texts[std::size_t(e)]));
    // The test reads the fields back after the texts were trimmed, so edits holding only blanks or
    // line breaks count as empty. A date and time alone are not enough.
    if (record.field(AppointmentRecord::MitWem).isEmpty() && record.field(AppointmentRecord::Info).isEmpty()) {
        if (m_context.alerts)
            showMessage(*m_context.alerts, ButtonSet::Cancel, Message::AppointmentEmpty);
        // Leaves m_closed false, so the dialog stays open with its texts; only the buffer has
        // changed, not the file.
        return;
    }
    store();
    close();
}

// The edited appointment goes back into its record, or into a free one when it is new or when another program
// has changed or deleted it since the dialog read it (its version stays).
void AppointmentDialogController::store()
{
    if (m_index >= 0) {
        // Written and Failed both end here, since the store has already reported a failure. Only
        // Changed goes on to a new record.
        const AppointmentStore::SlotWrite written = m_store.replaceAppointment(m_index, m_original);
        if (written != AppointmentStore::SlotWrite::Changed)
            return;
        showChanged(QStringLiteral("Ich speichere Ihre Fassung als neuen Termin."));
    }
    // replaceAppointment does not touch the buffer, so it still holds the user's texts here. The
    // index moves to the new record only when the write succeeded.
    const std::int32_t index = m_store.storeNewAppointment();
    if (index >= 0)
        m_index = index;
}

void AppointmentDialogController::showChanged(const QString& consequence)
{
    MessageDetail detail;
    detail.errorText = consequence;
    if (m_context.alerts)
        showMessage(*m_context.alerts, ButtonSet::Ok, Message::AppointmentChanged, detail);
}

void AppointmentDialogController::cancelPressed()
{
    // In normal mode nothing is written, so the record stays as it is in the file.
    if (m_alarmMode) {
        // The edits are dropped; only the acknowledged bit changes, unless another program has changed or freed
        // the appointment meanwhile.
        m_store.appointment = m_original;
        // The other flag bits are kept: flags 0 become 1, flags 4 become 5. The comparison in
        // replaceAppointment ignores flags, so the unmodified copy can serve as the expected
        // record.
        m_store.appointment.setFlags(std::int16_t(m_original.flags() | AppointmentRecord::AcknowledgedBit));
        m_store.replaceAppointment(m_index, m_original);
    }
    close();
}

void AppointmentDialogController::helpPressed()
{
    showHelpTopic(QStringLiteral("Terminfenster"));
}

void AppointmentDialogController::chooseAddressPressed(AppointmentAddressChooser& chooser)
{
    if (m_alarmMode)
        return;
    if (const std::optional<AddressRecord> address = chooser.chooseAddress())
        addressChosen(*address);
}

// An address with a company gives "company postcode town" for the person edit and "Mit first-name
// name" for Info; without one, the person edit gets salutation and names, and Info the street,
// postcode and town. The person edit is replaced, while Info is extended: "Call back" becomes
// "Call back", a tab and the new part.
void AppointmentDialogController::addressChosen(const AddressRecord& address)
{
    QString info = m_texts[InfoEdit].trimmed();
    if (!info.isEmpty())
        info += QLatin1Char('\t');
    QString whom;
    const QString space(QLatin1Char(' '));
    if (!address.field(AddressRecord::Firma).trimmed().isEmpty()) {
        whom = field(address, AddressRecord::Firma) + space + field(address, AddressRecord::Plz) + space +
               field(address, AddressRecord::Ort);
        info += QStringLiteral("Mit ") + field(address, AddressRecord::Vorname) + space +
                field(address, AddressRecord::Name);
    } else {
        whom = field(address, AddressRecord::Anrede) + space + field(address, AddressRecord::Vorname) + space +
               field(address, AddressRecord::Name);
        info += field(address, AddressRecord::Strasse) + QStringLiteral("  ") + field(address, AddressRecord::Plz) +
                space + field(address, AddressRecord::Ort);
    }
    // Trimming removes the blanks left at the ends by empty address fields, and the tab if nothing
    // follows it. Lengths are not checked here: setField cuts the text when the appointment is
    // stored.
    m_texts[MitWemEdit] = whom.trimmed();
    m_texts[InfoEdit] = info.trimmed();
}

} // namespace kardeno
