/*
 * Opens one serial device as the settings texts describe it, writes to it and closes it. open()
 * and test() share openAndSetUp(), and m_open records whether the device is open, so close() and
 * write() may be called in either state. The destructor closes a port that is still open.
 */
#include "comm/ModemPort.h"

#include "comm/PortSettings.h"
#include "settings/SettingIndex.h"

namespace kardeno {

ModemPort::ModemPort(AppContext& context, SerialDevice& device, QString deviceOverride)
    : m_context(context), m_device(device), m_deviceOverride(std::move(deviceOverride))
{
}

ModemPort::~ModemPort()
{
    close();
}

QString ModemPort::deviceName() const
{
    if (!m_deviceOverride.isEmpty())
        return m_deviceOverride;
    const std::optional<PortSettings> settings =
        parsePortSettings(m_context.settings.settingTexts[SettingText::SerialPort]);
    return settings ? serialDeviceFor(settings->portName) : QString();
}

bool ModemPort::openAndSetUp()
{
    const auto& texts = m_context.settings.settingTexts;
    std::optional<PortSettings> settings = parsePortSettings(texts[SettingText::SerialPort]);
    const QString device = deviceName();
    // The settings string must parse even when an override names the device, because the line
    // parameters come from it.
    if (!settings || device.isEmpty())
        return false;
    // Recorded before configure(), so that a device which opens but rejects its parameters is
    // still released by close().
    m_open = m_device.open(device);
    if (!m_open)
        return false;
    settings->line.flowControl = flowControlFor(texts[SettingText::SerialProtocol]);
    return m_device.configure(settings->line);
}

bool ModemPort::open()
{
    if (openAndSetUp())
        return true;
    showMessage(*m_context.alerts, ButtonSet::Cancel, Message::SerialPortError);
    return false;
}

bool ModemPort::test()
{
    const bool usable = openAndSetUp();
    close();
    if (!usable)
        showMessage(*m_context.alerts, ButtonSet::Cancel, Message::SerialPortError);
    return usable;
}

void ModemPort::close()
{
    if (!m_open)
        return;
    m_device.close();
    m_open = false;
}

qint64 ModemPort::write(const QByteArray& bytes)
{
    return m_open ? m_device.write(bytes) : -1;
}

} // namespace kardeno
