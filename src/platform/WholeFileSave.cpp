/*
 * Writes and copies whole files, carrying on after partial writes and reporting failures as text.
 * copyToOutput() reads in pieces of 1 MiB and calls commit() only after the last one.
 */
#include "platform/WholeFileSave.h"

#include "platform/FileError.h"
#include "platform/OutputFile.h"

#include <QFile>

namespace kardeno {

bool writeAll(QFileDevice& file, const char* data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const qint64 written = file.write(data + done, size - done);
        // Zero counts as failure too, or the loop would never end. If 6 of 10 bytes are taken, the
        // next round offers the other 4.
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

QString copyToOutput(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fileErrorText(in) + QStringLiteral(": ") + source;
    OutputFile out(target);
    if (!out.open())
        return systemErrorText(out.error());
    constexpr qint64 Chunk = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray bytes = in.read(Chunk);
        if (bytes.isEmpty() && in.error() != QFileDevice::NoError)
            return fileErrorText(in) + QStringLiteral(": ") + source;
        if (out.write(bytes) != bytes.size())
            return systemErrorText(out.error());
    }
    return out.commit() ? QString() : systemErrorText(out.error());
}

} // namespace kardeno
