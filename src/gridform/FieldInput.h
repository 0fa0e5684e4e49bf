#pragma once

#include <QByteArray>
#include <QString>
#include <QtCore/qnamespace.h>

#include <optional>

namespace kardeno {

// What ends the input of one field: a key code, a control or menu choice, a click into another field or a
// scroll bar event.
struct FormEvent {
    enum Code {
        Enter = 13,
        Redraw = 15,
        Escape = 27,
        Control = 30, // id: the control
        Menu = 31,    // id: the menu item
        PageUp = 33,
        PageDown = 34,
        Up = 38,
        Down = 40,
        FieldClick = 62,  // id: the registry number of the clicked field
        // Scroll bar events other than the line and page steps: their negative event numbers.
        ScrolledToTop = -6,
        ScrolledToBottom = -7,
        ThumbMoved = -15, // id: the new thumb position 0..1000
    };
    int code = 0;
    int id = 0;

    bool operator==(const FormEvent&) const = default;
};

// One key as the window received it.
struct KeyPress {
    int key = 0;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text;
    bool autoRepeat = false;
};

// The single-line input of a form field: Windows-1252 text of at most maxLength characters and a caret.
class FieldInput {
public:
    struct Result {
        bool beep = false;
        std::optional<FormEvent> event; // the input ends with this event
    };

    void begin(const QByteArray& text, int maxLength);
    const QByteArray& text() const { return m_text; }
    int caret() const { return m_caret; }
    int maxLength() const { return m_maxLength; }

    // Editing keys change the text; the keys that leave the field give their event. Alt + letter is not handled
    // here (the window knows its controls).
    Result key(const KeyPress& press);
    // A click into the field: the caret goes to that character, at most to the end of the text.
    void placeCaret(int column);

private:
    Result insert(const QString& typed);

    QByteArray m_text;
    int m_maxLength = 0;
    int m_caret = 0;
};

} // namespace kardeno
