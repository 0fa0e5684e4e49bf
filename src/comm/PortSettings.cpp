/*
 * Turns the port texts of the settings into values a serial device can use. parsePortSettings
 * splits the string and passes its parts to small parsers that return nothing for a bad part, so
 * one bad part rejects the whole string. The device name and the flow control are worked out
 * separately, the latter from a text of its own. The functions keep no state.
 */
#include "comm/PortSettings.h"

#include "settings/NumberText.h"

#include <QList>

#include <cctype>

namespace kardeno {

namespace {
// The first two digits of the rates that the DOS MODE command accepts in short form.
struct ShortBaud {
    int shortForm;
    qint32 rate;
};
constexpr ShortBaud ShortBauds[] = {{11, 110},  {15, 150},  {30, 300},  {60, 600},  {12, 1200},
                                    {24, 2400}, {48, 4800}, {96, 9600}, {19, 19200}};

// A value found in the table is replaced by its full rate, so "96" gives 9600 and "19" gives
// 19200; a value not listed, such as 9600, is taken as written. The upper limit also keeps the
// cast to 32 bits within range.
std::optional<qint32> parseBaud(const QByteArray& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value <= 0 || value > 4000000)
        return std::nullopt;
    for (const ShortBaud& baud : ShortBauds) {
        if (value == baud.shortForm)
            return baud.rate;
    }
    return static_cast<qint32>(value);
}

std::optional<SerialLine::Parity> parseParity(const QByteArray& text)
{
    if (text.size() != 1)
        return std::nullopt;
    // The cast is needed because toupper is undefined for negative values, which a plain char
    // above 127 can have.
    switch (std::toupper(static_cast<unsigned char>(text[0]))) {
    case 'N':
        return SerialLine::Parity::None;
    case 'E':
        return SerialLine::Parity::Even;
    case 'O':
        return SerialLine::Parity::Odd;
    case 'M':
        return SerialLine::Parity::Mark;
    case 'S':
        return SerialLine::Parity::Space;
    default:
        return std::nullopt;
    }
}

std::optional<SerialLine::StopBits> parseStopBits(const QByteArray& text)
{
    if (text == "1")
        return SerialLine::StopBits::One;
    if (text == "1.5")
        return SerialLine::StopBits::OneAndHalf;
    if (text == "2")
        return SerialLine::StopBits::Two;
    return std::nullopt;
}
} // namespace

std::optional<PortSettings> parsePortSettings(const QByteArray& text)
{
    // The port ends at the last colon before the first comma, so that a device path may hold colons.
    const qsizetype firstComma = text.indexOf(',');
    // For "/dev/a:b:9600,N,8,1" this finds the second colon: the port is "/dev/a:b:" and the baud
    // rate "9600".
    const qsizetype colon = text.left(firstComma < 0 ? text.size() : firstComma).lastIndexOf(':');
    // Covers both a missing colon (-1) and a colon in first place, which leaves no name before it.
    if (colon <= 0)
        return std::nullopt;
    PortSettings settings;
    settings.portName = text.left(colon).trimmed() + ':';
    // A name of blanks only has been trimmed to the bare colon, a single character.
    if (settings.portName.size() < 2)
        return std::nullopt;

    const QList<QByteArray> parts = text.mid(colon + 1).split(',');
    if (parts.size() != 4)
        return std::nullopt;
    const std::optional<qint32> baud = parseBaud(parts[0].trimmed());
    const std::optional<SerialLine::Parity> parity = parseParity(parts[1].trimmed());
    bool dataOk = false;
    // An empty or non-numeric part clears dataOk, so the range check below is not the only guard.
    const int dataBits = parts[2].trimmed().toInt(&dataOk);
    const std::optional<SerialLine::StopBits> stopBits = parseStopBits(parts[3].trimmed());
    if (!baud || !parity || !dataOk || dataBits < 5 || dataBits > 8 || !stopBits)
        return std::nullopt;
    settings.line.baudRate = *baud;
    settings.line.parity = *parity;
    settings.line.dataBits = dataBits;
    settings.line.stopBits = *stopBits;
    return settings;
}

QString serialDeviceFor(const QByteArray& portName)
{
    QByteArray name = portName.trimmed();
    if (name.endsWith(':'))
        name.chop(1);
    if (name.startsWith('/'))
        return QString::fromLocal8Bit(name);
    // The subtraction yields an int, so "COM2:" becomes '2' - '1' = 1 and "/dev/ttyS1". "COM10:"
    // has five characters without its colon and gets the empty result.
    if (name.size() == 4 && name.left(3).toUpper() == "COM" && name[3] >= '1' && name[3] <= '9')
        return QStringLiteral("/dev/ttyS%1").arg(name[3] - '1');
    return {};
}

SerialLine::FlowControl flowControlFor(const QByteArray& protocolSetting)
{
    // Compared as a number, so blanks before the digit do not change the choice.
    const double value = numberAtStart(protocolSetting);
    if (value == 1)
        return SerialLine::FlowControl::Hardware;
    if (value == 2)
        return SerialLine::FlowControl::None;
    return SerialLine::FlowControl::Software;
}

double numberAtStart(const QByteArray& text)
{
    // The view borrows the bytes of text and carries their length, so no copy is made.
    return leadingNumber(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

} // namespace kardeno
