// The input loop every form on the character grid shares, on a small form of two fields and two buttons.
#include "gridform/ControlIds.h"
#include "gridform/GridButton.h"
#include "gridform/GridFormController.h"

#include <gtest/gtest.h>

namespace kardeno {
namespace {

constexpr int OneId = 0x70;
constexpr int TwoId = 0x71;

// Smallest form that can run the shared input loop. It opens slot 0 with "ab" and a length of 3,
// so exactly one more character fits, and its overrides record what the loop hands over for the
// tests to compare.
class TwoFieldForm : public GridFormController {
public:
    explicit TwoFieldForm(bool pressesControls) : m_pressesControls(pressesControls) { beginInput(0, "ab", 3); }

    QString caption() const override { return QStringLiteral("Probe"); }
    // Only the slot being edited has a text, taken live from the input; the others read as empty.
    QByteArray slotText(int slot) const override { return slot == m_slot ? m_input.text() : QByteArray(); }
    FieldRegistry registry(const GridMetrics& grid) const override
    {
        FieldRegistry registry;
        registry.add(10, 1, 3, 1, grid);
        // The empty entry takes number 1, so the two fields are slots 0 and 2.
        registry.addEmpty();
        registry.add(10, 3, 3, 1, grid);
        return registry;
    }
    bool pressesControlsOnAlt() const override { return m_pressesControls; }

    std::vector<FormEvent> ended;
    std::vector<QByteArray> stored;
    int beeps = 0;

protected:
    void fieldEnded(const FormEvent& event) override
    {
        // Recorded before the close request is set, so the Escape that closes the form is itself
        // in the list.
        ended.push_back(event);
        if (event.code == FormEvent::Escape)
            m_closeRequested = true;
    }
    std::optional<int> mnemonicControl(char letter) const override
    {
        // The ampersand marks the letter: Z finds TwoId and E finds OneId. The ids differ, so a
        // mix-up of the two shows in the recorded event.
        return controlForMnemonic(letter, std::vector<ControlCaption>{{TwoId, "&Zwei"}, {OneId, "&Eins"}});
    }
    void storeField() override { stored.push_back(m_input.text()); }
    void beep() override { ++beeps; }

private:
    bool m_pressesControls;
};

KeyPress press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    return KeyPress{key, modifiers, text, false};
}

TEST(GridFormController, AltWithALetterPressesTheControlOrGoesToTheFieldInput)
{
    struct Case {
        const char* name;
        bool pressesControls;
        KeyPress key;
        std::vector<FormEvent> ended;
        QByteArray text;
    };
    // The flag decides who gets Alt with a key. When the form presses its controls, Alt with an
    // unknown letter or with Down is swallowed; otherwise Alt + Down reaches the field input and
    // ends the field, while a letter is still not typed. AltGr types in spite of its Alt part.
    const Case cases[] = {
        {"Alt + letter", true, press(Qt::Key_Z, Qt::AltModifier), {{FormEvent::Control, TwoId}}, "ab"},
        {"Alt + small letter", true, press('e', Qt::AltModifier), {{FormEvent::Control, OneId}}, "ab"},
        {"Alt + a letter of no control", true, press(Qt::Key_Q, Qt::AltModifier), {}, "ab"},
        {"Alt + Down", true, press(Qt::Key_Down, Qt::AltModifier), {}, "ab"},
        {"AltGr types", true, press(Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("@")), {}, "ab@"},
        {"Alt + letter where the buttons take it", false, press(Qt::Key_Z, Qt::AltModifier, QStringLiteral("z")),
         {}, "ab"},
        {"Alt + Down where the buttons take the letters", false, press(Qt::Key_Down, Qt::AltModifier),
         {{FormEvent::Down, 0}}, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoFieldForm form(c.pressesControls);
        form.keyPressed(c.key);
        EXPECT_EQ(form.ended, c.ended);
        EXPECT_EQ(form.slotText(0), c.text);
    }
    TwoFieldForm form(true);
    KeyPress repeated = press(Qt::Key_Z, Qt::AltModifier);
    // A key held down repeats, and the repeats must not press the button again.
    repeated.autoRepeat = true;
    form.keyPressed(repeated);
    EXPECT_TRUE(form.ended.empty());
}

TEST(GridFormController, EveryKeyReachesTheFormAndAFullFieldBeeps)
{
    TwoFieldForm form(true);
    form.keyPressed(press(0, Qt::NoModifier, QStringLiteral("c")));
    form.keyPressed(press(0, Qt::NoModifier, QStringLiteral("d")));
    form.keyPressed(press(Qt::Key_Left));
    // The c fills the field, the d is refused with the one beep, and Left only moves the caret.
    // The field is stored after all three keys, hence "abc" three times.
    EXPECT_EQ(form.stored, (std::vector<QByteArray>{"abc", "abc", "abc"}));
    EXPECT_EQ(form.beeps, 1);
    // Left had put the caret at 2, so 0 can only come from the click.
    form.caretClicked(0);
    EXPECT_EQ(form.caret(), 0);
    form.keyPressed(press(Qt::Key_Return));
    EXPECT_EQ(form.ended, (std::vector<FormEvent>{{FormEvent::Enter, 0}}));
}

TEST(GridFormController, ButtonsClicksAndTheCloseBoxEndTheInputUntilTheWindowCloses)
{
    TwoFieldForm form(true);
    form.controlPressed(ControlId::Help);
    form.fieldClicked(2);
    form.redrawRequested();
    // The close box arrives at fieldEnded() as an Escape, and it is there that this form asks to
    // be closed.
    form.closeBoxPressed();
    EXPECT_TRUE(form.closeRequested());
    // Closing: nothing more reaches the field loop.
    form.controlPressed(OneId);
    form.fieldClicked(0);
    form.closeBoxPressed();
    form.keyPressed(press(Qt::Key_Return));
    form.keyPressed(press(0, Qt::NoModifier, QStringLiteral("x")));
    // Four calls before closing give four events, with the control id or the slot as the second
    // value and 0 where there is none. The five calls after it add nothing, and the x is not
    // typed.
    EXPECT_EQ(form.ended, (std::vector<FormEvent>{{FormEvent::Control, ControlId::Help},
                                                  {FormEvent::FieldClick, 2},
                                                  {FormEvent::Redraw, 0},
                                                  {FormEvent::Escape, 0}}));
    EXPECT_EQ(form.slotText(0), "ab");
}

TEST(GridFormController, EachRegisteredLineIsFramedAndAnEmptyEntryIsNot)
{
    const GridMetrics grid{8, 16};
    const TwoFieldForm form(true);
    const FieldRegistry lines = form.registry(grid);
    // Three entries give two frames: entry 1 is the empty one and is left out.
    EXPECT_EQ(form.inputFrames(grid), (std::vector<QRect>{lines.rect(0), lines.rect(2)}));
}

} // namespace
} // namespace kardeno
