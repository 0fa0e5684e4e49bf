#pragma once

#include <QByteArray>
#include <QString>

class QFileDevice;

namespace kardeno {

// Whole-file saves go through QSaveFile: the new contents go to a temporary file beside the target, which takes
// the target's place only once all of it is written, so the old file stays as it was when anything fails.
//
// Such a file is opened unbuffered (QIODevice::Unbuffered): through Qt's write buffer a write the disk takes only
// in part (a full disk, a size limit) goes unnoticed, and commit() puts the cut-off file in the target's place.

// Writes all of data, however many writes the device needs for it. False when the device takes less; its error
// then says why.
bool writeAll(QFileDevice& file, const char* data, qint64 size);
inline bool writeAll(QFileDevice& file, const QByteArray& bytes)
{
    return writeAll(file, bytes.constData(), bytes.size());
}

// Copies source into the output target (OutputFile): a whole copy takes a file's place, or the file stays as it
// was; a FIFO or device takes the bytes directly. A new target gets the mode of any new file of the user, an old one
// keeps its own. Returns the German cause of a failure (with the source's name when reading it failed), else an
// empty text.
QString copyToOutput(const QString& source, const QString& target);

} // namespace kardeno
