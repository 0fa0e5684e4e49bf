#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace kardeno {

// How a serial line is set up: what the settings string and the protocol choice ask for.
struct SerialLine {
    enum class Parity { None, Even, Odd, Mark, Space };
    enum class StopBits { One, OneAndHalf, Two };
    enum class FlowControl { None, Software, Hardware };

    qint32 baudRate = 9600;
    Parity parity = Parity::None;
    int dataBits = 8;
    StopBits stopBits = StopBits::One;
    FlowControl flowControl = FlowControl::None;

    bool operator==(const SerialLine&) const = default;
};

// A serial device that the program only writes to. The desktop program and the batch mode use the real one
// (QtSerialDevice); tests may script failures.
class SerialDevice {
public:
    virtual ~SerialDevice() = default;
    // Opens the device (a path such as "/dev/ttyS1") for reading and writing; false when it cannot be opened.
    virtual bool open(const QString& device) = 0;
    // Applies the line settings; false when the device refuses one of them.
    virtual bool configure(const SerialLine& line) = 0;
    // Writes all bytes and waits until they have left; the number written, negative on failure.
    virtual qint64 write(const QByteArray& bytes) = 0;
    // Closing a device that is not open does nothing.
    virtual void close() = 0;
};

// The serial port through QSerialPort. A write that cannot leave within the timeout (the modem holds the line
// with its flow control) counts as failed.
class QtSerialDevice : public SerialDevice {
public:
    explicit QtSerialDevice(int writeTimeoutMs = 5000);
    ~QtSerialDevice() override;

    bool open(const QString& device) override;
    bool configure(const SerialLine& line) override;
    qint64 write(const QByteArray& bytes) override;
    void close() override;

private:
    struct Port;
    std::unique_ptr<Port> m_port;
    int m_writeTimeoutMs;
};

} // namespace kardeno
