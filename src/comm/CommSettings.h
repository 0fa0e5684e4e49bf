#pragma once

namespace kardeno {

// The entries of SettingTexts that the serial port and dialing read and write.
namespace CommSetting {
constexpr int ModemInit1 = 10;      // "Modem-Init.", first line
constexpr int ModemInit2 = 11;      // "Modem-Init.", second line
constexpr int DialPrefix = 12;      // "Modem-Wahl", default "ATDP"
constexpr int HandOverProgram = 13; // "Übergabe an": path of the hand-over program
constexpr int Protocol = 48;        // flow control: "0" Xon/Xoff, "1" Hardware, "2" keine; empty counts as 0
constexpr int PortSettings = 49;    // "COM2:9600,N,8,1"
} // namespace CommSetting

} // namespace kardeno
