/*
 * Drives a serial port through QSerialPort, which stays hidden in Port so that the header needs no
 * Qt serial include. The order is open(), configure(), write(), close(): configure() and write()
 * fail while the port is closed. open() closes the port first, so one object can serve several
 * devices in turn. write() blocks until Qt's buffer has drained or a wait fails.
 */
#include "platform/SerialDevice.h"

#include <QSerialPort>

namespace kardeno {

struct QtSerialDevice::Port {
    QSerialPort port;
};

QtSerialDevice::QtSerialDevice(int writeTimeoutMs) : m_port(std::make_unique<Port>()), m_writeTimeoutMs(writeTimeoutMs)
{
}

QtSerialDevice::~QtSerialDevice()
{
    close();
}

bool QtSerialDevice::open(const QString& device)
{
    close();
    m_port->port.setPortName(device);
    return m_port->port.open(QIODevice::ReadWrite);
}

namespace {
QSerialPort::Parity qtParity(SerialLine::Parity parity)
{
    switch (parity) {
    case SerialLine::Parity::None:
        return QSerialPort::NoParity;
    case SerialLine::Parity::Even:
        return QSerialPort::EvenParity;
    case SerialLine::Parity::Odd:
        return QSerialPort::OddParity;
    case SerialLine::Parity::Mark:
        return QSerialPort::MarkParity;
    case SerialLine::Parity::Space:
        return QSerialPort::SpaceParity;
    }
    // Reached only by a value outside the enumeration, which then counts as no parity.
    return QSerialPort::NoParity;
}

QSerialPort::StopBits qtStopBits(SerialLine::StopBits stopBits)
{
    switch (stopBits) {
    case SerialLine::StopBits::One:
        return QSerialPort::OneStop;
    case SerialLine::StopBits::OneAndHalf:
        return QSerialPort::OneAndHalfStop;
    case SerialLine::StopBits::Two:
        return QSerialPort::TwoStop;
    }
    return QSerialPort::OneStop;
}

QSerialPort::FlowControl qtFlowControl(SerialLine::FlowControl flow)
{
    switch (flow) {
    case SerialLine::FlowControl::None:
        return QSerialPort::NoFlowControl;
    case SerialLine::FlowControl::Software:
        return QSerialPort::SoftwareControl;
    case SerialLine::FlowControl::Hardware:
        return QSerialPort::HardwareControl;
    }
    return QSerialPort::NoFlowControl;
}
} // namespace

bool QtSerialDevice::configure(const SerialLine& line)
{
    QSerialPort& port = m_port->port;
    if (!port.isOpen() || line.dataBits < 5 || line.dataBits > 8 || line.baudRate <= 0)
        return false;
    // QSerialPort numbers its data bits by their count, so 7 casts to Data7; the check for 5 to 8
    // above keeps the cast valid. The chain ends at the first refused setting, and those made
    // before it stay in force.
    return port.setBaudRate(line.baudRate) && port.setDataBits(QSerialPort::DataBits(line.dataBits)) &&
           port.setParity(qtParity(line.parity)) && port.setStopBits(qtStopBits(line.stopBits)) &&
           port.setFlowControl(qtFlowControl(line.flowControl));
}

qint64 QtSerialDevice::write(const QByteArray& bytes)
{
    QSerialPort& port = m_port->port;
    if (!port.isOpen())
        return -1;
    if (bytes.isEmpty())
        return 0;
    if (port.write(bytes) != bytes.size())
        return -1;
    // write() only fills Qt's buffer; the bytes leave during these waits. The timeout holds for
    // each wait, so a long text may take longer in total as long as some bytes keep leaving.
    while (port.bytesToWrite() > 0) {
        if (!port.waitForBytesWritten(m_writeTimeoutMs))
            return -1;
    }
    return bytes.size();
}

void QtSerialDevice::close()
{
    if (m_port->port.isOpen())
        m_port->port.close();
}

} // namespace kardeno
