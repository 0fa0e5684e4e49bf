/*
 * Opens files only when they are regular ones, and words the reason when they are not. The
 * descriptor version checks the name before opening and the opened file after, reporting through
 * errno and the mode found; the QFile version builds on it and turns either into German text.
 */
#include "platform/RegularFile.h"

#include "platform/FileError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kardeno {
namespace {

bool refuse(mode_t mode, mode_t* foundMode)
{
    if (foundMode)
        *foundMode = mode;
    // Set last, so that errno still holds this cause when the caller returns -1.
    errno = S_ISDIR(mode) ? EISDIR : EINVAL;
    return false;
}

} // namespace

QString notRegularFileText(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return systemErrorText(EISDIR);
    if (S_ISFIFO(mode))
        return QStringLiteral("Der Name bezeichnet eine FIFO (benannte Pipe), keine Datei");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("Der Name bezeichnet ein Gerät, keine Datei");
    if (S_ISSOCK(mode))
        return QStringLiteral("Der Name bezeichnet einen Socket, keine Datei");
    return QStringLiteral("Der Name bezeichnet keine gewöhnliche Datei");
}

int openRegularFile(const QByteArray& path, int flags, mode_t newMode, mode_t* foundMode)
{
    struct stat info {};
    if (::stat(path.constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
        refuse(info.st_mode, foundMode);
        return -1;
    }
    int fd = -1;
    do {
        // O_NONBLOCK keeps open() from waiting for a writer if the name has become a FIFO since
        // the check. It is cleared again once the file proves regular.
        fd = ::open(path.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, newMode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    // The name may have been given to something else meanwhile: what counts is what was opened.
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    if (!S_ISREG(opened.st_mode)) {
        ::close(fd);
        // Called after close(), which could otherwise overwrite the errno set here.
        refuse(opened.st_mode, foundMode);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool openRegularFile(QFile& file, const QString& path, QString* why)
{
    // 0 stands for "nothing irregular found", since a mode from stat() carries its file type bits.
    mode_t mode = 0;
    const int fd = openRegularFile(QFile::encodeName(path), O_RDONLY, 0, &mode);
    if (fd < 0) {
        const int error = errno;
        if (why)
            *why = mode != 0 ? notRegularFileText(mode) : systemErrorText(error);
        return false;
    }
    file.setFileName(path);
    // Once this succeeds the QFile owns the descriptor and closes it; on failure it has to be
    // closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (why)
            *why = fileErrorText(file);
        return false;
    }
    return true;
}

} // namespace kardeno
