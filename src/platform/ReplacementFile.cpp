/*
 * Builds a file's new version under a temporary name and renames it over the target. open()
 * creates the temporary file and gives it the target's attributes; data then comes in order
 * through append() and its buffer, or at offsets through writeAt() and writeAtUncached().
 * finishWriting() flushes, syncs and sets m_written, after which only readAt() and replaceTarget()
 * are accepted. m_fd at or above 0 means a temporary file exists, and every failure recorded by
 * failWith() discards it, so a failed object needs open() again.
 */
#include "platform/ReplacementFile.h"

#include "platform/FileError.h"
#include "platform/FileLock.h"
#include "platform/WorkFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kardeno {

namespace {

constexpr std::size_t BufferSize = 1 << 20;

QString resolvedTarget(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// The mask can be read only by setting it, so the second call puts the old value back.
mode_t currentUmask()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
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

// pwrite() leaves the descriptor's file position alone, so the offset has to advance along with
// the data after a short write.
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
    // Split at the last dot so that the unique part lands before the extension: "ABCSort.TMP"
    // becomes "ABCSort-" and ".TMP". A name without a dot keeps an empty suffix.
    const qsizetype dot = tempName.lastIndexOf(QLatin1Char('.'));
    m_tempPrefix = (dot < 0 ? tempName : tempName.left(dot)) + QLatin1Char('-');
    m_tempSuffix = dot < 0 ? QString() : tempName.mid(dot);
}

ReplacementFile::~ReplacementFile()
{
    discard();
}

bool ReplacementFile::createUnique()
{
    const WorkFile file = createWorkFile(directory(), m_tempPrefix, m_tempSuffix);
    // No file name exists yet at this point, so the error shows the pattern with XXXXXX in place
    // of the unique part.
    if (file.fd < 0)
        return fail(QDir(directory()).filePath(m_tempPrefix + QStringLiteral("XXXXXX") + m_tempSuffix));
    m_fd = file.fd;
    m_tempPath = file.path;
    return true;
}

bool ReplacementFile::takeOverAttributes()
{
    struct stat original {};
    // With no target to copy from, the file gets the mode an ordinary new file would have: a umask
    // of 022 gives 0644.
    if (::stat(QFile::encodeName(m_targetPath).constData(), &original) != 0)
        return ::fchmod(m_fd, 0666 & ~currentUmask()) == 0 || fail(m_tempPath);
    // The owner only where the process may give the file away; the group always, or group members would lose
    // their access to the file.
    if (::fchown(m_fd, original.st_uid, original.st_gid) != 0 && ::fchown(m_fd, uid_t(-1), original.st_gid) != 0) {
        const int error = errno;
        failWith(error, m_targetPath);
        // Set after failWith(), which clears the description; errorText() prefers this text to the
        // general one.
        m_errorDescription = QStringLiteral("Die Gruppe der Datei kann nicht übernommen werden (%1): %2")
                                 .arg(systemErrorText(error), m_targetPath);
        return false;
    }
    // After the owner, which may clear the set-id bits.
    return ::fchmod(m_fd, original.st_mode & 07777) == 0 || fail(m_tempPath);
}

bool ReplacementFile::open()
{
    // Drops what an earlier open() left, so the object can be used again.
    discard();
    m_lastError = 0;
    m_errorDescription.clear();
    removeStaleWorkFiles(directory(), m_tempPrefix, m_tempSuffix);
    if (!createUnique() || !takeOverAttributes())
        return false;
    m_buffer.resize(BufferSize);
    m_used = 0;
    m_written = false;
    return true;
}

bool ReplacementFile::append(const char* data, qint64 size)
{
    if (m_fd < 0 || m_written)
        return failWith(EBADF, m_tempPath);
    const auto length = static_cast<std::size_t>(size);
    // What is buffered goes out before anything that does not fit beside it, which keeps the bytes
    // in order. With 1,000,000 bytes held, 100,000 more would pass 1,048,576, so the buffer is
    // written and then holds just the 100,000.
    if (m_used + length > m_buffer.size() && !flushBuffer())
        return false;
    // A piece as large as the buffer skips it. The buffer is empty here: either it was just
    // flushed or it held nothing.
    if (length >= m_buffer.size())
        return writeAll(m_fd, data, length) || fail(m_tempPath);
    std::memcpy(m_buffer.data() + m_used, data, length);
    m_used += length;
    return true;
}

bool ReplacementFile::writeAt(qint64 offset, const char* data, qint64 size)
{
    if (m_fd < 0 || m_written)
        return failWith(EBADF, m_tempPath);
    return writeAllAt(m_fd, data, std::size_t(size), off_t(offset)) || fail(m_tempPath);
}

int ReplacementFile::uncachedDescriptor()
{
    // Tried once for each temporary file: a refusal is remembered as NoUncachedWrites until
    // closeUncached() sets the field back to -1.
    if (m_uncachedFd == -1) {
        // A second descriptor of the very file this object created: checked by its identity, so that a name
        // changed meanwhile is never written.
        const int fd = ::open(QFile::encodeName(m_tempPath).constData(), O_WRONLY | O_DIRECT | O_NOFOLLOW | O_CLOEXEC);
        struct stat mine {};
        struct stat opened {};
        const bool same = fd >= 0 && ::fstat(m_fd, &mine) == 0 && ::fstat(fd, &opened) == 0 &&
                          mine.st_dev == opened.st_dev && mine.st_ino == opened.st_ino;
        if (!same && fd >= 0)
            ::close(fd);
        m_uncachedFd = same ? fd : NoUncachedWrites;
    }
    return m_uncachedFd;
}

void ReplacementFile::closeUncached()
{
    if (m_uncachedFd >= 0)
        ::close(m_uncachedFd);
    m_uncachedFd = -1;
}

bool ReplacementFile::writeAtUncached(qint64 offset, const char* data, qint64 size)
{
    if (m_fd < 0 || m_written)
        return failWith(EBADF, m_tempPath);
    // O_DIRECT generally wants offset, memory address and length all on block boundaries. The
    // first two are checked here, the length is rounded down below.
    const bool aligned = offset % BlockBytes == 0 && reinterpret_cast<std::uintptr_t>(data) % BlockBytes == 0;
    const int fd = aligned ? uncachedDescriptor() : -1;
    qint64 done = 0;
    if (fd >= 0) {
        // For 10,000 bytes at offset 8192, whole is 8192; the last 1808 bytes then go through
        // writeAt() at offset 16384. Below 4096 bytes whole is 0 and writeAt() does everything.
        const qint64 whole = size - size % BlockBytes;
        while (done < whole) {
            const ssize_t written = ::pwrite(fd, data + done, std::size_t(whole - done), off_t(offset + done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written > 0)
                done += written;
            // Refused (or cut short, as a full disk does): writeAt() takes over and tells why when it fails too.
            if (written <= 0 || done % BlockBytes != 0) {
                closeUncached();
                // Set after closeUncached(), which resets the field to -1 and would have the next
                // call try again.
                m_uncachedFd = NoUncachedWrites;
                break;
            }
        }
    }
    // Continues at the first byte not yet written, so a write cut short at 5000 bytes resumes at
    // offset + 5000.
    return done == size || writeAt(offset + done, data + done, size - done);
}

bool ReplacementFile::readAt(qint64 offset, char* data, qint64 size)
{
    if (m_fd < 0)
        return failWith(EBADF, m_tempPath);
    while (size > 0) {
        const ssize_t got = ::pread(m_fd, data, std::size_t(size), off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        // Reaching the end of the file before size bytes are read is a failure, and since read()
        // semantics set no errno there, EIO is given.
        if (got <= 0)
            return got == 0 ? failWith(EIO, m_tempPath) : fail(m_tempPath);
        data += got;
        size -= got;
        offset += got;
    }
    return true;
}

bool ReplacementFile::flushBuffer()
{
    if (!writeAll(m_fd, m_buffer.data(), m_used))
        return fail(m_tempPath);
    m_used = 0;
    return true;
}

bool ReplacementFile::finishWriting()
{
    if (m_fd < 0 || m_written)
        return failWith(EBADF, m_tempPath);
    // The O_DIRECT descriptor is finished with before the sync; the fsync() on m_fd covers the
    // same file.
    closeUncached();
    if (!flushBuffer())
        return false;
    if (::fsync(m_fd) != 0)
        return fail(m_tempPath);
    m_written = true;
    return true;
}

bool ReplacementFile::replaceTarget()
{
    if (m_fd < 0 || !m_written)
        return failWith(EBADF, m_tempPath);
    struct stat original {};
    // Looked up before the rename, because afterwards the name leads to the new file and the old
    // device and inode numbers, which moveLocks() needs, are gone.
    const bool targetExists = ::stat(QFile::encodeName(m_targetPath).constData(), &original) == 0;
    if (::rename(QFile::encodeName(m_tempPath).constData(), QFile::encodeName(m_targetPath).constData()) != 0)
        return fail(m_tempPath + QStringLiteral(" -> ") + m_targetPath);
    if (targetExists)
        FileLock::moveLocks(original.st_dev, original.st_ino, m_fd);
    ::close(m_fd);
    // From here the file is the target. With m_fd at -1 a later discard() or the destructor does
    // not unlink anything.
    m_fd = -1;
    m_tempPath.clear();
    // Makes the rename itself last through a crash. Its result is not reported, as the target has
    // already been replaced.
    syncDirectory(QFileInfo(m_targetPath).absolutePath());
    return true;
}

// Can be called at any time and repeatedly. The error fields stay, so lastError() and errorText()
// still answer after a failure.
void ReplacementFile::discard()
{
    closeUncached();
    if (m_fd >= 0) {
        ::unlink(QFile::encodeName(m_tempPath).constData());
        ::close(m_fd);
        m_fd = -1;
    }
    m_used = 0;
    m_written = false;
}

QString ReplacementFile::directory() const
{
    return QFileInfo(m_targetPath).absolutePath();
}

QString ReplacementFile::errorText() const
{
    if (!m_errorDescription.isEmpty())
        return m_errorDescription;
    return systemErrorText(m_lastError) + QStringLiteral(": ") + m_errorPath;
}

void ReplacementFile::throwLastError() const
{
    throw FileError(m_lastError != 0 ? m_lastError : EIO, errorText());
}

// Reads errno, so it has to follow the failed system call before anything else can change it.
bool ReplacementFile::fail(const QString& path)
{
    return failWith(errno, path);
}

bool ReplacementFile::failWith(int error, const QString& path)
{
    m_lastError = error != 0 ? error : EIO;
    // Stored before discard(), whose system calls may change errno but not these fields.
    m_errorPath = path;
    m_errorDescription.clear();
    discard();
    return false;
}

} // namespace kardeno
