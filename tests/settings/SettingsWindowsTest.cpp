// The sender, general and special settings windows: where typed values go, the buttons, and what reaches the
// configuration file on accept and cancel.
#include "../ModalWindows.h"
#include "platform/RecordingHelpViewer.h"
#include "platform/ScriptedAlerts.h"
#include "settings/ConfigFile.h"
#include "settings/ui/SettingsFormController.h"
#include "settings/ui/SettingsFormView.h"
#include "settings/ui/SettingsWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <limits>

#include <gtest/gtest.h>

namespace kardeno {
namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "test_settings_ui";
    static char* argv[] = {name, nullptr};
    // Left alive to the end of the process: Qt's own globals are gone before static destructors run.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class RecordingActions : public SettingsFormActions {
public:
    void beep() override { ++beeps; }
    void setUpSerialPort() override { ++serialPortRuns; }
    bool chooseHandOverProgram() override
    {
        ++handOverRuns;
        if (!chosenProgram.isEmpty())
            context->settings.settingTexts[13] = chosenProgram;
        return !chosenProgram.isEmpty();
    }
    AppContext* context = nullptr;
    QByteArray chosenProgram;
    int beeps = 0;
    int serialPortRuns = 0;
    int handOverRuns = 0;
};

KeyPress key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return KeyPress{code, modifiers, {}, false};
}

