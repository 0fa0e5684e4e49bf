#pragma once

#include "appointments/AppointmentRecord.h"
#include "db/AddressRecord.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace kardeno {

struct AppContext;
class AppointmentStore;

// How "Adresse &wählen" gets an address: the address window in its select mode. Nothing when the user left it
// without choosing.
class AppointmentAddressChooser {
public:
    virtual ~AppointmentAddressChooser() = default;
    virtual std::optional<AddressRecord> chooseAddress() = 0;
};

// The rules of "Terminbearbeitung": one appointment of the open file in four edits. In normal mode "&OK" stores it
// (and so re-arms its alarm); in alarm mode "&OK" deletes it and "&Abbruch" acknowledges its alarm.
class AppointmentDialogController {
public:
    enum Edit { DatumEdit, ZeitEdit, MitWemEdit, InfoEdit, EditCount };

    // index -1: a new appointment with today's date and the current time; "&OK" stores it in the record that is
    // free at that moment.
    AppointmentDialogController(AppContext& context, AppointmentStore& store, std::int32_t index, bool alarmMode);

    const QString& text(Edit edit) const { return m_texts[edit]; }
    void setText(Edit edit, const QString& text) { m_texts[edit] = text; }
    // The record of the appointment; -1 for a new one until it has been stored.
    std::int32_t index() const { return m_index; }
    bool alarmMode() const { return m_alarmMode; }
    bool closed() const { return m_closed; }

    void okPressed();     // "&OK"
    void cancelPressed(); // "&Abbruch"
    void helpPressed();   // "&Hilfe"
    // "Adresse &wählen" (normal mode only): the person goes into "mit wem", what the address adds into Info.
    void chooseAddressPressed(AppointmentAddressChooser& chooser);
    void addressChosen(const AddressRecord& address);

private:
    void close();
    void store();
    void showChanged(const QString& consequence);

    AppContext& m_context;
    AppointmentStore& m_store;
    std::int32_t m_index;
    bool m_alarmMode;
    AppointmentRecord m_original; // the record as it was read: another program may change it meanwhile
    bool m_closed = false;
    std::array<QString, EditCount> m_texts;
};

} // namespace kardeno
