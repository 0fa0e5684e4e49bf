/*
 * Finds the input that an output path would overwrite and words the refusal, comparing files by
 * identity instead of by path text.
 */
#include "platform/ProgramInputs.h"

#include <QFile>

#include <sys/stat.h>

namespace kardeno {

std::optional<ProgramInput> inputOverwrittenBy(const QString& outputPath, const QList<ProgramInput>& inputs)
{
    struct stat output {};
    if (outputPath.isEmpty() || ::stat(QFile::encodeName(outputPath).constData(), &output) != 0)
        return std::nullopt;
    for (const ProgramInput& input : inputs) {
        struct stat read {};
        // Both numbers are needed, as an inode number is unique only within its device. Inputs
        // with an empty path or without a file are passed over.
        if (!input.path.isEmpty() && ::stat(QFile::encodeName(input.path).constData(), &read) == 0 &&
            read.st_dev == output.st_dev && read.st_ino == output.st_ino)
            return input;
    }
    return std::nullopt;
}

QString inputDetail(const ProgramInput& input, const QString& outputPath)
{
    return input.what + QStringLiteral(": ") + outputPath;
}

} // namespace kardeno