// A program directory of its own (the configuration lives there) and a data directory that holds nothing.
class SettingsWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkdir(QStringLiteral("program"));
        QDir(dir.path()).mkdir(QStringLiteral("data"));
        context.state.programDir = dir.filePath(QStringLiteral("program"));
        context.state.windowsDir = dir.filePath(QStringLiteral("data"));
        context.settings = AppSettings::defaults(context.state.programDir, QStringLiteral("05.03.2024"));
        context.alerts = &alerts;
        actions.context = &context;
    }

    QString configPath() const { return QDir(context.state.programDir).filePath(configFileName()); }
    QByteArray configOnDisk() const
    {
        QFile file(configPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    AppSettings settingsOnDisk() const
    {
        AppSettings read = AppSettings::defaults(context.state.programDir, QStringLiteral("05.03.2024"));
        AppState state;
        readConfig(configOnDisk(), read, state);
        return read;
    }
    void typeInto(SettingsFormController& controller, const QString& text)
    {
        for (QChar c : text)
            controller.keyPressed(KeyPress{0, Qt::NoModifier, QString(c), false});
    }
    void clearField(SettingsFormController& controller)
    {
        controller.keyPressed(key(Qt::Key_End));
        for (int i = 0; i < 80; ++i)
            controller.keyPressed(key(Qt::Key_Backspace));
    }

    QTemporaryDir dir;
    AppContext context;
    ScriptedAlerts alerts;
    RecordingActions actions;
};

TEST_F(SettingsWindows, SenderRegistryNumbersTelefonBtxThenTelefaxTelex)
{
    const SettingsForm& form = settingsForm(SettingsWindowKind::Sender);
    const int expected[] = {0, 1, 2, 3, 4, 6, 5, 7, 8, 9, 10, 11, 12, 13};
    for (int number = 0; number < 14; ++number)
        EXPECT_EQ(form.slotForRegistryNumber(number), expected[number]) << number;
    EXPECT_EQ(form.slotForRegistryNumber(14), -1);
    // Each line is as wide as its field: "BLZ" under "Bank" ends before the "Kontonummer" beside it.
    const GridMetrics grid{8, 16};
    const FieldRegistry registry = form.registry(grid);
    ASSERT_EQ(registry.size(), 14);
    EXPECT_EQ(registry.rect(8), QRect(QPoint(13 * 8 - 1, 12 * 16 - 1), QPoint(43 * 8, 13 * 16)));
    EXPECT_EQ(registry.rect(9), QRect(QPoint(13 * 8 - 1, 13 * 16 - 1), QPoint(25 * 8, 14 * 16)));
    EXPECT_EQ(registry.hit(41 * 8 + 2, 13 * 16 + 5), -1);
    for (SettingsWindowKind kind : {SettingsWindowKind::General, SettingsWindowKind::Special}) {
        const SettingsForm& identity = settingsForm(kind);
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
    const int order[] = {5, 6, 7, 8}; // Telefax, BTX, Telex, Bank
    for (int slot : order) {
        sender.keyPressed(key(Qt::Key_Return));
        EXPECT_EQ(sender.currentSlot(), slot);
    }
    sender.fieldClicked(5);
    EXPECT_EQ(sender.currentSlot(), 6); // registry entry 5 is BTX
    sender.fieldClicked(6);
    EXPECT_EQ(sender.currentSlot(), 5); // and entry 6 is Telefax
    sender.keyPressed(key(Qt::Key_PageDown));
    EXPECT_EQ(sender.currentSlot(), 13); // the second "Kontonummer"
    sender.keyPressed(key(Qt::Key_Tab));
    EXPECT_EQ(sender.currentSlot(), 0); // after the last field the loop starts again
    sender.keyPressed(key(Qt::Key_PageDown));
    sender.keyPressed(key(Qt::Key_PageUp));
    EXPECT_EQ(sender.currentSlot(), 0);
}

TEST_F(SettingsWindows, SenderTextsGoIntoTheirSlotsOfTheSenderBlock)
{
    context.settings.sender.setField(SenderRecord::Btx, "alt   ");
    SettingsFormController sender(SettingsWindowKind::Sender, context, actions);
    typeInto(sender, QStringLiteral("Müller & Söhne"));
    sender.fieldClicked(5); // BTX, offered without its trailing blanks
    EXPECT_EQ(sender.slotText(6), QByteArray("alt"));
    typeInto(sender, QStringLiteral("x"));
    sender.keyPressed(key(Qt::Key_Return)); // on to Telex
    typeInto(sender, QString(25, QLatin1Char('7'))); // 20 characters fit
    sender.keyPressed(key(Qt::Key_Return));
    EXPECT_EQ(context.settings.sender.field(SenderRecord::Name1), QByteArray("M\xFCller & S\xF6hne"));
    EXPECT_EQ(context.settings.sender.field(SenderRecord::Btx), QByteArray("altx"));
    EXPECT_EQ(context.settings.sender.field(SenderRecord::Telex), QByteArray(20, '7'));
    EXPECT_EQ(actions.beeps, 5);
    EXPECT_EQ(context.settings.sender.bytes[286 + 20], '\0');
}

TEST_F(SettingsWindows, CleanAsksMessage17AndClearsWhatEachWindowNames)
{
    AppSettings start = context.settings;
    start.sender.setField(SenderRecord::Name1, "Firma");
    start.settingFlags[5] = 3;
    start.settingFlags[6] = 4;
    start.firstCustomerNumber = 500;
    start.settingTexts[2] = "&Stamm";
    start.optionBits = 4;
    for (int i = 6; i <= 13; ++i)
        start.settingTexts[i] = "T" + QByteArray::number(i);

    struct Case {
        SettingsWindowKind kind;
        std::function<void(AppSettings&)> cleaned;
    };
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
            context.settings = start;
            alerts.clear();
            alerts.pushAnswer(answer);
            SettingsFormController controller(c.kind, context, actions);
            controller.controlPressed(SettingsControl::Clean);
            ASSERT_EQ(alerts.shown().size(), 1);
            EXPECT_EQ(alerts.shown()[0].text, messageText(Message::ConfirmClearRecord));
            EXPECT_EQ(alerts.shown()[0].buttons, buttonSetCaptions(ButtonSet::YesNo));
            AppSettings expected = start;
            if (answer == AnswerYes)
                c.cleaned(expected);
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
    EXPECT_EQ(context.settings.settingFlags[5], 2);
    context.settings.settingFlags[5] = 255;
    general.keyPressed(key(Qt::Key_PageUp));
    general.keyPressed(key(Qt::Key_Return));
    EXPECT_EQ(context.settings.settingFlags[5], 255);

    const std::pair<const char*, double> numbers[] = {{"0.5", 0.5},  {"1e3", 1000},   {"-3", -3}, {"abc", 0},
                                                      {"12x", 12},   {"2,5", 2},      {"", 0},
                                                      {"123456789012345", 123456789012345.0}};
    for (const auto& [typed, number] : numbers) {
        SettingsFormController numberWindow(SettingsWindowKind::General, context, actions);
        numberWindow.fieldClicked(2);
        clearField(numberWindow);
        typeInto(numberWindow, QString::fromLatin1(typed));
        numberWindow.keyPressed(key(Qt::Key_Up));
        EXPECT_DOUBLE_EQ(context.settings.firstCustomerNumber, number) << typed;
    }
}

TEST(SettingsNumbers, AMarginKeepsTheLow8BitsOfTheWholeNumber)
{
    const std::pair<double, std::uint8_t> cases[] = {{0, 0},     {7.9, 7},   {-1, 255}, {255, 255}, {256, 0},
                                                     {300, 44},  {-257, 255}, {1e12 + 5, 5}, {-0.5, 0}};
    for (const auto& [value, byte] : cases)
        EXPECT_EQ(marginByte(value), byte) << value;
    EXPECT_EQ(marginByte(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(settingsNumber("1e999"), 0.0);
}

TEST_F(SettingsWindows, AcceptTakesTheCheckBoxIntoBit2AndClearsBits0And1)
{
    struct Case {
        std::int16_t before;
        bool checked;
        std::int16_t after;
    };
    const Case cases[] = {{0, true, 4}, {7, false, 0}, {3, true, 4}, {4, true, 4}, {4 | 8 | 1, false, 8},
                          {std::int16_t(-32768 | 2), true, std::int16_t(-32768 | 4)}};
    for (const Case& c : cases) {
        context.settings.optionBits = c.before;
        SettingsFormController general(SettingsWindowKind::General, context, actions);
        EXPECT_EQ(general.addressCheck(), (c.before & 4) != 0);
        general.setAddressCheck(c.checked);
        general.controlPressed(SettingsControl::Accept);
        EXPECT_TRUE(general.closeRequested());
        EXPECT_EQ(context.settings.optionBits, c.after) << c.before;
        EXPECT_EQ(settingsOnDisk().optionBits, c.after) << c.before;
    }
    // Bits change only on accept: cancel leaves them as the file has them.
    context.settings.optionBits = 4;
    saveSettings(context);
    SettingsFormController general(SettingsWindowKind::General, context, actions);
    general.setAddressCheck(false);
    general.keyPressed(key(Qt::Key_Escape));
    EXPECT_EQ(context.settings.optionBits, 4);
}

TEST_F(SettingsWindows, AcceptSavesAndCancelReloadsTheFile)
{
    context.settings.settingTexts[6] = "Gebiet";
    saveSettings(context);
    const QByteArray before = configOnDisk();

    for (const auto& close : {key(Qt::Key_Escape), key(Qt::Key_A, Qt::AltModifier)}) {
        SettingsFormController special(SettingsWindowKind::Special, context, actions);
        EXPECT_EQ(special.slotText(0), QByteArray("Gebiet"));
        typeInto(special, QStringLiteral("er"));
        special.keyPressed(key(Qt::Key_Down));
        EXPECT_EQ(context.settings.settingTexts[6], QByteArray("Gebieter")); // edited in place
        special.keyPressed(close);
        EXPECT_TRUE(special.closeRequested());
        EXPECT_EQ(context.settings.settingTexts[6], QByteArray("Gebiet"));
        EXPECT_EQ(configOnDisk(), before);
    }

    SettingsFormController special(SettingsWindowKind::Special, context, actions);
    typeInto(special, QStringLiteral("e"));
    special.keyPressed(key(Qt::Key_B, Qt::AltModifier)); // " Ü&bernehmen "
    EXPECT_TRUE(special.closeRequested());
    EXPECT_EQ(settingsOnDisk().settingTexts[6], QByteArray("Gebiete"));
    EXPECT_EQ(settingsOnDisk().settingTexts[12], QByteArray("ATDP"));
}

// Without a configuration file, cancel has nothing to read again: the values of the opening come back (the first
// start keeps the initial settings) and no file appears.
TEST_F(SettingsWindows, CancelWithoutAConfigurationFileKeepsTheValuesOfTheOpening)
{
    const AppSettings initial = context.settings;
    SettingsFormController sender(SettingsWindowKind::Sender, context, actions);
    typeInto(sender, QStringLiteral("Neue Firma"));
    sender.keyPressed(key(Qt::Key_Return));
    EXPECT_EQ(context.settings.sender.field(SenderRecord::Name1), QByteArray("Neue Firma"));
    sender.closeBoxPressed();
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
        controller.keyPressed(key(Qt::Key_Down));
        controller.controlPressed(SettingsControl::Help);
        controller.keyPressed(key(Qt::Key_Down));
        controller.keyPressed(key(Qt::Key_F1));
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
    context.settings.settingTexts[13] = "/alt/programm";
    SettingsFormController special(SettingsWindowKind::Special, context, actions);
    special.fieldClicked(7); // "Übergabe an"
    EXPECT_EQ(special.currentSlot(), 7);
    actions.chosenProgram = "/usr/bin/minicom";
    special.keyPressed(key(Qt::Key_W, Qt::AltModifier)); // "Übergabeprogramm &wählen"
    EXPECT_EQ(actions.handOverRuns, 1);
    EXPECT_EQ(special.currentSlot(), 7);
    EXPECT_EQ(special.slotText(7), QByteArray("/usr/bin/minicom"));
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
    general.controlPressed(SettingsControl::SerialPort);
    general.controlPressed(SettingsControl::HandOver);
    EXPECT_EQ(actions.serialPortRuns, 1);
    EXPECT_EQ(actions.handOverRuns, 1);
}

// The real windows, driven with keys and clicks.
class SettingsWindowUi : public SettingsWindows {
protected:
    void SetUp() override
    {
        application();
        SettingsWindows::SetUp();
    }
    // Runs the window of the kind; act gets it once its loop runs (the test fails when it does not open).
    void runWindow(SettingsWindowKind kind, std::function<void(SettingsWindow&)> act)
    {
        test::whenModal<SettingsWindow>([act](SettingsWindow* window) { act(*window); });
        runSettingsWindow(kind, context, nullptr);
    }
};

TEST_F(SettingsWindowUi, WindowsShowTheirTitlesButtonsAndFields)
{
    const std::tuple<SettingsWindowKind, const char*, int> windows[] = {
        {SettingsWindowKind::Sender, "Absendereingabe", 14},
        {SettingsWindowKind::General, "allgemeine Einstellung", 7},
        {SettingsWindowKind::Special, "spezial Einstellung", 8}};
    for (const auto& [kind, title, fields] : windows) {
        runWindow(kind, [&](SettingsWindow& window) {
            EXPECT_EQ(window.windowTitle(), QString::fromUtf8(title));
            EXPECT_EQ(window.form()->registry().size(), fields);
            EXPECT_EQ(window.button(SettingsControl::Clean)->text(), QStringLiteral(" &Säubern "));
            EXPECT_EQ(window.button(SettingsControl::Accept)->text(), QStringLiteral(" Ü&bernehmen "));
            EXPECT_EQ(window.button(SettingsControl::Cancel)->text(), QStringLiteral(" &Abbruch "));
            EXPECT_EQ(window.button(SettingsControl::Help)->text(), QStringLiteral("?"));
            EXPECT_EQ(window.button(SettingsControl::Help)->toolTip(), QStringLiteral("Hilfe"));
            EXPECT_EQ(window.button(SettingsControl::SerialPort) != nullptr, kind == SettingsWindowKind::Special);
            EXPECT_EQ(window.button(SettingsControl::AddressCheck) != nullptr, kind == SettingsWindowKind::General);
            QTest::keyClick(window.form(), Qt::Key_Escape);
        });
    }
}

TEST_F(SettingsWindowUi, TypingSevenIntoTheTopMarginAndAcceptingWritesTheFile)
{
    runWindow(SettingsWindowKind::General, [](SettingsWindow& window) {
        QTest::keyClick(window.form(), Qt::Key_Backspace);
        QTest::keyClicks(window.form(), QStringLiteral("7"));
        QTest::mouseClick(window.button(SettingsControl::AddressCheck), Qt::LeftButton); // "Adressenvergleich"
        QTest::mouseClick(window.button(SettingsControl::Accept), Qt::LeftButton);
    });
    EXPECT_EQ(context.settings.settingFlags[5], 7);
    const AppSettings onDisk = settingsOnDisk();
    EXPECT_EQ(onDisk.settingFlags[5], 7);
    EXPECT_EQ(onDisk.optionBits, 4);
}

TEST_F(SettingsWindowUi, AClickIntoAFieldMovesTheInputThereAndEscCancels)
{
    saveSettings(context);
    const QByteArray before = configOnDisk();
    runWindow(SettingsWindowKind::Special, [this](SettingsWindow& window) {
        QTest::mouseClick(window.form(), Qt::LeftButton, {}, window.form()->fieldRect(7).center());
        QTest::keyClicks(window.form(), QStringLiteral("/usr/bin/cu"));
        QTest::keyClick(window.form(), Qt::Key_Return);
        EXPECT_EQ(context.settings.settingTexts[13], QByteArray("/usr/bin/cu"));
        QTest::keyClick(window.form(), Qt::Key_Escape);
    });
    EXPECT_TRUE(context.settings.settingTexts[13].isEmpty());
    EXPECT_EQ(configOnDisk(), before);
}

TEST_F(SettingsWindowUi, SenderCleanAnsweredYesLeavesEveryTextBlankAndSaves)
{
    context.settings.sender.setField(SenderRecord::Name1, "Alte Firma");
    alerts.pushAnswer(AnswerYes);
    runWindow(SettingsWindowKind::Sender, [](SettingsWindow& window) {
        QTest::mouseClick(window.button(SettingsControl::Clean), Qt::LeftButton);
        QTest::keyClick(window.form(), Qt::Key_B, Qt::AltModifier);
    });
    EXPECT_EQ(settingsOnDisk().sender.bytes, QByteArray(SenderRecord::Size, ' '));

    // Typed after cleaning: that field takes its text with its end mark, the others stay blank.
    alerts.pushAnswer(AnswerYes);
    runWindow(SettingsWindowKind::Sender, [](SettingsWindow& window) {
        QTest::mouseClick(window.button(SettingsControl::Clean), Qt::LeftButton);
        QTest::keyClicks(window.form(), QStringLiteral("Neu"));
        QTest::keyClick(window.form(), Qt::Key_B, Qt::AltModifier);
    });
    const SenderRecord sender = settingsOnDisk().sender;
    EXPECT_EQ(sender.field(SenderRecord::Name1), QByteArray("Neu"));
    EXPECT_EQ(sender.bytes.mid(61), QByteArray(SenderRecord::Size - 61, ' '));
}

TEST_F(SettingsWindowUi, TheSpecialWindowsButtonsReachTheInstalledModemDialogs)
{
    int serialPortRuns = 0;
    setModemSettingsActions({[&](AppContext&, QWidget* parent) {
                                 ++serialPortRuns;
                                 EXPECT_NE(parent, nullptr);
                             },
                             [](AppContext& c, QWidget*) {
                                 c.settings.settingTexts[13] = "/usr/bin/minicom";
                                 return true;
                             }});
    runWindow(SettingsWindowKind::Special, [](SettingsWindow& window) {
        QTest::mouseClick(window.button(SettingsControl::SerialPort), Qt::LeftButton);
        QTest::mouseClick(window.button(SettingsControl::HandOver), Qt::LeftButton);
        QTest::mouseClick(window.button(SettingsControl::Accept), Qt::LeftButton);
    });
    setModemSettingsActions({});
    EXPECT_EQ(serialPortRuns, 1);
    EXPECT_EQ(settingsOnDisk().settingTexts[13], QByteArray("/usr/bin/minicom"));
}

// A configuration file that cannot be written ends the window; the failure reaches the command wrapper.
TEST_F(SettingsWindowUi, AFailedSaveClosesTheWindowAndIsHandedOn)
{
    QDir(context.state.programDir).mkdir(configFileName()); // a directory where the file should be
    bool thrown = false;
    test::whenModal<SettingsWindow>([](SettingsWindow* window) {
        QTest::mouseClick(window->button(SettingsControl::Accept), Qt::LeftButton);
    });
    try {
        runSettingsWindow(SettingsWindowKind::Sender, context, nullptr);
    } catch (const std::exception&) {
        thrown = true;
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace kardeno
