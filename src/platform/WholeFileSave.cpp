#include "platform/WholeFileSave.h"

#include <QFile>
#include <QSaveFile>

namespace kardeno {

bool writeAll(QFileDevice& file, const char* data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const qint64 written = file.write(data + done, size - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

QString replaceWithCopy(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return out.errorString();
    constexpr qint64 Chunk = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray bytes = in.read(Chunk);
        if (bytes.isEmpty() && in.error() != QFileDevice::NoError)
            return in.errorString();
        if (!writeAll(out, bytes))
            return out.errorString();
    }
    return out.commit() ? QString() : out.errorString();
}

} // namespace kardeno
