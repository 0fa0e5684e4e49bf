/*
 * Checks two things without a window: the editor for a single form field, and the tables that lay
 * out the address form. A field is started with begin(), which takes the text and its width in
 * characters; a key then edits the text, moves the caret, asks for a beep or returns an event that
 * ends the field. The layout tests tie slots, drawn fields, controls, mnemonics and menu positions
 * together, so that a shift in one table shows up against the others.
 */
#include "addresswin/FieldInput.h"
#include "addresswin/AddressFormLayout.h"
#include "app/MenuTables.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace kardeno {
namespace {

// A key with no text, as for commands and caret movement; typed() is the reverse, text with key 0.
KeyPress press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return KeyPress{key, modifiers, {}, false};
}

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
    // Compared in Windows-1252, where ü is a single byte, so the six Backspaces below empty the
    // field.
    EXPECT_EQ(input.text(), toAnsi(QStringLiteral("Müller")));

    // Emptied again: the next letter is the first one once more.
    for (int i = 0; i < 6; ++i)
        input.key(press(Qt::Key_Backspace));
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
    EXPECT_FALSE(input.key(typed(QStringLiteral("7"))).beep);
    // The field is full at "36037". The extra digit only beeps; it does not carry on into the next
    // field.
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
    // begin() leaves the caret at the end, 3, so Left moves it to 2 and Backspace then takes the
    // "b".
    EXPECT_FALSE(input.key(press(Qt::Key_Left)).event);
    EXPECT_EQ(input.caret(), 2);
    input.key(press(Qt::Key_Backspace));
    EXPECT_EQ(input.text(), "Ac");
    input.key(press(Qt::Key_Home));
    input.key(press(Qt::Key_Delete));
    EXPECT_EQ(input.text(), "c");
    // The caret already stands at 0, so Left leaves the field upwards; Right at the end leaves it
    // downwards.
    EXPECT_EQ(input.key(press(Qt::Key_Left)).event, (FormEvent{FormEvent::Up, 0}));
    input.key(press(Qt::Key_End));
    EXPECT_EQ(input.key(press(Qt::Key_Right)).event, (FormEvent{FormEvent::Down, 0}));
    input.key(press(Qt::Key_Home));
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
        // A new editor for each row, so the caret is again at the end and the text untouched.
        FieldInput input;
        input.begin("Text", 10);
        const FieldInput::Result result = input.key(press(c.key, c.modifiers));
        // ASSERT, because an empty result must not be dereferenced below.
        ASSERT_TRUE(result.event) << c.key;
        EXPECT_EQ(*result.event, c.event) << c.key;
        EXPECT_EQ(input.text(), "Text");
    }
    FieldInput input;
    input.begin("Text", 10);
    EXPECT_FALSE(input.key(press(Qt::Key_F8)).event);
}

TEST(FieldInput, CharactersOutsideTheCodePageAreRefused)
{
    FieldInput input;
    input.begin("A", 10);
    EXPECT_TRUE(input.key(typed(QStringLiteral("\u0141"))).beep); // Ł has no Windows-1252 byte
    input.key(typed(QStringLiteral("\u20ac")));                   // € has one
    // The refused letter leaves no byte behind; 0x80 is the euro sign.
    EXPECT_EQ(input.text(), QByteArray("A\x80"));
}

TEST(FieldInput, ControlKeysTypeNothingButAltGrDoes)
{
    FieldInput input;
    input.begin("a", 20);
    // Both Ctrl presses bring text along, a control character and a plain letter, and both must be
    // dropped. AltGr arrives as Ctrl and Alt together, and its "@" is kept.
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
    input.placeCaret(30);
    EXPECT_EQ(input.caret(), 5);
}

