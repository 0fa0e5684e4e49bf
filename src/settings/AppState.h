#pragma once

#include "platform/Environment.h"
#include "platform/ProgramTitles.h"

#include <QByteArray>
#include <QString>

namespace kardeno {

// The program's global state: paths, the current database and the flags of start-up and shutdown.
// Paths are native Linux paths ("/"), kept as QString.
struct AppState {
    static constexpr const char* AppTitle = ProgramTitle;
    static constexpr const char* EditorTitle = FormEditorTitle;
    static constexpr const char* ConfigBaseName = "ZEKKarde";

    QString windowsDir;    // the user's data directory
    QString programDir;    // directory of the running executable, no trailing "/"
    QString tempDir;       // from TEMP, no trailing "/"
    QString privateTempDir; // where our temporary files live (below tempDir, mode 0700)
    QString workDir;        // this process's own directory below it, for the work files with fixed names

    QString databasePath;
    QString specialPath;
    QString multimediaPath;
    QString appointmentPath;
    QString titledDatabase;

    qint32 currentRecord = 0;
    // Where the last free special-data and multimedia slots were found; kept between commands.
    qint32 specialHint = 0;
    qint32 multimediaHint = 0;

    bool exitRequested = false;
    bool noConfigFound = false;
    bool openingDatabaseFile = false;
    bool startupCheck = false;
};

// The program's own temporary directory below state.tempDir, made on first use and remembered in
// state.privateTempDir. Throws FileError when no such directory can be made.
inline QString privateTempDir(AppState& state)
{
    return privateTempDir(state.tempDir, state.privateTempDir);
}

// Where the work files with fixed names live ("KundenList.TMP", "DruckLst.TMP", "EXPORT.TMP"): a directory of this
// process alone below the private one, so that two programs never share them. Throws FileError.
inline QString workFilesDir(AppState& state)
{
    return processWorkDir(privateTempDir(state), state.workDir);
}

} // namespace kardeno
