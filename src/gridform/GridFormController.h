#pragma once

#include "gridform/FieldInput.h"
#include "gridform/FieldRegistry.h"
#include "gridform/GridMetrics.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

namespace kardeno {

// A fixed text of a form at its place on the grid; Windows-1252.
struct GridText {
    double column;
    double row;
    QByteArray text;
};

// What every form on the character grid shares: the field input of the slot being edited, the keys, clicks and
// buttons that end it, and the request to close. A form says what its field loop does with the event that ended
// the input (fieldEnded), which control Alt + letter presses, and where its texts and fields lie. The window draws
// what the controller holds and forwards the user's acts here.
class GridFormController {
public:
    virtual ~GridFormController() = default;

    // The user's acts.
    void keyPressed(const KeyPress& press);
    void controlPressed(int id);
    void fieldClicked(int registryNumber);
    void caretClicked(int column); // a click into the field being edited
    void closeBoxPressed();
    void redrawRequested();

    // What the window shows.
    virtual QString caption() const = 0;
    // The fixed texts of the form.
    virtual std::vector<GridText> labels() const { return {}; }
    // The text in the frame of a slot (the edited text for the current one).
    virtual QByteArray slotText(int slot) const = 0;
    // The input fields a click is tested against, one entry per field line, and the slot an entry edits (-1: none).
    virtual FieldRegistry registry(const GridMetrics& grid) const = 0;
    virtual int slotForRegistryNumber(int number) const { return number; }
    // The sunken white frames of the input fields: by default one round every line of the registry.
    virtual std::vector<QRect> inputFrames(const GridMetrics& grid) const;
    int currentSlot() const { return m_slot; }
    int caret() const { return m_input.caret(); }
    bool closeRequested() const { return m_closeRequested; }
    // False where the window's buttons take their access keys themselves (Qt's shortcuts); Alt with any key then goes
    // to the field input.
    virtual bool pressesControlsOnAlt() const { return true; }

protected:
    // The input of the current slot ended with this event; the window is not closing.
    virtual void fieldEnded(const FormEvent& event) = 0;
    // The control that Alt + letter (Windows-1252) presses, if any.
    virtual std::optional<int> mnemonicControl(char letter) const = 0;
    // Called after every key the field input took; a form whose record buffer follows the typing puts the text there.
    virtual void storeField() {}
    virtual void beep() = 0;
    // Whether the field loop may stop at a slot.
    virtual bool slotEnterable(int) const { return true; }

    // The input starts at a slot with this text, cut to maxChars, the caret at its end.
    void beginInput(int slot, const QByteArray& text, int maxChars);
    // Ends the input with the event unless the window is closing.
    void endInput(const FormEvent& event);
    // Where a key that ended the input moves it among the slots 0 to last, passing over those it may not stop at:
    // Page Up to the first, Page Down to the last, Up to the one before (the first stays), Enter, Down, Tab and
    // every other code to the next one (after the last the first again).
    int movedSlot(int code, int last) const;

    FieldInput m_input;
    int m_slot = 0;
    bool m_closeRequested = false;
};

} // namespace kardeno
