#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/types.h>

namespace kardeno {

// Every reader of the program takes regular files only. Anything else is refused before it is opened for good:
// opening a FIFO waits for a writer, reading a device may never end, and opening some devices already does
// something.

// The German text for what a file of this mode is instead of a regular file; empty for a regular file.
QString notRegularFileText(mode_t mode);

// open(2) of path with flags (O_CREAT makes a new regular file with mode newMode) when it is a regular file.
// -1 with errno set on failure: EISDIR for a directory, EINVAL for a FIFO, a device or a socket; *foundMode then
// holds the mode found.
int openRegularFile(const QByteArray& path, int flags, mode_t newMode = 0644, mode_t* foundMode = nullptr);

// A Qt file opened for reading when path names a regular file. False with the German cause in *why.
bool openRegularFile(QFile& file, const QString& path, QString* why = nullptr);

} // namespace kardeno
