#pragma once

#include "addresswin/SubWindowLayout.h"
#include "gridform/GridFormController.h"
#include "platform/Alerts.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace kardeno {

class AddressDatabase;
class SubWindowServices;

// What the special-data and multimedia windows share: the field loop over their slots, the window loop with the
// buttons of the panel, the database and the take-over of the window's record. Each window says what a turn of its
// loop, its slots and its own buttons do. Database failures are thrown (FileError) to the caller.
class SubWindowController : public GridFormController {
public:
    virtual const std::vector<GridButton>& buttons() const = 0;

protected:
    SubWindowController(AddressDatabase& db, SubWindowServices& services) : m_db(db), m_services(services) {}

    // The field loop: a click, a key or a button of the window's own moves the input on; Esc and the buttons of the
    // panel end it, and unless the window closes, a new turn starts.
    void fieldEnded(const FormEvent& event) override;
    std::optional<int> mnemonicControl(char letter) const override { return controlForMnemonic(letter, buttons()); }
    void beep() override;

    virtual int slotCount() const = 0;
    virtual void enterSlot(int slot) = 0;
    // A turn of the window's loop: the form is shown again and the input starts at the first slot.
    virtual void startTurn() = 0;
    // A button of the window's own (ids from SubWindowControl::FirstFieldLoopId); afterwards the input goes on at
    // the same slot unless the button closed the window.
    virtual void pressedInFieldLoop(int) {}
    // A redraw request: what the window shows is decided again.
    virtual void redraw() {}
    // The buttons of the panel.
    virtual QString helpTopic() const = 0;
    virtual void clean() = 0;
    virtual void takeOver() = 0;

    int ask(ButtonSet buttons, Message message);
    // " Ü&bernehmen ": writes the window's record (writeRecord is false when that failed and message 2 was shown),
    // then links the address at mainIndex to it (link) and writes the address.
    void takeOverRecord(std::int32_t mainIndex, const std::function<bool()>& writeRecord,
                        const std::function<void()>& link);

    AddressDatabase& m_db;
    SubWindowServices& m_services;
};

} // namespace kardeno
