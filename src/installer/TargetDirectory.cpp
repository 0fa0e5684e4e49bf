/*
 * Builds the offered installation directory and turns the text of the target field into a path,
 * without looking at the disk.
 */
#include "installer/TargetDirectory.h"

#include "installer/InstallerTables.h"

namespace kardeno {

QString defaultTargetDirectory(const QString& windowsDir)
{
    return windowsDir + QLatin1Char('/') + programFileList().at(0);
}

QString normaliseTargetDirectory(const QString& text, const QString& homeDir)
{
    QString path = text.trimmed();
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = homeDir + path.mid(1);
    // Must be decided before the slash is chopped: "/" would become empty and end up in the
    // current directory.
    const bool root = !path.isEmpty() && path.count(QLatin1Char('/')) == path.size();
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QString& defaultName = programFileList().at(0);
    if (root)
        return QLatin1Char('/') + defaultName;
    if (path.isEmpty())
        return defaultName;
    return path;
}

} // namespace kardeno
