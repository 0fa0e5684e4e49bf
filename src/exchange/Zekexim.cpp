/*
 * Resolves the program to an absolute path in the given or current directory and starts it
 * detached, with that same directory as its working directory.
 */
#include "exchange/Zekexim.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace kardeno {

bool startZekexim(const QString& directory)
{
    const QDir dir(directory.isEmpty() ? QDir::currentPath() : directory);
    const QFileInfo program(dir.absoluteFilePath(QStringLiteral("ZEKEXIM.EXE")));
    if (!program.isFile() || !program.isExecutable())
        return false;
    return QProcess::startDetached(program.absoluteFilePath(), {}, dir.absolutePath());
}

} // namespace kardeno
