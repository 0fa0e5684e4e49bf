/*
 * Prepares the state, settings and default database before the main loop and saves the settings at
 * the end. initialState leaves the database path empty and applyDefaultDatabase fills it only
 * while it is blank, so a path set in between is kept. Failures are treated differently:
 * readConfiguration reports a file error and goes on, openMainFileQuietly drops any exception, and
 * shutdown lets exceptions through.
 */
#include "app/Startup.h"

#include "db/AddressDatabase.h"
#include "platform/Environment.h"
#include "platform/FileError.h"
#include "platform/Help.h"
#include "settings/ConfigFile.h"

#include <QDir>

namespace kardeno {

AppState initialState(const QString& programDir, const QStringList& environment)
{
    AppState state;
    state.windowsDir = getWindowsDir();
    state.programDir = programDir;
    state.tempDir = tempDirFrom(getEnvironmentValue(QStringLiteral("TEMP="), environment),
                                environmentVariable(QStringLiteral("TMPDIR"), environment));
    state.appointmentPath = QDir(programDir).filePath(QStringLiteral("Termine.ADT"));
    state.databasePath.clear();
    state.exitRequested = false;
    return state;
}

AppSettings initialSettings(const AppState& state, const Clock& clock)
{
    return AppSettings::defaults(state.programDir, clock.dateText());
}

// The extension is given without its dot: "Daten.ARD" with "ARS" becomes "Daten.ARS", and "Daten"
// without a dot gives the same.
QString replaceExtension(const QString& path, const QString& extension)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? path + QLatin1Char('.') : path.left(dot + 1)) + extension;
}

void applyDefaultDatabase(AppState& state)
{
    // When a path is already set, specialPath and multimediaPath also stay as they are.
    if (!state.databasePath.trimmed().isEmpty())
        return;
    state.databasePath = defaultDatabasePath(state.programDir);
    state.specialPath = replaceExtension(state.databasePath, QStringLiteral("ARS"));
    state.multimediaPath = replaceExtension(state.databasePath, QStringLiteral("ARM"));
}

void readConfiguration(AppContext& context)
{
    try {
        loadSettings(context);
    } catch (const FileError& error) {
        // The rewrite of a damaged file failed; start-up goes on with the values read.
        if (context.alerts)
            showMessage(*context.alerts, ButtonSet::Cancel, Message::SystemError, {error.code(), error.description(), false});
    }
}

void shutdown(AppContext& context)
{
    saveSettings(context);
    closeHelp();
}

void openMainFileQuietly(AppContext& context)
{
    try {
        AddressDatabase database(context);
        database.openMainFile();
        database.close();
    } catch (...) {
    }
    // Reached after success and failure alike. The alarm tick and the start-up check do not clear
    // this flag themselves, so a leftover would mark their failures as ones of opening the
    // database.
    context.state.openingDatabaseFile = false;
}

} // namespace kardeno
