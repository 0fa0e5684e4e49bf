/*
 * Reads and writes fixed-size records at their byte positions through one descriptor. open()
 * settles the state the other methods consult: either a descriptor or m_absent for a missing file
 * opened read-only, and m_writeError, the errno with which later writes are refused. Reading,
 * writing, truncating and locking report a failure by their result and m_lastError, which
 * throwLastError() turns into an exception; open() and length() throw by themselves. holdLength()
 * belongs after open(), because close() forgets the held length.
 */
#include "db/RecordFile.h"

#include "platform/FileError.h"
#include "platform/RegularFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kardeno {

namespace {

// The refusals after which opening for reading alone may still succeed; other errors end the
// attempt.
bool mayOnlyRead(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

} // namespace

void RecordFile::open(const QString& path, FileAccess access)
{
    // An earlier file's held length and absent state must not carry over. If the opening then
    // throws, the object stays closed.
    close();
    const QByteArray native = QFile::encodeName(path);
    int writeError = 0;
    int fd = -1;
    mode_t foundMode = 0;
    if (access == FileAccess::ReadWrite) {
        fd = openRegularFile(native, O_RDWR | O_CREAT, 0644, &foundMode);
        if (fd < 0 && mayOnlyRead(errno)) {
            writeError = errno;
            fd = openRegularFile(native, O_RDONLY, 0644, &foundMode);
            if (fd < 0)
                errno = writeError; // neither written nor created: the first refusal is the cause
        }
    } else {
        // EBADF is also what the system gives for a write on a descriptor opened for reading only.
        writeError = EBADF;
        fd = openRegularFile(native, O_RDONLY, 0644, &foundMode);
        if (fd < 0 && errno == ENOENT) {
            m_absent = true;
            m_path = path;
            m_writeError = writeError;
            m_lastError = 0;
            return;
        }
    }
    if (fd < 0) {
        // Saved at once, because the calls below may change errno.
        const int error = errno;
        if (foundMode != 0 && !S_ISDIR(foundMode))
            throw FileOpenError(error, notRegularFileText(foundMode) + QStringLiteral(": ") + path);
        throw FileOpenError(FileError::onPath(error, path));
    }
    m_fd = fd;
    m_path = path;
    m_writeError = writeError;
    m_lastError = 0;
}

void RecordFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_absent = false;
    m_writeError = 0;
    m_heldLength = -1;
}

// Device and inode together name the file whatever path led to it. An absent file gives false
// although isOpen() is true, and the outputs are then left alone.
bool RecordFile::identity(dev_t& device, ino_t& inode) const
{
    struct stat info {};
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0)
        return false;
    device = info.st_dev;
    inode = info.st_ino;
    return true;
}

qint64 RecordFile::length() const
{
    if (m_absent)
        return 0;
    if (m_heldLength >= 0)
        return m_heldLength;
    struct stat info {};
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0) {
        const int error = m_fd < 0 ? EBADF : errno;
        throw FileError::onPath(error, m_path);
    }
    return info.st_size;
}

void RecordFile::holdLength()
{
    // Cleared first, because length() would otherwise return the old held value. If length()
    // throws, nothing stays held.
    m_heldLength = -1;
    m_heldLength = length();
}

// Like length(), but with the error in m_lastError instead of an exception, as writeRecords()
// reports its failures. The descriptor must be open.
bool RecordFile::currentLength(qint64& length)
{
    if (m_heldLength >= 0) {
        length = m_heldLength;
        return true;
    }
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) {
        m_lastError = errno;
        return false;
    }
    length = info.st_size;
    return true;
}

std::int32_t RecordFile::count() const
{
    // The division leaves out a partial record at the end: 1100 bytes hold 2 records of 542 bytes.
    const qint64 records = length() / m_recordSize;
    return records > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(records);
}

