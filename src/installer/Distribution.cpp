/*
 * Fills the distribution directory in three steps: instkar, the program files by their place in
 * programFileList(), then the forms and export definitions. The first failure ends the build with
 * false and a text; files written before it stay. Names come from distributionName() and
 * dataFilePatterns(), which install() uses too, so both sides agree.
 */
#include "installer/Distribution.h"

#include "installer/InstallerTables.h"
#include "installer/Szdd.h"
#include "platform/FileError.h"
#include "platform/WholeFileSave.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace kardeno {
namespace {

// Returns false so that callers can report and leave in one statement; error may be null.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// The target's name has lost its last character to "_", so that character is handed to the
// compression: for kardeno, stored as karden_, it is "o". QSaveFile replaces the target only on
// commit, so a failed write leaves an older file as it was.
bool writeCompressed(const QString& source, const QString& target, QChar lastCharacter, QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2").arg(source, fileErrorText(in)));
    const QByteArray bytes = in.readAll();
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        !writeAll(out, szdd::compress(bytes, lastCharacter.toLatin1())) || !out.commit())
        return fail(error,
                    QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(target, fileErrorText(out)));
    return true;
}

bool copyAs(const QString& source, const QString& target, QString* error)
{
    // QFile::copy does not overwrite, so an older target must go first. If it cannot be removed,
    // the copy fails and reports it.
    QFile::remove(target);
    if (QFile::copy(source, target))
        return true;
    return fail(error, QStringLiteral("Die Datei %1 kann nicht nach %2 kopiert werden.").arg(source, target));
}

} // namespace

bool buildDistribution(const QString& binDir, const QString& formsDir, const QString& distDir, QString* error)
{
    const QDir bin(binDir);
    const QDir dist(distDir);
    if (!QDir().mkpath(distDir))
        return fail(error, QStringLiteral("Das Verzeichnis %1 kann nicht angelegt werden.").arg(distDir));
    if (!copyAs(bin.filePath(QStringLiteral("instkar")), dist.filePath(QStringLiteral("instkar")), error))
        return false;

    const auto& files = programFileList();
    for (int place = FirstProgramFile; place < ProgramFileCount; ++place) {
        const QString& name = files.at(place);
        // An empty entry is a place without a file.
        if (name.isEmpty())
            continue;
        const QString target = dist.filePath(distributionName(place));
        const bool ok = place >= FirstCompressedFile ? writeCompressed(bin.filePath(name), target, name.back(), error)
                                                     : copyAs(bin.filePath(name), target, error);
        if (!ok)
            return false;
    }

    const QDir forms(formsDir);
    // QDir matches name patterns without regard to case unless told otherwise, so "*.FOR" also
    // finds "brief.for".
    for (const QString& pattern : dataFilePatterns())
        for (const QString& name : forms.entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase))
            if (!copyAs(forms.filePath(name), dist.filePath(name), error))
                return false;
    return true;
}

} // namespace kardeno
