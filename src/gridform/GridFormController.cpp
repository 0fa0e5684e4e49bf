/*
 * Turns keys, clicks and buttons into FormEvents and hands them to the form through fieldEnded.
 * Keys run through m_input first and end the input only when it returns an event; buttons, field
 * clicks, the close box and redraws end it at once through endInput. Once m_closeRequested is set,
 * neither path reaches the form any more.
 */
#include "gridform/GridFormController.h"

#include "platform/CodePage.h"

namespace kardeno {

void GridFormController::keyPressed(const KeyPress& press)
{
    if (m_closeRequested)
        return;
    // Ctrl + Alt is AltGr on some keyboards: it types characters such as "@" and presses no control.
    const bool altGr = (press.modifiers & Qt::ControlModifier) && (press.modifiers & Qt::AltModifier);
    if ((press.modifiers & Qt::AltModifier) && !altGr && pressesControlsOnAlt()) {
        // Qt's codes up to 0xff are characters, while function and arrow keys lie above. Whatever
        // falls outside, or matches no control, is swallowed here and not typed into the field.
        if (press.autoRepeat || press.key < 0x20 || press.key > 0xff)
            return;
        const QByteArray letter = toAnsi(QString(QChar(press.key)));
        if (const auto id = mnemonicControl(letter.at(0)))
            fieldEnded({FormEvent::Control, *id});
        return;
    }
    const FieldInput::Result result = m_input.key(press);
    // The text is stored before the event goes out, so fieldEnded finds the record buffer up to
    // date.
    storeField();
    if (result.beep)
        beep();
    if (result.event)
        fieldEnded(*result.event);
}

void GridFormController::controlPressed(int id)
{
    endInput({FormEvent::Control, id});
}

void GridFormController::fieldClicked(int registryNumber)
{
    endInput({FormEvent::FieldClick, registryNumber});
}

void GridFormController::caretClicked(int column)
{
    m_input.placeCaret(column);
}

void GridFormController::closeBoxPressed()
{
    endInput({FormEvent::Escape, 0});
}

void GridFormController::redrawRequested()
{
    endInput({FormEvent::Redraw, 0});
}

std::vector<QRect> GridFormController::inputFrames(const GridMetrics& grid) const
{
    const FieldRegistry lines = registry(grid);
    std::vector<QRect> frames;
    // Empty lines get no frame, so positions in the result can differ from registry numbers.
    for (int number = 0; number < lines.size(); ++number) {
        if (!lines.rect(number).isEmpty())
            frames.push_back(lines.rect(number));
    }
    return frames;
}

void GridFormController::beginInput(int slot, const QByteArray& text, int maxChars)
{
    m_slot = slot;
    m_input.begin(text, maxChars);
}

void GridFormController::endInput(const FormEvent& event)
{
    if (!m_closeRequested)
        fieldEnded(event);
}

int GridFormController::movedSlot(int code, int last) const
{
    switch (code) {
    case FormEvent::PageUp:
        return 0;
    case FormEvent::PageDown:
        return last;
    // Up does not wrap: from slot 2, with slot 1 not enterable, it ends at 0.
    case FormEvent::Up: {
        int slot = m_slot;
        do {
            slot = slot > 0 ? slot - 1 : 0;
        } while (slot > 0 && !slotEnterable(slot));
        return slot;
    }
    // With last 3, slot 3 not enterable and 0 enterable, slot 2 moves over 3 to 0. The loop ends
    // only at an enterable slot, so the form needs at least one.
    default: {
        int slot = m_slot;
        do {
            slot = slot < last ? slot + 1 : 0;
        } while (!slotEnterable(slot));
        return slot;
    }
    }
}

} // namespace kardeno
