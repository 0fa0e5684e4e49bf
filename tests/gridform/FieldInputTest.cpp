/*
 * Feeds single key presses to the one-line field editor and checks how the registry of field
 * positions counts, limits and locates its entries. An editor test calls begin() with a text and a
 * length, sends keys through key(), and then reads back the text as code page bytes, the caret,
 * and a result that carries a beep or an event ending the field. begin() has to come first,
 * because it sets the text and the limit and puts the caret behind the text, where typing goes on.
 * The registry test needs no editor and works in pixels on a grid of 8 by 16.
 */
#include "gridform/ControlIds.h"
#include "gridform/FieldInput.h"
#include "gridform/FieldRegistry.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace kardeno {
namespace {

KeyPress press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return KeyPress{key, modifiers, {}, false};
}

// Key code 0 stands for no editing or leaving key, so the text alone decides what is entered.
KeyPress typed(const QString& text)
{
    return KeyPress{0, Qt::NoModifier, text, false};
}

TEST(FieldInput, FirstLetterTypedIntoAnEmptyFieldBecomesCapital)
{
    FieldInput input;
    input.begin("", 12);
    for (QChar c : QStringLiteral("müller"))
        input.key(typed(QString(c)));
    EXPECT_EQ(input.text(), toAnsi(QStringLiteral("Müller")));

    // Emptied again: the next letter is the first one once more.
    for (int i = 0; i < 6; ++i)
        input.key(press(Qt::Key_Backspace));
    // Six Backspaces empty "Müller" because ü counts as one character, one byte in the code page.
    input.key(typed(QStringLiteral("ä")));
    input.key(typed(QStringLiteral("b")));
    EXPECT_EQ(input.text(), toAnsi(QStringLiteral("Äb")));

    // Typing in front of existing text leaves the case alone.
    input.key(press(Qt::Key_Home));
    input.key(typed(QStringLiteral("x")));
    EXPECT_EQ(input.text(), toAnsi(QStringLiteral("xÄb")));
}

TEST(FieldInput, FullFieldBeepsAndKeepsItsText)
{
    FieldInput input;
    input.begin("3603", 5);
    // "3603" fills four of five places, so the 7 still fits and the 8 is the sixth character.
    EXPECT_FALSE(input.key(typed(QStringLiteral("7"))).beep);
    const FieldInput::Result result = input.key(typed(QStringLiteral("8")));
    EXPECT_TRUE(result.beep);
    EXPECT_FALSE(result.event);
    EXPECT_EQ(input.text(), "36037");
}

TEST(FieldInput, TextLongerThanTheFieldIsCutWhenOffered)
{
    FieldInput input;
    input.begin("1234567890ABCDEF", 12);
    EXPECT_EQ(input.text(), "1234567890AB");
    EXPECT_EQ(input.caret(), 12);
}

TEST(FieldInput, CaretKeysEditInsideAndLeaveAtTheEnds)
{
    FieldInput input;
    input.begin("Abc", 10);
    // The caret starts at 3 behind "Abc" and Left moves it to 2, so Backspace takes the b. After
    // Home, Delete takes the A and the caret stays at 0, where the next Left has nowhere to go and
    // leaves upwards.
    EXPECT_FALSE(input.key(press(Qt::Key_Left)).event);
    EXPECT_EQ(input.caret(), 2);
    input.key(press(Qt::Key_Backspace));
    EXPECT_EQ(input.text(), "Ac");
    input.key(press(Qt::Key_Home));
    input.key(press(Qt::Key_Delete));
    EXPECT_EQ(input.text(), "c");
    EXPECT_EQ(input.key(press(Qt::Key_Left)).event, (FormEvent{FormEvent::Up, 0}));
    input.key(press(Qt::Key_End));
    EXPECT_EQ(input.key(press(Qt::Key_Right)).event, (FormEvent{FormEvent::Down, 0}));
    input.key(press(Qt::Key_Home));
    // From 0 in a text of one character, Right still has room to move; only at the end does it
    // leave the field.
    EXPECT_FALSE(input.key(press(Qt::Key_Right)).event);
    EXPECT_EQ(input.caret(), 1);
}

