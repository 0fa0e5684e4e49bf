#pragma once

#include "platform/SerialDevice.h"
#include "settings/AppContext.h"

#include <QByteArray>

#include <array>
#include <vector>

namespace kardeno {

// The dialog "serielle Schnittstelle einrichten": its controls, which radio button of each group the settings
// select, and what "&OK" and "&Abbruch" do. The window only shows the controls and passes the choice on.
struct SerialDialogControl {
    enum class Kind { GroupBox, Radio, Push };
    int id;
    Kind kind;
    const char* caption; // UTF-8
    int x, y, width, height;
};
const std::vector<SerialDialogControl>& serialDialogControls();
const SerialDialogControl* serialDialogControl(int id);

namespace SerialDialogId {
constexpr int Baud300 = 100;
constexpr int Baud38400 = 107;
constexpr int Data6 = 109;
constexpr int Data8 = 111;
constexpr int Stop1 = 113;
constexpr int Stop1_5 = 114;
constexpr int Stop2 = 115;
constexpr int ParityNone = 117;
constexpr int ParitySpace = 121;
constexpr int Com1 = 123;
constexpr int Com4 = 126;
constexpr int PortFrame = 127;  // the group box "Schnittstelle"
constexpr int DevicePath = 135; // the further port choice: the device path that the settings name
constexpr int XonXoff = 128;
constexpr int Hardware = 129;
constexpr int NoProtocol = 130;
constexpr int Ok = 132;
constexpr int Help = 133;
constexpr int Cancel = 134;
} // namespace SerialDialogId

// The radio groups, each a range of ids: baud, data bits, stop bits, parity, port, protocol. The port group also
// holds the further choice DevicePath, which the window adds when the settings name a device path.
enum SerialGroup { BaudGroup, DataBitsGroup, StopBitsGroup, ParityGroup, PortGroup, ProtocolGroup, SerialGroupCount };
struct IdRange {
    int first;
    int last;
};
constexpr std::array<IdRange, SerialGroupCount> SerialGroupRanges{
    {{100, 107}, {109, 111}, {113, 115}, {117, 121}, {123, 126}, {128, 130}}};
// The group of a radio button id, or -1.
int serialGroupOf(int id);

// The selected radio button of each group, by id.
using SerialSelection = std::array<int, SerialGroupCount>;

// The port of a settings string that names its device by a path, with its colon ("/dev/ttyUSB0:", in its own
// case, blanks around it removed); empty when the port is no path. The dialog offers it beside "COM1:" to "COM4:".
QByteArray devicePathPort(const QByteArray& portSettings);

// The buttons that the settings string (upper-cased, its parts read without the blanks around them) and the
// protocol choice select; a device path as the port selects DevicePath.
SerialSelection selectionFromSettings(const QByteArray& portSettings, const QByteArray& protocol);
// The settings string that "&OK" writes, e.g. "COM1:2400,E,7,1" (with DevicePath: devicePort in its own case,
// e.g. "/dev/ttyUSB0:2400,E,7,1"), and the protocol choice ("0", "1" or "2").
QByteArray portSettingsOf(const SerialSelection& selection, const QByteArray& devicePort = {});
QByteArray protocolOf(const SerialSelection& selection);

// "&OK": stores the choice in the settings and tests the port. On success the configuration file is written and
// true returned (the dialog closes); on failure message 40 has been shown and the new values stay in the settings.
bool acceptSerialSelection(AppContext& context, SerialDevice& device, const SerialSelection& selection,
                           const QByteArray& devicePort = {});
// "&Abbruch": every setting is read again from the configuration file.
void cancelSerialSetup(AppContext& context);

} // namespace kardeno
