/*
 * Installs from the distribution directory: program files first, then the desktop menu, then forms
 * and export definitions. install() goes through the same list of places as the build of the
 * distribution, reads each file under its distribution name and writes it under its real one.
 * installFile() gathers copying errors in InstallResult instead of stopping, so the caller must
 * ask failed() at the end.
 */
#include "installer/Installation.h"

#include "installer/InstallerTables.h"
#include "installer/Szdd.h"
#include "installer/TargetDirectory.h"

#include "platform/FileError.h"
#include "platform/OutputFile.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kardeno {
namespace {

// Mode 755: the owner may read, write and execute, everyone else read and execute.
constexpr QFileDevice::Permissions ProgramPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
    QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

// A null error drops the text; the result is false either way.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Copies one file into the installation directory; a failure is noted in result.
void installFile(const QString& source, const QString& targetDir, const QString& name, InstallProgress& progress,
                 InstallResult& result)
{
    // Shown before the copy, so the name stands there while the file is being written.
    progress.showStatus(name);
    const QString target = QDir(targetDir).filePath(name);
    QString error;
    if (!copyExpanded(source, target, &error)) {
        result.failures << error;
        return;
    }
    // Only the program itself is made executable. A failure is noted like a failed copy, though
    // the file is already in place.
    if (name == programFileName() && !QFile::setPermissions(target, ProgramPermissions))
        result.failures << QStringLiteral("Das Programm %1 kann nicht ausführbar gemacht werden.").arg(target);
}

} // namespace

// Source and target are opened before anything is expanded, and each step has its own text, so the
// user learns whether the file is missing, unreadable, damaged or cannot be written.
bool copyExpanded(const QString& source, const QString& target, QString* error)
{
    if (!QFileInfo::exists(source))
        return fail(error, QStringLiteral("Die Datei %1 fehlt.").arg(source));
    QFile in;
    QString why;
    if (!openRegularFile(in, source, &why))
        return fail(error, QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2").arg(source, why));
    OutputFile out(target);
    if (!out.open())
        return fail(
            error,
            QStringLiteral("Die Datei %1 kann nicht angelegt werden: %2").arg(target, systemErrorText(out.error())));
    if (!szdd::expand(in, out, &why)) {
        // Closed without commit, so an incomplete copy does not replace an existing file.
        out.close();
        return fail(error, QStringLiteral("%1: %2").arg(source, why));
    }
    if (!out.commit())
        return fail(
            error,
            QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(target, systemErrorText(out.error())));
    return true;
}

// Expects an absolute installDir, since the entries are started from the desktop and not from the
// installer's directory.
DesktopMenuGroup installationMenu(const QString& installDir)
{
    const QString program = QDir(installDir).filePath(programFileName());
    DesktopMenuItem programItem;
    programItem.fileName = QStringLiteral("zek-kardeno.desktop");
    programItem.name = programItemName();
    programItem.comment = QStringLiteral("Adressen verwalten und Briefe drucken");
    programItem.command = {program};
    programItem.workingDirectory = installDir;
    programItem.icon = QStringLiteral("x-office-address-book");

    // Copied only after the program's item is complete: the help item keeps its command and
    // working directory, and the command becomes the program followed by "--help-book".
    DesktopMenuItem helpItem = programItem;
    helpItem.fileName = QStringLiteral("zek-kardeno-hilfe.desktop");
    helpItem.name = helpItemName();
    helpItem.comment = QStringLiteral("Das Handbuch von ZEK-Kardeno");
    helpItem.command += helpArguments();
    helpItem.icon = QStringLiteral("help-browser");
    return {QStringLiteral("zek-buero-anwendungen"), menuGroupName(), {programItem, helpItem}};
}

InstallResult install(const InstallRequest& request, InstallProgress& progress)
{
    InstallResult result;
    // Later steps use this directory and not the typed text; the caller finds it in the result.
    result.targetDir = normaliseTargetDirectory(request.targetText, request.homeDir);
    // A directory that cannot be made shows up as failing copies.
    QDir().mkpath(result.targetDir);
    const QDir source(request.sourceDir);

    const auto& files = programFileList();
    for (int place = FirstProgramFile; place < ProgramFileCount; ++place) {
        // A file stored as karden_ is read under that name and written as kardeno.
        if (!files.at(place).isEmpty())
            installFile(source.filePath(distributionName(place)), result.targetDir, files.at(place), progress, result);
    }

    if (request.withMenu) {
        // The typed target may be relative, but the menu entries need a full path.
        const QString installDir = QDir(result.targetDir).absolutePath();
        // A problem with the menu goes to menuProblem and not to failures, so failed() stays false
        // and the copying goes on.
        writeDesktopMenu(installationMenu(installDir), request.menuLocations, &result.menuProblem);
    }

    for (const QString& pattern : dataFilePatterns()) {
        // Hidden files are taken too, and sorting by name without regard to case fixes the order
        // in which the status shows them.
        const QFileInfoList found =
            source.entryInfoList({pattern}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& file : found)
            installFile(file.filePath(), result.targetDir, file.fileName(), progress, result);
    }
    // This closing status comes in any case; whether copies failed is told by the result alone.
    progress.showStatus(InstallerText::AllCopied);
    return result;
}

} // namespace kardeno
