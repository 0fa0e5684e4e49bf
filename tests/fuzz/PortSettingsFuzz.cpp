// libFuzzer target for the port settings string of the configuration ("COM2:9600,N,8,1") and the protocol choice.
// Any bytes must be handled without a crash; a string that parses names a port ending in a colon and a line that
// the serial device can be asked for; written out again in the canonical form, it parses to the same settings.
#include "comm/PortSettings.h"

#include <cstdint>
#include <cstdlib>

using namespace kardeno;

namespace {

QByteArray parityLetter(SerialLine::Parity parity)
{
    switch (parity) {
    case SerialLine::Parity::None:
        return "N";
    case SerialLine::Parity::Even:
        return "E";
    case SerialLine::Parity::Odd:
        return "O";
    case SerialLine::Parity::Mark:
        return "M";
    case SerialLine::Parity::Space:
        return "S";
    }
    std::abort();
}

QByteArray stopBitsText(SerialLine::StopBits stopBits)
{
    switch (stopBits) {
    case SerialLine::StopBits::One:
        return "1";
    case SerialLine::StopBits::OneAndHalf:
        return "1.5";
    case SerialLine::StopBits::Two:
        return "2";
    }
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    flowControlFor(text);
    serialDeviceFor(text);
    const std::optional<PortSettings> settings = parsePortSettings(text);
    if (!settings)
        return 0;
    const SerialLine& line = settings->line;
    if (!settings->portName.endsWith(':') || line.baudRate <= 0 || line.dataBits < 5 || line.dataBits > 8)
        std::abort();
    serialDeviceFor(settings->portName);

    const QByteArray canonical = settings->portName + QByteArray::number(line.baudRate) + ',' +
                                 parityLetter(line.parity) + ',' + QByteArray::number(line.dataBits) + ',' +
                                 stopBitsText(line.stopBits);
    const std::optional<PortSettings> again = parsePortSettings(canonical);
    if (!again || again->portName != settings->portName || !(again->line == line))
        std::abort();
    return 0;
}
