#pragma once

#include "platform/SerialDevice.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <vector>

namespace kardeno::test {

// A pseudo terminal standing in for the modem: the program opens its device and writes; the test reads what
// arrived at the other end. A pty takes 8 data bits without parity only.
class FakeModem {
public:
    FakeModem()
    {
        char name[256] = {};
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) == 0) {
            m_device = QString::fromLocal8Bit(name);
            fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
        }
    }
    ~FakeModem()
    {
        if (m_master >= 0)
            ::close(m_master);
        if (m_slave >= 0)
            ::close(m_slave);
    }
    FakeModem(const FakeModem&) = delete;
    FakeModem& operator=(const FakeModem&) = delete;

    bool ready() const { return !m_device.isEmpty(); }
    // The line settings of the terminal as the program left them.
    termios lineSettings() const
    {
        termios settings{};
        tcgetattr(m_slave, &settings);
        return settings;
    }
    const QString& device() const { return m_device; }

    // Everything that arrived so far; waits a little for bytes still on their way.
    QByteArray received(int settleMs = 100)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < settleMs) {
            pollfd fd{m_master, POLLIN, 0};
            if (poll(&fd, 1, 20) > 0 && (fd.revents & POLLIN)) {
                char buffer[256];
                const ssize_t n = ::read(m_master, buffer, sizeof buffer);
                if (n > 0) {
                    m_received.append(buffer, n);
                    timer.restart();
                }
            }
        }
        return m_received;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_device;
    QByteArray m_received;
};

// A serial device that records what it is asked and fails where told to.
struct ScriptedSerialDevice : SerialDevice {
    QStringList opened;
    std::vector<SerialLine> configured;
    QList<QByteArray> written;
    int closes = 0;
    bool failOpen = false;
    bool failConfigure = false;
    int failWriteNumber = -1; // 0-based number of the write that fails

    bool open(const QString& device) override
    {
        opened << device;
        return !failOpen;
    }
    bool configure(const SerialLine& line) override
    {
        configured.push_back(line);
        return !failConfigure;
    }
    qint64 write(const QByteArray& bytes) override
    {
        const int number = static_cast<int>(m_writes++);
        if (number == failWriteNumber)
            return -1;
        written << bytes;
        return bytes.size();
    }
    void close() override { ++closes; }

private:
    qint64 m_writes = 0;
};

inline QCoreApplication& coreApplication()
{
    static int argc = 1;
    static char name[] = "test_comm";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

} // namespace kardeno::test