TEST(FieldInput, KeysThatEndTheField)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        FormEvent event;
    };
    // Enter on the number pad arrives with KeypadModifier, which must not keep it from ending the
    // field. Tab gives the same event as Down.
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, {FormEvent::Enter, 0}}, {Qt::Key_Enter, Qt::KeypadModifier, {FormEvent::Enter, 0}},
        {Qt::Key_Escape, Qt::NoModifier, {FormEvent::Escape, 0}}, {Qt::Key_Up, Qt::NoModifier, {FormEvent::Up, 0}},
        {Qt::Key_Down, Qt::NoModifier, {FormEvent::Down, 0}},   {Qt::Key_Tab, Qt::NoModifier, {FormEvent::Down, 0}},
        {Qt::Key_PageUp, Qt::NoModifier, {FormEvent::PageUp, 0}}, {Qt::Key_PageDown, Qt::NoModifier, {FormEvent::PageDown, 0}},
        {Qt::Key_F1, Qt::NoModifier, {FormEvent::Control, ControlId::Help}},  {Qt::Key_F2, Qt::NoModifier, {FormEvent::Control, ControlId::First}},
        {Qt::Key_F3, Qt::NoModifier, {FormEvent::Control, ControlId::TenBack}},  {Qt::Key_F4, Qt::NoModifier, {FormEvent::Control, ControlId::Previous}},
        {Qt::Key_F5, Qt::NoModifier, {FormEvent::Control, ControlId::Next}},  {Qt::Key_F6, Qt::NoModifier, {FormEvent::Control, ControlId::TenForward}},
        {Qt::Key_F7, Qt::NoModifier, {FormEvent::Control, ControlId::Last}},
    };
    for (const Case& c : cases) {
        FieldInput input;
        input.begin("Text", 10);
        const FieldInput::Result result = input.key(press(c.key, c.modifiers));
        // Stops here if there is no event, since the next line dereferences the optional.
        ASSERT_TRUE(result.event) << c.key;
        EXPECT_EQ(*result.event, c.event) << c.key;
        EXPECT_EQ(input.text(), "Text");
    }
    FieldInput input;
    input.begin("Text", 10);
    // F8 follows the last function key tied to a control, so it must not end the field.
    EXPECT_FALSE(input.key(press(Qt::Key_F8)).event);
}

TEST(FieldInput, CharactersOutsideTheCodePageAreRefused)
{
    FieldInput input;
    input.begin("A", 10);
    EXPECT_TRUE(input.key(typed(QStringLiteral("\u0141"))).beep); // Ł has no Windows-1252 byte
    input.key(typed(QStringLiteral("\u20ac")));                   // € has one
    EXPECT_EQ(input.text(), QByteArray("A\x80"));
}

TEST(FieldInput, ControlKeysTypeNothingButAltGrDoes)
{
    FieldInput input;
    input.begin("a", 20);
    // Ctrl+C brings a control character, but Ctrl+X is given a printable x here, so the modifier
    // itself has to block it. AltGr is reported as Ctrl and Alt together, and its character must
    // get through.
    input.key(KeyPress{Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"), false});
    input.key(KeyPress{Qt::Key_X, Qt::ControlModifier, QStringLiteral("x"), false});
    input.key(KeyPress{Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("@"), false});
    EXPECT_EQ(input.text(), "a@");
}

TEST(FieldInput, ClickPlacesTheCaretAtMostAtTheEnd)
{
    FieldInput input;
    input.begin("Fulda", 40);
    input.placeCaret(2);
    EXPECT_EQ(input.caret(), 2);
    // Position 30 lies within the field length of 40 but behind the five characters of the text,
    // so the caret stops at 5.
    input.placeCaret(30);
    EXPECT_EQ(input.caret(), 5);
}

TEST(FieldRegistry, EveryLineIsAnEntryAndTheRegistryHoldsAtMost31)
{
    const GridMetrics grid{8, 16};
    FieldRegistry registry;
    registry.add(10, 3, 12, 1, grid);
    registry.addEmpty(); // keeps the numbering, takes no click
    registry.add(10, 5, 12, 2, grid);
    // One line, one empty entry and two lines make four entries, numbered 0 to 3.
    ASSERT_EQ(registry.size(), 4);
    EXPECT_TRUE(registry.rect(1).isEmpty());
    EXPECT_EQ(registry.hit(100, 5 * 16 + 5), 2);
    EXPECT_EQ(registry.hit(100, 6 * 16 + 5), 3); // the second line of that field
    // Column 10 and width 12 cover x 80 to 175, and row 6 covers y 96 to 111. The rectangle
    // reaches one pixel beyond these cells on each side.
    EXPECT_EQ(registry.rect(3), QRect(QPoint(79, 6 * 16 - 1), QPoint(176, 7 * 16)));

    FieldRegistry full;
    // Forty lines are more than the registry holds; the surplus is dropped, and a further empty
    // entry adds nothing.
    full.add(0, 0, 10, 40, grid);
    EXPECT_EQ(full.size(), FieldRegistry::Capacity);
    full.addEmpty();
    EXPECT_EQ(full.size(), FieldRegistry::Capacity);
}

} // namespace
} // namespace kardeno
