/*
 * Checks dialing from the address number to the bytes on the line, with two kinds of device: a
 * real serial device on a pseudo terminal, where FakeModem collects what arrives, and a scripted
 * one that records calls and can be made to fail. dialAddress checks the number and the hand-over
 * program, opens the port, sends two initialisation commands and the dial command, and then runs
 * the prompt, whose answer decides whether a hang-up command follows. The fixture supplies default
 * settings, recorded alerts and a prompt that answers at once.
 */
#include "ModemTestSupport.h"

#include "comm/DialAddress.h"
#include "comm/ModemPort.h"
#include "platform/ScriptedAlerts.h"
#include "settings/AppContext.h"
#include "settings/SettingIndex.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace kardeno::test {
namespace {

// A dial window that answers from a script and counts how often it was shown.
struct ScriptedPrompt : DialPrompt {
    // The answer run() gives. True stands for carrying on; a test sets it to false to cancel,
    // which makes dialAddress send ";\r".
    bool carryOn = true;
    int shown = 0;
    bool run(AppContext&) override
    {
        ++shown;
        return carryOn;
    }
};

class Dialing : public ::testing::Test {
protected:
    void SetUp() override
    {
        coreApplication();
        context.alerts = &alerts;
        context.settings = AppSettings::defaults(dir.path(), QStringLiteral("05.03.2024"));
        ASSERT_TRUE(modem.ready());
    }

    QByteArray& setting(int index) { return context.settings.settingTexts[index]; }
    // Reduces the recorded alerts to their texts in the order shown, so comparing with a list
    // checks the number and order of messages as well as their wording.
    QStringList messages() const
    {
        QStringList texts;
        for (const ScriptedAlerts::Shown& shown : alerts.shown())
            texts << shown.text;
        return texts;
    }
    static QString text(Message message) { return messageText(message); }

    // Dials through the pty, whatever port the settings name.
    DialResult dialOnModem(const QByteArray& number)
    {
        QtSerialDevice device(2000);
        // The third argument replaces the port name from the settings. Speed, parity, data bits
        // and protocol still come from there, which is how a test can make the pty refuse them.
        ModemPort port(context, device, modem.device());
        return dialAddress(context, number, port, prompt);
    }

    QTemporaryDir dir;
    ScriptedAlerts alerts;
    AppContext context;
    FakeModem modem;
    ScriptedPrompt prompt;
};

TEST_F(Dialing, SendsTwoCarriageReturnsAndTheDialCommandWithOnlyDigitsAndHyphens)
{
    const DialResult result = dialOnModem(" (0661) 12.34/56-78 ");
    // From " (0661) 12.34/56-78 " the blanks, brackets, dot and slash are dropped and the hyphen
    // is kept, leaving 0661123456-78.
    EXPECT_EQ(modem.received(), QByteArray("\r\rATDP0661123456-78\r"));
    EXPECT_TRUE(result.carryOn);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(prompt.shown, 1);
    EXPECT_TRUE(alerts.shown().isEmpty());
}

TEST_F(Dialing, InitCommandsComeFirstAndCancelHangsUp)
{
    setting(SettingText::ModemInit1) = "ATZ";
    setting(SettingText::ModemInit2) = "AT&F X3";
    setting(SettingText::DialPrefix) = "ATDT";
    prompt.carryOn = false;
    const DialResult result = dialOnModem("0049 661 7");
    // The blank in "AT&F X3" is kept, as commands from the settings are sent as they are; just the
    // number is filtered, "0049 661 7" becoming 00496617.
    EXPECT_EQ(modem.received(), QByteArray("ATZ\rAT&F X3\rATDT00496617\r;\r"));
    EXPECT_FALSE(result.carryOn);
    // Cancelling is no failure: carryOn is false, but ok stays true because every command was
    // written.
    EXPECT_TRUE(result.ok);
}

TEST_F(Dialing, EveryProtocolChoiceWorksOnTheLine)
{
    for (const char* protocol : {"0", "1", "2"}) {
        setting(SettingText::SerialProtocol) = protocol;
        EXPECT_TRUE(dialOnModem("110").ok) << protocol;
    }
    // Each dial sends the same three commands, whatever the flow control, so the record holds them
    // three times in a row.
    EXPECT_EQ(modem.received(), QByteArray("\r\rATDP110\r").repeated(3));
    EXPECT_TRUE(alerts.shown().isEmpty());
}

TEST_F(Dialing, TheProtocolChoiceReachesTheLine)
{
    struct Case {
        const char* protocol;
        bool rtsCts;
        bool xonXoff;
    };
    // Protocol "1" is hardware flow control with RTS/CTS, "0" is XON/XOFF, and "2" is neither.
    for (const Case& c : {Case{"1", true, false}, Case{"0", false, true}, Case{"2", false, false}}) {
        setting(SettingText::SerialProtocol) = c.protocol;
        QtSerialDevice device;
        ModemPort port(context, device, modem.device());
        ASSERT_TRUE(port.open()) << c.protocol;
        // Read while the port is still open, so these are the settings the dial commands would be
        // sent with.
        const termios line = modem.lineSettings();
        EXPECT_EQ((line.c_cflag & CRTSCTS) != 0, c.rtsCts) << c.protocol;
        EXPECT_EQ((line.c_iflag & IXON) != 0 && (line.c_iflag & IXOFF) != 0, c.xonXoff) << c.protocol;
        EXPECT_EQ(line.c_cflag & CSIZE, tcflag_t(CS8));
        EXPECT_EQ(cfgetospeed(&line), speed_t(B9600));
    }
}

TEST_F(Dialing, AnEmptyNumberLeavesThePortAlone)
{
    ScriptedSerialDevice device;
    // Without a third argument the port would come from the settings, but the number is checked
    // first, so the device is neither opened nor closed.
    ModemPort port(context, device);
    const DialResult result = dialAddress(context, "   ", port, prompt);
    EXPECT_EQ(messages(), QStringList{text(Message::NoModemNumber)});
    EXPECT_TRUE(device.opened.isEmpty());
    EXPECT_EQ(device.closes, 0);
    EXPECT_EQ(prompt.shown, 0);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.carryOn);
}

