#include "addresswin/SubWindowController.h"

#include "addresswin/SubWindowServices.h"
#include "db/AddressDatabase.h"
#include "platform/CodePage.h"
#include "platform/Text.h"

#include <QFileInfo>

namespace kardeno {

QString existingFile(const QByteArray& name)
{
    const QString path = fromAnsi(name.trimmed());
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    return path;
}

void SubWindowController::beginInput(int slot, const QByteArray& text, int maxChars)
{
    m_slot = slot;
    m_input.begin(rTrim(text), maxChars);
}

void SubWindowController::keyPressed(const KeyPress& press)
{
    if (m_closeRequested)
        return;
    // Ctrl + Alt is AltGr on some keyboards: it types characters such as "@" and presses no button.
    const bool altGr = (press.modifiers & Qt::ControlModifier) && (press.modifiers & Qt::AltModifier);
    if ((press.modifiers & Qt::AltModifier) && !altGr) {
        if (press.autoRepeat || press.key < 0x20 || press.key > 0xff)
            return;
        const QByteArray letter = toAnsi(QString(QChar(press.key)));
        if (const auto id = subWindowMnemonic(letter.at(0), buttons()))
            fieldEnded({FormEvent::Control, *id});
        return;
    }
    const FieldInput::Result result = m_input.key(press);
    storeField();
    if (result.beep)
        m_services.beep();
    if (result.event)
        fieldEnded(*result.event);
}

void SubWindowController::controlPressed(int id)
{
    if (!m_closeRequested)
        fieldEnded({FormEvent::Control, id});
}

void SubWindowController::fieldClicked(int registryNumber)
{
    if (!m_closeRequested)
        fieldEnded({FormEvent::FieldClick, registryNumber});
}

void SubWindowController::caretClicked(int column)
{
    m_input.placeCaret(column);
}

void SubWindowController::closeBoxPressed()
{
    if (!m_closeRequested)
        fieldEnded({FormEvent::Escape, 0});
}

void SubWindowController::redrawRequested()
{
    if (!m_closeRequested)
        fieldEnded({FormEvent::Redraw, 0});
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
