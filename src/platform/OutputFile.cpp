/*
 * Writes program output through a QIODevice that takes one of two routes, chosen in open() from
 * what stat() finds: a ReplacementFile, or a plain descriptor in m_fd. QIODevice::write() ends in
 * writeData(), which passes the bytes to whichever of the two is set. Failures pass through fail()
 * into m_error, and while that is set writeData() and commit() refuse. The order is open(),
 * writes, commit(); an output closed without commit() loses its replacement, while bytes already
 * sent to a descriptor stay sent.
 */
#include "platform/OutputFile.h"

#include "platform/FileError.h"
#include "platform/ReplacementFile.h"
#include "platform/WorkFiles.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kardeno {
namespace {

// canonicalFilePath() is empty for a file that does not exist yet, so a new target falls back to
// its absolute path. For an existing symbolic link the name and directory are those of the file it
// leads to.
QFileInfo resolved(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return QFileInfo(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}

// The temporary file beside the target: hidden, and named after it (".brief.pdf-k3Xz9a.tmp").
const QString TempSuffix = QStringLiteral(".tmp");
// Has to match what ReplacementFile makes of the name passed in open(): ".brief.pdf.tmp" is split
// at its last dot into ".brief.pdf-" and ".tmp". Otherwise removeLeftovers() would look for names
// nobody creates.
QString tempPrefix(const QFileInfo& target)
{
    return QLatin1Char('.') + target.fileName() + QLatin1Char('-');
}

// A write into a FIFO whose reader has gone fails with EPIPE instead of ending the process with SIGPIPE.
class PipeSignalHeld {
public:
    PipeSignalHeld()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending;
        // A SIGPIPE already pending belongs to someone else and has to be left pending by the
        // destructor.
        m_wasPending = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_previous);
    }
    ~PipeSignalHeld()
    {
        // The signal is taken while it is still blocked; restoring the mask first would deliver
        // it. The zero timeout keeps sigtimedwait() from waiting.
        if (m_raised && !m_wasPending) {
            const timespec none{};
            sigtimedwait(&m_pipe, nullptr, &none);
        }
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
    void raised() { m_raised = true; }

private:
    sigset_t m_pipe;
    sigset_t m_previous;
    bool m_wasPending = false;
    bool m_raised = false;
};

} // namespace

OutputFile::OutputFile(const QString& path) : m_path(path) {}

OutputFile::~OutputFile()
{
    close();
}

bool OutputFile::open(OpenMode)
{
    if (isOpen())
        return fail(EBUSY);
    m_error = 0;
    const QByteArray native = QFile::encodeName(m_path);
    struct stat info {};
    if (::stat(native.constData(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return fail(EISDIR);
        if (!S_ISREG(info.st_mode)) {
            // Without O_NONBLOCK, opening a FIFO waits here until a reader has it open. O_NOCTTY
            // keeps a terminal from becoming the controlling one.
            m_fd = ::open(native.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            if (m_fd < 0)
                return fail(errno);
            return QIODevice::open(WriteOnly | Unbuffered);
        }
        // A file the user keeps from being written stays as it is.
        if (::access(native.constData(), W_OK) != 0)
            return fail(errno);
    } else if (errno != ENOENT) {
        return fail(errno);
    }
    const QFileInfo target = resolved(m_path);
    m_replacement = std::make_unique<ReplacementFile>(m_path, QLatin1Char('.') + target.fileName() + TempSuffix);
    if (!m_replacement->open()) {
        // Read before reset(), which destroys the object holding the error.
        const int error = m_replacement->lastError();
        m_replacement.reset();
        return fail(error);
    }
    return QIODevice::open(WriteOnly | Unbuffered);
}

bool OutputFile::commit()
{
    // An earlier failure keeps its own cause; a second commit() after a successful one gets EBADF.
    if (!isOpen())
        return m_error == 0 ? fail(EBADF) : false;
    bool done = m_error == 0;
    if (done && m_replacement && !m_replacement->commit())
        done = fail(m_replacement->lastError());
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_replacement.reset();
    QIODevice::close();
    return done;
}

void OutputFile::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_replacement.reset(); // discards the temporary file
    if (isOpen())
        QIODevice::close();
}

QString OutputFile::errorText() const
{
    if (m_error == 0)
        return {};
    return systemErrorText(m_error) + QStringLiteral(": ") + m_path;
}

void OutputFile::throwError() const
{
    throw FileError(m_error != 0 ? m_error : EIO, errorText());
}

void OutputFile::removeLeftovers(const QString& target)
{
    const QFileInfo file = resolved(target);
    removeStaleWorkFiles(file.absolutePath(), tempPrefix(file), TempSuffix);
}

qint64 OutputFile::readData(char*, qint64)
{
    return -1;
}

qint64 OutputFile::writeData(const char* data, qint64 size)
{
    if (m_error != 0)
        return -1;
    if (m_fd >= 0) {
        if (!writeDirectly(data, size))
            return -1;
    } else if (!m_replacement || !m_replacement->append(data, size)) {
        fail(m_replacement ? m_replacement->lastError() : EBADF);
        return -1;
    }
    return size;
}

bool OutputFile::writeDirectly(const char* data, qint64 size)
{
    PipeSignalHeld pipeSignal;
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, std::size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        // A write that takes nothing counts as EIO, or the loop would never end.
        if (written <= 0) {
            const int error = written < 0 ? errno : EIO;
            if (error == EPIPE)
                pipeSignal.raised();
            return fail(error);
        }
        data += written;
        size -= written;
    }
    return true;
}

bool OutputFile::fail(int error)
{
    // 0 means "no failure" in m_error, so a missing cause becomes EIO. It is set before
    // errorText(), which reads it.
    m_error = error != 0 ? error : EIO;
    setErrorString(errorText());
    return false;
}

} // namespace kardeno
