// The rules of the sender, general and special settings windows: where typed values go, what the buttons do, and
// what reaches the configuration file on accept and cancel.
#include "SettingsTestSupport.h"

#include "platform/RecordingHelpViewer.h"

#include <limits>

namespace kardeno {
namespace {

using test::key;
using test::RecordingActions;
using test::SettingsWindows;

TEST_F(SettingsWindows, SenderRegistryNumbersTelefonBtxThenTelefaxTelex)
{
    const SettingsForm& form = settingsForm(SettingsWindowKind::Sender);
    // The index is the registry number and the entry is the slot. Only 5 and 6 are swapped:
    // registry entry 5 leads to slot 6 (BTX) and entry 6 to slot 5 (Telefax).
    const int expected[] = {0, 1, 2, 3, 4, 6, 5, 7, 8, 9, 10, 11, 12, 13};
    for (int number = 0; number < 14; ++number)
        EXPECT_EQ(form.slotForRegistryNumber(number), expected[number]) << number;
    // The valid numbers are 0 to 13, so 14 is the first one past the end.
    EXPECT_EQ(form.slotForRegistryNumber(14), -1);
    // Each line is as wide as its field: "BLZ" under "Bank" ends before the "Kontonummer" beside it.
    const GridMetrics grid{8, 16};
    const FieldRegistry registry = form.registry(grid);
    ASSERT_EQ(registry.size(), 14);
    // With cells of 8 by 16 pixels, the field in columns 13 to 43 of row 12 covers x 103 to 344
    // and y 191 to 208. The rectangle starts one pixel before its first cell, and a QRect built
    // from two points includes both of them.
    EXPECT_EQ(registry.rect(8), QRect(QPoint(13 * 8 - 1, 12 * 16 - 1), QPoint(43 * 8, 13 * 16)));
    EXPECT_EQ(registry.rect(9), QRect(QPoint(13 * 8 - 1, 13 * 16 - 1), QPoint(25 * 8, 14 * 16)));
    // The point (330, 213) lies within the columns of entry 8 but one row lower, where entry 9
    // already ends at x 200. It must therefore hit nothing.
    EXPECT_EQ(registry.hit(41 * 8 + 2, 13 * 16 + 5), -1);
    for (SettingsWindowKind kind : {SettingsWindowKind::General, SettingsWindowKind::Special}) {
        const SettingsForm& identity = settingsForm(kind);
        // These two windows have no swapped entries, so a registry number can be used as a slot
        // there.
        for (int number = 0; number < identity.slotCount(); ++number)
            EXPECT_EQ(identity.slotForRegistryNumber(number), number);
    }
}

TEST_F(SettingsWindows, SenderInputOrderAndKeysThatMove)
{
    SettingsFormController sender(SettingsWindowKind::Sender, context, actions);
    EXPECT_EQ(sender.currentSlot(), 0);
    sender.keyPressed(key(Qt::Key_Up));
    EXPECT_EQ(sender.currentSlot(), 0); // Up from "Name 1" stays
    sender.fieldClicked(4);
    EXPECT_EQ(sender.currentSlot(), 4); // Telefon
    // Return walks the slots in ascending order, whatever their registry numbers are. From Telefon
    // it goes to slot 5, although a click on registry entry 5 leads to slot 6.
    const int order[] = {5, 6, 7, 8}; // Telefax, BTX, Telex, Bank
    for (int slot : order) {
        sender.keyPressed(key(Qt::Key_Return));
        EXPECT_EQ(sender.currentSlot(), slot);
    }
    // fieldClicked takes a registry number while currentSlot answers with a slot, so the two
    // differ for entries 5 and 6.
    sender.fieldClicked(5);
    EXPECT_EQ(sender.currentSlot(), 6); // registry entry 5 is BTX
    sender.fieldClicked(6);
    EXPECT_EQ(sender.currentSlot(), 5); // and entry 6 is Telefax
    sender.keyPressed(key(Qt::Key_PageDown));
    EXPECT_EQ(sender.currentSlot(), 13); // the second "Kontonummer"
    // Tab wraps from the last slot to the first, whereas Up on the first slot does not wrap to the
    // last.
    sender.keyPressed(key(Qt::Key_Tab));
    EXPECT_EQ(sender.currentSlot(), 0); // after the last field the loop starts again
    sender.keyPressed(key(Qt::Key_PageDown));
    sender.keyPressed(key(Qt::Key_PageUp));
    EXPECT_EQ(sender.currentSlot(), 0);
}

TEST_F(SettingsWindows, SenderTextsGoIntoTheirSlotsOfTheSenderBlock)
{
    // The blanks are stored in the record on purpose, so that the text offered for editing can be
    // told apart from the stored one.
    context.settings.sender.setField(SenderRecord::Btx, "alt   ");
    SettingsFormController sender(SettingsWindowKind::Sender, context, actions);
    // This field is left by a click and not by Return, and its text must reach the record all the
    // same.
    typeInto(sender, QStringLiteral("Müller & Söhne"));
    sender.fieldClicked(5); // BTX, offered without its trailing blanks
    EXPECT_EQ(sender.slotText(6), QByteArray("alt"));
    // Input starts behind the offered text, so the x is added to "alt" and gives "altx". Had the
    // trailing blanks been offered too, it would land behind them.
    typeInto(sender, QStringLiteral("x"));
    sender.keyPressed(key(Qt::Key_Return)); // on to Telex
    typeInto(sender, QString(25, QLatin1Char('7'))); // 20 characters fit
    sender.keyPressed(key(Qt::Key_Return));
    // The record holds one byte per character, FC for ü and F6 for ö. A hex escape in a C++
    // literal runs on through all hex digits, so it works here only because l and h are none.
    EXPECT_EQ(context.settings.sender.field(SenderRecord::Name1), QByteArray("M\xFCller & S\xF6hne"));
    EXPECT_EQ(context.settings.sender.field(SenderRecord::Btx), QByteArray("altx"));
    EXPECT_EQ(context.settings.sender.field(SenderRecord::Telex), QByteArray(20, '7'));
    // Of the 25 typed digits 20 are taken and the other 5 beep once each. No other key in this
    // test may beep.
    EXPECT_EQ(actions.beeps, 5);
    // A completely filled field still has its zero byte, at offset 306 right behind the 20
    // characters.
    EXPECT_EQ(context.settings.sender.bytes[286 + 20], '\0');
}

TEST_F(SettingsWindows, CleanAsksMessage17AndClearsWhatEachWindowNames)
{
    // The start values differ from the cleaned ones and also fill settings that must survive, such
    // as settingTexts[2] and the option bits. A button that clears too much is noticed as well as
    // one that clears too little.
    AppSettings start = context.settings;
    start.sender.setField(SenderRecord::Name1, "Firma");
    start.settingFlags[5] = 3;
    start.settingFlags[6] = 4;
    start.firstCustomerNumber = 500;
    start.settingTexts[2] = "&Stamm";
    start.optionBits = 4;
    // The loop goes up to 13 although cleaning the special window stops at 12, which shows that
    // entry 13 is kept.
    for (int i = 6; i <= 13; ++i)
        start.settingTexts[i] = "T" + QByteArray::number(i);

    struct Case {
        SettingsWindowKind kind;
        std::function<void(AppSettings&)> cleaned;
    };
    // Cleaned does not mean the same everywhere: the sender block is filled with blanks, the first
    // customer number goes back to 1 rather than 0, and the special texts become empty.
    const Case cases[] = {
        {SettingsWindowKind::Sender, [](AppSettings& s) { s.sender.bytes = QByteArray(SenderRecord::Size, ' '); }},
        {SettingsWindowKind::General,
         [](AppSettings& s) {
             s.settingFlags[5] = 0;
             s.settingFlags[6] = 0;
             s.firstCustomerNumber = 1;
         }},
        {SettingsWindowKind::Special,
         [](AppSettings& s) {
             for (int i = 6; i <= 12; ++i)
                 s.settingTexts[i].clear();
         }},
    };
    for (const Case& c : cases) {
        for (int answer : {AnswerNo, AnswerYes}) {
            // The controller edits the shared settings in place, so every round has to begin from
            // a fresh copy.
            context.settings = start;
            alerts.clear();
            // The answer must be queued before the button is pressed, because the question is
            // asked and answered within controlPressed.
            alerts.pushAnswer(answer);
            SettingsFormController controller(c.kind, context, actions);
            controller.controlPressed(SettingsControl::Clean);
            ASSERT_EQ(alerts.shown().size(), 1);
            EXPECT_EQ(alerts.shown()[0].text, messageText(Message::ConfirmClearRecord));
            EXPECT_EQ(alerts.shown()[0].buttons, buttonSetCaptions(ButtonSet::YesNo));
            AppSettings expected = start;
            if (answer == AnswerYes)
                c.cleaned(expected);
            // The whole settings are compared, so after No nothing may have changed, and after Yes
            // nothing beyond the listed values.
            EXPECT_EQ(context.settings, expected) << int(c.kind) << " answer " << answer;
            EXPECT_FALSE(controller.closeRequested());
            EXPECT_EQ(controller.currentSlot(), 0);
        }
    }
    EXPECT_FALSE(QFile::exists(configPath())); // cleaning saves nothing
}

TEST_F(SettingsWindows, MarginsAreKeptAsBytesAndTheFirstCustomerNumberAsADouble)
{
    // Both margins take two characters.
    const std::pair<const char*, std::uint8_t> margins[] = {{"7", 7},   {"-1", 255}, {"-3", 253}, {"99", 99},
                                                            {"ab", 0},  {"", 0},     {"1x", 1},   {"2.", 2}};
    for (const auto& [typed, margin] : margins) {
        SettingsFormController general(SettingsWindowKind::General, context, actions);
        for (int slot = 0; slot < 2; ++slot) {
            // The settings carry over from one round to the next, so the field still shows the
            // previous margin and has to be emptied before typing.
            clearField(general);
            typeInto(general, QString::fromLatin1(typed));
            general.keyPressed(key(Qt::Key_Return));
        }
        EXPECT_EQ(context.settings.settingFlags[5], margin) << typed;
        EXPECT_EQ(context.settings.settingFlags[6], margin) << typed;
        // The field shows the stored value, cut to its two places, once it is left.
        EXPECT_EQ(general.slotText(0), QByteArray::number(margin).left(2)) << typed;
    }
    // A margin of 255 shows as "25"; passing through the field keeps 255.
    SettingsFormController general(SettingsWindowKind::General, context, actions);
    // This 2 is left over from "2.", the last entry of the table above.
    EXPECT_EQ(context.settings.settingFlags[5], 2);
    context.settings.settingFlags[5] = 255;
    general.keyPressed(key(Qt::Key_PageUp));
    general.keyPressed(key(Qt::Key_Return));
    // Reading the shown "25" back on leaving the field would turn the margin into 25, so an
    // untouched field must not be stored from its text.
    EXPECT_EQ(context.settings.settingFlags[5], 255);

    // Only the leading number counts here too: "2,5" stops at the comma and gives 2, "12x" gives
    // 12. parseNumber is stricter and returns nothing for such a text.
    const std::pair<const char*, double> numbers[] = {{"0.5", 0.5},  {"1e3", 1000},   {"-3", -3}, {"abc", 0},
                                                      {"12x", 12},   {"2,5", 2},      {"", 0},
                                                      {"123456789012345", 123456789012345.0}};
    for (const auto& [typed, number] : numbers) {
        SettingsFormController numberWindow(SettingsWindowKind::General, context, actions);
        numberWindow.fieldClicked(2);
        clearField(numberWindow);
        typeInto(numberWindow, QString::fromLatin1(typed));
        // Leaving the field upwards must store the number just as Return does for the margins.
        numberWindow.keyPressed(key(Qt::Key_Up));
        EXPECT_DOUBLE_EQ(context.settings.firstCustomerNumber, number) << typed;
    }
}

TEST(SettingsNumbers, AMarginKeepsTheLow8BitsOfTheWholeNumber)
{
    // The fraction is cut off first, so 7.9 gives 7 and -0.5 gives 0. Then the low byte counts:
    // 300 - 256 = 44 and -257 + 512 = 255. As 1e12 is a multiple of 256, 1e12 + 5 leaves 5.
    const std::pair<double, std::uint8_t> cases[] = {{0, 0},     {7.9, 7},   {-1, 255}, {255, 255}, {256, 0},
                                                     {300, 44},  {-257, 255}, {1e12 + 5, 5}, {-0.5, 0}};
    for (const auto& [value, byte] : cases)
        EXPECT_EQ(marginByte(value), byte) << value;
    // C++ does not define the conversion of infinity to an integer, so marginByte has to give it a
    // result of its own, 0.
    EXPECT_EQ(marginByte(std::numeric_limits<double>::infinity()), 0);
    // A text too large for a double counts as 0 here, while parseNumber reports it as no value.
    EXPECT_EQ(settingsNumber("1e999"), 0.0);
}

TEST_F(SettingsWindows, AcceptTakesTheCheckBoxIntoBit2AndClearsBits0And1)
{
    struct Case {
        std::int16_t before;
        bool checked;
        std::int16_t after;
    };
    // The result is the old value without its lowest three bits, plus 4 if the box is checked. So
    // 13 (8 + 4 + 1) unchecked leaves 8, and in the last case the sign bit survives: -32766
    // becomes -32764.
    const Case cases[] = {{0, true, 4}, {7, false, 0}, {3, true, 4}, {4, true, 4}, {4 | 8 | 1, false, 8},
                          {std::int16_t(-32768 | 2), true, std::int16_t(-32768 | 4)}};
    for (const Case& c : cases) {
        context.settings.optionBits = c.before;
        SettingsFormController general(SettingsWindowKind::General, context, actions);
        // The box takes its first state from bit 2 of the settings, so optionBits must be set
        // before the controller is built.
        EXPECT_EQ(general.addressCheck(), (c.before & 4) != 0);
        general.setAddressCheck(c.checked);
        general.controlPressed(SettingsControl::Accept);
        EXPECT_TRUE(general.closeRequested());
        EXPECT_EQ(context.settings.optionBits, c.after) << c.before;
        EXPECT_EQ(settingsOnDisk().optionBits, c.after) << c.before;
    }
    // Bits change only on accept: cancel leaves them as the file has them.
    context.settings.optionBits = 4;
    // The file still holds -32764 from the last case. Without this save, cancel would read that
    // value back instead of 4.
    saveSettings(context);
    SettingsFormController general(SettingsWindowKind::General, context, actions);
    general.setAddressCheck(false);
    general.keyPressed(key(Qt::Key_Escape));
    EXPECT_EQ(context.settings.optionBits, 4);
}

TEST_F(SettingsWindows, AcceptSavesAndCancelReloadsTheFile)
{
    context.settings.settingTexts[6] = "Gebiet";
    // Cancel reads the file again, so the text it should bring back must be saved first.
    saveSettings(context);
    const QByteArray before = configOnDisk();

    for (const auto& close : {key(Qt::Key_Escape), key(Qt::Key_A, Qt::AltModifier)}) {
        SettingsFormController special(SettingsWindowKind::Special, context, actions);
        EXPECT_EQ(special.slotText(0), QByteArray("Gebiet"));
        typeInto(special, QStringLiteral("er"));
        // Moving on takes the typed text into the settings. Without that step the reload after
        // cancel would have nothing to undo.
        special.keyPressed(key(Qt::Key_Down));
        EXPECT_EQ(context.settings.settingTexts[6], QByteArray("Gebieter")); // edited in place
        special.keyPressed(close);
        EXPECT_TRUE(special.closeRequested());
        EXPECT_EQ(context.settings.settingTexts[6], QByteArray("Gebiet"));
        EXPECT_EQ(configOnDisk(), before);
    }

    SettingsFormController special(SettingsWindowKind::Special, context, actions);
    // No key leaves the field after this letter, so accept itself has to take over the text being
    // typed.
    typeInto(special, QStringLiteral("e"));
    special.keyPressed(key(Qt::Key_B, Qt::AltModifier)); // " Ü&bernehmen "
    EXPECT_TRUE(special.closeRequested());
    EXPECT_EQ(settingsOnDisk().settingTexts[6], QByteArray("Gebiete"));
    // The test never sets this text. It comes from the defaults and must pass through saving and
    // reading unchanged.
    EXPECT_EQ(settingsOnDisk().settingTexts[12], QByteArray("ATDP"));
}

// Without a configuration file, cancel has nothing to read again: the values of the opening come back (the first
// start keeps the initial settings) and no file appears.
TEST_F(SettingsWindows, CancelWithoutAConfigurationFileKeepsTheValuesOfTheOpening)
{
    const AppSettings initial = context.settings;
    SettingsFormController sender(SettingsWindowKind::Sender, context, actions);
    typeInto(sender, QStringLiteral("Neue Firma"));
    // Return brings the name into the settings, so the close box really has an edit to take back.
    sender.keyPressed(key(Qt::Key_Return));
    EXPECT_EQ(context.settings.sender.field(SenderRecord::Name1), QByteArray("Neue Firma"));
    // The close box of the window has to act like cancel, not like accept.
    sender.closeBoxPressed();
    // Cancel did look for the file, and this flag records that there was none.
    EXPECT_TRUE(context.state.noConfigFound);
    EXPECT_EQ(context.settings, initial);
    EXPECT_FALSE(QFile::exists(configPath()));
}

TEST_F(SettingsWindows, HelpOpensEachWindowsPageAndOtherButtonsStartAtTheFirstField)
{
    RecordingHelpViewer help;
    const std::pair<SettingsWindowKind, const char*> pages[] = {{SettingsWindowKind::Sender, "Absender"},
                                                                {SettingsWindowKind::General, "Allgemein"},
                                                                {SettingsWindowKind::Special, "Spezial"}};
    for (const auto& [kind, page] : pages) {
        help.topics.clear();
        SettingsFormController controller(kind, context, actions);
        // The input is moved off the first field before each button, otherwise its return to slot
        // 0 would prove nothing.
        controller.keyPressed(key(Qt::Key_Down));
        controller.controlPressed(SettingsControl::Help);
        controller.keyPressed(key(Qt::Key_Down));
        controller.keyPressed(key(Qt::Key_F1));
        // The page is expected twice, once for the button and once for F1.
        EXPECT_EQ(help.topics, QStringList(2, QString::fromUtf8(page)));
        EXPECT_EQ(controller.currentSlot(), 0);
        controller.keyPressed(key(Qt::Key_Down));
        controller.keyPressed(key(Qt::Key_F3)); // a button of the address window: ignored, the loop starts again
        EXPECT_EQ(controller.currentSlot(), 0);
        EXPECT_FALSE(controller.closeRequested());
    }
}

TEST_F(SettingsWindows, SpecialWindowRunsTheModemDialogsAndStaysOnItsField)
{
    // The eight slots of this window stand for settingTexts[6] to [13], so slot 7 shows this
    // program.
    context.settings.settingTexts[13] = "/alt/programm";
    SettingsFormController special(SettingsWindowKind::Special, context, actions);
    special.fieldClicked(7); // "Übergabe an"
    EXPECT_EQ(special.currentSlot(), 7);
    actions.chosenProgram = "/usr/bin/minicom";
    special.keyPressed(key(Qt::Key_W, Qt::AltModifier)); // "Übergabeprogramm &wählen"
    EXPECT_EQ(actions.handOverRuns, 1);
    EXPECT_EQ(special.currentSlot(), 7);
    // The dialog changes the settings behind the controller's back, so the field must be filled
    // again from them and not keep the old path.
    EXPECT_EQ(special.slotText(7), QByteArray("/usr/bin/minicom"));
    // Slot 6 differs from the first field and from the last one, so keeping the input there can be
    // seen.
    special.keyPressed(key(Qt::Key_Up));
    special.controlPressed(SettingsControl::SerialPort);
    EXPECT_EQ(actions.serialPortRuns, 1);
    EXPECT_EQ(special.currentSlot(), 6);
    // Cleaning keeps the hand-over program.
    alerts.pushAnswer(AnswerYes);
    special.controlPressed(SettingsControl::Clean);
    EXPECT_EQ(context.settings.settingTexts[13], QByteArray("/usr/bin/minicom"));
    EXPECT_TRUE(context.settings.settingTexts[12].isEmpty());
    // The two buttons belong to the special window only.
    SettingsFormController general(SettingsWindowKind::General, context, actions);
    // The controller of another window has to ignore these buttons, so the counts stay at the 1
    // reached above.
    general.controlPressed(SettingsControl::SerialPort);
    general.controlPressed(SettingsControl::HandOver);
    EXPECT_EQ(actions.serialPortRuns, 1);
    EXPECT_EQ(actions.handOverRuns, 1);
}

} // namespace
} // namespace kardeno
