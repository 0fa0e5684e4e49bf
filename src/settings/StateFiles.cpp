/*
 * Names the files the program works from and clears away the work files that earlier runs left
 * beside the configuration file and in the private temporary directory.
 */
#include "settings/StateFiles.h"

#include "platform/FileError.h"
#include "platform/OutputFile.h"
#include "platform/WorkFiles.h"
#include "settings/ConfigFile.h"

#include <QDir>

namespace kardeno {

QList<ProgramInput> stateInputs(const AppState& state)
{
    QList<ProgramInput> inputs{
        {state.databasePath, QStringLiteral("Adressendatei")},
        {state.specialPath, QStringLiteral("Spezialdatei")},
        {state.multimediaPath, QStringLiteral("Multimediadatei")},
        {state.appointmentPath, QStringLiteral("Termindatei")},
        {findConfigFile(state), QStringLiteral("Konfigurationsdatei")},
    };
    // An empty QDir path means the current directory, so without this test the list would name a
    // file there. A configuration found in programDir itself is listed twice.
    if (!state.programDir.isEmpty())
        inputs.append({QDir(state.programDir).filePath(configFileName()), QStringLiteral("Konfigurationsdatei")});
    return inputs;
}

QString spoolFilePrefix()
{
    return QStringLiteral("Druck-");
}

QString spoolFileSuffix()
{
    return QStringLiteral(".pdf");
}

void removeLeftoverWorkFiles(AppState& state)
{
    if (!state.programDir.isEmpty())
        OutputFile::removeLeftovers(QDir(state.programDir).filePath(configFileName()));
    // Comes after the configuration's leftovers, so those are dealt with even when there is no
    // temporary directory.
    try {
        removeStaleWorkFiles(privateTempDir(state), spoolFilePrefix(), spoolFileSuffix());
    } catch (const FileError&) {
        // No private temporary directory: then it holds nothing either.
    }
}

} // namespace kardeno
