/*
 * Drives the address window's controller directly, with no widgets, and checks what it shows
 * against what lies in the database file. The tests send control ids, menu items, key presses,
 * clicks and scroll positions, then read the record index, the slot texts and the raw file bytes.
 * In a file of n records with no deleted ones, index n is the free slot: a blank form that
 * navigation discards and the main action appends. open() replaces both the database and the
 * window, so a reference from an earlier open() must not be used afterwards.
 */
#include "AddressWindowFixture.h"

#include <gtest/gtest.h>

namespace kardeno::test {
namespace {

// Form slot numbers, counted with slot 1 included. Registry numbers, as fieldClicked() takes them,
// leave slot 1 out, so Ort is slot 9 here but field 8 there.
constexpr int NameSlot = 5;
constexpr int PlzSlot = 8;
constexpr int OrtSlot = 9;

class AddressWindowNavigation : public ::testing::Test, public AddressWindowFixture {};

TEST_F(AddressWindowNavigation, EmptyDatabaseOpensOnABlankFirstSlot)
{
    auto& w = open();
    EXPECT_EQ(w.currentIndex(), 0);
    EXPECT_EQ(w.caption(), QStringLiteral("Kundenbearbeitung [0. Datensatz]"));
    EXPECT_EQ(w.currentSlot(), 0);
    EXPECT_EQ(shown(0), "1");
    EXPECT_EQ(shown(14), "05.03.2024");
    // With no records, index 0 is itself the free slot, so Last and Next have nowhere to go and
    // both stay on 0.
    w.controlPressed(ControlId::Last);
    EXPECT_EQ(w.currentIndex(), 0);
    w.controlPressed(ControlId::Next);
    EXPECT_EQ(w.currentIndex(), 0);
    EXPECT_EQ(storedCount(), 0);
}

TEST_F(AddressWindowNavigation, StartsOnTheCallersRecordOrTheFreeSlot)
{
    tenPeople();
    EXPECT_EQ(open(AddressWindowMode::Edit, 7).currentIndex(), 7);
    EXPECT_EQ(window->caption(), QStringLiteral("Kundenbearbeitung [7. Datensatz]"));
    EXPECT_EQ(shown(NameSlot), "Name7");
    EXPECT_EQ(open(AddressWindowMode::Edit, -1).currentIndex(), 10);
    // In print mode the caller's number is a printer slot, not a record.
    EXPECT_EQ(open(AddressWindowMode::Print, 3).currentIndex(), 10);
}

TEST_F(AddressWindowNavigation, EveryNavigationCommandMovesAsDefined)
{
    tenPeople();
    auto& w = open(AddressWindowMode::Edit, 4);
    struct Step {
        int control;
        std::int32_t expected;
    };
    // The steps build on one another, starting from record 4. TenForward from 4 would reach 14 and
    // is clamped to the free slot 10; TenBack from 10 gives 0. Last stops on the last stored
    // record, 9, and it takes a further Next to get to the free slot.
    const Step steps[] = {
        {ControlId::Next, 5},    {ControlId::Previous, 4},    {ControlId::TenForward, 10}, {ControlId::Next, 10},
        {ControlId::TenBack, 0}, {ControlId::Previous, 0},    {ControlId::Last, 9},        {ControlId::Next, 10},
        {ControlId::First, 0},   {ControlId::TenForward, 10}, {ControlId::TenForward, 10},
    };
    for (const Step& step : steps) {
        w.controlPressed(step.control);
        EXPECT_EQ(w.currentIndex(), step.expected) << step.control;
    }
    // The menu items and the function keys do the same.
    w.menuChosen(MenuItem::First);
    EXPECT_EQ(w.currentIndex(), 0);
    w.menuChosen(MenuItem::Forward);
    EXPECT_EQ(w.currentIndex(), 1);
    key(Qt::Key_F7);
    EXPECT_EQ(w.currentIndex(), 9);
    key(Qt::Key_F4);
    EXPECT_EQ(w.currentIndex(), 8);
    // Scrolling by line moves one record and by page ten: 8 goes to 9, then 9 less ten is clamped
    // to 0.
    w.lineDown();
    EXPECT_EQ(w.currentIndex(), 9);
    w.pageUp();
    EXPECT_EQ(w.currentIndex(), 0);
    EXPECT_EQ(storedCount(), 10);
}

TEST_F(AddressWindowNavigation, LeavingAStoredRecordStoresItLeavingAFreeSlotDiscards)
{
    tenPeople();
    auto& w = open(AddressWindowMode::Edit, 2);
    replaceField(NameSlot, QStringLiteral("Schmidt"));
    EXPECT_EQ(storedName(2), "Name2"); // nothing reaches the file while typing
    w.controlPressed(ControlId::Next);
    EXPECT_EQ(storedName(2), "Schmidt");

    w.controlPressed(ControlId::Last);
    w.controlPressed(ControlId::Next);
    // The typing below must land in the free slot; on a stored record, leaving would write it to
    // the file.
    ASSERT_EQ(w.currentIndex(), 10);
    replaceField(NameSlot, QStringLiteral("Neu"));
    w.controlPressed(ControlId::Previous);
    EXPECT_EQ(storedCount(), 10);
    // Coming back shows a blank name, so the typed text was dropped and not merely held back from
    // the file.
    w.controlPressed(ControlId::Next);
    EXPECT_EQ(shown(NameSlot), "");
}

TEST_F(AddressWindowNavigation, MainActionAppendsTheBlankRecordAndMovesToTheNextFreeSlot)
{
    tenPeople();
    auto& w = open();
    ASSERT_EQ(w.currentIndex(), 10);
    // The proposed number follows the stored ones, 1 to 10, and after the append it moves on to
    // 12.
    EXPECT_EQ(shown(0), "11");
    replaceField(NameSlot, QStringLiteral("weber"));
    w.controlPressed(ControlId::MainAction);
    ASSERT_EQ(storedCount(), 11);
    EXPECT_EQ(storedName(10), "Weber");
    EXPECT_EQ(fileField(mainFile(), 10, 0, 13), "11");
    EXPECT_EQ(w.currentIndex(), 11);
    EXPECT_EQ(shown(NameSlot), "");
    EXPECT_EQ(shown(0), "12");
}

TEST_F(AddressWindowNavigation, AlmostEmptyNewRecordAsksMessage28)
{
    struct Case {
        int answer;
        int storedAfter;
    };
    for (const Case c : {Case{1, 1}, Case{2, 0}}) {
        writeMain({});
        alerts.clear();
        auto& w = open();
        replaceField(PlzSlot, QStringLiteral("36037"));
        replaceField(OrtSlot, QStringLiteral("Fulda"));
        // The answer has to be queued before the menu choice, because the alert is raised and
        // answered inside menuChosen(). Answer 1 stores the record anyway, answer 2 leaves the
        // file empty.
        alerts.pushAnswer(c.answer);
        w.menuChosen(MenuItem::Accept);
        ASSERT_EQ(alerts.shown().size(), 1);
        EXPECT_TRUE(alerts.shown()[0].text.startsWith(QStringLiteral("  Das Kundenformular ist ja fast leer!")));
        EXPECT_EQ(storedCount(), c.storedAfter) << c.answer;
        if (c.storedAfter) {
            EXPECT_EQ(fileField(mainFile(), 0, 258, 41), "Fulda");
        }
    }
}

TEST_F(AddressWindowNavigation, AlmostEmptyStoredRecordIsSilentlyKept)
{
    tenPeople();
    const QByteArray before = mainFile();
    auto& w = open(AddressWindowMode::Edit, 3);
    for (int slot : {4, NameSlot, 6, 7})
        replaceField(slot, QString());
    w.controlPressed(ControlId::Next);
    EXPECT_FALSE(alerts.anyShown());
    // A stored record blanked this far is neither asked about nor overwritten: the file stays the
    // same byte for byte, and the move to record 4 goes ahead.
    EXPECT_EQ(mainFile(), before);
    EXPECT_EQ(w.currentIndex(), 4);
}

TEST_F(AddressWindowNavigation, ScrollThumbChoosesTheRecordAndFollowsIt)
{
    tenPeople();
    auto& w = open(AddressWindowMode::Edit, 5);
    // Positions run from 0 to 999 over the ten records plus the free slot: 5 * 999 / 10 is 499.5,
    // cut to 499.
    EXPECT_EQ(w.scrollPosition(), 499);
    w.thumbMoved(1000);
    EXPECT_EQ(w.currentIndex(), 10);
    EXPECT_EQ(shown(NameSlot), "");
    EXPECT_EQ(shown(0), "11");
    EXPECT_EQ(w.scrollPosition(), 999);
    w.thumbMoved(350);
    EXPECT_EQ(w.currentIndex(), 3);
    w.thumbMoved(0);
    EXPECT_EQ(w.currentIndex(), 0);
    EXPECT_EQ(w.scrollPosition(), 0);
}

TEST_F(AddressWindowNavigation, ThumbMoveStoresTheRecordItLeaves)
{
    tenPeople();
    auto& w = open(AddressWindowMode::Edit, 1);
    replaceField(NameSlot, QStringLiteral("Gezogen"));
    // Record 1 has to be stored on the way to record 8, although nothing but the thumb was moved.
    w.thumbMoved(800);
    EXPECT_EQ(storedName(1), "Gezogen");
    EXPECT_EQ(w.currentIndex(), 8);
}

TEST_F(AddressWindowNavigation, FieldOrderWithSlotOneNeverEntered)
{
    auto& w = open();
    std::vector<int> visited;
    for (int i = 0; i < 16; ++i) {
        visited.push_back(w.currentSlot());
        key(Qt::Key_Down);
    }
    const std::vector<int> expected{0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};
    EXPECT_EQ(visited, expected);
    // The loop presses Down once more after noting the final 0, so the window stands on slot 2 and
    // Up passes over slot 1 back to 0.
    key(Qt::Key_Up);
    EXPECT_EQ(w.currentSlot(), 0);
    key(Qt::Key_Up);
    EXPECT_EQ(w.currentSlot(), 15);
    key(Qt::Key_PageUp);
    key(Qt::Key_Tab);
    EXPECT_EQ(w.currentSlot(), 2);
    key(Qt::Key_Up);
    EXPECT_EQ(w.currentSlot(), 0); // backwards over slot 1
    key(Qt::Key_PageDown);
    EXPECT_EQ(w.currentSlot(), 14);
    key(Qt::Key_Right); // caret at the end of the date: next field
    EXPECT_EQ(w.currentSlot(), 15);
    key(Qt::Key_Left); // empty field: the caret is at its start
    EXPECT_EQ(w.currentSlot(), 14);
}

TEST_F(AddressWindowNavigation, FirmaIsSkippedForFrauAndHerr)
{
    struct Case {
        QString anrede;
        bool firmaEntered;
    };
    // Case does not matter, and the word need not come first or stand alone: "Herrn" and "Dr.
    // herr" both skip Firma. "Fräulein" does not contain "frau", and an empty Anrede skips
    // nothing.
    const Case cases[] = {
        {QStringLiteral("Frau"), false},     {QStringLiteral("frau "), false},
        {QStringLiteral("Herrn"), false},    {QStringLiteral("Herr Dr."), false},
        {QStringLiteral("Dr. herr"), false}, {QStringLiteral("Firma"), true},
        {QStringLiteral("Fräulein"), true},  {QString(), true},
    };
    for (const Case& c : cases) {
        auto& w = open();
        replaceField(AnredeSlot, c.anrede);
        key(Qt::Key_Return);
        EXPECT_EQ(w.currentSlot(), c.firmaEntered ? FirmaSlot : NameSlot) << c.anrede.toStdString();
        // The skip must hold backwards too: Up from Name lands on Anrede when Firma is left out.
        goToSlot(NameSlot);
        key(Qt::Key_Up);
        EXPECT_EQ(w.currentSlot(), c.firmaEntered ? FirmaSlot : AnredeSlot) << c.anrede.toStdString();
    }
}

TEST_F(AddressWindowNavigation, SwitchButtonsSetAnredeAndKennung)
{
    auto& w = open();
    goToSlot(OrtSlot);
    w.controlPressed(ControlId::Frau); // "&Frau"
    EXPECT_EQ(shown(AnredeSlot), "Frau");
    EXPECT_EQ(w.currentSlot(), NameSlot);
    w.controlPressed(ControlId::Firma);
    EXPECT_EQ(shown(AnredeSlot), "Firma");
    EXPECT_EQ(w.currentSlot(), FirmaSlot);
    w.controlPressed(ControlId::Kennung2);
    EXPECT_EQ(shown(KennungSlot), toAnsi(QStringLiteral("Händler")));
    EXPECT_EQ(w.currentSlot(), AnredeSlot);
    key(Qt::Key_H, Qt::AltModifier); // the first control with "&H" is "&Händler"
    key(Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(shown(KennungSlot), "Bekannte(r)");
    key(Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(shown(AnredeSlot), "Firma");
    ASSERT_EQ(w.currentSlot(), FirmaSlot);
    // Ctrl and Alt together carry text here, so the key types its character and is not taken as an
    // Alt mnemonic. key() sends no text, hence the direct call.
    w.keyPressed(KeyPress{Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("@"), false}); // AltGr
    EXPECT_EQ(shown(FirmaSlot), "@");
    // Changed while the window is open: the button takes its text from the setting when it is
    // pressed, dropping the "&".
    context.settings.settingTexts[SettingText::FirstKindCaption] = "&Lieferant";
    w.controlPressed(ControlId::Kennung1);
    EXPECT_EQ(shown(KennungSlot), "Lieferant");
    EXPECT_EQ(storedCount(), 0);
}

TEST_F(AddressWindowNavigation, AutoRepeatedAltKeyIsIgnored)
{
    auto& w = open(AddressWindowMode::Select);
    // The last member marks auto-repeat. A held Alt+A must not close the window; a fresh press
    // does, and cancelling selects -1.
    w.keyPressed(KeyPress{Qt::Key_A, Qt::AltModifier, {}, true});
    EXPECT_FALSE(w.closeRequested());
    key(Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(w.closeRequested());
    EXPECT_EQ(w.selectedAddressIndex(), -1);
}

TEST_F(AddressWindowNavigation, ClickIntoAnotherFieldContinuesThere)
{
    auto& w = open();
    w.fieldClicked(8); // Ort
    EXPECT_EQ(w.currentSlot(), OrtSlot);
    type(QStringLiteral("fulda"));
    EXPECT_EQ(shown(OrtSlot), "Fulda");
    // Places the caret behind "Fu", so the X goes in between and the rest of the word moves along.
    w.caretClicked(2);
    type(QStringLiteral("X"));
    EXPECT_EQ(shown(OrtSlot), "FuXlda");
    replaceField(AnredeSlot, QStringLiteral("Frau"));
    w.fieldClicked(3); // Firma, skipped for "Frau"
    EXPECT_EQ(w.currentSlot(), NameSlot);
}

TEST_F(AddressWindowNavigation, TypingStopsAtTheFieldWidth)
{
    auto& w = open();
    goToSlot(PlzSlot);
    type(QStringLiteral("1234567890"));
    EXPECT_EQ(shown(PlzSlot), "123456789");
    EXPECT_EQ(services.beeps, 1);
    (void)w;
}

TEST_F(AddressWindowNavigation, EscapeAndCancelCloseWithoutStoring)
{
    tenPeople();
    const QByteArray before = mainFile();
    for (int how = 0; how < 3; ++how) {
        auto& w = open(AddressWindowMode::Select, 2);
        replaceField(NameSlot, QStringLiteral("Anders"));
        if (how == 0)
            key(Qt::Key_Escape);
        else if (how == 1)
            w.closeBoxPressed();
        else
            w.menuChosen(MenuItem::Cancel);
        EXPECT_TRUE(w.closeRequested());
        EXPECT_EQ(w.selectedAddressIndex(), -1);
        // finish() runs after the close request and must not write the edited name either.
        w.finish();
        EXPECT_EQ(mainFile(), before) << how;
    }
}

} // namespace
} // namespace kardeno::test
