// The sender, general and special settings windows on the screen, driven with keys and clicks.
#include "SettingsTestSupport.h"
#include "../ModalWindows.h"
#include "gridform/ui/GridFormView.h"
#include "settings/ui/SettingsWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

namespace kardeno {
namespace {

using test::SettingsWindows;

QApplication& application()
{
    // QApplication keeps referring to argc and argv for its whole life, so they must be static,
    // and the name has to be a writable array.
    static int argc = 1;
    static char name[] = "test_settings_ui";
    static char* argv[] = {name, nullptr};
    // Left alive to the end of the process: Qt's own globals are gone before static destructors run.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The real windows, driven with keys and clicks.
class SettingsWindowUi : public SettingsWindows {
protected:
    void SetUp() override
    {
        // Widgets and alerts need the application first. Later tests get the same object, as a
        // process may have only one.
        application();
        SettingsWindows::SetUp();
    }
    // Runs the window of the kind; act gets it once its loop runs (the test fails when it does not open).
    void runWindow(SettingsWindowKind kind, std::function<void(SettingsWindow&)> act)
    {
        // This has to be arranged before the window runs, because runSettingsWindow returns only
        // after the window has closed. The function passed in must therefore close the window
        // itself, or the test hangs.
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
        // Capturing by reference works because runWindow returns only after the window is gone,
        // while these locals still exist.
        runWindow(kind, [&](SettingsWindow& window) {
            EXPECT_EQ(window.windowTitle(), QString::fromUtf8(title));
            EXPECT_EQ(window.form()->registry().size(), fields);
            EXPECT_EQ(window.button(SettingsControl::Clean)->text(), QStringLiteral(" &Säubern "));
            EXPECT_EQ(window.button(SettingsControl::Accept)->text(), QStringLiteral(" Ü&bernehmen "));
            EXPECT_EQ(window.button(SettingsControl::Cancel)->text(), QStringLiteral(" &Abbruch "));
            EXPECT_EQ(window.button(SettingsControl::Help)->text(), QStringLiteral("?"));
            EXPECT_EQ(window.button(SettingsControl::Help)->toolTip(), QStringLiteral("Hilfe"));
            // A button that a window does not have is returned as null, so these two lines also
            // check that it is absent elsewhere.
            EXPECT_EQ(window.button(SettingsControl::SerialPort) != nullptr, kind == SettingsWindowKind::Special);
            EXPECT_EQ(window.button(SettingsControl::AddressCheck) != nullptr, kind == SettingsWindowKind::General);
            // Escape ends this window's loop, so that the next one can open.
            QTest::keyClick(window.form(), Qt::Key_Escape);
        });
    }
}

TEST_F(SettingsWindowUi, TypingSevenIntoTheTopMarginAndAcceptingWritesTheFile)
{
    runWindow(SettingsWindowKind::General, [](SettingsWindow& window) {
        // One Backspace empties the field, which relies on the default margin having a single
        // digit.
        QTest::keyClick(window.form(), Qt::Key_Backspace);
        QTest::keyClicks(window.form(), QStringLiteral("7"));
        QTest::mouseClick(window.button(SettingsControl::AddressCheck), Qt::LeftButton); // "Adressenvergleich"
        // The 7 is still being edited when the button is clicked, so accept has to take it over.
        QTest::mouseClick(window.button(SettingsControl::Accept), Qt::LeftButton);
    });
    EXPECT_EQ(context.settings.settingFlags[5], 7);
    const AppSettings onDisk = settingsOnDisk();
    EXPECT_EQ(onDisk.settingFlags[5], 7);
    // The click turned the box on, which gives bit 2 and therefore 4.
    EXPECT_EQ(onDisk.optionBits, 4);
}

TEST_F(SettingsWindowUi, AClickIntoAFieldMovesTheInputThereAndEscCancels)
{
    // Escape reads this file again. It holds the empty hand-over program that is expected at the
    // end.
    saveSettings(context);
    const QByteArray before = configOnDisk();
    runWindow(SettingsWindowKind::Special, [this](SettingsWindow& window) {
        // Field 7 is the last one of the window, so the text can only arrive there if the click
        // moved the input away from the first field.
        QTest::mouseClick(window.form(), Qt::LeftButton, {}, window.form()->fieldRect(7).center());
        QTest::keyClicks(window.form(), QStringLiteral("/usr/bin/cu"));
        QTest::keyClick(window.form(), Qt::Key_Return);
        EXPECT_EQ(context.settings.settingTexts[13], QByteArray("/usr/bin/cu"));
        QTest::keyClick(window.form(), Qt::Key_Escape);
    });
    // The path was already in the settings after Return, so only the reload can have removed it.
    EXPECT_TRUE(context.settings.settingTexts[13].isEmpty());
    EXPECT_EQ(configOnDisk(), before);
}

TEST_F(SettingsWindowUi, SenderCleanAnsweredYesLeavesEveryTextBlankAndSaves)
{
    context.settings.sender.setField(SenderRecord::Name1, "Alte Firma");
    // The window asks while its loop is running, so the answer has to be waiting beforehand.
    alerts.pushAnswer(AnswerYes);
    runWindow(SettingsWindowKind::Sender, [](SettingsWindow& window) {
        QTest::mouseClick(window.button(SettingsControl::Clean), Qt::LeftButton);
        QTest::keyClick(window.form(), Qt::Key_B, Qt::AltModifier);
    });
    // Accepting right after cleaning must not write an end mark into the untouched first field:
    // every byte stays a blank.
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
    // The typed name lies in the first 61 bytes, so the comparison starts behind them.
    EXPECT_EQ(sender.bytes.mid(61), QByteArray(SenderRecord::Size - 61, ' '));
}

TEST_F(SettingsWindowUi, TheSpecialWindowsButtonsReachTheInstalledModemDialogs)
{
    int serialPortRuns = 0;
    // The first function stands for the serial port dialog and the second for the choice of the
    // hand-over program, whose true reports that one was chosen.
    setModemSettingsActions({[&](AppContext&, QWidget* parent) {
                                 ++serialPortRuns;
                                 // The dialogs must be given a parent widget to open over.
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
    // The installed function refers to the local counter, so it has to be removed before this test
    // returns.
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
    // The exception has to come out of runSettingsWindow itself, where the caller can catch it,
    // and not get lost in the window's event loop.
    try {
        runSettingsWindow(SettingsWindowKind::Sender, context, nullptr);
    } catch (const std::exception&) {
        thrown = true;
    }
    EXPECT_TRUE(thrown);
    // A window left open would still block input and would also be in the way of later tests.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace kardeno
