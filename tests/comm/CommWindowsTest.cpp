/*
 * Drives the dial window, the serial port dialog, the hand-over program choice and the special
 * settings window with simulated clicks and keys, then checks settings, sent bytes and opened
 * ports. The fixture gives each test its own temporary directory, default settings and scripted
 * alerts that record messages. A window run modally blocks its caller, so the handler that clicks
 * in it is registered with whenModal before the call that opens it; the serial dialogs that are
 * merely shown are clicked directly. A last test covers turning Windows file patterns into Qt name
 * filters.
 */
#include "ModemTestSupport.h"
#include "../FileDialogs.h"
#include "../ModalWindows.h"

#include "app/CommandTable.h"
#include "comm/ui/ChooseHandOverProgram.h"
#include "comm/ui/CommCommands.h"
#include "comm/ui/DialWindow.h"
#include "comm/ui/SerialPortDialog.h"
#include "platform/ScriptedAlerts.h"
#include "platform/ui/FileChoice.h"
#include "settings/ConfigFile.h"
#include "settings/SettingIndex.h"
#include "settings/SettingsFormLayout.h"
#include "settings/ui/SettingsWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kardeno::test {
namespace {


// Creates the QApplication on the first call and returns the same object afterwards, because a
// process may hold one application object at a time. It is left undeleted at exit.
QApplication& application()
{
    // QApplication keeps a reference to argc and refers to argv throughout its life, so these are
    // static; locals would be gone as soon as the function returned.
    static int argc = 1;
    static char name[] = "test_comm_ui";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class CommWindows : public ::testing::Test {
protected:
    // The application object has to exist before a test builds its first widget. Program and
    // Windows directory both point at the temporary directory, so a configuration file saved by a
    // test lands there and goes away with it.
    void SetUp() override
    {
        application();
        context.alerts = &alerts;
        context.state.programDir = dir.path();
        context.state.windowsDir = dir.path();
        context.settings = AppSettings::defaults(dir.path(), QStringLiteral("05.03.2024"));
    }
    // Returns a reference into the context, so a test can set a text in place and later read what
    // a dialog made of it.
    QByteArray& setting(int index) { return context.settings.settingTexts[index]; }

    QTemporaryDir dir;
    ScriptedAlerts alerts;
    // Declared after alerts and therefore destroyed before it, so context.alerts points to a
    // living object for as long as the context exists.
    AppContext context;
};

TEST_F(CommWindows, DialWindowCancelHangsUpAndWeiterSendsNothingMore)
{
    FakeModem modem;
    ASSERT_TRUE(modem.ready());
    DesktopDialPrompt prompt;
    QString title;
    QSize size;
    // Runs one complete dial and presses the given button in the window it brings up. Device and
    // port are local, so each dial starts with a fresh pair, while the modem and its record of
    // received bytes are shared by both dials.
    auto dial = [&](int buttonId) {
        whenModal<DialWindow>([&, buttonId](DialWindow* window) {
            title = window->windowTitle();
            size = window->size();
            QTest::mouseClick(window->button(buttonId), Qt::LeftButton);
        });
        QtSerialDevice device;
        ModemPort port(context, device, modem.device());
        return dialAddress(context, "0661/123", port, prompt);
    };

    DialResult result = dial(DialWindow::CancelId);
    EXPECT_FALSE(result.carryOn);
    EXPECT_TRUE(result.ok);
    // The two initialisation commands are empty by default and arrive as a bare carriage return
    // each. The number loses its slash, 0661/123 becoming 0661123, and cancelling adds ";\r" to
    // hang up.
    EXPECT_EQ(modem.received(), QByteArray("\r\rATDP0661123\r;\r"));
    EXPECT_EQ(title, QStringLiteral("ZEK-Kardeno wählt ..."));
    EXPECT_EQ(size, QSize(430, 231));

    result = dial(DialWindow::CarryOnId);
    EXPECT_TRUE(result.carryOn);
    // received() accumulates over both dials: the first four commands are followed by two carriage
    // returns and the dial command again, this time without ";\r".
    EXPECT_EQ(modem.received(), QByteArray("\r\rATDP0661123\r;\r\r\rATDP0661123\r"));
    EXPECT_TRUE(alerts.shown().isEmpty());
}

TEST_F(CommWindows, DialWindowStartsTheHandOverProgramAndStaysOpen)
{
    const QString marker = dir.filePath(QStringLiteral("gestartet"));
    const QString program = dir.filePath(QStringLiteral("Terminal"));
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script leaves a marker file when it runs, which lets the test see from outside that the
    // program was really started.
    script.write("#!/bin/sh\ntouch '" + QFile::encodeName(marker) + "'\n");
    script.close();
    // A file created through QFile has no execute permission, so it is added here; without it the
    // script could not be started.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    setting(SettingText::HandOverProgram) = QFile::encodeName(program);

    DialWindow window(context.settings);
    window.show();
    EXPECT_EQ(window.button(DialWindow::StartId)->text(), QStringLiteral("&Starten des Übergabeprogramms"));
    QTest::mouseClick(window.button(DialWindow::StartId), Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
    QElapsedTimer timer;
    timer.start();
    // The program runs on its own, so the marker may appear some time after the click. qWait keeps
    // handling events meanwhile, and the limit of 10 seconds ends the wait if the marker does not
    // come.
    while (!QFileInfo::exists(marker) && timer.elapsed() < 10000)
        QTest::qWait(20);
    EXPECT_TRUE(QFileInfo::exists(marker));

    // Esc cancels like "&Abbruch".
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

TEST_F(CommWindows, SerialPortDialogShowsTheSettingsAndSavesTheChoice)
{
    // Written in lower case on purpose of comparison: the dialog has to read it in either case,
    // and Ok writes it back in capitals.
    setting(SettingText::SerialPort) = "com1:2400,e,7,1";
    ScriptedSerialDevice device;
    SerialPortDialog dialog(context, device);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("serielle Schnittstelle einrichten"));
    EXPECT_EQ(dialog.size(), QSize(511, 377));
    EXPECT_EQ(dialog.focusWidget(), dialog.control(SerialDialogId::Ok));
    QList<int> checked;
    // Collects the checked radio buttons over the whole id range. The cast skips ids that have no
    // control or belong to another kind of widget.
    for (int id = 100; id <= 130; ++id) {
        if (auto* radio = qobject_cast<QRadioButton*>(dialog.control(id)); radio && radio->isChecked())
            checked << id;
    }
    // One button per group is checked: 103 for 2400 baud, 118 for even parity, 123 for COM1:, 128
    // for the protocol, and 110 and 113 for the 7 data bits and 1 stop bit.
    EXPECT_EQ(checked, (QList<int>{103, 110, 113, 118, 123, 128}));
    EXPECT_EQ(dialog.control(118)->text(), QStringLiteral("(&E) gerade"));

    // A click selects within its group only.
    QTest::mouseClick(dialog.control(125), Qt::LeftButton); // COM3:
    QTest::mouseClick(dialog.control(129), Qt::LeftButton); // &Hardware
    EXPECT_FALSE(dialog.control(123)->isChecked());
    EXPECT_TRUE(dialog.control(118)->isChecked());
    EXPECT_FALSE(dialog.control(128)->isChecked());

    QTest::mouseClick(dialog.control(SerialDialogId::Ok), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(setting(SettingText::SerialPort), "COM3:2400,E,7,1");
    // Button 129 stands for the stored protocol "1", which is hardware flow control.
    EXPECT_EQ(setting(SettingText::SerialProtocol), "1");
    // Ok also tries the chosen port. COM ports count from one and the ttyS devices from zero, so
    // COM3 is /dev/ttyS2.
    EXPECT_EQ(device.opened, QStringList{QStringLiteral("/dev/ttyS2")});
    QFile saved(QDir(dir.path()).filePath(configFileName()));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("COM3:2400,E,7,1"));
}

TEST_F(CommWindows, SerialPortDialogKeepsADevicePathAsAFurtherChoice)
{
    // Lists which of the port buttons are checked, so a comparison with a single id also proves
    // that the others are off. The device path button exists only when the settings name a path,
    // hence the null check.
    auto checkedPort = [](const SerialPortDialog& dialog) {
        QList<int> checked;
        for (int id : {123, 124, 125, 126, int(SerialDialogId::DevicePath)}) {
            if (dialog.control(id) && dialog.control(id)->isChecked())
                checked << id;
        }
        return checked;
    };
    ScriptedSerialDevice device;
    {
        SerialPortDialog plain(context, device);
        EXPECT_EQ(plain.control(SerialDialogId::DevicePath), nullptr); // no device path: the COM ports only
        EXPECT_EQ(plain.control(SerialDialogId::Ok)->geometry(), QRect(15, 280, 125, 50));
    }

    // The blanks around the path and the parity letter are part of the case: the dialog has to
    // recognise the path despite them, and the saved string further down has none.
    setting(SettingText::SerialPort) = " /dev/ttyUSB0 :9600, n ,8,1";
    setting(SettingText::SerialProtocol) = "2";
    {
        SerialPortDialog dialog(context, device);
        dialog.show();
        QAbstractButton* path = dialog.control(SerialDialogId::DevicePath);
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->text(), QStringLiteral("/dev/ttyUSB0:"));
        EXPECT_EQ(checkedPort(dialog), QList<int>{SerialDialogId::DevicePath});
        EXPECT_TRUE(dialog.control(105)->isChecked()); // 9600
        EXPECT_TRUE(dialog.control(117)->isChecked()); // (&N) keine
        // The third row lies inside the grown frame, above the push buttons, inside the dialog.
        const QRect frame = dialog.findChild<QWidget*>(QStringLiteral("control127"))->geometry();
        EXPECT_TRUE(frame.contains(path->geometry())) << frame.height();
        EXPECT_LT(frame.bottom(), dialog.control(SerialDialogId::Ok)->y());
        EXPECT_LE(dialog.control(SerialDialogId::Ok)->geometry().bottom(), dialog.height());
        // The extra row is fitted in without enlarging the dialog, which keeps the size it has
        // with COM ports only.
        EXPECT_EQ(dialog.size(), QSize(511, 377));

        // Away and back again within the port group.
        QTest::mouseClick(dialog.control(124), Qt::LeftButton);
        EXPECT_EQ(checkedPort(dialog), QList<int>{124});
        QTest::mouseClick(path, Qt::LeftButton);
        EXPECT_EQ(checkedPort(dialog), QList<int>{SerialDialogId::DevicePath});
        QTest::mouseClick(dialog.control(SerialDialogId::Ok), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(setting(SettingText::SerialPort), "/dev/ttyUSB0:9600,N,8,1");
    EXPECT_EQ(setting(SettingText::SerialProtocol), "2");
    // A single entry shows that building the dialogs and clicking between ports opens nothing; the
    // port is opened on Ok.
    EXPECT_EQ(device.opened, QStringList{QStringLiteral("/dev/ttyUSB0")});

    // Choosing a COM port instead replaces the path.
    SerialPortDialog again(context, device);
    again.show();
    QTest::mouseClick(again.control(124), Qt::LeftButton);
    QTest::mouseClick(again.control(SerialDialogId::Ok), Qt::LeftButton);
    // The path is gone from the setting, while speed, parity, data bits and stop bits are carried
    // over unchanged.
    EXPECT_EQ(setting(SettingText::SerialPort), "COM2:9600,N,8,1");
}

TEST_F(CommWindows, SerialPortDialogStaysOpenWhenThePortFailsAndCancelReloads)
{
    setting(SettingText::SerialPort) = "com2:9600,n,8,1";
    // Cancel reloads the settings from the configuration file, so the starting state has to be on
    // disk before the dialog changes anything.
    saveSettings(context);
    ScriptedSerialDevice device;
    device.failOpen = true;
    SerialPortDialog dialog(context, device);
    dialog.show();
    QTest::mouseClick(dialog.control(107), Qt::LeftButton); // 38400
    QTest::mouseClick(dialog.control(SerialDialogId::Ok), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown()[0].text, messageText(Message::SerialPortError));
    // The choice is already in the settings in memory although the port failed to open and the
    // dialog stayed up.
    EXPECT_EQ(setting(SettingText::SerialPort), "COM2:38400,N,8,1");
    EXPECT_TRUE(dialog.control(107)->isChecked());

    QTest::mouseClick(dialog.control(SerialDialogId::Cancel), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    // The lower-case spelling is back, which shows two things: Cancel read the file, and the
    // failed Ok had not written "COM2:38400,N,8,1" to it.
    EXPECT_EQ(setting(SettingText::SerialPort), "com2:9600,n,8,1");
}

TEST_F(CommWindows, ChoosingTheHandOverProgram)
{
    const QString program = dir.filePath(QStringLiteral("minicom"));
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    QString title;
    QStringList filters;
    whenModal<QFileDialog>([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        // fileTypeCombo is the object name of the filter box inside Qt's own file dialog. If it is
        // not found, the list stays empty and the comparison below fails.
        if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
            for (int i = 0; i < types->count(); ++i)
                filters << types->itemText(i).trimmed();
        }
        chooseInFileDialog(dialog, program);
    });
    EXPECT_TRUE(chooseHandOverProgram(context, nullptr));
    EXPECT_EQ(title, QStringLiteral("Programm zur Modemübergabe wählen"));
    EXPECT_EQ(filters, (QStringList{QStringLiteral("PRG (*.EXE)"), QStringLiteral("Alle Dateien (*.*)")}));
    EXPECT_EQ(setting(SettingText::HandOverProgram), QFile::encodeName(program));

    // Cancelling the file dialog returns false and keeps the program chosen before.
    whenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(chooseHandOverProgram(context, nullptr));
    EXPECT_EQ(setting(SettingText::HandOverProgram), QFile::encodeName(program));
}

// The desktop program installs both dialogs behind the two buttons of the special settings window.
TEST_F(CommWindows, TheSpecialSettingsWindowReachesTheSerialPortDialogAndTheProgramChoice)
{
    const QString program = dir.filePath(QStringLiteral("minicom"));
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The serial dialog is cancelled below and then reloads the configuration file, so one is
    // written first.
    saveSettings(context);
    CommandTable table;
    registerCommCommands(table);

    QString serialTitle;
    whenModal<SettingsWindow>([&](SettingsWindow* settings) {
        // Registered from inside the outer handler, before the click on the button: that click
        // does not return until the serial dialog has closed.
        whenModal<SerialPortDialog>([&](SerialPortDialog* serial) {
            serialTitle = serial->windowTitle();
            QTest::mouseClick(serial->control(SerialDialogId::Cancel), Qt::LeftButton);
        });
        QTest::mouseClick(settings->button(SettingsControl::SerialPort), Qt::LeftButton);
        whenFileDialog(program);
        QTest::mouseClick(settings->button(SettingsControl::HandOver), Qt::LeftButton);
        QTest::mouseClick(settings->button(SettingsControl::Accept), Qt::LeftButton);
    });
    runSettingsWindow(SettingsWindowKind::Special, context, nullptr);
    // The actions behind the two buttons are held outside the context and the command table, so
    // they are emptied here to keep them from reaching into later tests.
    setModemSettingsActions({});

    EXPECT_EQ(serialTitle, QStringLiteral("serielle Schnittstelle einrichten"));
    EXPECT_EQ(setting(SettingText::HandOverProgram), QFile::encodeName(program));
    QFile saved(QDir(dir.path()).filePath(configFileName()));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains(QFile::encodeName(program)));
}

TEST(FileChoice, WindowsPatternsBecomeCaseBlindFilters)
{
    // Each letter becomes a pair in brackets, so *.BMP turns into *.[Bb][Mm][Pp] and also finds
    // bild.bmp on a file system that tells capitals from small letters. Semicolons between
    // patterns become blanks.
    EXPECT_EQ(qtNameFilter(QStringLiteral("Bilder"), QStringLiteral("*.BMP;*.PCX;*.DIP")),
              QStringLiteral("Bilder (*.[Bb][Mm][Pp] *.[Pp][Cc][Xx] *.[Dd][Ii][Pp])"));
    EXPECT_EQ(qtNameFilter(QStringLiteral("Sound (*.WAV)"), QStringLiteral("*.WAV")),
              QStringLiteral("Sound (*.WAV) (*.[Ww][Aa][Vv])"));
    // *.* becomes a plain *, because as a Qt pattern it would leave out names without a dot.
    EXPECT_EQ(qtNameFilter(QStringLiteral("Alle Dateien (*.*)"), QStringLiteral("*.*")),
              QStringLiteral("Alle Dateien (*.*) (*)"));
}

} // namespace
} // namespace kardeno::test