TEST_F(Dialing, AMissingHandOverProgramStopsBeforeAnythingIsSent)
{
    setting(SettingText::HandOverProgram) = QFile::encodeName(dir.filePath(QStringLiteral("fehlt/Terminal")));
    const DialResult result = dialOnModem("110");
    EXPECT_EQ(messages(), QStringList{text(Message::HandOverMissing)});
    EXPECT_EQ(modem.received(), QByteArray());
    EXPECT_EQ(prompt.shown, 0);
    EXPECT_FALSE(result.ok);

    // A directory is no program either; an existing file is.
    alerts.clear();
    setting(SettingText::HandOverProgram) = QFile::encodeName(dir.path());
    dialOnModem("110");
    EXPECT_EQ(messages(), QStringList{text(Message::HandOverMissing)});
    alerts.clear();
    // An empty file without execute permission is enough here: dialing checks that the file exists
    // and does not start it.
    const QString program = dir.filePath(QStringLiteral("Terminal"));
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The blanks around the path are ignored when the file is looked up.
    setting(SettingText::HandOverProgram) = " " + QFile::encodeName(program) + " ";
    EXPECT_TRUE(dialOnModem("110").ok);
    EXPECT_TRUE(alerts.shown().isEmpty());
}

TEST_F(Dialing, APortThatCannotBeOpenedGivesMessage40Then16)
{
    QtSerialDevice device;
    ModemPort port(context, device, dir.filePath(QStringLiteral("kein-Modem")));
    const DialResult result = dialAddress(context, "110", port, prompt);
    // The port itself reports that it could not be opened, and dialAddress adds the message about
    // the failed dial.
    EXPECT_EQ(messages(), (QStringList{text(Message::SerialPortError), text(Message::DialError)}));
    EXPECT_EQ(prompt.shown, 0);
    EXPECT_FALSE(result.ok);
}

TEST_F(Dialing, SettingsThePortRefusesGiveMessage40Then16AndSendNothing)
{
    setting(SettingText::SerialPort) = "com1:2400,e,7,1"; // a pty takes neither 7 data bits nor parity
    const DialResult result = dialOnModem("110");
    EXPECT_EQ(messages(), (QStringList{text(Message::SerialPortError), text(Message::DialError)}));
    EXPECT_EQ(modem.received(), QByteArray());
    EXPECT_FALSE(result.ok);

    // A settings string that names no port fails the same way.
    alerts.clear();
    setting(SettingText::SerialPort) = "Modem";
    ScriptedSerialDevice device;
    ModemPort port(context, device);
    dialAddress(context, "110", port, prompt);
    EXPECT_EQ(messages(), (QStringList{text(Message::SerialPortError), text(Message::DialError)}));
    // A string without a usable port name is turned down before the device is asked to open
    // anything.
    EXPECT_TRUE(device.opened.isEmpty());
}

