/*
 * Remembers in m_failure the error number of the first write that went wrong, whether in writeData
 * or in writeOut, and makes the user's message from it.
 */
#include "print/render/SpoolFile.h"

#include "platform/FileError.h"
#include "settings/StateFiles.h"

#include <cerrno>

namespace kardeno {

SpoolFile::SpoolFile(const QString& directory)
    : WorkFileDevice(directory, spoolFilePrefix(), spoolFileSuffix())
{
}

qint64 SpoolFile::writeData(const char* data, qint64 length)
{
    // Successful calls do not reset errno, so an older error could otherwise pass for the cause of
    // this write.
    errno = 0;
    const qint64 written = WorkFileDevice::writeData(data, length);
    if (written != length)
        noteFailure();
    return written;
}

bool SpoolFile::writeOut()
{
    errno = 0;
    if (!flush() || error() != QFileDevice::NoError)
        noteFailure();
    return m_failure == 0;
}

void SpoolFile::noteFailure()
{
    // Later failures do not replace the first; without an errno the device's own error is
    // translated.
    if (m_failure == 0)
        m_failure = errno != 0 ? errno : kardeno::FileError::errorNumberFor(error());
}

QString SpoolFile::failureText() const
{
    if (m_failure == 0)
        return {};
    return QStringLiteral("Die Druckdatei %1 kann nicht geschrieben werden: %2")
        .arg(path(), systemErrorText(m_failure));
}

} // namespace kardeno