TEST(AddressFormLayout, MnemonicPicksTheFirstControlInIdOrder)
{
    const AppSettings settings = AppSettings::defaults(QStringLiteral("/p"), QStringLiteral("01.01.2024"));
    struct Case {
        char letter;
        AddressWindowMode mode;
        std::optional<int> id;
    };
    // The letter of the main action depends on the mode: b works in Edit but names nothing in
    // Select, where w takes its place.
    const Case cases[] = {
        {'h', AddressWindowMode::Edit, ControlId::Kennung2}, // "&Händler" comes before "&Herrn"
        {'k', AddressWindowMode::Edit, ControlId::Kennung1},         {'n', AddressWindowMode::Edit, ControlId::Kennung3},
        {'f', AddressWindowMode::Edit, ControlId::Frau},         {'r', AddressWindowMode::Edit, ControlId::Firma},
        {'b', AddressWindowMode::Edit, ControlId::MainAction},         {'b', AddressWindowMode::Select, std::nullopt},
        {'w', AddressWindowMode::Select, ControlId::MainAction},       {'d', AddressWindowMode::Print, ControlId::MainAction},
        {'x', AddressWindowMode::Export, ControlId::MainAction},       {'a', AddressWindowMode::Edit, ControlId::Cancel},
        {'s', AddressWindowMode::Edit, ControlId::Special},         {'m', AddressWindowMode::Edit, ControlId::Multimedia},
        {'q', AddressWindowMode::Edit, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(controlForMnemonic(c.letter, c.mode, settings), c.id) << c.letter;
}

TEST(AddressFormLayout, RegistryHitsStrictlyInsideTheFieldLines)
{
    const GridMetrics grid{8, 16};
    const FieldRegistry registry = addressFormRegistry(grid);
    // Sixteen slots, less slot 1, which draws no field.
    ASSERT_EQ(registry.size(), 15);
    // Kundennummer: column 10, row 3, 12 characters -> left 79, top 47, right 176, bottom 64.
    EXPECT_EQ(registry.rect(0), QRect(QPoint(79, 47), QPoint(176, 64)));
    // The border lines do not count, so x 80 to 175 and y 48 to 63 are inside. The box runs from
    // 10 * 8 - 1 = 79 to (10 + 12) * 8 = 176.
    EXPECT_EQ(registry.hit(80, 48), 0);
    EXPECT_EQ(registry.hit(79, 50), -1);
    EXPECT_EQ(registry.hit(176, 50), -1);
    EXPECT_EQ(registry.hit(100, 47), -1);
    EXPECT_EQ(registry.hit(100, 64), 2); // Anrede, one row down, starts one pixel above
    // Ort (slot 9) is registry number 8: slot 1 draws no field.
    EXPECT_EQ(registry.hit(30 * 8 + 5, 10 * 16 + 5), 8);
    EXPECT_EQ(slotForRegistryNumber(8), 9);
    EXPECT_EQ(slotForRegistryNumber(0), 0);
    // From registry number 1 on, the slot is one higher, to step over slot 1.
    EXPECT_EQ(slotForRegistryNumber(1), 2);

    FieldRegistry full;
    full.add(0, 0, 10, 40, grid);
    // Asked for more fields than it can hold, the registry stops at Capacity.
    EXPECT_EQ(full.size(), FieldRegistry::Capacity);
}

TEST(AddressFormLayout, SlotWidthsAreOneLessThanTheRecordSlots)
{
    for (int slot = 0; slot < FormSlotCount; ++slot) {
        // The record slot needs one byte for the closing zero, so a 10-byte slot takes 9
        // characters. Slots without a record field are held only to the width table.
        const FormSlot& s = formSlots()[slot];
        EXPECT_EQ(s.maxChars, AddressFieldWidths[slot]);
        if (s.field) {
            EXPECT_EQ(s.maxChars, AddressRecord::Slots[*s.field].size - 1) << slot;
        }
    }
}

TEST(AddressFormLayout, MenuItemsStandForTheirControls)
{
    const QStringList& menu = addressMenu();
    // The MenuItem constants are positions in this list, so an entry added or removed shifts those
    // behind it.
    ASSERT_EQ(menu.size(), 36);
    EXPECT_EQ(menu[MenuItem::Accept], QStringLiteral("&Übernehmen"));
    EXPECT_EQ(menu[MenuItem::OwnForm], QStringLiteral("&eigenes Formular..."));
    for (int separator : {2, 5, 11, 13, 15, 17, 18, 23, 29, 33})
        EXPECT_EQ(menu[separator], QStringLiteral("-")) << separator;
    for (int end : {8, 20, 25, 35})
        EXPECT_TRUE(menu[end].isEmpty()) << end;
    EXPECT_EQ(controlForMenuItem(MenuItem::Search), ControlId::Search);
    EXPECT_EQ(controlForMenuItem(MenuItem::Forward), ControlId::Next);
    EXPECT_EQ(controlForMenuItem(MenuItem::Backward), ControlId::Previous);
    EXPECT_EQ(controlForMenuItem(MenuItem::Delete), ControlId::Delete);
    // No control stands for this entry, so it cannot be carried out as a button press like the
    // ones above.
    EXPECT_EQ(controlForMenuItem(MenuItem::HelpOnHelp), std::nullopt);
}

} // namespace
} // namespace kardeno
