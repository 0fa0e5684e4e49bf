#pragma once

#include "platform/SerialDevice.h"
#include "settings/AppContext.h"

#include <QByteArray>
#include <QString>

namespace kardeno {

// The serial port of the modem, set up from the settings (port settings string and protocol choice). Every
// failure to open or set it up is shown with message 40. The port is open only while a dial or a test runs.
class ModemPort {
public:
    // deviceOverride, when not empty, replaces the device that the settings string names (batch option --port).
    ModemPort(AppContext& context, SerialDevice& device, QString deviceOverride = {});
    ~ModemPort();
    ModemPort(const ModemPort&) = delete;
    ModemPort& operator=(const ModemPort&) = delete;

    // Opens and sets up the port; false after message 40.
    bool open();
    // Opens and sets up the port and closes it again; false after message 40.
    bool test();
    // Closing a port that is not open does nothing.
    void close();
    // Writes the whole text; the byte count, negative on failure.
    qint64 write(const QByteArray& bytes);

    // The device the settings name (or the override); empty when the settings string names none.
    QString deviceName() const;

private:
    bool openAndSetUp();

    AppContext& m_context;
    SerialDevice& m_device;
    QString m_deviceOverride;
    bool m_open = false;
};

} // namespace kardeno