int RecordFile::read(std::int32_t index, char* out, int records)
{
    m_lastError = 0;
    if (m_absent)
        return 0;
    if (m_fd < 0 || index < 0 || records <= 0) {
        m_lastError = m_fd < 0 ? EBADF : EINVAL;
        return 0;
    }
    // Widened before multiplying: with 542-byte records an int would overflow from about 3.96
    // million records on.
    const qint64 wanted = qint64(records) * m_recordSize;
    const off_t start = off_t(index) * m_recordSize;
    qint64 done = 0;
    // pread may deliver less than asked, so the loop goes on until all is read, the file ends (0)
    // or an error comes.
    while (done < wanted) {
        const ssize_t n = ::pread(m_fd, out + done, size_t(wanted - done), start + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_lastError = errno;
            break;
        }
        if (n == 0)
            break;
        done += n;
    }
    // Bytes of a last partial record may lie in out but are not counted.
    return int(done / m_recordSize);
}

int RecordFile::writeRecords(std::int32_t index, const char* data, int records)
{
    m_lastError = m_writeError;
    if (m_writeError != 0)
        return 0;
    if (m_fd < 0 || index < 0 || records <= 0) {
        m_lastError = m_fd < 0 ? EBADF : EINVAL;
        return 0;
    }
    qint64 previousLength = 0;
    if (!currentLength(previousLength))
        return 0;
    // A start equal to the length appends. With a partial tail, say 1100 bytes of 542-byte
    // records, a write at index 2 starts at 1084 and overwrites the 16 stray bytes.
    const off_t start = off_t(index) * m_recordSize;
    // A write beyond the end would leave a hole of zero bytes that reads back as records nobody wrote.
    if (start > previousLength) {
        m_lastError = EINVAL;
        return 0;
    }
    const qint64 wanted = qint64(records) * m_recordSize;
    qint64 done = 0;
    while (done < wanted) {
        const ssize_t n = ::pwrite(m_fd, data + done, size_t(wanted - done), start + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_lastError = n < 0 ? errno : EIO;
            break;
        }
        done += n;
    }
    const int complete = int(done / m_recordSize);
    // The length to go back to after a failed write. With 1084 bytes in the file and three
    // 542-byte records for index 2, a stop after 1000 bytes gives complete = 1 and kept = 1626, so
    // the bytes up to 2084 are cut off. For a write inside the file, previousLength wins and the
    // records behind it stay.
    const qint64 kept = std::max<qint64>(previousLength, start + qint64(complete) * m_recordSize);
    if (done < wanted && start + done > kept) {
        // The cause of the failed write already stands in m_lastError, which this call leaves
        // alone.
        const int truncated = ::ftruncate(m_fd, kept);
        Q_UNUSED(truncated);
    }
    if (m_heldLength >= 0)
        m_heldLength =
            std::max<qint64>(previousLength, start + (done == wanted ? wanted : qint64(complete) * m_recordSize));
    return complete;
}

bool RecordFile::truncateRecords(std::int32_t records)
{
    m_lastError = m_writeError;
    if (m_writeError != 0)
        return false;
    const qint64 length = qint64(records) * m_recordSize;
    if (m_fd < 0 || records < 0 || ::ftruncate(m_fd, length) != 0) {
        // Chosen in the order of the tests above, because errno says nothing when ftruncate was
        // not reached.
        m_lastError = m_fd < 0 ? EBADF : (records < 0 ? EINVAL : errno);
        return false;
    }
    if (m_heldLength >= 0)
        m_heldLength = length;
    return true;
}

bool RecordFile::lockExclusive(int waitMilliseconds)
{
    m_lastError = 0;
    if (m_fd < 0) {
        m_lastError = EBADF;
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    // flock has no time limit of its own, so the lock is tried without blocking every 5 ms until
    // the deadline. The first try comes before the clock is looked at, so a wait of 0 still makes
    // one attempt.
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            m_lastError = errno;
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            m_lastError = EWOULDBLOCK;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void RecordFile::unlock()
{
    if (m_fd >= 0)
        ::flock(m_fd, LOCK_UN);
}

void RecordFile::throwLastError() const
{
    const int error = m_lastError != 0 ? m_lastError : EIO;
    throw FileError::onPath(error, m_path);
}

} // namespace kardeno
