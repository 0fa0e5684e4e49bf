/*
 * Converts the label settings between memory and a text file with one setting per line. Loading
 * opens the file, parses it line by line and hands over the texts only when the whole set was
 * read. Saving joins the texts and replaces the file in one step. Both directions return a problem
 * to show, or nothing on success.
 */
#include "print/LabelLayoutFile.h"

#include "platform/WholeFileSave.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace kardeno {

std::optional<LabelTexts> readLabelLayout(QIODevice& device)
{
    LabelTexts texts;
    for (QByteArray& text : texts) {
        // One byte more than a line may hold, plus its CR LF, shows a line that is too long.
        QByteArray line = device.readLine(MaxLabelFileLine + 3);
        // Even a blank line still holds its line end here, so an empty result means the data ran
        // out before every text was filled.
        if (line.isEmpty())
            return std::nullopt;
        const bool ended = line.endsWith('\n');
        if (ended)
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        // Only the last piece of the data may lack a line end.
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
    QFile file(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!file.open(QIODevice::ReadOnly))
        return LabelFileProblem{Message::LabelFileUnreadable, shown + QStringLiteral(": ") + file.errorString()};
    const std::optional<LabelTexts> read = readLabelLayout(file);
    // Asked before the result is looked at, since a read error also yields no texts and would
    // otherwise be reported as a damaged file.
    if (file.error() != QFileDevice::NoError)
        return LabelFileProblem{Message::LabelFileUnreadable, shown + QStringLiteral(": ") + file.errorString()};
    if (!read)
        return LabelFileProblem{Message::LabelFileDamaged, shown};
    texts = *read;
    return std::nullopt;
}

std::optional<LabelFileProblem> saveLabelLayoutFile(const QString& path, const LabelTexts& texts)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves the previous file as it was.
    QSaveFile file(path);
    const QByteArray bytes = labelLayoutBytes(texts);
    const bool written =
        file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && writeAll(file, bytes) && file.commit();
    if (!written)
        return LabelFileProblem{Message::LabelFileNotWritten,
                                QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString()};
    return std::nullopt;
}

} // namespace kardeno
