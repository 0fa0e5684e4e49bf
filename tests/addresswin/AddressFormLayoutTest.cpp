/*
 * Checks the tables behind the address form: which control a mnemonic letter or a menu item stands
 * for, where the fields lie on the pixel grid and how many characters they take. The lookups need
 * only settings or a character grid, so no window is opened. Two numberings run side by side, form
 * slots and registry numbers, and they drift apart after slot 0 because slot 1 draws no field.
 */
#include "addresswin/AddressFormLayout.h"
#include "app/MenuTables.h"

#include <gtest/gtest.h>

namespace kardeno {
namespace {

TEST(AddressFormLayout, MnemonicPicksTheFirstControlInIdOrder)
{
    const AppSettings settings = AppSettings::defaults(QStringLiteral("/p"), QStringLiteral("01.01.2024"));
    struct Case {
        char letter;
        AddressWindowMode mode;
        std::optional<int> id;
    };
    // The main button answers to another letter in each mode shown here: b in Edit, w in Select, d
    // in Print, x in Export. So b finds nothing in Select, and q, which no control uses in Edit,
    // gives nullopt too.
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
    ASSERT_EQ(registry.size(), 15);
    // Kundennummer: column 10, row 3, 12 characters -> left 79, top 47, right 176, bottom 64.
    EXPECT_EQ(registry.rect(0), QRect(QPoint(79, 47), QPoint(176, 64)));
    // A hit must lie strictly between the lines: x from 80 to 175, y from 48 to 63. At y = 64 the
    // row below answers, as its top line is at 4 * 16 - 1 = 63.
    EXPECT_EQ(registry.hit(80, 48), 0);
    EXPECT_EQ(registry.hit(79, 50), -1);
    EXPECT_EQ(registry.hit(176, 50), -1);
    EXPECT_EQ(registry.hit(100, 47), -1);
    EXPECT_EQ(registry.hit(100, 64), 2); // Anrede, one row down, starts one pixel above
    // Ort (slot 9) is registry number 8: slot 1 draws no field.
    EXPECT_EQ(registry.hit(30 * 8 + 5, 10 * 16 + 5), 8);
    EXPECT_EQ(slotForRegistryNumber(8), 9);
    EXPECT_EQ(slotForRegistryNumber(0), 0);
    EXPECT_EQ(slotForRegistryNumber(1), 2);
}

TEST(AddressFormLayout, SlotWidthsAreOneLessThanTheRecordSlots)
{
    for (int slot = 0; slot < FormSlotCount; ++slot) {
        const FormSlot& s = formSlots()[slot];
        EXPECT_EQ(s.maxChars, AddressFieldWidths[slot]);
        // A slot without a record field is held only to the width table.
        if (s.field) {
            EXPECT_EQ(s.maxChars, AddressRecord::Slots[*s.field].size - 1) << slot;
        }
    }
}

TEST(AddressFormLayout, MenuItemsStandForTheirControls)
{
    const QStringList& menu = addressMenu();
    ASSERT_EQ(menu.size(), 36);
    EXPECT_EQ(menu[MenuItem::Accept], QStringLiteral("&Übernehmen"));
    EXPECT_EQ(menu[MenuItem::OwnForm], QStringLiteral("&eigenes Formular..."));
    // The menu is one flat list in which the position is the item's id; "-" is a separator and an
    // empty text marks an end, the last one at index 35.
    for (int separator : {2, 5, 11, 13, 15, 17, 18, 23, 29, 33})
        EXPECT_EQ(menu[separator], QStringLiteral("-")) << separator;
    for (int end : {8, 20, 25, 35})
        EXPECT_TRUE(menu[end].isEmpty()) << end;
    EXPECT_EQ(controlForMenuItem(MenuItem::Search), ControlId::Search);
    EXPECT_EQ(controlForMenuItem(MenuItem::Forward), ControlId::Next);
    EXPECT_EQ(controlForMenuItem(MenuItem::Backward), ControlId::Previous);
    EXPECT_EQ(controlForMenuItem(MenuItem::Delete), ControlId::Delete);
    EXPECT_EQ(controlForMenuItem(MenuItem::HelpOnHelp), std::nullopt);
}

} // namespace
} // namespace kardeno
