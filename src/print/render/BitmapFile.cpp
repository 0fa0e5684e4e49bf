#include "print/render/BitmapFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kardeno {
namespace {

constexpr int FileHeaderBytes = 14;
constexpr int CoreHeaderBytes = 12;  // the old OS/2 info header: 16-bit sides
constexpr int InfoHeaderPrefix = 16; // what is read of every longer info header: size, sides, planes, depth
constexpr int HeadBytes = FileHeaderBytes + 64;

quint32 readU32(const QByteArray& bytes, int at)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 readU16(const QByteArray& bytes, int at)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
    return quint16(p[0] | p[1] << 8);
}

// Reads up to count bytes from the current position; fewer at the end of the file or after an error.
QByteArray readUpTo(int fd, qint64 count)
{
    QByteArray out(count, Qt::Uninitialized);
    qint64 done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd, out.data() + done, size_t(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    out.truncate(done);
    return out;
}

class FileHandle {
public:
    explicit FileHandle(int fd) : m_fd(fd) {}
    ~FileHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

bool isPlausibleBitmapHeader(const QByteArray& head, qint64 fileSize)
{
    if (head.size() < FileHeaderBytes + 4 || !head.startsWith("BM"))
        return false;
    if (qint64(readU32(head, 10)) > fileSize) // where the pixels start
        return false;
    const quint32 infoSize = readU32(head, FileHeaderBytes);
    qint64 width = 0;
    qint64 height = 0;
    int planes = 0;
    int depth = 0;
    if (infoSize == CoreHeaderBytes) {
        if (head.size() < FileHeaderBytes + CoreHeaderBytes)
            return false;
        width = readU16(head, 18);
        height = readU16(head, 20);
        planes = readU16(head, 22);
        depth = readU16(head, 24);
    } else {
        const bool known = infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 64 || infoSize == 108 ||
                           infoSize == 124;
        if (!known || head.size() < FileHeaderBytes + InfoHeaderPrefix)
            return false;
        width = qint32(readU32(head, 18));
        height = qint32(readU32(head, 22)); // negative: rows stored top-down
        planes = readU16(head, 26);
        depth = readU16(head, 28);
    }
    height = height < 0 ? -height : height;
    const bool usualDepth = depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
    return width >= 1 && width <= MaxBitmapSide && height >= 1 && height <= MaxBitmapSide && planes == 1 &&
           usualDepth;
}

QImage loadBitmapFile(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QByteArray native = QFile::encodeName(path);
    // Look before opening: opening a FIFO waits for a writer, and opening some devices already does something.
    struct stat info {};
    if (::stat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    FileHandle file(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    // The name may have been given to something else in between: what counts is what was opened.
    if (file.fd() < 0 || ::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    if (info.st_size > MaxBitmapFileBytes || info.st_size < FileHeaderBytes + CoreHeaderBytes)
        return {};

    QByteArray data = readUpTo(file.fd(), std::min<qint64>(HeadBytes, info.st_size));
    if (!isPlausibleBitmapHeader(data, info.st_size))
        return {};
    data += readUpTo(file.fd(), info.st_size - data.size());

    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    reader.setAllocationLimit(MaxBitmapDecodedMegabytes);
    return reader.read();
}

} // namespace kardeno
