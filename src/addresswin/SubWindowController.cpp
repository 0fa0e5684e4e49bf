/*
 * Carries out the window loop that the sub windows share. A form event moves the input to a slot,
 * runs a button or asks the window to close through m_closeRequested. What a slot, a turn or a
 * button means is left to the window's own virtual methods.
 */
#include "addresswin/SubWindowController.h"

#include "addresswin/SubWindowServices.h"
#include "db/AddressDatabase.h"
#include "platform/CodePage.h"
#include "platform/Help.h"

#include <QFileInfo>

namespace kardeno {

// The name is trimmed first, so a field of blanks counts as empty. A directory gives an empty path
// too, because isFile() is false for it.
QString existingFile(const QByteArray& name)
{
    const QString path = fromAnsi(name.trimmed());
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    return path;
}

void SubWindowController::fieldEnded(const FormEvent& event)
{
    switch (event.code) {
    case FormEvent::FieldClick:
        if (event.id >= 0 && event.id < slotCount() && slotEnterable(event.id))
            enterSlot(event.id);
        return;
    case FormEvent::Control:
    case FormEvent::Menu:
        // Smaller ids leave for the second switch, which may start a new turn. The window's own
        // buttons go back to the current slot instead.
        if (event.id < SubWindowControl::FirstFieldLoopId)
            break;
        pressedInFieldLoop(event.id);
        if (!m_closeRequested)
            enterSlot(m_slot);
        return;
    case FormEvent::Redraw:
        redraw();
        enterSlot(m_slot);
        return;
    case FormEvent::Escape:
        m_closeRequested = true;
        return;
    default:
        enterSlot(movedSlot(event.code, slotCount() - 1));
        return;
    }
    switch (event.id) {
    case SubWindowControl::Help:
        showHelpTopic(helpTopic());
        break;
    case SubWindowControl::Clean:
        clean();
        break;
    case SubWindowControl::TakeOver:
        takeOver();
        m_closeRequested = true;
        return;
    case SubWindowControl::Cancel:
        m_closeRequested = true;
        return;
    default:
        break;
    }
    // Reached after Help, Clean and ids without a case. Take-over and cancel have returned above,
    // so a closing window gets no new turn.
    startTurn();
}

void SubWindowController::beep()
{
    m_services.beep();
}

int SubWindowController::ask(ButtonSet buttons, Message message)
{
    return showMessage(*m_db.context().alerts, buttons, message);
}

// The record first, then the link: an address must never point at a slot whose record could not be written
// (another address could take that slot as free).
void SubWindowController::takeOverRecord(std::int32_t mainIndex, const std::function<bool()>& writeRecord,
                                         const std::function<void()>& link)
{
    if (!writeRecord())
        return;
    link();
    m_db.writeAddress(mainIndex);
}

} // namespace kardeno
