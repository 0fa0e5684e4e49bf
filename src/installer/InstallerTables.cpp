/*
 * Holds the names that the build of the distribution and the installer must agree on. A file is
 * known by its place in programFileList(), and the other names of program files are derived from
 * that list, so a change there reaches both sides.
 */
#include "installer/InstallerTables.h"

namespace kardeno {

const std::array<QString, ProgramFileCount>& programFileList()
{
    // Built on the first call and kept, so the reference stays valid. The position is the place
    // number: removing an empty entry would shift the files after it.
    static const std::array<QString, ProgramFileCount> list{
        QStringLiteral("KARDENO"),     // 0: the default directory name
        QString(),                     // 1
        QString(),                     // 2
        QString(),                     // 3
        QString(),                     // 4
        QString(),                     // 5
        QStringLiteral("kardeno"),     // 6: the program
        QStringLiteral("kardeno.qhc"), // 7: the help collection ...
        QStringLiteral("kardeno.qch"), // 8: ... and the help book it names
        QString(),                     // 9
        QString(),                     // 10
    };
    return list;
}

// Changes a copy, not the list: kardeno.qhc becomes kardeno.qh_ and kardeno.qch becomes
// kardeno.qc_. Compressed files must differ before their last character, or they would share one
// name. A place outside the list makes at() throw.
QString distributionName(int place)
{
    QString name = programFileList().at(place);
    if (place >= FirstCompressedFile && !name.isEmpty())
        name.back() = QLatin1Char('_');
    return name;
}

QString menuGroupName()
{
    return QStringLiteral("ZEK - Büro - Anwendungen");
}

QString programItemName()
{
    return QStringLiteral("ZEK-Kardeno für Windows");
}

QString helpItemName()
{
    return QStringLiteral("ZEK-Kardeno Hilfe");
}

QString programFileName()
{
    return programFileList().at(ProgramPlace);
}

QStringList helpArguments()
{
    return {QStringLiteral("--help-book")};
}

const QStringList& dataFilePatterns()
{
    static const QStringList patterns{QStringLiteral("*.FOR"), QStringLiteral("*.EXP")};
    return patterns;
}

} // namespace kardeno
