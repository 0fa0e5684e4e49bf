/*
 * Turns key presses into edits of a byte string, or into the event that ends the input. The owner
 * calls begin() with the text and its limit, then passes each press to key(), which handles
 * movement and deletion itself and leaves typed text to insert(). One character is one
 * Windows-1252 byte, so caret, length and limit count the same units. The caret stays between 0
 * and the text size.
 */
#include "gridform/FieldInput.h"

#include "gridform/ControlIds.h"
#include "platform/CodePage.h"

#include <algorithm>

namespace kardeno {

void FieldInput::begin(const QByteArray& text, int maxLength)
{
    m_maxLength = maxLength;
    // Text beyond the limit is cut off, and the caret starts behind the last character kept.
    m_text = text.left(maxLength);
    m_caret = static_cast<int>(m_text.size());
}

void FieldInput::placeCaret(int column)
{
    m_caret = std::clamp(column, 0, static_cast<int>(m_text.size()));
}

FieldInput::Result FieldInput::key(const KeyPress& press)
{
    const int length = static_cast<int>(m_text.size());
    switch (press.key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return {false, FormEvent{FormEvent::Enter, 0}};
    case Qt::Key_Escape:
        return {false, FormEvent{FormEvent::Escape, 0}};
    case Qt::Key_Up:
    case Qt::Key_Backtab:
        return {false, FormEvent{FormEvent::Up, 0}};
    case Qt::Key_Down:
        return {false, FormEvent{FormEvent::Down, 0}};
    case Qt::Key_Tab:
        if (press.modifiers & Qt::ShiftModifier)
            return {false, FormEvent{FormEvent::Up, 0}};
        return {false, FormEvent{FormEvent::Down, 0}};
    case Qt::Key_PageUp:
        return {false, FormEvent{FormEvent::PageUp, 0}};
    case Qt::Key_PageDown:
        return {false, FormEvent{FormEvent::PageDown, 0}};
    case Qt::Key_F1:
        return {false, FormEvent{FormEvent::Control, ControlId::Help}};
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F4:
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F7:
        // Qt numbers the function keys consecutively, so F4 gives 0x5a + 2 = 0x5c,
        // ControlId::Previous.
        return {false, FormEvent{FormEvent::Control, ControlId::First + (press.key - Qt::Key_F2)}};
    case Qt::Key_Left:
        // At the edge of the text the arrow leaves the field: Left goes up from column 0, Right
        // goes down from the end.
        if (m_caret == 0)
            return {false, FormEvent{FormEvent::Up, 0}};
        --m_caret;
        return {};
    case Qt::Key_Right:
        if (m_caret >= length)
            return {false, FormEvent{FormEvent::Down, 0}};
        ++m_caret;
        return {};
    case Qt::Key_Home:
        m_caret = 0;
        return {};
    case Qt::Key_End:
        m_caret = length;
        return {};
    case Qt::Key_Backspace:
        if (m_caret > 0) {
            m_text.remove(m_caret - 1, 1);
            --m_caret;
        }
        return {};
    case Qt::Key_Delete:
        if (m_caret < length)
            m_text.remove(m_caret, 1);
        return {};
    default:
        break;
    }
    // AltGr arrives as Ctrl + Alt on Windows and is needed for characters such as "@" on a German
    // keyboard. Other combinations with Ctrl, Alt or Meta type nothing.
    const bool altGr = (press.modifiers & Qt::ControlModifier) && (press.modifiers & Qt::AltModifier);
    if (!altGr && (press.modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return {};
    return insert(press.text);
}

FieldInput::Result FieldInput::insert(const QString& typed)
{
    Result result;
    for (QChar c : typed) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            continue;
        // A refused character is skipped and the rest still tried; the result carries one beep
        // however many were refused.
        if (!fitsAnsi(QString(c)) || m_text.size() >= m_maxLength) {
            result.beep = true;
            continue;
        }
        QString inserted(c);
        if (m_text.isEmpty()) {
            // The first letter typed into an empty field becomes a capital.
            const QString upper = inserted.toUpper();
            // "ß" stays as typed because its capital is the two letters "SS", and "µ" because its
            // capital is not in Windows-1252.
            if (upper.size() == 1 && fitsAnsi(upper))
                inserted = upper;
        }
        m_text.insert(m_caret, toAnsi(inserted));
        ++m_caret;
    }
    return result;
}

} // namespace kardeno
