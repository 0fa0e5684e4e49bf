/*
 * Moves the editor's text between memory and disk as raw bytes and reports failures as an error
 * number with a German text instead of throwing them. Reading is capped at TextLoadLimit, and
 * writing goes through OutputFile, whose commit ends a successful write.
 */
#include "editor/EditorFile.h"

#include "platform/Alerts.h"
#include "platform/FileError.h"
#include "platform/OutputFile.h"

#include <QFile>
#include <QFileInfo>

namespace kardeno {

EditorFileRead readEditorFile(const QString& path)
{
    EditorFileRead result;
    // Only a regular file counts: a device or a pipe could be read without end.
    const QFileInfo info(path);
    // The result still has its initial status Missing, so the caller can tell this from a failed
    // read.
    if (path.isEmpty() || !info.isFile())
        return result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = EditorFileRead::Status::Failed;
        result.errorCode = FileError(file, QString(), 0).code();
        result.errorText = QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2").arg(path, fileErrorText(file));
        return result;
    }
    // The one extra byte shows whether there is more: a file of exactly TextLoadLimit bytes is not
    // reported as truncated.
    result.bytes = file.read(qint64(TextLoadLimit) + 1);
    if (file.error() != QFileDevice::NoError) {
        result.status = EditorFileRead::Status::Failed;
        result.errorCode = FileError(file, QString(), 0).code();
        result.errorText = QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2").arg(path, fileErrorText(file));
        // Bytes read before the error are dropped, so no partial text is passed on.
        result.bytes.clear();
        return result;
    }
    result.status = EditorFileRead::Status::Read;
    if (result.bytes.size() > TextLoadLimit) {
        result.truncated = true;
        result.bytes.truncate(TextLoadLimit);
    }
    return result;
}

bool writeEditorFile(const QString& path, const QByteArray& bytes, int* errorCode, QString* errorText)
{
    OutputFile file(path);
    // The chain stops at the first failure, so an incomplete write is not committed.
    if (file.open() && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (errorCode)
        *errorCode = file.error();
    if (errorText)
        *errorText =
            QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(path, systemErrorText(file.error()));
    return false;
}

QString fileNamePart(const QString& path)
{
    return QFileInfo(path).fileName();
}

} // namespace kardeno
