#pragma once

#include "platform/SerialDevice.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kardeno {

// A port settings string such as "COM2:9600,N,8,1": the port with its colon, then baud rate, parity letter,
// data bits and stop bits, separated by commas. Case and blanks around the parts do not matter.
struct PortSettings {
    QByteArray portName; // up to and including the colon, as written but without blanks ("com2:")
    SerialLine line;     // flow control stays None; it comes from the protocol choice
};

// Our reading of the settings string. The baud rate may also be given by its first two digits, as the DOS MODE
// command allows ("96" for 9600). Nothing for a string that names no port or whose parts are not all valid.
std::optional<PortSettings> parsePortSettings(const QByteArray& text);

// The device behind a port name: "COM1:" to "COM9:" are /dev/ttyS0 to /dev/ttyS8; a name that is itself an
// absolute path ("/dev/ttyUSB0:") names that device. Empty for anything else.
QString serialDeviceFor(const QByteArray& portName);

// The flow control of the protocol choice: 1 ("&Hardware") is RTS/CTS, 2 ("&keine") none, and 0 ("&Xon/Xoff"),
// empty or any other value XON/XOFF.
SerialLine::FlowControl flowControlFor(const QByteArray& protocolSetting);

// The number a text starts with (leading blanks skipped); 0 when it starts with no number.
double numberAtStart(const QByteArray& text);

} // namespace kardeno
