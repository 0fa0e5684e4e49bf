/*
 * Collects a set of files in a work directory and swaps them in by renaming. open() creates that
 * directory and holds it in m_workFd, add() writes and syncs each file there and notes its name in
 * m_names, and commit() moves the noted names out and then clears old files. m_workFd below 0
 * means no set is in progress. Each failure goes through fail(), which discards the work
 * directory, so later add() and commit() calls return false with the first cause until open()
 * starts afresh.
 */
#include "platform/OutputFileSet.h"

#include "platform/FileError.h"
#include "platform/WorkFiles.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kardeno {
namespace {

const QString WorkPrefix = QStringLiteral(".kardeno-neu-");

// Leaves the cause in errno for add(); a write of 0 bytes sets none, so EIO is put there.
bool writeWhole(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, std::size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

OutputFileSet::OutputFileSet(const QString& directory) : m_directory(directory) {}

OutputFileSet::~OutputFileSet()
{
    discard();
}

bool OutputFileSet::open()
{
    discard();
    m_error = 0;
    if (!QDir().mkpath(m_directory)) {
        // mkpath() reports only success or failure, so the cause is worked out afterwards: ENOTDIR
        // when the name belongs to something other than a directory, EACCES otherwise.
        struct stat info {};
        const bool exists = ::stat(QFile::encodeName(m_directory).constData(), &info) == 0;
        return fail(exists && !S_ISDIR(info.st_mode) ? ENOTDIR : EACCES, m_directory);
    }
    removeStaleWorkDirectories(m_directory, WorkPrefix);
    const WorkFile work = createWorkDirectory(m_directory, WorkPrefix);
    if (work.fd < 0)
        return fail(errno, m_directory);
    m_workDirectory = work.path;
    m_workFd = work.fd;
    return true;
}

bool OutputFileSet::add(const QString& name, const QByteArray& bytes)
{
    if (m_workFd < 0)
        return m_error != 0 ? false : fail(EBADF, m_directory);
    const QString path = QDir(m_directory).filePath(name); // what the file will be called
    // O_EXCL makes a name added twice fail with EEXIST, which gives up the whole set.
    const int fd = ::openat(m_workFd, QFile::encodeName(name).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return fail(errno, path);
    // Synced before any rename, so that a name in the directory does not come to stand for data
    // still missing from the disk.
    const bool written = writeWhole(fd, bytes) && ::fsync(fd) == 0;
    // Kept because close() and unlinkat() may change errno.
    const int error = errno;
    ::close(fd);
    // The name is not in m_names yet, so discard() would miss this file and its rmdir() would fail
    // on a directory that is not empty.
    if (!written) {
        ::unlinkat(m_workFd, QFile::encodeName(name).constData(), 0);
        return fail(error, path);
    }
    m_names.insert(name);
    return true;
}

bool OutputFileSet::commit(const std::function<bool(const QString& name)>& belongsToOldSet)
{
    if (m_workFd < 0)
        return m_error != 0 ? false : fail(EBADF, m_directory);
    const QDir directory(m_directory);
    // Renaming can fail only on a name that is taken by a directory: found before anything is moved.
    for (const QString& name : m_names) {
        // lstat() looks at the name itself: a symbolic link to a directory passes, since rename()
        // replaces the link.
        struct stat info {};
        if (::lstat(QFile::encodeName(directory.filePath(name)).constData(), &info) == 0 && S_ISDIR(info.st_mode))
            return fail(EISDIR, directory.filePath(name));
    }
    for (const QString& name : m_names) {
        const QByteArray from = QFile::encodeName(QDir(m_workDirectory).filePath(name));
        if (::rename(from.constData(), QFile::encodeName(directory.filePath(name)).constData()) != 0)
            return fail(errno, directory.filePath(name));
    }
    // Listed only after every new file is in place, so old files go last. Names in m_names are
    // spared even when belongsToOldSet() claims them.
    const QStringList present = directory.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : present) {
        if (belongsToOldSet(name) && !m_names.contains(name))
            QFile::remove(directory.filePath(name));
    }
    // The files have left the work directory, so discard() has only the empty directory to remove.
    m_names.clear();
    discard();
    // Syncing the directory makes the renames themselves durable. The new set is already in place,
    // so a failure here does not change the result.
    const int fd = ::open(QFile::encodeName(m_directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

void OutputFileSet::discard()
{
    if (m_workFd < 0)
        return;
    for (const QString& name : m_names)
        ::unlinkat(m_workFd, QFile::encodeName(name).constData(), 0);
    m_names.clear();
    ::rmdir(QFile::encodeName(m_workDirectory).constData());
    ::close(m_workFd);
    m_workFd = -1;
    m_workDirectory.clear();
}

QString OutputFileSet::errorText() const
{
    if (m_error == 0)
        return {};
    return systemErrorText(m_error) + QStringLiteral(": ") + m_errorPath;
}

bool OutputFileSet::fail(int error, const QString& path)
{
    // Stored before discard(), which leaves the error fields alone.
    m_error = error != 0 ? error : EIO;
    m_errorPath = path;
    discard();
    return false;
}

} // namespace kardeno
