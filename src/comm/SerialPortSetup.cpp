/*
 * Holds the serial port dialog as data and translates between its radio buttons and the settings
 * texts. selectionFromSettings turns the stored strings into one button id per group, and
 * portSettingsOf and protocolOf turn the ids back into strings. Both directions rely on the
 * control table, whose captions serve as values and whose ids must agree with SerialGroupRanges.
 * Accepting a selection puts the strings into the shared settings, tests the port with them and
 * saves only if that works; cancelling reloads the settings.
 */
#include "comm/SerialPortSetup.h"

#include "comm/ModemPort.h"
#include "comm/PortSettings.h"
#include "settings/ConfigFile.h"
#include "settings/SettingIndex.h"

#include <QList>

namespace kardeno {

namespace {
using Kind = SerialDialogControl::Kind;

// The radio button of a group whose caption (trimmed) is text, or fallback.
int buttonWithCaption(SerialGroup group, const QByteArray& text, int fallback)
{
    // The lookup result is used without a null check, so every id inside a group's range must have
    // an entry in the control table.
    for (int id = SerialGroupRanges[group].first; id <= SerialGroupRanges[group].last; ++id) {
        if (QByteArray(serialDialogControl(id)->caption).trimmed() == text)
            return id;
    }
    return fallback;
}

// A number as the captions write it ("9600", "1.5").
QByteArray numberCaption(double value)
{
    // The 'g' format drops trailing zeros after the point, so 9600.0 becomes "9600" and matches
    // the caption. Ten digits of precision keep the rates out of exponent notation.
    return QByteArray::number(value, 'g', 10);
}

// A settings string in its parts, blanks around each removed: the port up to the colon (the last one before the
// first comma, as the port is opened) and the baud rate after it, then the parts after each comma.
struct SettingsParts {
    QByteArray port; // without its colon
    QByteArray baud;
    QList<QByteArray> afterCommas;
};

// "COM2:9600,N,8,1" gives port "COM2", baud "9600" and the parts "N", "8", "1". Nothing is checked
// here: missing parts just make the list shorter, and the callers choose the defaults.
SettingsParts splitSettings(const QByteArray& text)
{
    QList<QByteArray> commaParts = text.split(',');
    // Splitting yields at least one part even for an empty text, so there is a first element to
    // take.
    const QByteArray head = commaParts.takeFirst();
    SettingsParts parts;
    const qsizetype colon = head.lastIndexOf(':');
    if (colon >= 0) {
        parts.port = head.left(colon).trimmed();
        parts.baud = head.mid(colon + 1).trimmed();
    } else { // no port name: the characters where it would stand
        // Four characters for the name, then one skipped where the colon would be: "COM2 9600"
        // gives "COM2" and "9600".
        parts.port = head.left(4).trimmed();
        parts.baud = head.mid(5).trimmed();
    }
    for (const QByteArray& part : commaParts)
        parts.afterCommas.append(part.trimmed());
    return parts;
}
} // namespace

const std::vector<SerialDialogControl>& serialDialogControls()
{
    // Built once and never changed, so pointers into it stay valid. The captions of the baud, data
    // bits, stop bits and port buttons are copied into the settings string, so rewording one
    // changes what is stored. The parity captions must keep their letter as the third character.
    // The order of entries is free as far as the lookup goes, since it searches by id.
    static const std::vector<SerialDialogControl> controls{
        {108, Kind::GroupBox, "Übertragungsrate (Baud)", 10, 0, 300, 90},
        {100, Kind::Radio, "300", 30, 30, 60, 25},
        {101, Kind::Radio, "600", 30, 60, 60, 25},
        {102, Kind::Radio, "1200", 95, 30, 65, 25},
        {103, Kind::Radio, "2400", 95, 60, 65, 25},
        {104, Kind::Radio, "4800", 165, 30, 65, 25},
        {105, Kind::Radio, "9600", 165, 60, 65, 25},
        {106, Kind::Radio, "19200", 235, 30, 65, 25},
        {107, Kind::Radio, "38400", 235, 60, 65, 25},
        {112, Kind::GroupBox, "Datenbits", 10, 90, 140, 65},
        {109, Kind::Radio, "6", 25, 120, 30, 25},
        {110, Kind::Radio, "7", 65, 120, 30, 25},
        {111, Kind::Radio, "8", 100, 120, 30, 25},
        {116, Kind::GroupBox, "Stopbits", 165, 90, 145, 65},
        {113, Kind::Radio, "1", 175, 120, 30, 25},
        {114, Kind::Radio, "1.5", 210, 120, 50, 25},
        {115, Kind::Radio, "2", 265, 120, 30, 25},
        {122, Kind::GroupBox, "Parität", 335, 0, 160, 185},
        {117, Kind::Radio, "(&N) keine", 350, 30, 115, 25},
        {118, Kind::Radio, "(&E) gerade", 350, 60, 115, 25},
        {119, Kind::Radio, "(&O) ungerade", 350, 90, 115, 25},
        {120, Kind::Radio, "(&M) Markierung", 350, 120, 130, 25},
        {121, Kind::Radio, "(&S) Freizeichen", 350, 150, 125, 25},
        {127, Kind::GroupBox, "Schnittstelle", 10, 160, 205, 95},
        {123, Kind::Radio, "COM1:", 25, 190, 85, 25},
        {124, Kind::Radio, "COM2:", 25, 220, 85, 25},
        {125, Kind::Radio, "COM3:", 120, 190, 85, 25},
        {126, Kind::Radio, "COM4:", 120, 220, 85, 25},
        {131, Kind::GroupBox, "Protokoll", 220, 185, 275, 70},
        {129, Kind::Radio, "&Hardware", 235, 215, 85, 25},
        {128, Kind::Radio, "&Xon/Xoff", 330, 215, 80, 25},
        {130, Kind::Radio, "&keine", 420, 215, 70, 25},
        {132, Kind::Push, "&OK", 15, 280, 125, 50},
        {133, Kind::Push, "&Hilfe", 190, 280, 125, 50},
        {134, Kind::Push, "&Abbruch", 360, 280, 125, 50},
    };
    return controls;
}

const SerialDialogControl* serialDialogControl(int id)
{
    // Returns null for an id outside the table, which includes DevicePath: that choice has an id
    // but no entry here.
    for (const SerialDialogControl& control : serialDialogControls()) {
        if (control.id == id)
            return &control;
    }
    return nullptr;
}

int serialGroupOf(int id)
{
    // DevicePath lies outside the id range of the port group, so the loop below would not find it.
    // Frames and push buttons have ids between or after the ranges and end up at -1.
    if (id == SerialDialogId::DevicePath)
        return PortGroup;
    for (int group = 0; group < SerialGroupCount; ++group) {
        if (id >= SerialGroupRanges[group].first && id <= SerialGroupRanges[group].last)
            return group;
    }
    return -1;
}

QByteArray devicePathPort(const QByteArray& portSettings)
{
    // Splits the text as written, not upper-cased, because device paths are case-sensitive.
    const QByteArray port = splitSettings(portSettings).port;
    return port.startsWith('/') ? port + ':' : QByteArray();
}

SerialSelection selectionFromSettings(const QByteArray& portSettings, const QByteArray& protocol)
{
    // Upper-casing lets "com2:9600,n,8,1" match the comparisons below. It would spoil a device
    // path, but here only the leading slash of a path is looked at.
    const SettingsParts parts = splitSettings(portSettings.toUpper());
    const QList<QByteArray>& afterCommas = parts.afterCommas;
    SerialSelection selection{};

    // Data bits: the part before the last comma.
    const double dataBits = afterCommas.size() >= 2 ? numberAtStart(afterCommas[afterCommas.size() - 2]) : 0;
    // Counted from the end: for "N", "8", "1" the index is 3 - 2 = 1, the "8". A missing part or a
    // number other than 6 and 7 selects 8 data bits.
    selection[DataBitsGroup] = dataBits == 6 ? 109 : dataBits == 7 ? 110 : 111;

    // Stop bits: the part after the last comma.
    const double stopBits = afterCommas.isEmpty() ? 0 : numberAtStart(afterCommas.last());
    // Only 1 and 2 are tested, so a missing or different number selects 1.5.
    selection[StopBitsGroup] = stopBits == 1 ? 113 : stopBits == 2 ? 115 : 114;

    // Parity: the letter after the first comma.
    const char parity = !afterCommas.isEmpty() && !afterCommas[0].isEmpty() ? afterCommas[0][0] : 'N';
    const QByteArray parities = "NEOMS";
    // The letters stand in the order of the button ids from 117 on, so 'O' at index 2 gives 119.
    // An unknown letter gives -1 and falls back to 117, no parity.
    const qsizetype parityIndex = parities.indexOf(parity);
    selection[ParityGroup] = parityIndex >= 0 ? 117 + int(parityIndex) : 117;

    // Baud: the number after the port's colon.
    const double baud = numberAtStart(parts.baud);
    // A rate without a button, such as 110, selects 38400.
    selection[BaudGroup] = buttonWithCaption(BaudGroup, numberCaption(baud), SerialDialogId::Baud38400);

    // Port: COM1 to COM3, a device path, and anything else COM4.
    const QByteArray& port = parts.port;
    selection[PortGroup] = port == "COM1"         ? 123
                           : port == "COM2"       ? 124
                           : port == "COM3"       ? 125
                           : port.startsWith('/') ? SerialDialogId::DevicePath
                                                  : SerialDialogId::Com4;

    // Protocol: 128 + its number; a number the dialog does not offer counts as 0, as it does for the port.
    const double choice = numberAtStart(protocol);
    selection[ProtocolGroup] = choice == 1 ? 129 : choice == 2 ? 130 : SerialDialogId::XonXoff;
    return selection;
}

QByteArray portSettingsOf(const SerialSelection& selection, const QByteArray& devicePort)
{
    // Gives the caption of the group's selected button, or an empty text when the id has no table
    // entry.
    auto caption = [&](SerialGroup group) {
        const SerialDialogControl* control = serialDialogControl(selection[group]);
        return control ? QByteArray(control->caption).trimmed() : QByteArray();
    };
    // DevicePath has no caption to read, so the caller must supply its port text, colon included,
    // as devicePathPort returns it.
    const QByteArray port = selection[PortGroup] == SerialDialogId::DevicePath ? devicePort : caption(PortGroup);
    const QByteArray parity = caption(ParityGroup);
    // The port already ends in its colon, so the baud rate follows directly. In "(&E) gerade" the
    // character at index 2 is the parity letter 'E'.
    return port + caption(BaudGroup) + ',' + parity.mid(2, 1) + ',' + caption(DataBitsGroup) + ',' +
           caption(StopBitsGroup);
}

QByteArray protocolOf(const SerialSelection& selection)
{
    // The ids follow the stored numbers: 128 gives "0", 129 gives "1" and 130 gives "2".
    return QByteArray::number(selection[ProtocolGroup] - SerialDialogId::XonXoff);
}

bool acceptSerialSelection(AppContext& context, SerialDevice& device, const SerialSelection& selection,
                           const QByteArray& devicePort)
{
    auto& texts = context.settings.settingTexts;
    // Stored before the test because ModemPort takes its device and line parameters from these
    // settings. No override is passed, so the port just chosen is the one tested.
    texts[SettingText::SerialPort] = portSettingsOf(selection, devicePort);
    texts[SettingText::SerialProtocol] = protocolOf(selection);
    ModemPort port(context, device);
    if (!port.test())
        return false;
    saveSettings(context);
    return true;
}

void cancelSerialSetup(AppContext& context)
{
    // Also discards values that a failed acceptSerialSelection has left in the settings.
    loadSettings(context);
}

} // namespace kardeno
