/*
 * Runs the OK and Cancel actions of the serial port dialog against a scripted device and a
 * temporary directory. OK puts the choice into the settings in memory, opens and configures the
 * port as a test, closes it, and saves the file if the test passed; Cancel loads the settings from
 * that file again. The tests therefore compare two places, the settings in memory and the file on
 * disk.
 */
#include "ModemTestSupport.h"

#include "comm/SerialPortSetup.h"
#include "platform/ScriptedAlerts.h"
#include "settings/ConfigFile.h"
#include "settings/SettingIndex.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kardeno::test {
namespace {

class SerialSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        context.alerts = &alerts;
        // Both directories point at the temporary one, so the configuration file is written where
        // savedSettings() looks for it.
        context.state.programDir = dir.path();
        context.state.windowsDir = dir.path();
        context.settings = AppSettings::defaults(dir.path(), QStringLiteral("05.03.2024"));
    }

    QByteArray& setting(int index) { return context.settings.settingTexts[index]; }
    // The two settings as the configuration file on disk holds them.
    std::pair<QByteArray, QByteArray> savedSettings() const
    {
        QFile file(QDir(dir.path()).filePath(configFileName()));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Reads into fresh settings, so values in the context cannot pass for saved ones.
        AppSettings read = AppSettings::defaults(dir.path(), QStringLiteral("05.03.2024"));
        AppState state;
        readConfig(file.readAll(), read, state);
        return {read.settingTexts[SettingText::SerialPort], read.settingTexts[SettingText::SerialProtocol]};
    }

    QTemporaryDir dir;
    ScriptedAlerts alerts;
    AppContext context;
    ScriptedSerialDevice device;
};

TEST_F(SerialSetup, OkWritesTheChoiceInUpperCaseTestsThePortAndSaves)
{
    setting(SettingText::SerialPort) = "com1:2400,e,7,1";
    const SerialSelection selection = selectionFromSettings(setting(SettingText::SerialPort), "");
    EXPECT_TRUE(acceptSerialSelection(context, device, selection));
    EXPECT_EQ(setting(SettingText::SerialPort), "COM1:2400,E,7,1");
    EXPECT_EQ(setting(SettingText::SerialProtocol), "0");
    EXPECT_EQ(savedSettings(), std::make_pair(QByteArray("COM1:2400,E,7,1"), QByteArray("0")));
    EXPECT_EQ(device.opened, QStringList{QStringLiteral("/dev/ttyS0")});
    ASSERT_EQ(device.configured.size(), 1u);
    // The empty protocol setting counts as 0, Xon/Xoff, so the tested line must carry software
    // flow control.
    EXPECT_EQ(device.configured.front().flowControl, SerialLine::FlowControl::Software);
    EXPECT_EQ(device.closes, 1);
    EXPECT_TRUE(alerts.shown().isEmpty());
}

TEST_F(SerialSetup, AFailedTestKeepsTheNewValuesUnsavedAndCancelRestoresTheFile)
{
    setting(SettingText::SerialPort) = "com2:9600,n,8,1";
    // A first successful OK creates the saved file that the failed one must leave alone and that
    // Cancel falls back to; it also accounts for one of the two closes counted below.
    ASSERT_TRUE(acceptSerialSelection(context, device, selectionFromSettings("com2:9600,n,8,1", "")));

    device.failConfigure = true;
    SerialSelection chosen = selectionFromSettings("COM3:4800,O,8,2", "1");
    EXPECT_FALSE(acceptSerialSelection(context, device, chosen));
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown()[0].text, messageText(Message::SerialPortError));
    EXPECT_EQ(device.closes, 2); // closed after the failed test as well
    EXPECT_EQ(setting(SettingText::SerialPort), "COM3:4800,O,8,2");
    EXPECT_EQ(setting(SettingText::SerialProtocol), "1");
    EXPECT_EQ(savedSettings(), std::make_pair(QByteArray("COM2:9600,N,8,1"), QByteArray("0")));

    setting(SettingText::DialPrefix) = "ATDT"; // changed elsewhere and not saved: lost as well
    cancelSerialSetup(context);
    EXPECT_EQ(setting(SettingText::SerialPort), "COM2:9600,N,8,1");
    EXPECT_EQ(setting(SettingText::SerialProtocol), "0");
    EXPECT_EQ(setting(SettingText::DialPrefix), "ATDP");
}

} // namespace
} // namespace kardeno::test
