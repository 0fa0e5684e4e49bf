#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace kardeno::test {

// A character device at path that takes nothing: every write fails with "no space left", as /dev/full does. A node
// of the test's own, so that a program that wrongly renames a file over it harms nothing of the machine's. False
// when the process may not make device nodes (then skip).
inline bool makeFullDevice(const QString& path)
{
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 7)) == 0;
}

// A character device at path that takes everything, as /dev/null does.
inline bool makeNullDevice(const QString& path)
{
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

inline bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

inline bool isCharacterDevice(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISCHR(info.st_mode);
}

inline bool isFifo(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// Reads a FIFO to its end in a thread of its own, as another program would.
class FifoReader {
public:
    explicit FifoReader(const QString& path)
        : m_path(QFile::encodeName(path)), m_thread([this, native = m_path] {
              const int fd = ::open(native.constData(), O_RDONLY);
              char buffer[4096];
              for (ssize_t n = 0; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
                  m_bytes.append(buffer, n);
              if (fd >= 0)
                  ::close(fd);
          })
    {
    }
    // Call when the writer has ended: a reader still waiting for one (nobody wrote) ends too.
    QByteArray finish()
    {
        const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        m_thread.join();
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    QByteArray m_path;
    std::thread m_thread;
};

} // namespace kardeno::test
