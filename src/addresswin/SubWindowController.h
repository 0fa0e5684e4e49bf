#pragma once

#include "gridform/FieldInput.h"
#include "addresswin/SubWindowLayout.h"
#include "platform/Alerts.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace kardeno {

class AddressDatabase;
class SubWindowServices;

// What the special-data and multimedia windows share: the field input of the slot being edited, the keys and
// clicks that end it, and the request to close. The window draws what its controller holds and forwards the
// user's acts here. Database failures are thrown (FileError) to the caller.
class SubWindowController {
public:
    virtual ~SubWindowController() = default;

    // The user's acts.
    void keyPressed(const KeyPress& press);
    void controlPressed(int id);
    void fieldClicked(int registryNumber);
    void caretClicked(int column);
    void closeBoxPressed();
    void redrawRequested();

    // What the window shows.
    virtual QString caption() const = 0;
    virtual const std::vector<SubWindowButton>& buttons() const = 0;
    // The text in the frame of a slot (the edited text for the current one).
    virtual QByteArray slotText(int slot) const = 0;
    // The fixed texts of the form; Windows-1252.
    struct Label {
        double column;
        double row;
        QByteArray text;
    };
    virtual std::vector<Label> labels() const { return {}; }
    int currentSlot() const { return m_slot; }
    int caret() const { return m_input.caret(); }
    bool closeRequested() const { return m_closeRequested; }

protected:
    SubWindowController(AddressDatabase& db, SubWindowServices& services) : m_db(db), m_services(services) {}

    // The input of the current slot ended with this event.
    virtual void fieldEnded(const FormEvent& event) = 0;
    // Puts the edited text into the record buffer.
    virtual void storeField() = 0;
    void beginInput(int slot, const QByteArray& text, int maxChars);
    int ask(ButtonSet buttons, Message message);
    // " Ü&bernehmen ": writes the window's record (writeRecord is false when that failed and message 2 was shown),
    // then links the address at mainIndex to it (link) and writes the address.
    void takeOverRecord(std::int32_t mainIndex, const std::function<bool()>& writeRecord,
                        const std::function<void()>& link);

    AddressDatabase& m_db;
    SubWindowServices& m_services;
    FieldInput m_input;
    int m_slot = 0;
    bool m_closeRequested = false;
};

} // namespace kardeno
