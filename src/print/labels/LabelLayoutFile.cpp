/*
 * Reads and writes the label settings as a plain text file, one setting per line. Reading and
 * formatting work on bytes alone; the load and save functions add the file handling and turn
 * failures into a message with its cause.
 */
#include "print/labels/LabelLayoutFile.h"

#include "platform/FileError.h"
#include "platform/OutputFile.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>

namespace kardeno {

std::optional<LabelTexts> readLabelLayout(QIODevice& device)
{
    LabelTexts texts;
    for (QByteArray& text : texts) {
        // One byte more than a line may hold, plus its CR LF, shows a line that is too long.
        QByteArray line = device.readLine(MaxLabelFileLine + 3);
        // An empty setting still has its line ending, so no bytes at all means the file ended too
        // early or could not be read.
        if (line.isEmpty())
            return std::nullopt;
        const bool ended = line.endsWith('\n');
        if (ended)
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        // A line of 255 bytes passes, one of 256 is refused. The last line may lack its LF if the
        // file ends there.
        if (line.size() > MaxLabelFileLine || (!ended && !device.atEnd()))
            return std::nullopt;
        text = line;
    }
    return texts;
}

QByteArray labelLayoutBytes(const LabelTexts& texts)
{
    QByteArray bytes;
    for (const QByteArray& text : texts)
        bytes += text + "\r\n";
    return bytes;
}

std::optional<LabelFileProblem> loadLabelLayoutFile(const QString& path, LabelTexts& texts)
{
    QFile file;
    const QString shown = QDir::toNativeSeparators(path);
    QString why;
    if (!openRegularFile(file, path, &why))
        return LabelFileProblem{Message::LabelFileUnreadable, shown + QStringLiteral(": ") + why};
    const std::optional<LabelTexts> read = readLabelLayout(file);
    // Tested before the result, since a read error also leaves it empty and would otherwise be
    // reported as a damaged file.
    if (file.error() != QFileDevice::NoError)
        return LabelFileProblem{Message::LabelFileUnreadable, shown + QStringLiteral(": ") + fileErrorText(file)};
    if (!read)
        return LabelFileProblem{Message::LabelFileDamaged, shown};
    texts = *read;
    return std::nullopt;
}

std::optional<LabelFileProblem> saveLabelLayoutFile(const QString& path, const LabelTexts& texts)
{
    OutputFile file(path);
    const QByteArray bytes = labelLayoutBytes(texts);
    // The commit is reached only after every byte was written.
    if (file.open() && file.write(bytes) == bytes.size() && file.commit())
        return std::nullopt;
    return LabelFileProblem{Message::LabelFileNotWritten,
                            QDir::toNativeSeparators(path) + QStringLiteral(": ") + systemErrorText(file.error())};
}

} // namespace kardeno
