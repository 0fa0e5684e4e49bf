/*
 * Makes uniquely named work files and directories, and clears away those that an ended run left
 * behind. The exclusive flock tells the two apart: creation takes it at once and the holder keeps
 * it, while cleanup removes only what it can lock itself. Creation draws random names until one is
 * free, and cleanup finds its candidates by the same name form through isWorkFileName().
 * WorkFileDevice ties a work file to a QFile, whose destructor removes the name before it closes
 * the descriptor.
 */
#include "platform/WorkFiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kardeno {
namespace {

constexpr int CreateAttempts = 100;
const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

QString uniqueLetters()
{
    QString text;
    // sizeof counts the ending null character, so bounded() gets 63 - 1 = 62 and draws an index
    // from 0 to 61.
    for (int i = 0; i < WorkNameLetters; ++i)
        text += QLatin1Char(Letters[QRandomGenerator::system()->bounded(int(sizeof(Letters) - 1))]);
    return text;
}

bool isLetterOrDigit(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// Takes the lock of a freshly made work file or directory. One that another run took for a leftover and removed
// before the lock was taken is given up.
bool lockFresh(int fd)
{
    struct stat info {};
    // The lock must come before the look at the link count. Once it is held, lockLeftover() in
    // another run fails, so a count above 0 can no longer be undone by that cleanup.
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &info) == 0 && info.st_nlink > 0;
}

// Opens a leftover candidate without following a link; -1 when it is no file (or directory) of this user's or
// a running program holds its lock. The lock then stays with the caller until the descriptor is closed.
int lockLeftover(const QByteArray& path, bool directory)
{
    // O_NONBLOCK keeps the open from hanging on a FIFO of a matching name, and O_NOFOLLOW makes it
    // fail on a link. O_CLOEXEC keeps the descriptor, and the lock with it, from living on in a
    // program started meanwhile.
    const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (directory ? O_DIRECTORY : 0);
    const int fd = ::open(path.constData(), flags);
    if (fd < 0)
        return -1;
    struct stat held {};
    struct stat now {};
    const bool ours = ::fstat(fd, &held) == 0 && held.st_uid == ::geteuid() &&
                      (directory ? S_ISDIR(held.st_mode) : S_ISREG(held.st_mode));
    // Still the same file under that name once locked: nobody put another one there meanwhile.
    if (!ours || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::lstat(path.constData(), &now) != 0 ||
        held.st_dev != now.st_dev || held.st_ino != now.st_ino) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QStringList namesIn(const QString& directory, const QString& prefix, const QString& suffix)
{
    QStringList found;
    const QDir dir(directory);
    // Hidden lets a prefix that starts with a dot match, and System adds special files, which
    // lockLeftover() then turns down. The list is complete before the caller removes anything.
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (isWorkFileName(name, prefix, suffix))
            found << dir.filePath(name);
    }
    return found;
}

// Removes the regular files directly inside a directory held open as fd.
void removeFilesInside(int fd)
{
    // closedir() closes the descriptor that the stream was given, so the stream gets a duplicate.
    // The caller's fd stays open and keeps the lock.
    const int listed = ::dup(fd);
    DIR* entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!entries) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        struct stat info {};
        // Only directories are left out, which also covers "." and "..". A link is removed itself,
        // not what it points to.
        if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(info.st_mode))
            ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(entries);
}

} // namespace

bool isWorkFileName(const QString& name, const QString& prefix, const QString& suffix)
{
    // The exact length comes first: it keeps prefix and suffix from overlapping and the index
    // below in range. With "ab" and ".tmp" a name has 2 + 6 + 4 = 12 characters, such as
    // "abX7k2Qz.tmp".
    if (name.size() != prefix.size() + WorkNameLetters + suffix.size() || !name.startsWith(prefix) ||
        !name.endsWith(suffix))
        return false;
    for (int i = 0; i < WorkNameLetters; ++i) {
        if (!isLetterOrDigit(name.at(prefix.size() + i)))
            return false;
    }
    return true;
}

WorkFile createWorkFile(const QString& directory, const QString& prefix, const QString& suffix)
{
    for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
        const QString path = QDir(directory).filePath(prefix + uniqueLetters() + suffix);
        // O_EXCL makes the check for a free name and the creation one step, so two runs cannot end
        // up with the same file.
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        // Another name would not help against other errors, such as a missing directory, so the
        // loop ends here with the errno of open().
        if (fd < 0)
            return {};
        if (!lockFresh(fd)) {
            ::close(fd);
            continue;
        }
        return {fd, path};
    }
    errno = EEXIST;
    return {};
}

WorkFile createWorkDirectory(const QString& directory, const QString& prefix)
{
    for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
        const QString path = QDir(directory).filePath(prefix + uniqueLetters());
        const QByteArray native = QFile::encodeName(path);
        if (::mkdir(native.constData(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            // rmdir() may overwrite errno, and the caller needs the cause of the failed open().
            const int error = errno;
            ::rmdir(native.constData());
            errno = error;
            return {};
        }
        if (!lockFresh(fd)) {
            ::close(fd);
            continue;
        }
        return {fd, path};
    }
    errno = EEXIST;
    return {};
}

void removeStaleWorkFiles(const QString& directory, const QString& prefix, const QString& suffix)
{
    // Each file is unlinked while its lock is held, so no other cleanup can work on it at the same
    // time.
    for (const QString& path : namesIn(directory, prefix, suffix)) {
        const QByteArray native = QFile::encodeName(path);
        const int fd = lockLeftover(native, false);
        if (fd < 0)
            continue;
        ::unlink(native.constData());
        ::close(fd);
    }
}

WorkFileDevice::WorkFileDevice(const QString& directory, const QString& prefix, const QString& suffix)
    : m_directory(directory), m_prefix(prefix), m_suffix(suffix)
{
}

WorkFileDevice::~WorkFileDevice()
{
    if (!isOpen())
        return;
    ::unlink(QFile::encodeName(m_path).constData());
    close();
}

bool WorkFileDevice::create()
{
    const WorkFile file = createWorkFile(m_directory, m_prefix, m_suffix);
    if (file.fd < 0) {
        // The caller always gets a code other than 0 after a failure.
        m_createError = errno != 0 ? errno : EIO;
        return false;
    }
    // AutoCloseHandle hands the descriptor to the QFile, so close() also gives up the lock. When
    // open() fails, the descriptor is still ours, and file and descriptor are cleared away here.
    if (!open(file.fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        m_createError = EBADF;
        ::unlink(QFile::encodeName(file.path).constData());
        ::close(file.fd);
        return false;
    }
    m_path = file.path;
    return true;
}

void removeStaleWorkDirectories(const QString& directory, const QString& prefix)
{
    for (const QString& path : namesIn(directory, prefix, QString())) {
        const QByteArray native = QFile::encodeName(path);
        const int fd = lockLeftover(native, true);
        if (fd < 0)
            continue;
        // rmdir() takes only an empty directory, so the files go first. One with a subdirectory in
        // it stays, without its files.
        removeFilesInside(fd);
        ::rmdir(native.constData());
        ::close(fd);
    }
}

} // namespace kardeno
