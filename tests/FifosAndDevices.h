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

// Reads a FIFO to its end in a thread of its own, as another program would. The FIFO is opened at once, with a
// write end of the test's own beside the reader, so that nothing waits for a writer: a program that wrongly puts a
// plain file in the FIFO's place makes finish() return what reached the FIFO (nothing) instead of hanging.
class FifoReader {
public:
    explicit FifoReader(const QString& path)
        : m_keeper(::open(QFile::encodeName(path).constData(), O_RDWR)),
          m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY)), m_thread([this] {
              char buffer[4096];
              for (ssize_t n = 0; m_fd >= 0 && (n = ::read(m_fd, buffer, sizeof buffer)) > 0;)
                  m_bytes.append(buffer, n);
          })
    {
    }
    ~FifoReader()
    {
        if (m_thread.joinable())
            finish();
    }
    // Call when the writer has ended: the reader sees the end once the test's own write end is closed too.
    QByteArray finish()
    {
        if (m_keeper >= 0)
            ::close(m_keeper);
        m_keeper = -1;
        m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    int m_keeper;
    int m_fd;
    std::thread m_thread;
};

} // namespace kardeno::test