TEST_F(Dialing, AFailedWriteStopsTheCommandsAndIsReportedAfterTheWindow)
{
    ScriptedSerialDevice device;
    // Writes are counted from zero, so 0 is the first initialisation command and 1 the second.
    device.failWriteNumber = 1; // the second initialisation command
    ModemPort port(context, device);
    prompt.carryOn = false;
    const DialResult result = dialAddress(context, "110", port, prompt);
    // The window still comes; "&Abbruch" still tries to hang up, but the failure stays a failure.
    EXPECT_EQ(device.written, (QList<QByteArray>{"\r", ";\r"}));
    EXPECT_EQ(prompt.shown, 1);
    EXPECT_EQ(device.closes, 1);
    EXPECT_EQ(messages(), QStringList{text(Message::DialError)});
    EXPECT_FALSE(result.ok);
}

TEST_F(Dialing, ThePortIsSetUpFromTheSettingsStringAndTheProtocol)
{
    setting(SettingText::SerialPort) = "com3:2400,e,7,2";
    setting(SettingText::SerialProtocol) = "1";
    ScriptedSerialDevice device;
    ModemPort port(context, device);
    EXPECT_TRUE(dialAddress(context, "110", port, prompt).ok);
    EXPECT_EQ(device.opened, QStringList{QStringLiteral("/dev/ttyS2")});
    // Has to hold before front() is used, and also shows that the line is configured once for the
    // whole dial.
    ASSERT_EQ(device.configured.size(), 1u);
    const SerialLine& line = device.configured.front();
    EXPECT_EQ(line.baudRate, 2400);
    EXPECT_EQ(line.parity, SerialLine::Parity::Even);
    EXPECT_EQ(line.dataBits, 7);
    EXPECT_EQ(line.stopBits, SerialLine::StopBits::Two);
    EXPECT_EQ(line.flowControl, SerialLine::FlowControl::Hardware);
    EXPECT_EQ(device.closes, 1);
}

TEST_F(Dialing, TestingThePortOpensAndClosesIt)
{
    QtSerialDevice device;
    ModemPort good(context, device, modem.device());
    // test() reports through its result and, on failure, a message; it sends nothing to the modem.
    EXPECT_TRUE(good.test());
    EXPECT_TRUE(alerts.shown().isEmpty());
    // Closed again: the next dial opens it anew.
    EXPECT_TRUE(dialOnModem("1").ok);

    setting(SettingText::SerialPort) = "com1:2400,e,7,1";
    ModemPort refused(context, device, modem.device());
    EXPECT_FALSE(refused.test());
    EXPECT_EQ(messages(), QStringList{text(Message::SerialPortError)});
    // A write on a port that is not open returns -1, so this shows that the refused port was
    // closed after its settings failed.
    EXPECT_EQ(refused.write("x"), -1); // not left open
}

TEST_F(Dialing, TheHandOverProgramStartsWithoutWaitingAndWithoutBeingSplit)
{
    // A name with a blank: it is one program, not a program and an argument.
    const QString program = dir.filePath(QStringLiteral("Mein Terminal"));
    const QString marker = dir.filePath(QStringLiteral("gestartet"));
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes its argument count to the marker and then sleeps, so that a start which
    // waited for its end would take at least 5 seconds.
    script.write("#!/bin/sh\necho \"$#\" > '" + QFile::encodeName(marker) + "'\nsleep 5\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);

    EXPECT_FALSE(startHandOverProgram(context.settings)); // none set
    setting(SettingText::HandOverProgram) = QFile::encodeName(program);
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(startHandOverProgram(context.settings));
    EXPECT_LT(timer.elapsed(), 4000); // it did not wait for the 5 seconds
    // Waits for content and not just for the file, because the shell creates the marker before
    // echo writes to it. A new QFileInfo each time avoids a remembered size.
    while (!QFileInfo(marker).size() && timer.elapsed() < 10000)
        QThread::msleep(20);
    QFile started(marker);
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    // A count of 0 shows that the path with the blank was started as one program and that no part
    // of it was passed as an argument.
    EXPECT_EQ(started.readAll(), "0\n");
}

} // namespace
} // namespace kardeno::test
