#include "platform/FileLock.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kardeno {

// One locked file of this process: the open file that carries the lock and how many holders it has.
struct LockedFile {
    dev_t device = 0;
    ino_t inode = 0;
    int fd = -1;
    int shared = 0;
    int exclusive = 0;
};

namespace {

// A file replaced between opening and locking is opened again; after this many tries it counts as busy.
constexpr int OpenAttempts = 10;

std::vector<std::unique_ptr<LockedFile>>& lockedFiles()
{
    static std::vector<std::unique_ptr<LockedFile>> files;
    return files;
}

LockedFile* findLocked(dev_t device, ino_t inode)
{
    for (const auto& file : lockedFiles()) {
        if (file->device == device && file->inode == inode)
            return file.get();
    }
    return nullptr;
}

bool flockRetrying(int fd, int operation)
{
    int result = 0;
    do {
        result = ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

// Read access is enough for flock; a file that only allows writing is opened for writing.
int openForLocking(const QByteArray& path)
{
    const int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int fd = ::open(path.constData(), O_RDONLY | flags);
    if (fd < 0 && errno == EACCES)
        fd = ::open(path.constData(), O_WRONLY | flags);
    return fd;
}

} // namespace

FileLock::Outcome FileLock::lock(const QString& path, LockMode mode)
{
    unlock();
    m_error = 0;
    const QByteArray native = QFile::encodeName(path);
    struct stat now {};
    if (::stat(native.constData(), &now) != 0) {
        m_error = errno;
        return Outcome::Failed;
    }

    if (LockedFile* held = findLocked(now.st_dev, now.st_ino)) {
        if (mode == LockMode::Exclusive && held->exclusive == 0) {
            // Converting drops the shared lock first; when the exclusive one is refused the shared one comes back.
            if (!flockRetrying(held->fd, LOCK_EX | LOCK_NB)) {
                const int error = errno;
                flockRetrying(held->fd, LOCK_SH | LOCK_NB);
                m_error = error;
                return error == EWOULDBLOCK ? Outcome::Busy : Outcome::Failed;
            }
        }
        ++(mode == LockMode::Exclusive ? held->exclusive : held->shared);
        m_file = held;
        m_mode = mode;
        return Outcome::Locked;
    }

    const int operation = (mode == LockMode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    for (int attempt = 0; attempt < OpenAttempts; ++attempt) {
        const int fd = openForLocking(native);
        if (fd < 0) {
            m_error = errno;
            return Outcome::Failed;
        }
        if (!flockRetrying(fd, operation)) {
            m_error = errno;
            ::close(fd);
            return m_error == EWOULDBLOCK ? Outcome::Busy : Outcome::Failed;
        }
        // The lock counts only if the name still leads to the locked file: a program that replaced the file
        // meanwhile has left this one behind.
        struct stat locked {};
        if (::fstat(fd, &locked) == 0 && ::stat(native.constData(), &now) == 0 && locked.st_dev == now.st_dev &&
            locked.st_ino == now.st_ino) {
            auto file = std::make_unique<LockedFile>();
            file->device = locked.st_dev;
            file->inode = locked.st_ino;
            file->fd = fd;
            ++(mode == LockMode::Exclusive ? file->exclusive : file->shared);
            m_file = file.get();
            m_mode = mode;
            lockedFiles().push_back(std::move(file));
            return Outcome::Locked;
        }
        ::close(fd);
    }
    m_error = EWOULDBLOCK;
    return Outcome::Busy;
}

void FileLock::lockOrThrow(const QString& path, LockMode mode)
{
    if (lock(path, mode) == Outcome::Busy)
        throw FileBusyError(path);
}

void FileLock::unlock()
{
    LockedFile* file = m_file;
    if (!file)
        return;
    m_file = nullptr;
    if (m_mode == LockMode::Exclusive) {
        if (--file->exclusive == 0 && file->shared > 0)
            flockRetrying(file->fd, LOCK_SH | LOCK_NB);
    } else {
        --file->shared;
    }
    if (file->shared > 0 || file->exclusive > 0)
        return;
    ::close(file->fd);
    auto& files = lockedFiles();
    files.erase(std::find_if(files.begin(), files.end(), [&](const auto& entry) { return entry.get() == file; }));
}

bool FileLock::holds(dev_t device, ino_t inode) const
{
    return m_file && m_file->device == device && m_file->inode == inode;
}

void FileLock::moveLocks(dev_t oldDevice, ino_t oldInode, int replacementFd)
{
    LockedFile* file = findLocked(oldDevice, oldInode);
    struct stat replacement {};
    if (!file || ::fstat(replacementFd, &replacement) != 0)
        return;
    const int fd = ::fcntl(replacementFd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return;
    ::close(file->fd);
    file->fd = fd;
    file->device = replacement.st_dev;
    file->inode = replacement.st_ino;
    if (file->exclusive == 0)
        flockRetrying(fd, LOCK_SH | LOCK_NB);
}

FileBusyError::FileBusyError(const QString& path)
    : FileError(EWOULDBLOCK, QStringLiteral("Die Datei wird von einem anderen Programm benutzt: ") + path), m_path(path)
{
}

} // namespace kardeno
