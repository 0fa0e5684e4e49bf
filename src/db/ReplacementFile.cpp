/*
 * Builds the new version of a file under a temporary name and renames it over the target. After
 * open(), append() collects data in a buffer, while writeAt() and readAt() go straight to the
 * descriptor; finishWriting() must succeed before replaceTarget() accepts the rename. The stage
 * shows in two members: m_fd and m_tempExists are both set while writing, only m_tempExists
 * between finishing and renaming, and neither before open() or after the end. Failed system calls
 * on the temporary file go through fail(), which also discards it.
 */
#include "db/ReplacementFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kardeno {

namespace {

constexpr std::size_t BufferSize = 1 << 20;

// A rename over a symbolic link would replace the link itself, so the link is resolved first.
// canonicalFilePath() is empty for a file that does not exist yet, and the absolute path serves
// then.
QString resolvedTarget(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// pwrite does not move the descriptor's own position, so the offset has to advance together with
// data after a partial write.
bool writeAllAt(int fd, const char* data, std::size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, data, size, offset);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
        offset += written;
    }
    return true;
}

// Makes the rename itself durable: the new name is an entry of the directory, which syncing the
// file does not cover. Failures are not reported; the target is already replaced by then.
void syncDirectory(const QString& directory)
{
    const int fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

ReplacementFile::ReplacementFile(const QString& targetPath, const QString& tempName)
    : m_targetPath(resolvedTarget(targetPath))
{
    // The same directory also means the same file system in the usual case, and rename does not
    // work across file systems.
    m_tempPath = QFileInfo(m_targetPath).absolutePath() + QLatin1Char('/') + tempName;
}

ReplacementFile::~ReplacementFile()
{
    discard();
}

bool ReplacementFile::open()
{
    discard();
    const QByteArray temp = QFile::encodeName(m_tempPath);
    if (::unlink(temp.constData()) != 0 && errno != ENOENT)
        return fail();

    struct stat original {};
    const bool targetExists = ::stat(QFile::encodeName(m_targetPath).constData(), &original) == 0;
    const mode_t mode = targetExists ? (original.st_mode & 07777) : 0666;
    // O_EXCL makes this fail if the name has come into being again since the unlink, instead of
    // writing into that file.
    m_fd = ::open(temp.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (m_fd < 0)
        return fail();
    m_tempExists = true;
    // The umask has reduced the mode given to open: a target with 0664 would get 0644 under umask
    // 022.
    if (targetExists && ::fchmod(m_fd, mode) != 0)
        return fail();
    m_buffer.resize(BufferSize);
    m_used = 0;
    return true;
}

bool ReplacementFile::append(const char* data, qint64 size)
{
    if (m_fd < 0) {
        m_lastError = EBADF;
        return false;
    }
    const auto length = static_cast<std::size_t>(size);
    // Flushing first keeps the order when data then bypasses the buffer. A chunk of 2048 records
    // of 542 bytes is 1110016 bytes, more than the 1048576 of the buffer, and is written directly.
    if (m_used + length > m_buffer.size() && !flushBuffer())
        return false;
    if (length >= m_buffer.size())
        return writeAll(m_fd, data, length) || fail();
    std::memcpy(m_buffer.data() + m_used, data, length);
    m_used += length;
    return true;
}

bool ReplacementFile::writeAt(qint64 offset, const char* data, qint64 size)
{
    if (m_fd < 0) {
        m_lastError = EBADF;
        return false;
    }
    return writeAllAt(m_fd, data, std::size_t(size), off_t(offset)) || fail();
}

bool ReplacementFile::readAt(qint64 offset, char* data, qint64 size)
{
    if (m_fd < 0) {
        m_lastError = EBADF;
        return false;
    }
    while (size > 0) {
        const ssize_t got = ::pread(m_fd, data, std::size_t(size), off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // The end of the file inside the wanted range is a failure too, but pread sets no
            // errno for it.
            if (got == 0)
                errno = EIO;
            return fail();
        }
        data += got;
        size -= got;
        offset += got;
    }
    return true;
}

bool ReplacementFile::flushBuffer()
{
    if (!writeAll(m_fd, m_buffer.data(), m_used))
        return fail();
    m_used = 0;
    return true;
}

bool ReplacementFile::finishWriting()
{
    if (m_fd < 0) {
        m_lastError = EBADF;
        return false;
    }
    if (!flushBuffer())
        return false;
    // The data must be on the disk before the rename, or a crash could leave the target's name on
    // incomplete contents.
    if (::fsync(m_fd) != 0)
        return fail();
    const int fd = m_fd;
    // Cleared before closing, so that discard() in fail() does not close the same descriptor
    // number again.
    m_fd = -1;
    if (::close(fd) != 0)
        return fail();
    return true;
}

bool ReplacementFile::replaceTarget()
{
    if (m_fd >= 0 || !m_tempExists) {
        m_lastError = EBADF;
        return false;
    }
    if (::rename(QFile::encodeName(m_tempPath).constData(), QFile::encodeName(m_targetPath).constData()) != 0)
        return fail();
    // The temporary name is gone now, and discard() must not unlink a later file of that name.
    m_tempExists = false;
    syncDirectory(QFileInfo(m_targetPath).absolutePath());
    return true;
}

void ReplacementFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_tempExists) {
        ::unlink(QFile::encodeName(m_tempPath).constData());
        m_tempExists = false;
    }
    m_used = 0;
}

// Has to follow the failed call directly: errno is saved before discard(), whose own calls may
// change it.
bool ReplacementFile::fail()
{
    m_lastError = errno;
    discard();
    return false;
}

} // namespace kardeno
