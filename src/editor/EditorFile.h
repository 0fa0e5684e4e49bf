#pragma once

#include <QByteArray>
#include <QString>

namespace kardeno {

// How reading a text for the editor went.
struct EditorFileRead {
    enum class Status {
        Missing, // no regular file by that name: nothing is loaded
        Read,
        Failed, // the file is there but cannot be read
    };
    Status status = Status::Missing;
    QByteArray bytes;       // at most TextLoadLimit bytes, exactly as stored
    bool truncated = false; // the file is longer than the limit
    int errorCode = 0;      // the system error number
    QString errorText;
};

// Reads the first TextLoadLimit bytes of a file, without any conversion.
EditorFileRead readEditorFile(const QString& path);

// Writes exactly these bytes (no line end added) as an output (OutputFile): the old file stays untouched until the
// new one is complete; a FIFO or device is written into. False with a German error text and the system's error
// number when it cannot be written.
bool writeEditorFile(const QString& path, const QByteArray& bytes, int* errorCode, QString* errorText);

// The file name part of a path, as the title and the file dialogs show it.
QString fileNamePart(const QString& path);

} // namespace kardeno
