/*
 * Checks the text form of the serial port settings, such as "COM2:9600,N,8,1", in two directions.
 * Parsing splits it into a port name and line values, and the name then leads to a device path;
 * flow control comes separately, from the protocol setting. For the dialog, the same text becomes
 * one control id per group, and the ids are turned back into text, so a value without a button of
 * its own comes back changed. The table suites send their rows through one test body, so a new
 * input needs just a new row.
 */
#include "comm/PortSettings.h"
#include "comm/SerialPortSetup.h"

#include <gtest/gtest.h>

namespace kardeno::test {
namespace {

using Parity = SerialLine::Parity;
using StopBits = SerialLine::StopBits;
using Flow = SerialLine::FlowControl;

// One input text and the parts expected from it. The port name keeps its final colon and the case
// it was typed in, while the device is the path derived from that name, so "com1:" goes with
// "/dev/ttyS0".
struct ParseCase {
    const char* text;
    const char* portName;
    const char* device;
    qint32 baud;
    Parity parity;
    int dataBits;
    StopBits stopBits;
};

class PortSettingsParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(PortSettingsParsing, ReadsEveryPart)
{
    const ParseCase& c = GetParam();
    const std::optional<PortSettings> settings = parsePortSettings(c.text);
    // Stops the test on a refused text, because the lines below dereference the optional, which is
    // undefined when it is empty.
    ASSERT_TRUE(settings) << c.text;
    EXPECT_EQ(settings->portName, QByteArray(c.portName));
    EXPECT_EQ(serialDeviceFor(settings->portName), QString::fromUtf8(c.device));
    EXPECT_EQ(settings->line.baudRate, c.baud);
    EXPECT_EQ(settings->line.parity, c.parity);
    EXPECT_EQ(settings->line.dataBits, c.dataBits);
    EXPECT_EQ(settings->line.stopBits, c.stopBits);
    // The text has no part for flow control, so parsing leaves it at None; flowControlFor() works
    // it out from the protocol setting.
    EXPECT_EQ(settings->line.flowControl, Flow::None);
}

// The rate 96 is read as 9600, and 1000 is accepted although the dialog has no button for it. The
// port name runs to the last colon: the by-path name holds several of its own, and cutting at the
// first would leave "00:14.0-usb-0:1:1.0:115200" as the rate.
INSTANTIATE_TEST_SUITE_P(
    Table, PortSettingsParsing,
    ::testing::Values(
        ParseCase{"com1:2400,e,7,1", "com1:", "/dev/ttyS0", 2400, Parity::Even, 7, StopBits::One},
        ParseCase{"COM2:9600,N,8,1", "COM2:", "/dev/ttyS1", 9600, Parity::None, 8, StopBits::One},
        ParseCase{"COM3:96,o,6,2", "COM3:", "/dev/ttyS2", 9600, Parity::Odd, 6, StopBits::Two},
        ParseCase{"COM4: 19200 , M , 8 , 1.5", "COM4:", "/dev/ttyS3", 19200, Parity::Mark, 8, StopBits::OneAndHalf},
        ParseCase{" com1 : 2400,e,7,1 ", "com1:", "/dev/ttyS0", 2400, Parity::Even, 7, StopBits::One},
        ParseCase{" /dev/ttyACM0 :9600,N,8,1", "/dev/ttyACM0:", "/dev/ttyACM0", 9600, Parity::None, 8, StopBits::One},
        ParseCase{"com2:1000,s,5,1", "com2:", "/dev/ttyS1", 1000, Parity::Space, 5, StopBits::One},
        ParseCase{"/dev/ttyUSB0:38400,N,8,1", "/dev/ttyUSB0:", "/dev/ttyUSB0", 38400, Parity::None, 8, StopBits::One},
        ParseCase{"/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0:115200,N,8,1",
                  "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0:",
                  "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0", 115200, Parity::None, 8, StopBits::One}));

TEST(PortSettings, RefusesStringsThatAreNotWhole)
{
    // Nothing is filled in for a missing part, and a surplus one is refused too. Data bits range
    // from 5 to 8, so 4 and 9 test both edges; a trailing comma leaves the stop bits empty, which
    // counts as missing.
    for (const char* text : {"", "COM2", "COM2:", ":9600,N,8,1", "COM2:9600,N,8", "COM2:9600,N,8,1,P", "COM2:abc,N,8,1",
                             "COM2:-9600,N,8,1", "COM2:9600,X,8,1", "COM2:9600,NN,8,1", "COM2:9600,N,9,1",
                             "COM2:9600,N,4,1", "COM2:9600,N,8,3", "COM2:9600,N,8,"})
        EXPECT_FALSE(parsePortSettings(text)) << text;
}

TEST(PortSettings, NamesOnlyPortsWithADevice)
{
    // COMn becomes /dev/ttyS(n-1) for a single digit from 1 to 9: COM9 gives ttyS8, while COM0 and
    // COM12 give an empty string. A name without a leading /dev/ is no device path, so "ttyS0:"
    // gets nothing either.
    EXPECT_EQ(serialDeviceFor("LPT1:"), QString());
    EXPECT_EQ(serialDeviceFor("COM:"), QString());
    EXPECT_EQ(serialDeviceFor("COM0:"), QString());
    EXPECT_EQ(serialDeviceFor("COM12:"), QString());
    EXPECT_EQ(serialDeviceFor("ttyS0:"), QString());
    EXPECT_EQ(serialDeviceFor("com9:"), QStringLiteral("/dev/ttyS8"));
}

TEST(PortSettings, ProtocolChoiceGivesItsFlowControl)
{
    EXPECT_EQ(flowControlFor("0"), Flow::Software);   // "&Xon/Xoff"
    EXPECT_EQ(flowControlFor("1"), Flow::Hardware);   // "&Hardware": RTS/CTS
    EXPECT_EQ(flowControlFor("2"), Flow::None);       // "&keine"
    EXPECT_EQ(flowControlFor(""), Flow::Software);    // empty counts as 0
    EXPECT_EQ(flowControlFor(" 1x"), Flow::Hardware); // the number the text starts with
    EXPECT_EQ(flowControlFor("7"), Flow::Software);
}

// The serial port dialog: which buttons the settings select, and what "&OK" writes back.
struct SelectionCase {
    const char* settings;
    const char* protocol;
    SerialSelection selected; // baud, data bits, stop bits, parity, port, protocol
    const char* written;      // what "&OK" writes with this selection
    const char* protocolWritten;
};

class SerialDialogSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(SerialDialogSelection, FollowsTheSettingsString)
{
    const SelectionCase& c = GetParam();
    const SerialSelection selection = selectionFromSettings(c.settings, c.protocol);
    EXPECT_EQ(selection, c.selected) << c.settings;
    // The ids alone cannot name a device path, so it is taken from the original text and handed
    // over beside the selection; for a COM port it is empty.
    EXPECT_EQ(portSettingsOf(selection, devicePathPort(c.settings)), QByteArray(c.written));
    EXPECT_EQ(protocolOf(selection), QByteArray(c.protocolWritten));
}

// Ids run upwards within a group. In the first row 103 is 2400 baud, 110 is 7 data bits, 113 one
// stop bit, 118 even parity, 123 COM1 and 128 Xon/Xoff. In the last row 115200 has no button, so
// it selects 107 and is written back as 38400.
INSTANTIATE_TEST_SUITE_P(
    Table, SerialDialogSelection,
    ::testing::Values(
        SelectionCase{"com1:2400,e,7,1", "", {103, 110, 113, 118, 123, 128}, "COM1:2400,E,7,1", "0"},
        SelectionCase{"com2:9600,n,8,1", "1", {105, 111, 113, 117, 124, 129}, "COM2:9600,N,8,1", "1"},
        // A rate the dialog does not offer selects 38400.
        SelectionCase{"COM2:1000,N,8,1", "2", {107, 111, 113, 117, 124, 130}, "COM2:38400,N,8,1", "2"},
        SelectionCase{"COM3:300,S,6,2", "0", {100, 109, 115, 121, 125, 128}, "COM3:300,S,6,2", "0"},
        SelectionCase{"COM4:19200,M,8,1.5", "", {106, 111, 114, 120, 126, 128}, "COM4:19200,M,8,1.5", "0"},
        // Anything unknown: parity none, 8 data bits, 1.5 stop bits, port COM4, protocol Xon/Xoff.
        SelectionCase{"LPT1:600,X,5,3", "9", {101, 111, 114, 117, 126, 128}, "COM4:600,N,8,1.5", "0"},
        SelectionCase{"", "", {107, 111, 114, 117, 126, 128}, "COM4:38400,N,8,1.5", "0"},
        // Blanks around the parts do not count.
        SelectionCase{" com1 : 2400 , e , 7 , 1 ", "", {103, 110, 113, 118, 123, 128}, "COM1:2400,E,7,1", "0"},
        SelectionCase{"COM3:4800, o ,6 ,2", " 2", {104, 109, 115, 119, 125, 130}, "COM3:4800,O,6,2", "2"},
        // A device path is a further port choice and is written back in its own case.
        SelectionCase{"/dev/ttyUSB0:9600,O,7,1", "1", {105, 110, 113, 119, 135, 129}, "/dev/ttyUSB0:9600,O,7,1", "1"},
        SelectionCase{
            " /dev/ttyACM0 : 19200 , e , 8 , 2 ", "", {106, 111, 115, 118, 135, 128}, "/dev/ttyACM0:19200,E,8,2", "0"},
        SelectionCase{"/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0:115200,N,8,1",
                      "2",
                      {107, 111, 113, 117, 135, 130},
                      "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0:38400,N,8,1",
                      "2"}));

TEST(SerialDialogSelection, OnlyADevicePathIsAFurtherPort)
{
    EXPECT_EQ(devicePathPort("/dev/ttyUSB0:9600,N,8,1"), "/dev/ttyUSB0:");
    EXPECT_EQ(devicePathPort("  /dev/Modem X :9600,N,8,1"), "/dev/Modem X:");
    EXPECT_EQ(devicePathPort("COM2:9600,N,8,1"), "");
    EXPECT_EQ(devicePathPort("ttyUSB0:9600,N,8,1"), "");
    EXPECT_EQ(devicePathPort(""), "");
    // The further choice writes the device path it is given.
    SerialSelection selection = selectionFromSettings("COM2:9600,N,8,1", "");
    // Swaps the port alone; rate, data bits, parity and stop bits still come from the COM2 text.
    selection[PortGroup] = SerialDialogId::DevicePath;
    EXPECT_EQ(portSettingsOf(selection, "/dev/ttyS5:"), "/dev/ttyS5:9600,N,8,1");
}

TEST(SerialDialogControls, GroupsAreTheIdRanges)
{
    EXPECT_EQ(serialGroupOf(100), BaudGroup);
    EXPECT_EQ(serialGroupOf(107), BaudGroup);
    EXPECT_EQ(serialGroupOf(108), -1); // the group box
    EXPECT_EQ(serialGroupOf(114), StopBitsGroup);
    EXPECT_EQ(serialGroupOf(126), PortGroup);
    EXPECT_EQ(serialGroupOf(SerialDialogId::DevicePath), PortGroup);
    EXPECT_EQ(serialGroupOf(130), ProtocolGroup);
    EXPECT_EQ(serialGroupOf(132), -1);
    int radios = 0;
    for (const SerialDialogControl& control : serialDialogControls()) {
        const bool radio = control.kind == SerialDialogControl::Kind::Radio;
        // Holds both ways: a radio button must lie in a group, and a control of another kind must
        // lie in none.
        EXPECT_EQ(radio, serialGroupOf(control.id) >= 0) << control.id;
        radios += radio ? 1 : 0;
    }
    // Baud, data bits, stop bits, parity, port and protocol add up to 26. The port counts four,
    // COM1 to COM4, so the device path choice is not in this table, though serialGroupOf() places
    // it in the port group.
    EXPECT_EQ(radios, 8 + 3 + 3 + 5 + 4 + 3);
}

} // namespace
} // namespace kardeno::test
